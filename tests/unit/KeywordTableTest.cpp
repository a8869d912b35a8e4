/*
 * Checks the keyword table and FindToken against a hand-written copy of the table. kExpected gives
 * one entry per TokenTable row, in the same order. RowsKindsAndOrder compares every field by
 * index; of the five id fields, only the one for the row's kind may be nonzero. The other tests
 * look up every keyword by exact bytes. They also try words with no row (other case, prefixes,
 * extensions, empty, NUL, a high byte) and keywords that share a prefix. FindToken gives a pointer
 * into TokenTable, or null.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "VxTypes.h"

using namespace vexolin;

namespace {

// The keyword table as the parser expects it, row by row: keyword, kind, the
// id of that kind (character code, destination, property, special action or
// font family), default value and whether the default is fixed.
struct Row {
  std::string_view keyword;
  TKeywordKind kind;
  int id;
  // Default parameter used for the keyword; zero for most rows.
  int defaultValue = 0;
  // Whether that default is fixed; the expected value of the row's UseDefault.
  bool fixed = false;
};

// Single-letter kind aliases keep each expected row to one short brace group.
constexpr TKeywordKind C = kkChar, D = kkDestination, P = kkProperty, S = kkSpecial, F = kkFontFamily;

// Order matters, since rows are compared by index. Several keywords share an id: "ul" and "uldb"
// are both property 8 with default 1, and "ulnone" is property 8 with a fixed 0. "ldblquote" and
// "rdblquote" are both character 34.
const Row kExpected[] = {
    {"par", C, 10},         {"pard", P, 14},       {"b", P, 6, 1},          {"i", P, 7, 1},
    {"f", P, 19},           {"fs", P, 18},         {"plain", S, 3},         {"ul", P, 8, 1},
    {"uldb", P, 8, 1},      {"ulnone", P, 8, 0, true}, {"cf", P, 20},       {"cb", P, 22},
    {"chcbpat", P, 22},     {"highlight", P, 23},  {"strike", P, 24, 1},    {"super", P, 28, 1},
    {"sub", P, 29, 1},      {"nosupersub", P, 30, 0, true}, {"up", P, 28, 1}, {"dn", P, 29, 1},
    {"u", P, 36},           {"uc", P, 37},         {"lang", P, 31},         {"ltrch", P, 32, 1, true},
    {"rtlch", P, 33, 1, true}, {"ltrpar", P, 34, 1, true}, {"rtlpar", P, 35, 1, true}, {"v", P, 9, 1},
    {"{", C, 123},          {"}", C, 125},         {"\\", C, 92},           {"tab", C, 9},
    {"~", C, 160},          {"\n", C, 10},         {"\r", C, 10},           {"line", S, 5},
    {"ldblquote", C, 34},   {"rdblquote", C, 34},  {"lquote", C, 39},       {"rquote", C, 39},
    {"emdash", C, 45},      {"endash", C, 45},     {"emspace", C, 32},      {"enspace", C, 32},
    {"bullet", S, 6},       {"qc", P, 11, 2, true}, {"ql", P, 10, 0, true}, {"qr", P, 12, 1, true},
    {"qj", P, 13, 3, true}, {"li", P, 3},          {"ri", P, 4},            {"fi", P, 5},
    {"pntext", D, rdSkip},  {"pn", D, rdParagraphNumbering}, {"pnlvl", P, 25, 10}, {"pnlvlbody", P, 25, 10, true},
    {"pnlvlblt", P, 25, 11, true}, {"pnlvlcont", P, 26}, {"deff", P, 27},   {"ansi", P, 0},
    {"mac", P, 1},          {"colortbl", D, rdColorTable}, {"red", P, 15},  {"green", P, 16},
    {"blue", P, 17},        {"filetbl", D, rdFileTable}, {"file", D, rdSkip}, {"fonttbl", D, rdFontTable},
    {"fcharset", P, 21},    {"fnil", F, 0},        {"froman", F, 1},        {"fswiss", F, 2},
    {"fmodern", F, 3},      {"fscript", F, 4},     {"fdecor", F, 5},        {"ftech", F, 6},
    {"fbidi", F, 7},        {"info", D, rdInfo},   {"listtable", D, rdListTable}, {"listoverridetable", D, rdListTable},
    {"revtbl", D, rdRevisionTable}, {"stylesheet", D, rdStyleSheet}, {"template", D, rdTemplate}, {"footer", D, rdSkip},
    {"footerf", D, rdSkip}, {"footerl", D, rdSkip}, {"footerr", D, rdSkip},  {"header", D, rdSkip},
    {"headerf", D, rdSkip}, {"headerl", D, rdSkip}, {"headerr", D, rdSkip},  {"footnote", D, rdSkip},
    {"author", D, rdSkip},  {"annotation", D, rdSkip}, {"bkmkstart", D, rdBookmark}, {"bkmkend", D, rdSkip},
    {"field", D, rdSkip},   {"docvar", D, rdSkip}, {"fldrslt", D, rdSkip},  {"upr", D, rdUpr},
    {"*", S, 2},            {"'", S, 1},           {"bin", S, 0},           {"clfts", S, 4},
    {"clw", S, 4},          {"trfts", S, 4},       {"trw", S, 4},           {"pict", D, rdPicture},
    {"picw", P, 43},        {"pich", P, 44},       {"picwgoal", P, 45},     {"pichgoal", P, 46},
    {"emfblip", P, 38},     {"pngblip", P, 39},    {"jpegblip", P, 40},     {"macpict", P, 41},
    {"wmetafile", P, 42, 1}, {"row", S, 5},        {"cell", C, 9},
};

}  // namespace

TEST(KeywordTable, RowsKindsAndOrder) {
  // ASSERT ends the test on a count mismatch, so the indexed loop never reads past either array.
  ASSERT_EQ(std::size(kExpected), static_cast<std::size_t>(kTokenCount));
  for (std::size_t i = 0; i < std::size(kExpected); ++i) {
    const Row& want = kExpected[i];
    const TTokenDef& row = TokenTable[i];
    // Labels each failure with the row index and keyword.
    SCOPED_TRACE("row " + std::to_string(i) + " " + std::string(want.keyword));
    EXPECT_EQ(row.Keyword, want.keyword);
    EXPECT_EQ(row.Kind, want.kind);
    // Only the field of the row's own kind is set; the others are zero.
    EXPECT_EQ(static_cast<unsigned char>(row.CharCode), want.kind == C ? want.id : 0);
    EXPECT_EQ(row.DestinationId, want.kind == D ? want.id : 0);
    EXPECT_EQ(row.PropertyId, want.kind == P ? want.id : 0);
    EXPECT_EQ(row.SpecialId, want.kind == S ? want.id : 0);
    EXPECT_EQ(row.FontFamily, want.kind == F ? want.id : 0);
    EXPECT_EQ(row.DefaultValue, want.defaultValue);
    EXPECT_EQ(row.UseDefault, want.fixed);
  }
}

TEST(KeywordTable, FindTokenFindsEveryRowByExactBytes) {
  // Pointer equality proves every keyword is unique. If a word appeared twice, a lookup would
  // return one of the two rows, so the check would fail for the other.
  for (const TTokenDef& row : TokenTable) EXPECT_EQ(FindToken(row.Keyword), &row) << row.Keyword;
  // A copy of the word in another buffer finds the same row: the match is on bytes, not addresses.
  const std::string word = "listoverridetable";
  const TTokenDef* row = FindToken(word);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->Keyword, "listoverridetable");
  // Distinct data pointers show the row's keyword is not the caller's buffer.
  EXPECT_NE(row->Keyword.data(), word.data());
}

TEST(KeywordTable, WordsWithoutARow) {
  // Matching is exact and case-sensitive: prefixes ("pa"), extensions ("parx") and trailing digits
  // ("b1") all miss.
  for (std::string_view word : {"pnlvlb", "U", "Par", "pa", "parx", "", "b1", "uldbx", "fldinst", "~~"})
    EXPECT_EQ(FindToken(word), nullptr) << word;
  // The explicit length keeps the NUL byte in the word; a plain "\0" literal would give an empty
  // view.
  EXPECT_EQ(FindToken(std::string_view("\0", 1)), nullptr);
  // A single byte above 127 matches no row.
  EXPECT_EQ(FindToken("\xE9"), nullptr);
}

TEST(KeywordTable, NeighbouringWordsAreDifferentRows) {
  // "pnlvl" is a prefix of "pnlvlbody", yet each must resolve to its own row.
  const TTokenDef* pnlvl = FindToken("pnlvl");
  const TTokenDef* pnlvlbody = FindToken("pnlvlbody");
  ASSERT_NE(pnlvl, nullptr);
  ASSERT_NE(pnlvlbody, nullptr);
  EXPECT_NE(pnlvl, pnlvlbody);
  // The "u" family shares prefixes; each word must find the row with exactly that keyword.
  for (std::string_view word : {"u", "uc", "ul", "uldb", "ulnone"}) {
    ASSERT_NE(FindToken(word), nullptr) << word;
    EXPECT_EQ(FindToken(word)->Keyword, word);
  }
  // CR and LF are separate keywords that both map to character code 10.
  EXPECT_EQ(FindToken("\r")->CharCode, 10);
  EXPECT_EQ(FindToken("\n")->CharCode, 10);
}
