#include "VxReader.h"

#include <array>
#include <new>
#include <typeinfo>

#include "VxBase.h"
#include "VxCodePages.h"
#include "VxException.h"
#include "VxLanguage.h"
#include "VxWriter.h"

namespace vexolin {

namespace {

constexpr bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLetter(char c) { return IsLower(c) || IsUpper(c); }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The value of two hexadecimal digits, or -1 when either is none.
int HexPair(const std::string& digits) {
  if (digits.size() != 2) return -1;
  const int high = HexValue(digits[0]);
  const int low = HexValue(digits[1]);
  return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The bytes that end a stretch of plain text in the reading loop.
constexpr std::array<bool, 256> kEndsText = [] {
  std::array<bool, 256> table{};
  table[static_cast<unsigned char>('\\')] = true;
  table[static_cast<unsigned char>('{')] = true;
  table[static_cast<unsigned char>('}')] = true;
  table[static_cast<unsigned char>('\r')] = true;
  table[static_cast<unsigned char>('\n')] = true;
  return table;
}();

// Round to the nearest integer, halves to the even neighbour.
std::int64_t TenthRoundedToEven(std::size_t length) {
  const auto quotient = static_cast<std::int64_t>(length / 10);
  const auto remainder = length % 10;
  if (remainder > 5 || (remainder == 5 && (quotient & 1) != 0)) return quotient + 1;
  return quotient;
}

// Upper-case hexadecimal digits of a 32-bit unsigned value without leading
// zeros; one "0" in front of values below 16.
std::string ByteToHex(std::int32_t value) {
  static const char kDigits[] = "0123456789ABCDEF";
  auto bits = static_cast<std::uint32_t>(value);
  std::string digits;
  do {
    digits.insert(digits.begin(), kDigits[bits & 15]);
    bits >>= 4;
  } while (bits != 0);
  if (value < 16) digits.insert(digits.begin(), '0');
  return digits;
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// A colour component that fits two hexadecimal digits, so every colour of the
// table stays a six-digit CSS colour.
std::int32_t ClampComponent(std::int32_t value) { return value < 0 ? 0 : value > 255 ? 255 : value; }

bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Font names end up inside a style attribute: characters that could end the
// attribute or the element, or start an entity, never get there.
std::string SanitisedFontName(const std::string& name) {
  std::string clean;
  clean.reserve(name.size());
  for (char c : name) {
    const auto b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F || c == '"' || c == '<' || c == '>' || c == '&' || c == ';') continue;
    clean.push_back(c);
  }
  return clean;
}

std::string Trimmed(const std::string& text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && IsTrimmed(text[first])) ++first;
  while (last > first && IsTrimmed(text[last - 1])) --last;
  return text.substr(first, last - first);
}

// Fields: the instruction ("fldinst") is never text; the result ("fldrslt")
// is the field's visible text and stays in the destination that the field
// group is read in, so "field" and "fldrslt" leave the destination alone.
bool IsFieldWord(std::string_view keyword) { return keyword == "field" || keyword == "fldrslt"; }
constexpr std::string_view kFieldInstruction = "fldinst";

}  // namespace

TVxReader::TVxReader(TVxBase* converter, std::shared_ptr<IVxWriter> writer)
    : FConverter(converter), FWriter(std::move(writer)) {
  // The fast paths stand for WriteChar and GetCharacterProperties of this very
  // class; a derived builder may have replaced them and is called as usual.
  if (FWriter && typeid(*FWriter) == typeid(TVxWriter)) FFastWriter = static_cast<TVxWriter*>(FWriter.get());
  FConverter->Log(logDebug, std::string("VexolinXHTMLReader created"));
}

TVxReader::~TVxReader() = default;

// ------------------------------------------------------------- reading

void TVxReader::Parse(const std::string& text) {
  FText = text.data();
  FLength = text.size();
  FProgressPosition = 0;
  FProgressCounter = 0;
  FProgressStep = TenthRoundedToEven(FLength);
  FProgressRefused = false;
  FConverter->SetStopReading(false);
  FireProgress();
  FIndex = 0;
  FHexWanted = 2;
  FHexDigits.clear();

  GetChar();
  while (FIndex <= FLength && !FConverter->GetStopReading()) {
    const char c = FCurrent;
    if (FInternalState == rsBinary) {
      // Binary data is raw: braces, backslashes and line breaks are data too.
      ParseBinaryByte(c);
    } else {
      switch (c) {
        case '\r':
        case '\n':
          break;
        case '\\':
          ParseKeyword();
          break;
        case '{':
          PushState();
          break;
        case '}':
          PopState();
          break;
        default:
          if (FInternalState == rsHex) {
            ParseHexDigit(c);
          } else if (FDestination == rdNormal && FUnicodeSkipLeft <= 0 && FFastWriter != nullptr) {
            WriteTextRun();
          } else {
            ParseChar(c);
          }
      }
    }
    GetChar();
  }
  FText = nullptr;
  FLength = 0;
}

char TVxReader::GetChar() {
  if (FConverter->GetOnProgress()) CountFetch();
  ++FIndex;
  FCurrent = FIndex <= FLength ? FText[FIndex - 1] : '\0';
  return FCurrent;
}

void TVxReader::UngetChar() {
  --FIndex;
  FCurrent = FIndex >= 1 && FIndex <= FLength ? FText[FIndex - 1] : '\0';
}

void TVxReader::CountFetch() {
  if (++FProgressCounter > FProgressStep) {
    FProgressCounter = 0;
    FProgressPosition += 10;
    FireProgress();
  }
}

// A refused report ends the reading for good: later reports (the keyword
// being read may still fetch characters) are not made, so nothing can clear
// Aborted again.
void TVxReader::FireProgress() {
  const TProgressEvent& handler = FConverter->GetOnProgress();
  if (!handler || FProgressRefused) return;
  bool allowContinue = true;
  handler(this, FProgressPosition, allowContinue);
  FConverter->SetAborted(!allowContinue);
  if (!allowContinue) FProgressRefused = true;
}

// Plain text in the document destination: the whole stretch up to the next
// brace, backslash or line break goes to the builder at once. The stretch
// stops where the next progress report is due, so reports come at the same
// characters as when the text is read one character at a time.
void TVxReader::WriteTextRun() {
  const char* start = FText + (FIndex - 1);
  const char* end = FText + FLength;
  const char* p = start + 1;
  while (p < end && !kEndsText[static_cast<unsigned char>(*p)]) ++p;
  auto count = static_cast<std::size_t>(p - start);
  const bool counting = static_cast<bool>(FConverter->GetOnProgress());
  if (counting) {
    const auto room = static_cast<std::size_t>(FProgressStep + 1 - FProgressCounter);
    if (count > room) count = room;
  }
  FFastWriter->WriteChars(start, count);
  // The last character written is the current one; the reading loop fetches
  // the next, which is the count-th fetch of the stretch.
  FIndex += count - 1;
  FCurrent = FText[FIndex - 1];
  if (counting) FProgressCounter += static_cast<std::int64_t>(count - 1);
}

void TVxReader::ParseHexDigit(char c) {
  FHexDigits.push_back(c);
  if (--FHexWanted > 0) return;
  const int value = HexPair(FHexDigits);
  if (value < 0) throw Exception("ceUnknownCharacter");
  ParseChar(static_cast<char>(value));
  FHexDigits.clear();
  FHexWanted = 2;
  FInternalState = rsNormal;
}

// Bytes of binary data never reach the document; in a picture they are picture
// data, one byte each.
void TVxReader::ParseBinaryByte(char c) {
  if (FDestination == rdPicture && FConverter->GetConvertPictures())
    FConverter->GetPictureAdapter()->WriteByte(static_cast<std::uint8_t>(c));
  if (--FBinBytesLeft <= 0) FInternalState = rsNormal;
}

// --------------------------------------------------------- control words

void TVxReader::ParseKeyword() {
  GetChar();
  if (!IsLower(FCurrent)) {
    // A control symbol: the one character after the backslash.
    static constexpr char kNul[1] = {'\0'};
    const std::string_view symbol =
        FIndex <= FLength ? std::string_view(FText + FIndex - 1, 1) : std::string_view(kNul, 1);
    // An upper-case letter is not a symbol of RTF but the start of a word the
    // table cannot know ("ApplyBrkRules"), whose rest goes with it.
    TranslateKeyword(symbol, false, 0, IsUpper(FCurrent));
    return;
  }
  const std::size_t start = FIndex - 1;
  while (IsLower(GetChar())) {
  }
  // FIndex is one past the word; past the end of the text it is FLength + 1.
  const std::string_view keyword(FText + start, FIndex - 1 - start);

  bool negative = false;
  bool delimited = false;  // a minus, digits or a space ended the word
  if (FCurrent == '-') {
    negative = true;
    delimited = true;
    GetChar();
  }
  bool hasParameter = false;
  std::int64_t value = 0;
  if (IsDigit(FCurrent)) {
    hasParameter = true;
    delimited = true;
    bool overflow = false;
    constexpr std::int64_t kMax = INT64_MAX;
    do {
      const int digit = FCurrent - '0';
      if (!overflow && value > (kMax - digit) / 10)
        overflow = true;
      else if (!overflow)
        value = value * 10 + digit;
    } while (IsDigit(GetChar()));
    if (overflow) value = 0;
    FParam = value;
  }
  if (FCurrent == ' ') {
    delimited = true;  // consumed
  } else {
    UngetChar();
  }
  // Only an upper-case letter can go on with the word after the lower-case
  // part that was read.
  TranslateKeyword(keyword, hasParameter, negative ? -value : value, !delimited && IsUpper(PeekNext()));
}

void TVxReader::TranslateKeyword(std::string_view keyword, bool hasParameter, std::int64_t value, bool wordMayGoOn) {
  const TTokenDef* row = FindToken(keyword);
  if (row == nullptr) {
    if (FSkipDestIfUnknown || keyword == kFieldInstruction) FDestination = rdSkip;
    FSkipDestIfUnknown = false;
    // Word writes control words with upper-case letters ("mmathPr",
    // "mbrkBinSub0", "ApplyBrkRules") that the reading stops short of; the
    // rest of such an unknown word is part of it, not text.
    if (wordMayGoOn) SkipRestOfWord();
    return;
  }
  FSkipDestIfUnknown = false;
  switch (row->Kind) {
    case kkChar:
      ParseChar(row->CharCode);
      break;
    case kkDestination:
      ChangeDestination(*row);
      break;
    case kkProperty:
      ApplyPropertyChange(row->PropertyId, row->UseDefault || !hasParameter ? row->DefaultValue : value);
      break;
    case kkSpecial:
      ParseSpecialKeyword(row->SpecialId, hasParameter, value, wordMayGoOn);
      break;
    case kkFontFamily:
      FFontFamily = row->FontFamily;
      break;
    default:
      throw Exception("Bad table (2)");
  }
}

void TVxReader::ChangeDestination(const TTokenDef& row) {
  if (IsFieldWord(row.Keyword)) return;
  const TRtfDestination id = row.DestinationId;
  if (id == rdFontTable) {
    FDestination = id;
    StartFontTable();
  } else if (id < rdParagraphNumbering) {
    FDestination = id;
  } else if (id == rdParagraphNumbering) {
    FDestination = rdParagraphNumbering;
    FWriter->SetInList(true);
  } else if (id == rdPicture) {
    FDestination = rdPicture;
    if (FConverter->GetConvertPictures()) StartPicture();
  } else {
    FDestination = rdSkip;
  }
}

void TVxReader::ParseSpecialKeyword(std::uint8_t id, bool hasParameter, std::int64_t value, bool wordMayGoOn) {
  if (FDestination == rdSkip && id != 0) return;
  switch (id) {
    case 0:  // "bin": only its own positive count of bytes is binary data
      if (hasParameter && value > 0) {
        FBinBytesLeft = value;
        FInternalState = rsBinary;
      }
      break;
    case 1:  // "'"
      FInternalState = rsHex;
      break;
    case 2:  // "*"
      FSkipDestIfUnknown = true;
      break;
    case 3:  // "plain"
      FWriter->ResetCharacterProperties();
      break;
    case 4:  // "clfts", "clw", "trfts", "trw": the rest of a longer word
      if (wordMayGoOn) SkipRestOfWord();
      break;
    case 5:  // "line", "row"
      if (FWriter->GetHidden()) break;
      if (FConverter->GetConvertToPlainText()) {
        FWriter->GetDocument()->AppendText(u"\r\n");
        break;
      }
      FWriter->GetDocument()->AppendEncodedText(AnsiToUtf16(FConverter->GetLineBreak()));
      FWriter->ApplyCharacterProperties();
      break;
    case 6:  // "bullet"
      AppendToDocument(u'\u00B7');
      break;
    default:
      throw Exception("Bad table (1)");
  }
}

// The table knows some control words only by their lower-case beginning
// ("clw" of "clwWidth"): the rest of such a word (letters, a minus, digits and
// one space) is dropped, and nothing after it.
void TVxReader::SkipRestOfWord() {
  while (IsLetter(PeekNext())) GetChar();
  if (PeekNext() == '-') GetChar();
  while (IsDigit(PeekNext())) GetChar();
  if (PeekNext() == ' ') GetChar();
}

void TVxReader::WriteToDestination(char c) {
  switch (FDestination) {
    case rdFontTable:
      // A ";" ends an entry, whether or not the entry has a group of its own.
      if (c == ';') {
        AddFont();
        FFontEntryEnded = true;
      } else {
        FFontName.push_back(c);
      }
      break;
    case rdColorTable:
      if (c == ';') AddColor();
      break;
    case rdNormal:
      if (FUnicodeSkipLeft > 0)
        --FUnicodeSkipLeft;
      else
        FWriter->WriteChar(c);
      break;
    case rdPicture:
      if (FConverter->GetConvertPictures()) WritePictureDigit(c);
      break;
    default:
      break;
  }
}

// --------------------------------------------------------------- groups

void TVxReader::PushState() {
  if (FStackDepth >= kMaxGroupDepth) throw Exception("Property stack overflow");
  try {
    if (FStackDepth == FStack.size()) FStack.emplace_back();
    TSavedGroup& saved = FStack[FStackDepth];
    if (FFastWriter != nullptr) {
      saved.CharacterProperties = FFastWriter->CharacterState();
      saved.ParagraphProperties = FFastWriter->ParagraphState();
    } else {
      saved.CharacterProperties = *FWriter->GetCharacterProperties();
      saved.ParagraphProperties = *FWriter->GetParagraphProperties();
    }
    saved.State = FInternalState;
    saved.Destination = FDestination;
    saved.Hidden = FWriter->GetHidden();
    saved.UnicodeSkipCount = FUnicodeSkipCount;
    saved.OpensPicture = FPictureOpenedHere;
    saved.FontTableLevel = FFontTableLevel;
    saved.FontTableStart = FFontTableStart;
  } catch (const std::bad_alloc&) {
    throw Exception("Property stack overflow");
  }
  ++FStackDepth;
  FPictureOpenedHere = false;
  FInternalState = rsNormal;
  if (FDestination == rdFontTable && FGroupLevel == FFontTableLevel) FFontEntryEnded = false;  // an entry's group
  ++FGroupLevel;
}

void TVxReader::PopState() {
  --FGroupLevel;
  const TRtfDestination closing = FDestination;
  const bool picture = FPictureOpenedHere;
  FPictureOpenedHere = false;
  const std::int32_t defaultCharset = closing == rdFontTable ? FWriter->GetDefaultCharset() : 0;
  const bool fontTable = EndGroup(FGroupLevel, closing, picture);
  if (FGroupLevel <= 0 || FStackDepth == 0) return;  // the outermost entry stays
  const TSavedGroup& saved = FStack[FStackDepth - 1];
  FWriter->SetCharacterProperties(saved.CharacterProperties);
  FWriter->SetParagraphProperties(saved.ParagraphProperties);
  FWriter->SetHidden(saved.Hidden);
  if (FWriter->GetInList()) FWriter->SetListItem(true);
  FInternalState = saved.State;
  FDestination = saved.Destination;
  FUnicodeSkipCount = saved.UnicodeSkipCount;
  FPictureOpenedHere = saved.OpensPicture;
  FFontTableLevel = saved.FontTableLevel;
  FFontTableStart = saved.FontTableStart;
  --FStackDepth;
  if (fontTable) FollowFontTable(FWriter->GetDefaultCharset() != defaultCharset);
}

bool TVxReader::EndGroup(std::int32_t level, TRtfDestination destination, bool picture) {
  bool fontTable = false;
  if (level == 0) {
    FConverter->SetStopReading(true);
  } else if (destination == rdFontTable && level + 1 == FFontTableLevel) {
    AddFont();
    EndFontTable();
    fontTable = true;
  } else if (level == 1 && destination == rdColorTable) {
    EndColorTable();
  } else if (destination == rdFontTable && level == FFontTableLevel) {
    EndFontEntry();
  }
  // A picture ends once, with the group that started it; inner groups of the
  // picture leave it open.
  if (picture) EndPicture();
  return fontTable;
}

// The text after a font table is in the document's font, and in the
// document's character set when the table has just made it the default
// font's. The table stands for the whole document: a table inside other
// groups passes both on to what those groups give back when they close, as
// if it stood at the top level.
void TVxReader::FollowFontTable(bool charsetChanged) {
  if (charsetChanged) FollowDocumentCharset();
  FWriter->SetFontName(FWriter->GetDocumentFontName());
  if (FStackDepth <= 1) return;
  const std::string fontName = FWriter->GetCharacterProperties()->FontName;
  for (std::size_t k = 1; k < FStackDepth; ++k) FStack[k].CharacterProperties.FontName = fontName;
}

// "ansi" and "mac" name the character set of the document's text: text in
// no font of its own, before the font table or after it, decodes with it.
void TVxReader::SetDocumentCharset(std::int32_t charset) {
  if (FWriter->GetDefaultCharset() == charset) return;
  FWriter->SetDefaultCharset(charset);
  FollowDocumentCharset();
}

// The document's character set becomes the current text's, and that of the
// groups around it, as if it had been in force from the start.
void TVxReader::FollowDocumentCharset() {
  const std::int32_t charset = FWriter->GetDefaultCharset();
  FWriter->SetCharset(charset);
  for (std::size_t k = 1; k < FStackDepth; ++k) FStack[k].CharacterProperties.Charset = charset;
}

// ---------------------------------------------------------- properties

void TVxReader::ApplyPropertyChange(std::uint8_t number, std::int64_t value) {
  switch (FDestination) {
    case rdFontTable:
      if (number == 19)
        FFontNumber = static_cast<std::int32_t>(value);
      else if (number == 21) {
        FFontCharset = static_cast<std::int32_t>(value);
        FFontCharsetGiven = true;
      }
      break;
    case rdColorTable:
      if (number == 15)
        FRed = static_cast<std::int32_t>(value);
      else if (number == 16)
        FGreen = static_cast<std::int32_t>(value);
      else if (number == 17)
        FBlue = static_cast<std::int32_t>(value);
      break;
    case rdParagraphNumbering:
      if (number == 25)
        FWriter->SetListLevel(static_cast<std::uint8_t>(value));
      else if (number == 26)
        FWriter->SetInList(false);
      break;
    case rdPicture:
      ApplyPictureProperty(number, value);
      break;
    case rdNormal:
      ApplyNormalProperty(number, value);
      break;
    default:
      break;
  }
}

void TVxReader::ApplyNormalProperty(std::uint8_t number, std::int64_t value) {
  const auto value32 = static_cast<std::int32_t>(value);
  const TFontConversionOptions options = FConverter->GetFontConversionOptions();
  auto setStyle = [&](TFontStyle style) {
    if (!options.Contains(opFontStyle)) return;
    TFontStyles styles = FWriter->GetFontStyle();
    styles.Set(style, value == 1);
    FWriter->SetFontStyle(styles);
  };
  switch (number) {
    case 0:  // "ansi"
      SetDocumentCharset(0);
      break;
    case 1:  // "mac"
      SetDocumentCharset(77);
      break;
    case 3:
    case 4:
    case 5:  // "li", "ri", "fi"
      if (!FConverter->GetConvertIndent() || FWriter->GetInList()) break;
      if (number == 3)
        FWriter->SetLeftIndent(value32);
      else if (number == 4)
        FWriter->SetRightIndent(value32);
      else
        FWriter->SetFirstIndent(value32);
      break;
    case 6:
      setStyle(fsBold);
      break;
    case 7:
      setStyle(fsItalic);
      break;
    case 8:
      setStyle(fsUnderline);
      break;
    case 24:
      setStyle(fsStrikeOut);
      break;
    case 9:  // "v"
      FWriter->SetHidden(value == 1);
      break;
    case 10:
      FWriter->SetAlignment(0);
      break;
    case 11:
      FWriter->SetAlignment(2);
      break;
    case 12:
      FWriter->SetAlignment(1);
      break;
    case 13:
      FWriter->SetAlignment(3);
      break;
    case 14:  // "pard"
      FWriter->ResetParagraphProperties();
      break;
    case 18:  // "fs": half points
      if (options.Contains(opFontSize)) FWriter->SetFontSize(static_cast<std::int32_t>(value / 2));
      break;
    case 19:  // "f"
      if (options.Contains(opFontName)) FWriter->SetFontName(GetFontName(value32));
      FWriter->SetCharset(GetFontCharset(value32));
      break;
    case 20:
    case 22:
    case 23:
      ApplyColor(number, value);
      break;
    case 27:  // "deff"
      FDefaultFont = value32;
      FDefaultFontGiven = true;
      break;
    case 28:  // "super", "up"
      FWriter->SetSuperscript(value > 0);
      break;
    case 29:  // "sub", "dn"
      FWriter->SetSubscript(value > 0);
      break;
    case 30:  // "nosupersub"
      FWriter->SetSuperscript(false);
      FWriter->SetSubscript(false);
      break;
    case 31:  // "lang"
      FWriter->SetLanguage(LanguageCode(value32));
      break;
    case 32:
      FWriter->SetRightToLeft(false);
      break;
    case 33:
      FWriter->SetRightToLeft(true);
      break;
    case 34:
      FWriter->SetParagraphRightToLeft(false);
      break;
    case 35:
      FWriter->SetParagraphRightToLeft(true);
      break;
    case 36:  // "u"
      WriteUnicode(value);
      break;
    case 37:  // "uc"
      FUnicodeSkipCount = value32;
      break;
    default:
      break;
  }
}

// "cf" falls back to the default font colour; "cb", "chcbpat" and
// "highlight" fall back to no colour, and their index 0 means none.
void TVxReader::ApplyColor(std::uint8_t number, std::int64_t value) {
  const TFontConversionOptions options = FConverter->GetFontConversionOptions();
  const TFontOption option = number == 20 ? opFontColor : number == 22 ? opFontBGColor : opFontHLColor;
  if (!options.Contains(option)) return;
  auto set = [&](const std::string& colour) {
    if (number == 20)
      FWriter->SetFontColor(colour);
    else if (number == 22)
      FWriter->SetBackgroundColor(colour);
    else
      FWriter->SetHighlightColor(colour);
  };
  const std::string fallback = number == 20 ? FConverter->GetDefaultFontColor() : std::string();
  if (number == 20 ? FColorTable.empty() : (value == 0 || FColorTable.empty())) {
    set(fallback);
    return;
  }
  const auto index = static_cast<std::int32_t>(value);
  if (index < 0 || static_cast<std::size_t>(index) >= FColorTable.size()) {
    FConverter->Log(logWarning, "Color " + std::to_string(value) + " not found");
    set(fallback);
    return;
  }
  set(FColorTable[static_cast<std::size_t>(index)]);
}

void TVxReader::ApplyPictureProperty(std::uint8_t number, std::int64_t value) {
  if (!FConverter->GetConvertPictures()) return;
  std::shared_ptr<IVxPictureAdapter> adapter = FConverter->GetPictureAdapter();
  if (!adapter) return;
  TPictureInformation* info = adapter->GetPictureInformation();
  if (info == nullptr) return;
  const auto low32 = static_cast<std::uint32_t>(value);
  switch (number) {
    case 38:
      info->PictureType = 1;
      break;
    case 39:
      info->PictureType = 2;
      break;
    case 40:
      info->PictureType = 3;
      break;
    case 41:
      info->PictureType = 4;
      break;
    case 42:
      info->PictureType = 5;
      info->MappingMode = static_cast<std::uint8_t>(value);
      break;
    case 43:
      info->Width = static_cast<std::int32_t>(low32);
      break;
    case 44:
      info->Height = static_cast<std::int32_t>(low32);
      break;
    case 45:
      info->WidthGoal = low32;
      break;
    case 46:
      info->HeightGoal = low32;
      break;
    default:
      break;
  }
}

// ------------------------------------------------------------- Unicode

// Text of hidden groups stays out of the document, whichever way it comes.
void TVxReader::AppendToDocument(char16_t c) {
  if (FWriter->GetHidden()) return;
  if (FFastWriter != nullptr)
    FFastWriter->Document()->AppendCharToLastRun(c);
  else
    FWriter->GetDocument()->AppendText(std::u16string(1, c));
}

void TVxReader::WriteUnicode(std::int64_t value) {
  const std::int64_t code = value > 0 ? value : value + 65536;
  AppendToDocument(static_cast<char16_t>(code & 0xFFFF));
  FUnicodeSkipLeft = FUnicodeSkipCount;
}

// ------------------------------------------------------------ font table

void TVxReader::StartFontTable() {
  FFontTableLevel = FGroupLevel;
  FFontTableStart = FFontTable.size();
  FFontEntryEnded = false;
  // The first entry, like every other, is in the document's set until it names one.
  if (!FFontCharsetGiven) FFontCharset = FWriter->GetDefaultCharset();
}

void TVxReader::AddFont() {
  // Every ";" ends an entry before it could join the name.
  std::string name = Trimmed(SanitisedFontName(FFontName));
  FConverter->ReplaceFont(name);
  if (name.find(' ') != std::string::npos) name = "'" + name + "'";
  switch (FFontFamily) {
    case 1:
    case 4:
      name += ",serif";
      break;
    case 2:
      name += ",sans-serif";
      break;
    default:
      break;
  }
  FFirstFontEntry.try_emplace(FFontNumber, FFontTable.size());
  FFontTable.push_back({FFontNumber, TFontDescriptor(std::move(name), FFontCharset), FFontCharsetGiven});
  StartFontEntry();
}

// The number stays: an entry without "f" is filed under the number before.
void TVxReader::StartFontEntry() {
  FFontName.clear();
  FFontFamily = 0;
  FFontCharset = FWriter->GetDefaultCharset();
  FFontCharsetGiven = false;
}

// The group of an entry closes. When a ";" has filed its entry already, what
// came after the ";" is dropped.
void TVxReader::EndFontEntry() {
  if (FFontEntryEnded)
    StartFontEntry();
  else
    AddFont();
  FFontEntryEnded = false;
}

// Each entry of this table gets its second pass; entries of an earlier table
// have had theirs.
void TVxReader::EndFontTable() {
  for (std::size_t i = FFontTableStart; i < FFontTable.size(); ++i)
    FConverter->ReplaceFont(FFontTable[i].Descriptor.FontName);
  FWriter->SetDocumentFontName(GetFontName(FDefaultFont));
  // The default font's character set is the document's; a default font that
  // names none, or a document that names no default font, leaves the
  // document's set as it is.
  const TFontEntry* font = FDefaultFontGiven ? FindFont(FDefaultFont) : nullptr;
  if (font != nullptr && font->CharsetGiven) FWriter->SetDefaultCharset(font->Descriptor.Charset);
}

const TVxReader::TFontEntry* TVxReader::FindFont(std::int32_t number) const {
  const auto found = FFirstFontEntry.find(number);
  return found == FFirstFontEntry.end() ? nullptr : &FFontTable[found->second];
}

std::string TVxReader::GetFontName(std::int32_t number) {
  if (const TFontEntry* font = FindFont(number)) return font->Descriptor.FontName;
  FConverter->Log(logWarning, "Font " + std::to_string(number) + " not found");
  return FConverter->GetDefaultFontName();
}

std::int32_t TVxReader::GetFontCharset(std::int32_t number) const {
  if (const TFontEntry* font = FindFont(number)) return font->Descriptor.Charset;
  return FWriter->GetDefaultCharset();
}

// ----------------------------------------------------------- colour table

void TVxReader::AddColor() {
  std::string colour = "#";
  colour += ByteToHex(ClampComponent(FRed));
  colour += ByteToHex(ClampComponent(FGreen));
  colour += ByteToHex(ClampComponent(FBlue));
  FColorTable.push_back(LowerAscii(colour));
  FRed = 0;
  FGreen = 0;
  FBlue = 0;
}

// -------------------------------------------------------------- pictures

void TVxReader::StartPicture() {
  FConverter->GetPictureAdapter()->NextPicture();
  FPictureHexLeft = 2;
  FPictureHex.clear();
  FPictureOpenedHere = true;
}

void TVxReader::WritePictureDigit(char c) {
  if (FPictureHexLeft <= 0) {  // no picture start has prepared the collector
    FPictureHexLeft = 2;
    FPictureHex.clear();
  }
  FPictureHex.push_back(c);
  if (--FPictureHexLeft > 0) return;
  const int value = HexPair(FPictureHex);
  if (value < 0) throw Exception("'$" + FPictureHex + "' is not a valid integer value");
  FConverter->GetPictureAdapter()->WriteByte(static_cast<std::uint8_t>(value));
  FPictureHexLeft = 2;
  FPictureHex.clear();
}

void TVxReader::EndPicture() {
  if (!FConverter->GetConvertPictures()) return;
  std::shared_ptr<IVxPictureAdapter> adapter = FConverter->GetPictureAdapter();
  if (!adapter) return;
  adapter->EndPicture();
  const std::string markup = FConverter->GetPictureAdapter()->GetHTML();
  // The adapter is asked for its markup all the same, so that it sees the
  // same calls on both roads; plain text has no place for it.
  if (FConverter->GetConvertToPlainText()) return;
  FWriter->GetDocument()->AppendEncodedText(AnsiToUtf16(markup));
  FWriter->ApplyCharacterProperties();
}

}  // namespace vexolin
