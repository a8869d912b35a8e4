/*
 * Supplies what differs between the two HTML 4.01 types: each one's DOCTYPE declaration and how
 * the shared paragraph-start assembly expresses alignment.
 */
#include "VxHtmlTranslator.h"

namespace vexolin {

std::string THTML401TransitionalTranslator::GetDocType() {
  return DocTypeDeclaration("HTML", "-//W3C//DTD HTML 4.01 Transitional//EN", "http://www.w3.org/TR/html4/loose.dtd");
}

std::string THTML401TransitionalTranslator::GetParagraphStart(const TParagraphProperties& properties) {
  // Transitional keeps align attributes for alignment, alongside the indentation CSS.
  return ParagraphStart(properties, TAlignmentMarkup::AlignAttribute);
}

std::string THTML401StrictTranslator::GetDocType() {
  return DocTypeDeclaration("HTML", "-//W3C//DTD HTML 4.01//EN", "http://www.w3.org/TR/html4/strict.dtd");
}

std::string THTML401StrictTranslator::GetParagraphStart(const TParagraphProperties& properties) {
  // Strict has no align attribute, so text-align CSS comes before the indentation CSS.
  return ParagraphStart(properties, TAlignmentMarkup::TextAlignCss);
}

}  // namespace vexolin
