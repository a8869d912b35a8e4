/*
 * Implements the formatting copies, the twips-to-pixel conversion of picture sizes, the RTF
 * keyword table with its lookup index, and the hash of character formatting. The table is built
 * from small constexpr row makers and checked at compile time for distinct, non-empty keywords and
 * for its count of rows per kind. BuildTokenIndex then sorts the row numbers by keyword and groups
 * them by first byte, so FindToken does a bucket fetch and a binary search. The hash covers every
 * member that TCharacterProperties compares.
 */
#include "VxTypes.h"

#include <cstring>
#include <random>


namespace vexolin {

std::unique_ptr<TCharacterProperties> TCharacterProperties::Clone() const {
  return std::make_unique<TCharacterProperties>(*this);
}

// Copies all ten members; the language goes through SetLanguage rather than a plain assignment.
void TCharacterProperties::Assign(const TCharacterProperties& source) {
  SetLanguage(source.Language);
  Direction = source.Direction;
  FontName = source.FontName;
  Color = source.Color;
  BackgroundColor = source.BackgroundColor;
  HighlightColor = source.HighlightColor;
  Style = source.Style;
  FontSize = source.FontSize;
  Charset = source.Charset;
  VerticalAlign = source.VerticalAlign;
}

// Builds a default object and fills it through Assign, which is a whole-object copy assignment.
std::unique_ptr<TParagraphProperties> TParagraphProperties::Clone() const {
  auto copy = std::make_unique<TParagraphProperties>();
  copy->Assign(*this);
  return copy;
}

void TParagraphProperties::Assign(const TParagraphProperties& source) { *this = source; }

namespace {
// Fifteen twips per pixel, rounded up: 1440 gives 96, and 1441 gives 96 plus 1 for the remainder,
// so 97; 0 gives 0.
std::int32_t TwipsToPixelsUp(std::uint32_t goal) { return static_cast<std::int32_t>(goal / 15 + (goal % 15 != 0)); }
}  // namespace

std::int32_t TPictureInformation::GetHeightPixels() const { return TwipsToPixelsUp(HeightGoal); }
std::int32_t TPictureInformation::GetWidthPixels() const { return TwipsToPixelsUp(WidthGoal); }

// ----------------------------------------------------------- keyword table

namespace {

// Each maker fills the fields its kind reads and zeros the rest; every row that is not a
// destination carries rdSkip in DestinationId.
constexpr TTokenDef Chr(std::string_view keyword, unsigned char code) {
  return {keyword, 0, false, kkChar, 0, static_cast<char>(code), rdSkip, 0, 0};
}
constexpr TTokenDef Dest(std::string_view keyword, TRtfDestination destination) {
  return {keyword, 0, false, kkDestination, 0, 0, destination, 0, 0};
}
constexpr TTokenDef Prop(std::string_view keyword, std::uint8_t id, std::int32_t defaultValue = 0,
                         bool useDefault = false) {
  return {keyword, defaultValue, useDefault, kkProperty, id, 0, rdSkip, 0, 0};
}
// UseDefault is set, so the row's value applies whatever parameter follows: "ulnone" always gives
// 0 for property 8.
constexpr TTokenDef Fixed(std::string_view keyword, std::uint8_t id, std::int32_t value) {
  return Prop(keyword, id, value, true);
}
constexpr TTokenDef Special(std::string_view keyword, std::uint8_t id) {
  return {keyword, 0, false, kkSpecial, 0, 0, rdSkip, id, 0};
}
constexpr TTokenDef Family(std::string_view keyword, std::uint8_t family) {
  return {keyword, 0, false, kkFontFamily, 0, 0, rdSkip, 0, family};
}

}  // namespace

// The order is part of the table's contract; lookups do not depend on it.
// Declared extern in the header, so this constant has external linkage.
constexpr std::array<TTokenDef, kTokenCount> TokenTable = {{
    Chr("par", 10),
    Prop("pard", 14),
    Prop("b", 6, 1),
    Prop("i", 7, 1),
    Prop("f", 19),
    Prop("fs", 18),
    Special("plain", 3),
    Prop("ul", 8, 1),
    Prop("uldb", 8, 1),
    Fixed("ulnone", 8, 0),
    Prop("cf", 20),
    Prop("cb", 22),
    Prop("chcbpat", 22),
    Prop("highlight", 23),
    Prop("strike", 24, 1),
    Prop("super", 28, 1),
    Prop("sub", 29, 1),
    Fixed("nosupersub", 30, 0),
    Prop("up", 28, 1),
    Prop("dn", 29, 1),
    Prop("u", 36),
    Prop("uc", 37),
    Prop("lang", 31),
    Fixed("ltrch", 32, 1),
    Fixed("rtlch", 33, 1),
    Fixed("ltrpar", 34, 1),
    Fixed("rtlpar", 35, 1),
    Prop("v", 9, 1),
    Chr("{", 123),
    Chr("}", 125),
    Chr("\\", 92),
    Chr("tab", 9),
    Chr("~", 160),
    Chr("\n", 10),
    Chr("\r", 10),
    Special("line", 5),
    Chr("ldblquote", 34),
    Chr("rdblquote", 34),
    Chr("lquote", 39),
    Chr("rquote", 39),
    Chr("emdash", 45),
    Chr("endash", 45),
    Chr("emspace", 32),
    Chr("enspace", 32),
    Special("bullet", 6),
    Fixed("qc", 11, 2),
    Fixed("ql", 10, 0),
    Fixed("qr", 12, 1),
    Fixed("qj", 13, 3),
    Prop("li", 3),
    Prop("ri", 4),
    Prop("fi", 5),
    Dest("pntext", rdSkip),
    Dest("pn", rdParagraphNumbering),
    Prop("pnlvl", 25, 10),
    Fixed("pnlvlbody", 25, 10),
    Fixed("pnlvlblt", 25, 11),
    Prop("pnlvlcont", 26),
    Prop("deff", 27),
    Prop("ansi", 0),
    Prop("mac", 1),
    Dest("colortbl", rdColorTable),
    Prop("red", 15),
    Prop("green", 16),
    Prop("blue", 17),
    Dest("filetbl", rdFileTable),
    Dest("file", rdSkip),
    Dest("fonttbl", rdFontTable),
    Prop("fcharset", 21),
    Family("fnil", 0),
    Family("froman", 1),
    Family("fswiss", 2),
    Family("fmodern", 3),
    Family("fscript", 4),
    Family("fdecor", 5),
    Family("ftech", 6),
    Family("fbidi", 7),
    Dest("info", rdInfo),
    Dest("listtable", rdListTable),
    Dest("listoverridetable", rdListTable),
    Dest("revtbl", rdRevisionTable),
    Dest("stylesheet", rdStyleSheet),
    Dest("template", rdTemplate),
    Dest("footer", rdSkip),
    Dest("footerf", rdSkip),
    Dest("footerl", rdSkip),
    Dest("footerr", rdSkip),
    Dest("header", rdSkip),
    Dest("headerf", rdSkip),
    Dest("headerl", rdSkip),
    Dest("headerr", rdSkip),
    Dest("footnote", rdSkip),
    Dest("author", rdSkip),
    Dest("annotation", rdSkip),
    Dest("bkmkstart", rdBookmark),
    Dest("bkmkend", rdSkip),
    Dest("field", rdSkip),
    Dest("docvar", rdSkip),
    Dest("fldrslt", rdSkip),
    Dest("upr", rdUpr),
    Special("*", 2),
    Special("'", 1),
    Special("bin", 0),
    Special("clfts", 4),
    Special("clw", 4),
    Special("trfts", 4),
    Special("trw", 4),
    Dest("pict", rdPicture),
    Prop("picw", 43),
    Prop("pich", 44),
    Prop("picwgoal", 45),
    Prop("pichgoal", 46),
    Prop("emfblip", 38),
    Prop("pngblip", 39),
    Prop("jpegblip", 40),
    Prop("macpict", 41),
    Prop("wmetafile", 42, 1),
    Special("row", 5),
    Chr("cell", 9),
}};

namespace {

constexpr int CountKind(TKeywordKind kind) {
  int n = 0;
  for (const auto& row : TokenTable) n += row.Kind == kind;
  return n;
}

constexpr bool AllKeywordsDistinctAndSet() {
  for (std::size_t i = 0; i < TokenTable.size(); ++i) {
    if (TokenTable[i].Keyword.empty()) return false;
    for (std::size_t j = i + 1; j < TokenTable.size(); ++j)
      if (TokenTable[i].Keyword == TokenTable[j].Keyword) return false;
  }
  return true;
}

static_assert(AllKeywordsDistinctAndSet(), "every row needs its own keyword");
// The counts add up to 17+30+53+11+8 = 119, so adding, removing or changing the kind of a row
// means updating this line and kTokenCount together.
static_assert(CountKind(kkChar) == 17 && CountKind(kkDestination) == 30 && CountKind(kkProperty) == 53 &&
                  CountKind(kkSpecial) == 11 && CountKind(kkFontFamily) == 8,
              "rows per kind");

// The lookup index, built at compile time: the row numbers sorted by keyword,
// and for every first byte the range of sorted positions that begin with it.
// A control word then costs a bucket fetch and a short binary search.
struct TTokenIndex {
  // Row numbers fit a byte because kTokenCount is 119.
  std::array<std::uint8_t, kTokenCount> Sorted{};
  // One entry per byte value plus an end entry, so BucketStart[b + 1] is valid for b = 255.
  std::array<std::uint8_t, 257> BucketStart{};
};

constexpr TTokenIndex BuildTokenIndex() {
  TTokenIndex index;
  for (std::size_t i = 0; i < kTokenCount; ++i) index.Sorted[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 1; i < kTokenCount; ++i) {  // insertion sort; 119 rows at compile time
    std::uint8_t row = index.Sorted[i];
    std::size_t j = i;
    // A row moves back only past greater keywords; because the keywords are distinct, the result
    // is a strict order.
    while (j > 0 && TokenTable[row].Keyword < TokenTable[index.Sorted[j - 1]].Keyword) {
      index.Sorted[j] = index.Sorted[j - 1];
      --j;
    }
    index.Sorted[j] = row;
  }
  std::size_t position = 0;
  for (std::size_t byte = 0; byte < 256; ++byte) {
    index.BucketStart[byte] = static_cast<std::uint8_t>(position);
    // Keyword[0] exists because the static_assert above rejects empty keywords; the scan moves
    // past the sorted rows that begin with this byte, so each bucket ends where the next begins.
    while (position < kTokenCount &&
           static_cast<unsigned char>(TokenTable[index.Sorted[position]].Keyword[0]) == byte)
      ++position;
  }
  index.BucketStart[256] = static_cast<std::uint8_t>(position);
  return index;
}

constexpr TTokenIndex kTokenIndex = BuildTokenIndex();
// Every row lands in a bucket only if the sort and the byte loop agree on unsigned byte order; a
// first byte sorted out of that order would leave the scan short of kTokenCount.
static_assert(kTokenIndex.BucketStart[256] == kTokenCount, "string_view orders bytes as unsigned char");

}  // namespace

const TTokenDef* FindToken(std::string_view word) {
  // An empty word has no first byte to look up a bucket with.
  if (word.empty()) return nullptr;
  const auto first = static_cast<unsigned char>(word[0]);
  std::size_t low = kTokenIndex.BucketStart[first];
  // A first byte that no keyword begins with, such as 'z', gives low == high and returns nullptr
  // without any comparison.
  std::size_t high = kTokenIndex.BucketStart[first + 1];
  while (low < high) {
    const std::size_t middle = (low + high) / 2;
    const TTokenDef& row = TokenTable[kTokenIndex.Sorted[middle]];
    // The comparison is byte-wise and case-sensitive, so "B" does not find "b".
    const int order = word.compare(row.Keyword);
    if (order == 0) return &row;
    if (order < 0)
      high = middle;
    else
      low = middle + 1;
  }
  return nullptr;
}

std::size_t TCharacterPropertiesHash::operator()(const TCharacterProperties& p) const noexcept {
  // Called for every run, over short texts (colours, font lists): every byte
  // counts, eight at a time. The start is drawn once per process, so that a
  // document cannot be made of names that share a bucket: the caches never
  // iterate, so nothing of the output depends on it.
  static const std::uint64_t kSeed = [] {
    std::random_device random;
    // Two draws, the first shifted into the upper half, make the 64-bit seed.
    return (static_cast<std::uint64_t>(random()) << 32) ^ random();
  }();
  auto mix = [](std::uint64_t h, std::uint64_t v) {
    h ^= v;
    h *= 0x9E3779B97F4A7C15ull;
    return h ^ (h >> 29);
  };
  std::uint64_t h = kSeed;
  // The style byte, vertical alignment and direction fill the low bytes and the font size, as 32
  // unsigned bits, the high half, so the four numbers cost one mix.
  h = mix(h, p.Style.ToByte() | (static_cast<std::uint64_t>(p.VerticalAlign) << 8) |
                 (static_cast<std::uint64_t>(p.Direction) << 16) |
                 (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p.FontSize)) << 32));
  h = mix(h, static_cast<std::uint32_t>(p.Charset));
  for (const std::string* text : {&p.FontName, &p.Color, &p.BackgroundColor, &p.HighlightColor, &p.Language}) {
    const char* c = text->data();
    std::size_t n = text->size();
    // The length goes in first, so the same bytes split differently across fields feed different
    // words: FontName "ab" with an empty Color is mixed apart from "a" with "b".
    h = mix(h, n);
    // Whole eight-byte blocks are read with memcpy, which needs no alignment; their value follows
    // the machine's byte order.
    for (; n >= 8; n -= 8, c += 8) {
      std::uint64_t word;
      std::memcpy(&word, c, 8);
      h = mix(h, word);
    }
    if (n != 0) {
      std::uint64_t word = 0;
      // Tail bytes fold with the first byte highest: "abc" becomes 0x616263.
      for (std::size_t i = 0; i < n; ++i) word = word << 8 | static_cast<unsigned char>(c[i]);
      h = mix(h, word);
    }
  }
  // Where size_t is 32 bits, only the low half is kept.
  return static_cast<std::size_t>(h);
}

}  // namespace vexolin
