/*
 * Supplies what differs among the XHTML document types: each type's DOCTYPE through
 * DocTypeDeclaration, the root element's start tag, and how paragraph alignment is written, chosen
 * by the TAlignmentMarkup value handed to ParagraphStart. Everything else, such as escaping and
 * run styling, comes from the bases declared in the header, except that Basic 1.0 formats its runs
 * here.
 */
#include "VxXhtmlTranslator.h"

namespace vexolin {

std::string TXHTMLTranslator::GetHtmlStartTag() { return "<html xmlns=\"http://www.w3.org/1999/xhtml\">"; }

std::string TXHTML10StrictTranslator::GetDocType() {
  return DocTypeDeclaration("html", "-//W3C//DTD XHTML 1.0 Strict//EN",
                            "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd");
}

std::string TXHTML10StrictTranslator::GetParagraphStart(const TParagraphProperties& properties) {
  return ParagraphStart(properties, TAlignmentMarkup::TextAlignCss);
}

std::string TXHTML10TransitionalTranslator::GetDocType() {
  return DocTypeDeclaration("html", "-//W3C//DTD XHTML 1.0 Transitional//EN",
                            "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd");
}

std::string TXHTML10TransitionalTranslator::GetParagraphStart(const TParagraphProperties& properties) {
  return ParagraphStart(properties, TAlignmentMarkup::AlignAttributeButJustify);
}

// Only bold and italic are read, so any other character attribute is dropped from the run. A bold
// italic run becomes <em><strong>text</strong></em>, with the closing tags in reverse order. The
// 36 reserved bytes cover the 26 bytes of all four tags.
std::string TXHTMLBasic10Translator::FormatText(const std::string& text, const TCharacterProperties& properties) {
  const bool bold = properties.IsBold();
  const bool italic = properties.IsItalic();
  // Plain runs come back unchanged, with no copy into result.
  if (!bold && !italic) return text;
  std::string result;
  result.reserve(text.size() + 36);
  if (italic) result += "<em>";
  if (bold) result += "<strong>";
  result += text;
  if (bold) result += "</strong>";
  if (italic) result += "</em>";
  return result;
}

std::string TXHTMLBasic10Translator::GetDocType() {
  return DocTypeDeclaration("html", "-//W3C//DTD XHTML Basic 1.0//EN",
                            "http://www.w3.org/TR/xhtml-basic/xhtml-basic10.dtd");
}

// With None, no alignment is written for a paragraph, whatever its properties hold.
std::string TXHTMLBasic10Translator::GetParagraphStart(const TParagraphProperties& properties) {
  return ParagraphStart(properties, TAlignmentMarkup::None);
}

std::string TXHTMLMobileProfile10Translator::GetDocType() {
  return DocTypeDeclaration("html", "-//WAPFORUM//DTD XHTML Mobile 1.0//EN",
                            "http://www.wapforum.org/DTD/xhtml-mobile10.dtd");
}

// The name is ignored, so every element is accepted, the style element among them.
bool TXHTMLMobileProfile10Translator::IsElementSupported(const std::string& /*elementName*/) { return true; }

std::string TXHTML11Translator::GetDocType() {
  return DocTypeDeclaration("html", "-//W3C//DTD XHTML 1.1//EN", "http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd");
}

std::string TXHTML20Translator::GetHtmlStartTag() {
  // Four lines; the schema location pairs the namespace with the schema
  // document, the two separated by the line break and the indentation.
  return "<html xmlns=\"http://www.w3.org/2002/06/xhtml2/\"\r\n"
         "      xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
         "      xsi:schemaLocation=\"http://www.w3.org/2002/06/xhtml2/\r\n"
         "                          http://www.w3.org/MarkUp/SCHEMA/xhtml2.xsd\">";
}

std::string TXHTML20Translator::GetDocType() {
  return DocTypeDeclaration("html", "-//W3C//DTD XHTML 2.0//EN", "http://www.w3.org/MarkUp/DTD/xhtml2.dtd");
}

}  // namespace vexolin
