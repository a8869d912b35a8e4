// The code-page converter: character sets to code pages, byte-by-byte and
// pairwise conversion, the Symbol font, and MultiByteToWide.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "VxPlatform.h"
#include "VxUnicode.h"

using namespace vexolin;

namespace {

// One step of a converter script: select a character set, set the
// double-byte flag by hand, or convert one byte and expect a result.
struct Step {
  // Charset and DoubleByte steps change the converter's state; a Byte step feeds value and checks
  // the units returned.
  enum Kind { Charset, DoubleByte, Byte } kind;
  // A charset number for Charset, 0 or 1 for DoubleByte, the byte for Byte.
  int value;
  std::u16string expected;  // for Byte
};

// Short constructors for the three step kinds, so a script reads as a plain sequence of steps.
Step Cs(int charset) { return {Step::Charset, charset, {}}; }
Step Db(bool on) { return {Step::DoubleByte, on ? 1 : 0, {}}; }
Step B(int byte, std::u16string expected) { return {Step::Byte, byte, std::move(expected)}; }

struct Script {
  const char* name;
  std::vector<Step> steps;
  // Checked only after all steps, so a script also pins down the state its last Cs or Db left
  // behind.
  std::int32_t codePage;  // expected at the end
  bool doubleByte;        // expected at the end
};

// Runs the script twice: through ConvertChar and through the builder's
// ConvertCharTo, which must give the same units.
void RunScript(const Script& s) {
  // Pass 0 uses ConvertChar and pass 1 uses ConvertCharTo. Each pass makes a new converter, so a
  // lead byte left pending by the first pass cannot leak into the second.
  for (int fast = 0; fast < 2; ++fast) {
    auto conv = std::make_shared<TUnicodeConverter>();
    for (std::size_t i = 0; i < s.steps.size(); ++i) {
      const Step& st = s.steps[i];
      switch (st.kind) {
        case Step::Charset: conv->SetCharset(st.value); break;
        case Step::DoubleByte: conv->SetIsDoubleByte(st.value != 0); break;
        case Step::Byte: {
          std::u16string got;
          if (fast) {
            // ConvertCharTo writes into a caller buffer of kMaxUnitsPerByte units and returns the
            // count. The string takes just that count, so a pending lead byte gives an empty
            // result, and in "pairs on Windows-1252" the byte 0xE8 after 0xE9 gives two units.
            char16_t units[TUnicodeConverter::kMaxUnitsPerByte];
            got.assign(units, static_cast<std::size_t>(conv->ConvertCharTo(static_cast<unsigned char>(st.value), units)));
          } else {
            // ConvertChar takes a char, so after the cast, bytes of 128 and more may arrive as
            // negative values.
            got = conv->ConvertChar(static_cast<char>(st.value));
          }
          EXPECT_EQ(got, st.expected) << s.name << ", step " << i << (fast ? " (ConvertCharTo)" : "");
          break;
        }
      }
    }
    EXPECT_EQ(conv->GetCodePage(), s.codePage) << s.name;
    EXPECT_EQ(conv->GetIsDoubleByte(), s.doubleByte) << s.name;
  }
}

}  // namespace

// Listed charsets map to their own code page, and 2 maps to 0. Every other value, whether
// negative, unlisted, or 256 and above, falls back to 1252.
TEST(CharsetConversion, CharsetToCodePage) {
  const std::pair<int, int> cases[] = {
      {0, 1252},   {2, 0},      {77, 10000}, {78, 932},   {128, 932},   {129, 949},  {134, 936},
      {136, 950},  {161, 1253}, {162, 1254}, {163, 1258}, {177, 1255},  {178, 1256}, {186, 1257},
      {204, 1251}, {222, 874},  {238, 1250}, {1, 1252},   {76, 1252},   {79, 1252},  {130, 1252},
      {255, 1252}, {-1, 1252},  {-128, 1252}, {256, 1252}, {384, 1252}, {1252, 1252}};
  for (auto [charset, codePage] : cases) EXPECT_EQ(CharsetToCodePage(charset), codePage) << charset;
}

// A fresh converter starts on charset 0, code page 1252, single-byte; selecting 0 again keeps
// 1252.
TEST(CharsetConversion, NewConverter) {
  TUnicodeConverter conv;
  EXPECT_EQ(conv.GetCharset(), 0);
  EXPECT_EQ(conv.GetCodePage(), 1252);
  EXPECT_FALSE(conv.GetIsDoubleByte());
  conv.SetCharset(0);
  EXPECT_EQ(conv.GetCodePage(), 1252);
}

// Trace of "Shift-JIS pairs": Cs(128) turns double-byte on, and 130 is a lead byte, so it is held
// and returns nothing. Then 160 completes the pair into one unit, 129 and 64 form another pair,
// and 65 is no lead byte, so it decodes at once.
TEST(CharsetConversion, Scripts) {
  const Script scripts[] = {
      {"new converter", {B(65, u"A"), B(233, u"\u00E9"), B(0x80, u"\u20AC"), B(0x81, u"\u0081")}, 1252, false},
      {"Cyrillic and back", {Cs(204), B(192, u"\u0410"), Cs(0), B(192, u"\u00C0")}, 1252, false},
      {"Greek, Hebrew, Thai, Baltic",
       {Cs(161), B(0xC1, u"\u0391"), Cs(177), B(0xE0, u"\u05D0"), Cs(222), B(0xA1, u"\u0E01"), Cs(186),
        B(0xA1, u"\uF8FC")},
       1257, false},
      {"Shift-JIS pairs",
       {Cs(128), B(130, u""), B(160, u"\u3042"), B(129, u""), B(64, u"\u3000"), B(65, u"A")}, 932, true},
      {"switching to another double-byte set drops a pending byte",
       {Cs(128), B(130, u""), Cs(134), B(65, u"A")}, 936, true},
      {"selecting the same set keeps a pending byte", {Cs(128), B(130, u""), Cs(128), B(160, u"\u3042")}, 932, true},
      {"Symbol uses the ANSI code page", {Cs(2), B(0xE9, u"\u00E9"), B(0x80, u"\u20AC")}, 0, false},
      {"unlisted sets are single-byte Windows-1252",
       {Cs(1), B(0xE9, u"\u00E9"), Cs(255), B(0x82, u"\u201A"), Cs(130), B(0x82, u"\u201A"), B(0xA0, u"\u00A0")},
       1252, false},
      // Macintosh documents: Mac Roman, and Macintosh Japanese, which is
      // Shift-JIS text.
      {"Mac Roman",
       {Cs(77), B(0x8E, u"\u00E9"), B(0x9F, u"\u00FC"), B(0xA5, u"\u2022"), B(0xDB, u"\u00A4"), B(0x41, u"A")}, 10000,
       false},
      {"Macintosh Japanese pairs",
       {Cs(77), Cs(78), B(0x82, u""), B(0xA8, u"\u304A"), B(0x93, u""), B(0xC7, u"\u8AAD"), B(0xB1, u"\uFF71"),
        B(0x82, u""), Cs(128), B(0xA0, u"\uF8F0")},
       932, true},
      {"a single-byte set keeps a pending byte that a double-byte set drops later",
       {Cs(128), B(0x82, u""), Cs(0), B(0xE9, u"\u00E9"), Cs(136), B(0xA4, u""), B(0x40, u"\u4E00")}, 950, true},
      // Pairs open only on lead bytes; every other byte decodes at once.
      {"half-width katakana and lone bytes of Shift-JIS",
       {Cs(128), B(0xB1, u"\uFF71"), B(0xDF, u"\uFF9F"), B(0xA0, u"\uF8F0"), B(0x80, u"\u0080"),
        B(0x82, u""), B(0xA0, u"\u3042")},
       932, true},
      {"the euro sign of GBK", {Cs(134), B(0x80, u"\u20AC"), B(0xB0, u""), B(0xA1, u"\u554A")}, 936, true},
      {"Korean and Big5", {Cs(129), B(0xB0, u""), B(0xA1, u"\uAC00"), Cs(136), B(0xA1, u""), B(0x40, u"\u3000")},
       950, true},
      {"an undefined pair gives the page's default character",
       {Cs(128), B(0x81, u""), B(0x20, u"\u30FB"), Cs(129), B(0xB0, u""), B(0x20, u"?")}, 949, true},
      {"a NUL after a lead byte stands alone", {Cs(128), B(0x82, u""), B(0, std::u16string(u"\u30FB\0", 2))}, 932,
       true},
      // The flag set by hand on a single-byte page: bytes of 128 and more are
      // paired, and the pair decodes with the page.
      {"pairs on Windows-1252",
       {Db(true), B(0x41, u"A"), B(0xE9, u""), B(0xE8, u"\u00E9\u00E8"), B(0xE9, u""), B(0x41, u"\u00E9A")}, 1252,
       true},
      {"pairs on Cyrillic", {Cs(204), Db(true), B(0xC0, u""), B(0xC1, u"\u0410\u0411")}, 1251, true},
      {"flag cleared by hand on Shift-JIS: bytes decode alone",
       {Cs(128), Db(false), B(0xB1, u"\uFF71"), B(0x82, u"\u30FB"), B(0x41, u"A")}, 932, false},
  };
  for (const auto& s : scripts) RunScript(s);
}

// Sweeps charsets -2 to 259. Only 78, 128, 129, 134 and 136 turn double-byte on, and the code page
// agrees with CharsetToCodePage for every value.
TEST(CharsetConversion, IsDoubleByteExactlyForTheEastAsianSets) {
  for (int cs = -2; cs < 260; ++cs) {
    TUnicodeConverter conv;
    conv.SetCharset(cs);
    EXPECT_EQ(conv.GetIsDoubleByte(), cs == 78 || cs == 128 || cs == 129 || cs == 134 || cs == 136) << cs;
    EXPECT_EQ(conv.GetCodePage(), CharsetToCodePage(cs)) << cs;
  }
}

// Decode converts a whole byte string with the current charset. Under charset 128, 0x82 0xA0 pair
// into one unit and 0xB1 gives another, so three bytes give two units.
TEST(CharsetConversion, Decode) {
  TUnicodeConverter conv;
  EXPECT_EQ(conv.Decode("\x80\xE9"), u"\u20AC\u00E9");
  EXPECT_EQ(conv.Decode(""), u"");
  conv.SetCharset(2);
  EXPECT_EQ(conv.Decode("\x81\xE9"), u"\u0081\u00E9");
  conv.SetCharset(128);
  EXPECT_EQ(conv.Decode("\x82\xA0\xB1"), u"\u3042\uFF71");
}

// The mapping goes byte by byte. An empty string gives an empty result, and digits and "+" are
// unchanged.
TEST(CharsetConversion, SymbolToUnicode) {
  const std::pair<std::string, std::u16string> cases[] = {
      {"", u""},
      {"abg", u"\u03B1\u03B2\u03B3"},
      {"R", u"\u03A1"},
      {"1+2", u"1+2"},
      // Letters follow the Symbol font, not the alphabet.
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ",
       u"\u0391\u0392\u03A7\u0394\u0395\u03A6\u0393\u0397\u0399\u03D1\u039A\u039B\u039C\u039D\u039F\u03A0\u0398"
       u"\u03A1\u03A3\u03A4\u03A5\u03C2\u03A9\u039E\u03A8\u0396"},
      {"abcdefghijklmnopqrstuvwxyz",
       u"\u03B1\u03B2\u03C7\u03B4\u03B5\u03C6\u03B3\u03B7\u03B9\u03D5\u03BA\u03BB\u03BC\u03BD\u03BF\u03C0\u03B8"
       u"\u03C1\u03C3\u03C4\u03C5\u03D6\u03C9\u03BE\u03C8\u03B6"},
      // Symbols below and above 127.
      {"\"$'*-@\\^~", u"\u2200\u2203\u220B\u2217\u2212\u2245\u2234\u22A5\u223C"},
      {"\xA5\xB3\xA3\xB9\xB1\xB4\xB8\xD6\xE5\xF2\xAE\xDE\xC6\xCE\xD1\xB6",
       u"\u221E\u2265\u2264\u2260\u00B1\u00D7\u00F7\u221A\u2211\u222B\u2192\u21D2\u2205\u2208\u2207\u2202"},
      {"\xB7\xBC\xC0\xD7\xE0\xE1\xF1", u"\u2022\u2026\u2135\u22C5\u25CA\u2329\u232A"},
      // Undefined bytes stay as they are.
      {std::string("\x7F\x80\x9F\xF0\xFF\x01\0", 7), std::u16string(u"\u007F\u0080\u009F\u00F0\u00FF\u0001\0", 7)},
  };
  for (const auto& [in, expected] : cases) EXPECT_EQ(SymbolToUnicode(in), expected) << in;
  // One unit per byte, whatever the byte.
  std::string all;
  // Feeds all 256 byte values, NUL included, so none may be dropped or expanded.
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(SymbolToUnicode(all).size(), 256u);
}

TEST(CharsetConversion, MultiByteToWide) {
  // Empty input gives empty output for every listed page, including 437 and 65001.
  for (std::uint16_t cp : {0, 874, 932, 936, 949, 950, 1250, 1252, 1258, 10000, 65001, 437})
    EXPECT_TRUE(MultiByteToWide("", cp).empty()) << cp;
  EXPECT_EQ(MultiByteToWide("\x80\x81", 0), u"\u20AC\u0081");  // code page 0: the ANSI code page
  EXPECT_EQ(MultiByteToWide("\xC0", 1251), u"\u0410");
  EXPECT_EQ(MultiByteToWide("\x8E\xBD", 10000), u"\u00E9\u2126");
  // A Shift-JIS pair becomes one unit, so the output can be shorter than the input.
  EXPECT_EQ(MultiByteToWide("\x82\xA0", 932), u"\u3042");
  EXPECT_TRUE(MultiByteToWide("abc", 437).empty());  // a code page this build cannot convert
}
