// The six XHTML document types. They share escaping, the XHTML root element
// and the " />" end of empty elements. XHTML 1.1 builds on 1.0 Strict and
// XHTML 2.0 on 1.1; XHTML Mobile 1.0 builds on Basic 1.0, which formats runs
// with strong and em only and writes neither alignment nor indentation.
#pragma once

#include <string>

#include "VxCustomTranslator.h"

namespace vexolin {

// Common base of the XHTML types; never instantiated.
class TXHTMLTranslator : public TCustomTranslator {
public:
  std::string Encode(const std::u16string& text) override { return EncodeText(text); }
  std::string GetHtmlStartTag() override;
  std::string GetEmptyElementEnd() override { return " />"; }
  std::string FormatText(const std::string& text, const TCharacterProperties& properties) override {
    return FormatStyledText(text, properties);
  }
  bool IsXml() override { return true; }
};

// CSS for runs and paragraphs; links get no target attribute.
class TXHTML10StrictTranslator : public TXHTMLTranslator {
public:
  static std::string GetDocumentTypeName() { return "XHTML 1.0 Strict"; }
  std::string GetDocType() override;
  std::string GetParagraphStart(const TParagraphProperties& properties) override;
  bool IsAttributeSupported(const std::string& elementName, const std::string& attributeName) override {
    return !IsLinkTarget(elementName, attributeName);
  }
  bool IsTransitional() override { return false; }
};

// Presentational elements for runs; the align attribute for right and center,
// text-align CSS for justify.
class TXHTML10TransitionalTranslator : public TXHTMLTranslator {
public:
  static std::string GetDocumentTypeName() { return "XHTML 1.0 Transitional"; }
  std::string GetDocType() override;
  std::string GetParagraphStart(const TParagraphProperties& properties) override;
  bool IsTransitional() override { return true; }
};

// Runs get strong and em only; paragraphs keep just the class and default
// style of "p"; no style element; links get no target attribute.
class TXHTMLBasic10Translator : public TXHTMLTranslator {
public:
  static std::string GetDocumentTypeName() { return "XHTML Basic 1.0"; }
  std::string FormatText(const std::string& text, const TCharacterProperties& properties) override;
  std::string GetDocType() override;
  std::string GetParagraphStart(const TParagraphProperties& properties) override;
  bool IsElementSupported(const std::string& elementName) override { return elementName != "style"; }
  bool IsAttributeSupported(const std::string& elementName, const std::string& attributeName) override {
    return !IsLinkTarget(elementName, attributeName);
  }
  bool IsTransitional() override { return false; }
};

// XHTML Basic 1.0 with the style element allowed.
class TXHTMLMobileProfile10Translator : public TXHTMLBasic10Translator {
public:
  static std::string GetDocumentTypeName() { return "XHTML Mobile 1.0"; }
  std::string GetDocType() override;
  bool IsElementSupported(const std::string& elementName) override;
};

// XHTML 1.0 Strict without the lang attribute (xml:lang only); its DOCTYPE is
// always written.
class TXHTML11Translator : public TXHTML10StrictTranslator {
public:
  static std::string GetDocumentTypeName() { return "XHTML 1.1"; }
  std::string GetDocType() override;
  bool IsAttributeSupported(const std::string& elementName, const std::string& attributeName) override {
    return attributeName != "lang" && TXHTML10StrictTranslator::IsAttributeSupported(elementName, attributeName);
  }
  bool RequiresDocType() override { return true; }
};

// XHTML 1.1 with the XHTML 2.0 namespace and schema on the root element.
class TXHTML20Translator : public TXHTML11Translator {
public:
  static std::string GetDocumentTypeName() { return "XHTML 2.0"; }
  std::string GetHtmlStartTag() override;
  std::string GetDocType() override;
};

}  // namespace vexolin
