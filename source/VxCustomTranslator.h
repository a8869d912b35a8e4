// TCustomTranslator: the markup logic that every output document type shares.
//
// A translator answers everything that depends on the document type: text
// escaping, the inline markup of a run, the paragraph start tag, the root
// element, the DOCTYPE line, the end of an empty element and which elements
// and attributes the type allows. This class carries the shared part (run CSS,
// font sizes in four units, language attributes, paragraph start assembly,
// indentation CSS); THTMLTranslator and TXHTMLTranslator and their descendants
// fill in the rest.
//
// Every concrete translator also has a class-level display name,
// `static std::string GetDocumentTypeName()`, that the demo asks without an
// instance. Static functions cannot be virtual, so the base only documents it.
//
// Texts from the host (font names, colours, languages, class and style values)
// are inserted as they stand: they are the host's markup.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "VxInterfaces.h"
#include "VxTypes.h"

namespace vexolin {

// Twips to CSS pixels: divided by 15 and rounded away from zero (720 -> 48,
// 7 -> 1, -1 -> -1, -16 -> -2).
std::int32_t TwipsToPixels(std::int32_t twips);

class TCustomTranslator : public IVxTranslator {
public:
  // ---------------------------------------------- shared IVxTranslator part
  // " lang=..." (when the type allows lang), preceded by " xml:lang=..." for
  // the XML types; empty for an empty language.
  std::string GetLanguageAttributes(const std::string& language) override;
  // "font-size:" and the size in the unit of SetFontSizeScale.
  std::string GetFontSizeStyle(std::int32_t size) override;
  // Six spaces: the indentation of a paragraph's content.
  std::string GetContentIndent() override { return std::string(kContentIndent); }
  // Four spaces, the tag start, the alignment attribute, the style attribute,
  // ">", CR LF and the content indent.
  std::string FormatParagraphStart(const std::string& style, const std::string& alignmentAttribute) override;
  // The paragraph default style joined with style by ";", as a style
  // attribute; empty when both are empty.
  std::string GetStyleAttribute(const std::string& style) override;
  bool RequiresDocType() override { return false; }
  void SetFontSizeScale(TFontSizeScale scale) override { FontSizeScale = scale; }
  void SetParagraphDefaults(const std::string& tagStart, const std::string& style) override;
  bool IsElementSupported(const std::string& elementName) override;
  bool IsAttributeSupported(const std::string& elementName, const std::string& attributeName) override;

  // ------------------------------------------------------- shared helpers
  // CR LF and the content indent: where the value of a run's style attribute
  // starts.
  std::string GetLineBreakIndent();
  // margin-left, margin-right, text-indent (in pixels) and direction:rtl of
  // a paragraph, as CSS declarations.
  std::string GetIndentStyle(const TParagraphProperties& properties) const;
  // The inline markup of a run whose text is already escaped: presentational
  // elements for the transitional types, CSS for the others, and a span with
  // the style and language attributes when there are any.
  std::string FormatStyledText(const std::string& text, const TCharacterProperties& properties);
  // TwipsToPixels followed by "px;".
  static std::string TwipsToPixelsCss(std::int32_t twips);

  // The state that SetParagraphDefaults and SetFontSizeScale leave.
  const std::string& GetParagraphTagStart() const { return ParagraphTagStart; }
  const std::string& GetParagraphDefaultStyle() const { return ParagraphDefaultStyle; }
  TFontSizeScale GetFontSizeScale() const { return FontSizeScale; }

protected:
  static constexpr std::string_view kContentIndent = "      ";

  // The escaping that all document types share (see the .cpp for the rules).
  static std::string EncodeText(std::u16string_view text);
  // "<!DOCTYPE root PUBLIC "publicId" "systemId">".
  static std::string DocTypeDeclaration(std::string_view rootName, std::string_view publicId,
                                        std::string_view systemId);
  // True for the attribute target of the element a, which only the
  // transitional types allow.
  static bool IsLinkTarget(const std::string& elementName, const std::string& attributeName);

  // How a document type expresses a paragraph's alignment.
  enum class TAlignmentMarkup {
    AlignAttribute,           // align="right|center|justify", indentation CSS
    AlignAttributeButJustify, // align for right and center, text-align CSS for justify
    TextAlignCss,             // text-align CSS before the indentation CSS
    None                      // neither alignment nor indentation
  };
  std::string ParagraphStart(const TParagraphProperties& properties, TAlignmentMarkup markup);

  std::string ParagraphTagStart;
  std::string ParagraphDefaultStyle;
  TFontSizeScale FontSizeScale = fsPoint;
};

}  // namespace vexolin
