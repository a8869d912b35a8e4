// Decoding of the Windows code pages of the character-set table, checked
// against the values Windows gives, in particular where glibc's iconv differs
// (bytes it rejects, the stateful composition of CP1255 and CP1258, and the
// end-user-defined areas of the double-byte pages).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "VxCodePages.h"

using namespace vexolin;

namespace {

const int kSingleBytePages[] = {874, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 10000};
const int kDoubleBytePages[] = {932, 936, 949, 950};

std::string Hex(std::u16string_view s) {
  std::string out;
  char buf[8];
  for (char16_t c : s) {
    std::snprintf(buf, sizeof buf, "%s%04X", out.empty() ? "" : " ", static_cast<unsigned>(c));
    out += buf;
  }
  return out;
}

}  // namespace

TEST(CodePage, KnownPages) {
  for (int cp : kSingleBytePages) {
    EXPECT_TRUE(IsKnownCodePage(cp)) << cp;
    EXPECT_NE(SingleByteTable(cp), nullptr) << cp;
    EXPECT_FALSE(IsDoubleByteCodePage(cp)) << cp;
  }
  for (int cp : kDoubleBytePages) {
    EXPECT_TRUE(IsKnownCodePage(cp)) << cp;
    EXPECT_EQ(SingleByteTable(cp), nullptr) << cp;
    EXPECT_TRUE(IsDoubleByteCodePage(cp)) << cp;
  }
  for (int cp : {0, 1, 437, 850, 1200, 1259, 10001, 20127, 65001}) {
    EXPECT_FALSE(IsKnownCodePage(cp)) << cp;
    EXPECT_EQ(SingleByteTable(cp), nullptr) << cp;
    EXPECT_TRUE(DecodeCodePage("abc", cp).empty()) << cp;
  }
  EXPECT_EQ(SingleByteTable(1252), kCp1252ToUnicode);
}

// Every single-byte page maps all 256 bytes, ASCII to itself, and no two bytes
// to the same character, so text round-trips through the page.
TEST(CodePage, SingleBytePagesMapEveryByteOnce) {
  for (int cp : kSingleBytePages) {
    const char16_t* table = SingleByteTable(cp);
    ASSERT_NE(table, nullptr);
    std::set<char16_t> seen;
    for (int b = 0; b < 256; ++b) {
      if (b < 0x80) {
        EXPECT_EQ(table[b], b) << cp << " byte " << b;
      }
      EXPECT_NE(table[b], 0xFFFD) << cp << " byte " << b;
      EXPECT_NE(table[b], 0xFFFF) << cp << " byte " << b;
      seen.insert(table[b]);
    }
    EXPECT_EQ(seen.size(), 256u) << cp;
  }
}

TEST(CodePage, DecodesAsWindows) {
  struct Case {
    int codePage;
    std::string bytes;
    std::u16string expected;
  };
  const Case cases[] = {
      // Windows-1252: the five bytes glibc rejects map to themselves.
      {1252, "\x80\x81\x8D\x8F\x90\x9D\x9F\xE9", u"\u20AC\u0081\u008D\u008F\u0090\u009D\u0178\u00E9"},
      // Central European; glibc rejects 81 83 88 90 98.
      {1250, "\x8A\xA5\xFF\x81\x83\x88\x90\x98", u"\u0160\u0104\u02D9\u0081\u0083\u0088\u0090\u0098"},
      // Cyrillic; glibc rejects 98.
      {1251, "\xC0\x80\x88\xFF\x98", u"\u0410\u0402\u20AC\u044F\u0098"},
      // Greek; glibc rejects 81 AA D2 FF (and the other unused C1 bytes).
      {1253, "\xC1\xA2\x81\x9F\xAA\xD2\xFF", u"\u0391\u0386\u0081\u009F\uF8F9\uF8FA\uF8FB"},
      // Turkish; glibc rejects 8E 9E.
      {1254, "\xD0\xDD\xFD\x8A\x8E\x9E", u"\u011E\u0130\u0131\u0160\u008E\u009E"},
      // Hebrew; glibc rejects CA D9-DF FB FC FF and composes shin + shin dot.
      {1255, "\xE0\xA4\xFD\xCA\xD9\xDF\xFB\xFC\xFF", u"\u05D0\u20AA\u200E\u05BA\uF88D\uF893\uF894\uF895\uF896"},
      {1255, "\xF9\xD1", u"\u05E9\u05C1"},
      {1255, "\xE0\xC8", u"\u05D0\u05B8"},
      // Arabic: every byte is defined.
      {1256, "\xC7\x81\x8D\x90\xFF", u"\u0627\u067E\u0686\u06AF\u06D2"},
      // Baltic; glibc rejects A1 A5.
      {1257, "\xC0\x8D\x81\xA1\xA5", u"\u0104\u00A8\u0081\uF8FC\uF8FD"},
      // Vietnamese: combining tone marks stay separate (glibc composes them).
      {1258, "A\xEC", u"A\u0301"},
      {1258, "\xC3\xCC\xD2\xF5\xFE\x8E", u"\u0102\u0300\u0309\u01A1\u20AB\u008E"},
      // Thai; glibc rejects 81 DB-DE FC-FF.
      {874, "\xA1\xDF\x80\x81\xDB\xDE\xFC\xFF", u"\u0E01\u0E3F\u20AC\u0081\uF8C1\uF8C4\uF8C5\uF8C8"},
      // Mac Roman: the ohm sign and the currency sign where Apple's later
      // mapping has the Greek capital omega and the euro sign.
      {10000, "\x8E\x9F\xA5\x80\xA0\xCA\xD5\xDE\xFF", u"\u00E9\u00FC\u2022\u00C4\u2020\u00A0\u2019\uFB01\u02C7"},
      {10000, "\xB5\xBD\xC6\xDB\xE0\xF0\xF5", u"\u00B5\u2126\u2206\u00A4\u2021\uF8FF\u0131"},

      // Japanese (Shift-JIS).
      {932, "\x82\xA0\x81\x40\x88\x9F", u"\u3042\u3000\u4E9C"},
      {932, "\xB1\xDF\x5C\x7E", u"\uFF71\uFF9F\\~"},                     // half-width katakana, ASCII
      {932, "\x80\xA0\xFD\xFE\xFF", u"\u0080\uF8F0\uF8F1\uF8F2\uF8F3"},  // lone bytes glibc rejects
      {932, "\x87\x40\xFA\x40\xED\x40\xF0\x40\xF9\xFC", u"\u2460\u2170\u7E8A\uE000\uE757"},
      {932, "\x81\x20", u"\u30FB"},          // an invalid trail byte goes with its lead byte
      {932, "a\x82", u"a\u30FB"},            // a lead byte at the end
      {932, std::string("\x82\0b", 3), std::u16string(u"\u30FB\0b", 3)},  // a NUL is never a trail byte
      // Simplified Chinese (GBK).
      {936, "\xB0\xA1\x81\x40\xA1\xA4\xA1\xAA", u"\u554A\u4E02\u00B7\u2014"},
      {936, "\x80\xFF", u"\u20AC\uF8F5"},
      {936, "\xAA\xA1\xAF\xFE\xF8\xA1\xFE\xFE\xA1\x40\xA7\xA0", u"\uE000\uE233\uE234\uE4C5\uE4C6\uE765"},
      {936, "\x81\x20", u"?"},
      // The codes of rows A2, A4-A9, D7 and FE that GBK leaves unassigned:
      // private-use code points, one after another in code order.
      {936, "\xA2\xAB\xA2\xB0\xA2\xE3\xA2\xFE\xA4\xF4\xA6\xD9\xA6\xF3\xA6\xF6\xA7\xFE",
       u"\uE766\uE76B\uE76C\uE771\uE772\uE78D\uE796\uE797\uE7BB"},
      {936, "\xA8\x96\xA8\xBC\xA8\xBF\xA8\xC4\xA9\x58\xA9\x89\xA9\x95\xA9\xA3\xA9\xFE",
       u"\uE7BC\uE7C7\uE7C8\uE7CC\uE7E2\uE7E7\uE7F3\uE800\uE80F"},
      {936, "\xD7\xFA\xD7\xFE\xFE\x50\xFE\x7E\xFE\x80\xFE\xA0", u"\uE810\uE814\uE815\uE843\uE844\uE864"},
      // Their neighbours keep their characters.
      {936, "\xA2\xAA\xA2\xB1\xA6\xF4\xA9\x96\xD7\xF9\xFE\x7F\xFE\xA1",
       u"\u2179\u2488\uFE33\u3007\u5EA7?\uE468"},
      // Korean (Unified Hangul Code).
      {949, "\xB0\xA1\x81\x41\xA2\xE6", u"\uAC00\uAC02\u20AC"},
      {949, "\x80\xFF", u"\u0080\uF8F7"},
      {949, "\xC9\xA1\xC9\xFE\xFE\xA1\xFE\xFE", u"\uE000\uE05D\uE05E\uE0BB"},
      {949, "\xB0\x20", u"?"},
      // Traditional Chinese (Big5).
      {950, "\xA4\x40\xA1\x40\xA3\xE1\xF9\xFE\xA1\x45", u"\u4E00\u3000\u20AC\u2593\u2027"},
      {950, "\x80\xFF", u"\u0080\uF8F8"},
      {950, "\xFA\x40\xFE\xFE\x8E\x40\xA0\xFE\x81\x40\x8D\xFE\xC6\xA1\xC8\xFE",
       u"\uE000\uE310\uE311\uEEB7\uEEB8\uF6B0\uF6B1\uF848"},
      {950, "\xA4\x20", u"?"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Hex(DecodeCodePage(c.bytes, c.codePage)), Hex(c.expected)) << "code page " << c.codePage;
  }
}

// Windows decodes every GBK code (lead 81-FE, trail 40-7E or 80-FE) to a
// character of its own; the 255 codes that GBK leaves unassigned take the
// private-use code points U+E766-U+E864, each once.
TEST(CodePage, Cp936DecodesEveryGbkCode) {
  std::set<char16_t> privateUse;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const char16_t c = DecodeDoubleByte(936, static_cast<unsigned char>(lead), static_cast<unsigned char>(trail));
      EXPECT_NE(c, u'?') << std::hex << lead << " " << trail;
      if (c >= 0xE766 && c <= 0xE864) {
        EXPECT_TRUE(privateUse.insert(c).second) << std::hex << lead << " " << trail;
      }
    }
  }
  EXPECT_EQ(privateUse.size(), 255u);
}

TEST(CodePage, LeadBytes) {
  struct Case {
    int codePage;
    int first, last;  // a range of lead bytes
  };
  const Case ranges[] = {{932, 0x81, 0x9F}, {932, 0xE0, 0xFC}, {936, 0x81, 0xFE}, {949, 0x81, 0xFE},
                         {950, 0x81, 0xFE}};
  for (int cp : kDoubleBytePages) {
    for (int b = 0; b < 256; ++b) {
      bool expected = false;
      for (const auto& r : ranges) expected |= r.codePage == cp && b >= r.first && b <= r.last;
      EXPECT_EQ(IsLeadByte(cp, static_cast<unsigned char>(b)), expected) << cp << " byte " << b;
    }
  }
  EXPECT_FALSE(IsLeadByte(1252, 0x81));
}

TEST(CodePage, PairAndSingleRoutinesAgreeWithWholeStrings) {
  for (int cp : kDoubleBytePages) {
    for (int lead = 0x80; lead < 256; ++lead) {
      const auto l = static_cast<unsigned char>(lead);
      if (!IsLeadByte(cp, l)) {
        EXPECT_EQ(DecodeCodePage(std::string(1, static_cast<char>(l)), cp), std::u16string(1, DecodeSingleInDoubleByte(cp, l)));
        continue;
      }
      for (int trail : {0x40, 0x7E, 0xA1, 0xFE}) {
        const std::string pair{static_cast<char>(l), static_cast<char>(trail)};
        EXPECT_EQ(DecodeCodePage(pair, cp),
                  std::u16string(1, DecodeDoubleByte(cp, l, static_cast<unsigned char>(trail))));
      }
    }
  }
}

// The pair table of a page is built once, whichever thread asks first.
TEST(CodePage, ConcurrentFirstUse) {
  std::vector<std::thread> threads;
  std::vector<std::u16string> results(8);
  for (std::size_t i = 0; i < results.size(); ++i)
    threads.emplace_back([&results, i] { results[i] = DecodeCodePage("\x82\xA0\xB0\xA1", i % 2 ? 932 : 949); });
  for (auto& t : threads) t.join();
  for (std::size_t i = 0; i < results.size(); ++i)
    EXPECT_EQ(results[i], i % 2 ? std::u16string(u"\u3042\uFF70\uFF61") : std::u16string(u"\uAD87\uAC00")) << i;
}

TEST(CodePage, EmptyText) {
  for (int cp : kSingleBytePages) EXPECT_TRUE(DecodeCodePage("", cp).empty());
  for (int cp : kDoubleBytePages) EXPECT_TRUE(DecodeCodePage("", cp).empty());
}
