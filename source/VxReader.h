// TVxReader: the RTF parser. It reads one RTF text in a single pass and drives
// the document builder through IVxWriter: groups and their saved state,
// control words and symbols looked up in the keyword table, destinations, hex
// and Unicode escapes, the font and colour tables, paragraph numbering and
// pictures, which it hands byte by byte to the host's picture adapter.
//
// The parser never recurses: groups live on an explicit stack whose depth is
// capped by kMaxGroupDepth.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "VxInterfaces.h"
#include "VxObject.h"
#include "VxTypes.h"

namespace vexolin {

class TVxBase;
class TVxWriter;

// The most groups that may be open at once. Real documents nest a few dozen
// deep; a "{" beyond this fails the parse with "Property stack overflow"
// instead of letting a run of braces exhaust memory.
inline constexpr std::size_t kMaxGroupDepth = 10000;

class TVxReader : public TObject, public IVxReader {
public:
  // converter is the component (neither owned nor counted); writer is the
  // builder of this conversion.
  TVxReader(TVxBase* converter, std::shared_ptr<IVxWriter> writer);
  ~TVxReader() override;
  TVxReader(const TVxReader&) = delete;
  TVxReader& operator=(const TVxReader&) = delete;

  // Parses the whole text into the builder. Failures are raised as Exception.
  void Parse(const std::string& text) override;

  // The CSS font family of a font-table entry; a number the table lacks logs
  // "Font <n> not found" and gives the component's default font name.
  std::string GetFontName(std::int32_t number);
  // The character set of a font-table entry; the builder's default character
  // set for a number the table lacks.
  std::int32_t GetFontCharset(std::int32_t number) const;
  // The colour table, "#rrggbb" per entry in table order.
  const std::vector<std::string>& GetColorTable() const { return FColorTable; }
  std::int32_t GetGroupLevel() const { return FGroupLevel; }

private:
  // What a "{" saves and the matching "}" gives back.
  struct TSavedGroup {
    TCharacterProperties CharacterProperties;
    TParagraphProperties ParagraphProperties;
    TReaderState State = rsNormal;
    TRtfDestination Destination = rdNormal;
    bool Hidden = false;
    std::int32_t UnicodeSkipCount = 1;
    bool OpensPicture = false;
    std::int32_t FontTableLevel = 0;
    std::size_t FontTableStart = 0;
  };
  struct TFontEntry {
    std::int32_t Number;
    TFontDescriptor Descriptor;
    bool CharsetGiven;  // the entry names its own character set
  };

  // reading
  char GetChar();
  void UngetChar();
  void CountFetch();
  void FireProgress();
  char PeekNext() const { return FIndex < FLength ? FText[FIndex] : '\0'; }
  void WriteTextRun();
  void ParseHexDigit(char c);
  void ParseBinaryByte(char c);

  // control words
  void ParseKeyword();
  void TranslateKeyword(std::string_view keyword, bool hasParameter, std::int64_t value, bool wordMayGoOn);
  void ChangeDestination(const TTokenDef& row);
  void ParseSpecialKeyword(std::uint8_t id, bool hasParameter, std::int64_t value, bool wordMayGoOn);
  void SkipRestOfWord();
  void ParseChar(char c) { WriteToDestination(c); }
  void WriteToDestination(char c);

  // groups
  void PushState();
  void PopState();
  // Runs the actions of a closing group; true when it was a font table.
  bool EndGroup(std::int32_t level, TRtfDestination destination, bool picture);

  // formatting, tables, Unicode
  void ApplyPropertyChange(std::uint8_t number, std::int64_t value);
  void ApplyNormalProperty(std::uint8_t number, std::int64_t value);
  void ApplyPictureProperty(std::uint8_t number, std::int64_t value);
  void ApplyColor(std::uint8_t number, std::int64_t value);
  void WriteUnicode(std::int64_t value);
  void AppendToDocument(char16_t c);
  void StartFontTable();
  void AddFont();
  void StartFontEntry();
  void EndFontEntry();
  void EndFontTable();
  void FollowFontTable(bool charsetChanged);
  void SetDocumentCharset(std::int32_t charset);
  void FollowDocumentCharset();
  const TFontEntry* FindFont(std::int32_t number) const;
  void AddColor();
  void EndColorTable() {}

  // pictures
  void StartPicture();
  void WritePictureDigit(char c);
  void EndPicture();

  TVxBase* FConverter;
  std::shared_ptr<IVxWriter> FWriter;
  // The same builder when it is ours: its fast paths avoid a heap copy per
  // group and a call per text byte.
  TVxWriter* FFastWriter = nullptr;

  bool FSkipDestIfUnknown = false;
  TRtfDestination FDestination = rdNormal;
  std::int32_t FGroupLevel = 0;
  std::int64_t FBinBytesLeft = 0;
  std::int64_t FParam = 0;
  TReaderState FInternalState = rsNormal;
  std::int32_t FDefaultFont = 0;
  bool FDefaultFontGiven = false;  // the document names its default font ("deff")
  std::vector<std::string> FColorTable;
  std::vector<TFontEntry> FFontTable;
  std::unordered_map<std::int32_t, std::size_t> FFirstFontEntry;  // number -> first entry filed under it
  // Saved groups; entries past FStackDepth are kept for reuse, so a push
  // after the first few costs no allocation.
  std::vector<TSavedGroup> FStack;
  std::size_t FStackDepth = 0;
  // The font table being read: the group level of its group (0 outside a
  // table; a group one level deeper is an entry) and its first entry in
  // FFontTable.
  std::int32_t FFontTableLevel = 0;
  std::size_t FFontTableStart = 0;
  std::int32_t FFontNumber = 0;
  std::string FFontName;
  std::uint8_t FFontFamily = 0;
  std::int32_t FFontCharset = 0;
  bool FFontCharsetGiven = false;
  // A ";" has filed the entry of the current entry group: what follows up to
  // the group's end is no entry of its own.
  bool FFontEntryEnded = false;
  std::int32_t FRed = 0;
  std::int32_t FGreen = 0;
  std::int32_t FBlue = 0;
  std::int32_t FUnicodeSkipCount = 1;
  std::int32_t FUnicodeSkipLeft = 0;
  std::int32_t FPictureHexLeft = 0;
  std::string FPictureHex;
  // The current group started the picture being read: its "}" ends it.
  bool FPictureOpenedHere = false;

  // working state of one Parse
  const char* FText = nullptr;
  std::size_t FLength = 0;
  std::size_t FIndex = 0;  // 1-based; 0 before the first character
  char FCurrent = 0;
  std::int64_t FProgressStep = 0;
  std::int64_t FProgressCounter = 0;
  std::int32_t FProgressPosition = 0;
  bool FProgressRefused = false;
  std::string FHexDigits;
  int FHexWanted = 2;
};

}  // namespace vexolin
