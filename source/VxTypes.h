// The vocabulary that the parts of the converter share: the option
// enumerations and sets, the character and paragraph formatting of the
// document tree, the parser's font-table and group-stack entries, the picture
// description, and the RTF keyword table.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "VxEnumSet.h"

namespace vexolin {

// ------------------------------------------------------------ enumerations
// Every enumeration is one unsigned byte; ordinals run from 0 in the order
// given. The value names are those of the component's published properties.

// One character attribute that reaches the output.
enum TFontOption : std::uint8_t { opFontName, opFontSize, opFontStyle, opFontColor, opFontBGColor, opFontHLColor };
// One switch of the hyperlink conversion.
enum THyperlinkOption : std::uint8_t { hoOpenInNewBrowser, hoReplaceEMailLinks, hoUseHyperlinkList, hoRequireHTTP };
// One optional meta element of the document head.
enum TMetaOption : std::uint8_t { moMetaDate, moMetaGenerator };
// The unit of CSS font sizes.
enum TFontSizeScale : std::uint8_t { fsPoint, fsEM, fsEX, fsPercent };
// The output document type; each has one translator class.
enum TDocumentType : std::uint8_t {
  dtHTML_401_Transitional,
  dtHTML_401_Strict,
  dtXHTML_10_Transitional,
  dtXHTML_10_Strict,
  dtXHTML_Basic_10,
  dtXHTML_MP_10,
  dtXHTML_11,
  dtXHTML_20
};
inline constexpr int kDocumentTypeCount = 8;
// Severity of a log message.
enum TLogLevel : std::uint8_t { logDebug, logInfo, logWarning, logError, logFatal };
// The font styles of a text run (bit 0 bold, 1 italic, 2 underline, 3 strike-out).
enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };

using TFontConversionOptions = TEnumSet<TFontOption>;
using THyperlinkOptions = TEnumSet<THyperlinkOption>;
using TMetaOptions = TEnumSet<TMetaOption>;
using TFontStyles = TEnumSet<TFontStyle>;

// The parser's reading state.
enum TReaderState : std::uint8_t { rsNormal, rsBinary, rsHex };

// Where the text of the current RTF group goes.
enum TRtfDestination : std::uint8_t {
  rdSkip,
  rdFontTable,
  rdFileTable,
  rdColorTable,
  rdStyleSheet,
  rdRevisionTable,
  rdListTable,
  rdTemplate,
  rdNormal,
  rdBookmark,
  rdInfo,
  rdUpr,
  rdParagraphNumbering,
  rdPicture
};

// ------------------------------------------------------ formatting classes

// The formatting of one text run. Every string empty and every number 0
// means "not set".
class TCharacterProperties {
public:
  std::string Language;         // two-letter language code; empty: none
  std::uint8_t Direction = 0;   // 1: right-to-left
  std::string FontName;         // CSS font family, e.g. "Arial,Helvetica,sans-serif"
  std::string Color;            // "#rrggbb" in lower case
  std::string BackgroundColor;  // "#rrggbb"
  std::string HighlightColor;   // "#rrggbb", also written as a background colour
  TFontStyles Style;
  std::int32_t FontSize = 0;    // whole points; 0: not set
  std::int32_t Charset = 0;     // RTF character set of the run; never written to markup
  std::uint8_t VerticalAlign = 0;  // 0 normal, 1 subscript, 2 superscript

  std::unique_ptr<TCharacterProperties> Clone() const;
  void Assign(const TCharacterProperties& source);
  bool IsBold() const { return Style.Contains(fsBold); }
  bool IsItalic() const { return Style.Contains(fsItalic); }
  bool IsUnderline() const { return Style.Contains(fsUnderline); }
  bool IsStrikeOut() const { return Style.Contains(fsStrikeOut); }
  void SetLanguage(const std::string& code) { Language = code; }
  void SetUnderline(bool value) { Style.Set(fsUnderline, value); }

  bool operator==(const TCharacterProperties&) const = default;
};

// Hashes every member that operator== compares, for caches keyed by a run's
// formatting.
struct TCharacterPropertiesHash {
  std::size_t operator()(const TCharacterProperties& p) const noexcept;
};

// The formatting of one paragraph.
class TParagraphProperties {
public:
  std::uint8_t Alignment = 0;      // 0 left, 1 right, 2 center, 3 justify
  std::uint8_t Direction = 0;      // 1: right-to-left
  bool IsListItem = false;
  std::uint8_t ListLevelKind = 0;  // 11: bullet list; any other value: numbered list
  std::int32_t LeftIndent = 0;     // twips
  std::int32_t RightIndent = 0;    // twips
  std::int32_t FirstLineIndent = 0;  // twips, negative for a hanging indent

  std::unique_ptr<TParagraphProperties> Clone() const;
  void Assign(const TParagraphProperties& source);

  bool operator==(const TParagraphProperties&) const = default;
};

// One entry of the parser's font table.
class TFontDescriptor {
public:
  TFontDescriptor(std::string fontName, std::int32_t charset)
      : FontName(std::move(fontName)), Charset(charset) {}
  std::string FontName;  // finished CSS font family
  std::int32_t Charset;  // RTF character set
};

// What the parser saves when a group opens.
class TReaderProperties {
public:
  TReaderProperties(std::unique_ptr<TCharacterProperties> characterProperties,
                    std::unique_ptr<TParagraphProperties> paragraphProperties, TReaderState state,
                    TRtfDestination destination)
      : CharacterProperties(std::move(characterProperties)),
        ParagraphProperties(std::move(paragraphProperties)),
        State(state),
        Destination(destination) {}
  std::unique_ptr<TCharacterProperties> CharacterProperties;
  std::unique_ptr<TParagraphProperties> ParagraphProperties;
  TReaderState State;
  TRtfDestination Destination;
};

// The description of the current embedded picture, owned by a picture
// adapter and filled in by the parser. Nothing clears it between pictures
// except the adapter itself.
class TPictureInformation {
public:
  std::uint32_t HeightGoal = 0;  // twips ("pichgoal")
  std::uint32_t WidthGoal = 0;   // twips ("picwgoal")
  std::uint8_t PictureType = 0;  // 0 none, 1 EMF, 2 PNG, 3 JPEG, 4 Macintosh PICT, 5 WMF
  std::uint8_t MappingMode = 0;  // metafile mapping mode ("wmetafile")
  std::int32_t Height = 0;       // "pich"
  std::int32_t Width = 0;        // "picw"

  // Goal twips divided by 15, any remainder rounding up.
  std::int32_t GetHeightPixels() const;
  std::int32_t GetWidthPixels() const;
};

// ----------------------------------------------------------- keyword table

// Which action a keyword-table row triggers.
enum TKeywordKind : std::uint8_t { kkChar, kkDestination, kkProperty, kkSpecial, kkFontFamily };

// One row of the RTF keyword table.
struct TTokenDef {
  std::string_view Keyword;     // control word without backslash, or the symbol character
  std::int32_t DefaultValue;    // value when no parameter is given (and always with UseDefault)
  bool UseDefault;              // ignore the parameter
  TKeywordKind Kind;
  std::uint8_t PropertyId;      // 0..46 for kkProperty
  char CharCode;                // for kkChar
  TRtfDestination DestinationId;  // for kkDestination
  std::uint8_t SpecialId;       // 0..6 for kkSpecial
  std::uint8_t FontFamily;      // 0..7 for kkFontFamily
};

inline constexpr int kTokenCount = 119;
extern const std::array<TTokenDef, kTokenCount> TokenTable;

// The row whose keyword equals word byte for byte, or nullptr.
const TTokenDef* FindToken(std::string_view word);

}  // namespace vexolin
