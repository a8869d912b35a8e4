// The two HTML 4.01 document types. They share escaping, inline formatting,
// the plain "<html>" root and the ">" end of empty elements; they differ in
// the DOCTYPE, the paragraph alignment and the target attribute of links.
#pragma once

#include <string>

#include "VxCustomTranslator.h"

namespace vexolin {

// Common base of the HTML types; never instantiated.
class THTMLTranslator : public TCustomTranslator {
public:
  std::string Encode(const std::u16string& text) override { return EncodeText(text); }
  std::string GetHtmlStartTag() override { return "<html>"; }
  std::string GetEmptyElementEnd() override { return ">"; }
  std::string FormatText(const std::string& text, const TCharacterProperties& properties) override {
    return FormatStyledText(text, properties);
  }
  bool IsXml() override { return false; }
};

// Presentational elements for runs, align attributes for paragraphs.
class THTML401TransitionalTranslator : public THTMLTranslator {
public:
  static std::string GetDocumentTypeName() { return "HTML 4.01 Transitional"; }
  std::string GetDocType() override;
  std::string GetParagraphStart(const TParagraphProperties& properties) override;
  bool IsTransitional() override { return true; }
};

// CSS for runs and paragraphs; links get no target attribute.
class THTML401StrictTranslator : public THTMLTranslator {
public:
  static std::string GetDocumentTypeName() { return "HTML 4.01 Strict"; }
  std::string GetDocType() override;
  std::string GetParagraphStart(const TParagraphProperties& properties) override;
  bool IsAttributeSupported(const std::string& elementName, const std::string& attributeName) override {
    return !IsLinkTarget(elementName, attributeName);
  }
  bool IsTransitional() override { return false; }
};

}  // namespace vexolin
