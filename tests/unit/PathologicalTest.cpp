// Hostile and oversized inputs. Each case checks what the conversion makes of
// the input; all of them must run in time and memory proportional to their
// size (a quadratic step in any of them makes this file take hours, which is
// how such a step shows up here - there are no timing assertions).
#include <gtest/gtest.h>

#include "StubPictureAdapter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "VexolinXHTML.h"
#include "VxReader.h"
#include "VxStream.h"

using namespace vexolin;

namespace {

// Counts what the parser hands to the picture adapter.
class TCountingPictureAdapter : public vexolin::test::TStubPictureAdapter {
public:
  TCountingPictureAdapter() : TStubPictureAdapter("<img src=\"counted\" />") {}
  void NextPicture() override { ++Pictures; }
  void WriteByte(std::uint8_t value) override {
    ++Bytes;
    if (value != 0xAB) ++OtherBytes;
  }
  void EndPicture() override { ++Ends; }

  std::int64_t Pictures = 0, Bytes = 0, OtherBytes = 0, Ends = 0;
};

using TSetup = std::function<void(TZRVexolinXHTML&)>;

// The body markup of rtf (no head and foot), with the errors logged on the way.
struct TResult {
  std::string Body;
  std::vector<std::string> Errors;
  std::int64_t Warnings = 0;
};

TResult Convert(const std::string& rtf, const TSetup& setup = {}) {
  TZRVexolinXHTML c;
  c.SetAddOuterHTML(false);
  TResult r;
  c.SetOnLog([&r](TObject*, TLogLevel level, const std::string& text) {
    if (level >= logError) r.Errors.push_back(text);
    if (level == logWarning) ++r.Warnings;
  });
  if (setup) setup(c);
  r.Body = c.Convert(rtf);
  return r;
}

std::string Body(const std::string& rtf, const TSetup& setup = {}) { return Convert(rtf, setup).Body; }

std::string Repeat(std::string_view piece, std::size_t count) {
  std::string s;
  s.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) s += piece;
  return s;
}

std::size_t Count(std::string_view haystack, std::string_view needle) {
  std::size_t n = 0;
  for (std::size_t at = haystack.find(needle); at != std::string_view::npos; at = haystack.find(needle, at + needle.size()))
    ++n;
  return n;
}

constexpr std::size_t kMillion = 1000000;
constexpr std::size_t kHundredThousand = 100000;

}  // namespace

TEST(Pathological, MillionNestedGroups) {
  // Deeper than the parser's group limit: the parse fails cleanly, with the
  // stack error logged and an empty result, instead of saving a million states.
  for (const std::string& rtf : {"{\\rtf1 " + Repeat("{", kMillion) + "\\b deep" + Repeat("}", kMillion) + " flat}",
                                 "{\\rtf1 " + Repeat("{", kMillion) + "\\i never closed"}) {
    const TResult r = Convert(rtf);
    EXPECT_EQ(r.Body, "");
    EXPECT_EQ(r.Errors, std::vector<std::string>{"Property stack overflow"});
  }
  // Up to the limit (the document's own group counts), a deep group behaves as
  // a shallow one: its formatting ends with it.
  const std::size_t inner = kMaxGroupDepth - 1;
  const TResult r = Convert("{\\rtf1 " + Repeat("{", inner) + "\\b deep" + Repeat("}", inner) + " flat}");
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(r.Body, Body("{\\rtf1 {\\b deep} flat}"));
  EXPECT_EQ(Convert("{\\rtf1 " + Repeat("{", inner + 1) + "x}").Errors, std::vector<std::string>{"Property stack overflow"});
}

TEST(Pathological, MillionClosingBraces) {
  // The first brace closes the document; nothing after it is read.
  EXPECT_EQ(Body("{\\rtf1 text" + Repeat("}", kMillion) + "after}"), Body("{\\rtf1 text}"));
  EXPECT_EQ(Body("{\\rtf1 {\\b bold}" + Repeat("}", kMillion)), Body("{\\rtf1 {\\b bold}}"));
}

TEST(Pathological, ControlWordOfAMillionLetters) {
  // An unknown word, even one that starts like a known one, is dropped with its
  // delimiter; the text around it joins up.
  const TResult r = Convert("{\\rtf1 one\\" + Repeat("b", kMillion) + " two}");
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(r.Body, Body("{\\rtf1 onetwo}"));
  EXPECT_EQ(Body("{\\rtf1 one\\" + Repeat("x", kMillion) + "123 two\\" + Repeat("q", kMillion) + "}"),
            Body("{\\rtf1 onetwo}"));
}

TEST(Pathological, ParameterOfAHundredThousandDigits) {
  // A digit string that does not fit 64 bits gives 0 ("b" 0 switches bold off);
  // leading zeros do not make a number too large.
  const std::string rtf = "{\\rtf1 \\b" + Repeat("0", kHundredThousand - 1) + "1 bold\\b" + Repeat("9", kHundredThousand) +
                          " plain\\fs-" + Repeat("7", kHundredThousand) + " end}";
  const TResult r = Convert(rtf);
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(r.Body, Body("{\\rtf1 \\b bold\\b0 plain\\fs0 end}"));
}

TEST(Pathological, BinaryCountLargerThanTheInput) {
  // The byte count runs past the end of the text: every byte after "bin" is
  // data, the braces among them included, and reading ends with the text.
  const std::string rtf = "{\\rtf1 before {\\*\\blob \\bin99999999 {\\b x}}} after {\\i y}}";
  const TResult r = Convert(rtf);
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_NE(r.Body.find("before"), std::string::npos);
  EXPECT_EQ(r.Body.find("after"), std::string::npos);
  EXPECT_EQ(r.Body, Body("{\\rtf1 before }"));
  // A count that does not fit 64 bits, or one far beyond any text.
  EXPECT_EQ(Body("{\\rtf1 a{\\*\\blob \\bin" + Repeat("9", 40) + " }}"), Body("{\\rtf1 a}"));
  EXPECT_EQ(Body("{\\rtf1 a{\\*\\blob \\bin9223372036854775807 xyz}}"), Body("{\\rtf1 a}"));
}

TEST(Pathological, HugeUnicodeSkipCount) {
  // Every character after the Unicode character is a fallback and dropped,
  // past the end of the group and up to the end of the text.
  const TResult r = Convert("{\\rtf1 {\\uc2000000000 \\u8364 abc\\'e9\\tab}def\\par more}");
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_NE(r.Body.find("&#8364;"), std::string::npos);
  for (const char* gone : {"abc", "def", "more", "&#233;"}) EXPECT_EQ(r.Body.find(gone), std::string::npos) << gone;
  // A count too large for 64 bits gives 0: nothing is dropped.
  EXPECT_EQ(Body("{\\rtf1 \\uc" + Repeat("9", 30) + " \\u8364 abc}"), Body("{\\rtf1 \\uc0 \\u8364 abc}"));
}

TEST(Pathological, MillionHexEscapes) {
  const std::string body = Body("{\\rtf1 " + Repeat("\\'e9", kMillion) + "}");
  EXPECT_EQ(Count(body, "&#233;"), kMillion);
}

TEST(Pathological, HundredThousandFonts) {
  std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl";
  for (std::size_t k = 0; k < kHundredThousand; ++k) rtf += "{\\f" + std::to_string(k) + "\\fswiss Face" + std::to_string(k) + ";}";
  rtf += "}";
  // Every font is used once, the last ones first.
  for (std::size_t k = kHundredThousand; k-- > 0;) rtf += "\\f" + std::to_string(k) + " x";
  rtf += "\\f" + std::to_string(kHundredThousand) + " missing}";
  const TResult r = Convert(rtf);
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(r.Warnings, 1);  // only the font after the table's end is missing
  for (std::size_t k : {std::size_t{0}, std::size_t{1}, std::size_t{54321}, kHundredThousand - 1}) {
    EXPECT_NE(r.Body.find("font-family:Face" + std::to_string(k) + ",sans-serif;"), std::string::npos) << k;
  }
  EXPECT_EQ(Count(r.Body, ",sans-serif;"), kHundredThousand);
}

TEST(Pathological, HundredThousandColours) {
  auto hex = [](std::size_t v) {
    static const char digits[] = "0123456789abcdef";
    return std::string{digits[(v >> 4) & 15], digits[v & 15]};
  };
  std::string rtf = "{\\rtf1{\\colortbl;";
  for (std::size_t k = 1; k <= kHundredThousand; ++k) {
    rtf += "\\red" + std::to_string(k % 256) + "\\green" + std::to_string((k / 256) % 256) + "\\blue" +
           std::to_string(k / 65536) + ";";
  }
  rtf += "}";
  for (std::size_t k = kHundredThousand; k >= 1; --k) rtf += "\\cf" + std::to_string(k) + " x";
  rtf += "\\cf" + std::to_string(kHundredThousand + 1) + " y}";
  const TResult r = Convert(rtf);
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(r.Warnings, 1);
  for (std::size_t k : {std::size_t{1}, std::size_t{255}, std::size_t{65536}, kHundredThousand}) {
    const std::string colour = "color:#" + hex(k % 256) + hex(k / 256 % 256) + hex(k / 65536) + ";";
    EXPECT_NE(r.Body.find(colour), std::string::npos) << colour;
  }
  EXPECT_EQ(Count(r.Body, "color:#"), kHundredThousand + 1);  // the missing one falls back to the default
}

TEST(Pathological, PictureOfTenMillionHexDigits) {
  auto adapter = std::make_shared<TCountingPictureAdapter>();
  // Ten million digits in lines of 64, as RTF writers break them.
  const std::size_t digits = 10 * kMillion;
  std::string rtf = "{\\rtf1 before{\\pict\\pngblip\\picw10\\pich10\\picwgoal150\\pichgoal150 ";
  rtf.reserve(rtf.size() + digits / 64 * 66 + 64);
  const std::string line = Repeat("ab", 32) + "\r\n";
  for (std::size_t i = 0; i < digits / 64; ++i) rtf += line;
  rtf += "}after}";
  const std::size_t pairs = digits / 2;
  const TResult r = Convert(rtf, [&](TZRVexolinXHTML& c) {
    c.SetConvertPictures(true);
    c.SetPictureAdapter(adapter);
  });
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(adapter->Pictures, 1);
  EXPECT_EQ(adapter->Bytes, static_cast<std::int64_t>(pairs));
  EXPECT_EQ(adapter->OtherBytes, 0);
  EXPECT_EQ(adapter->Ends, 1);
  EXPECT_EQ(adapter->Info.PictureType, 2);
  EXPECT_EQ(Count(r.Body, "<img src=\"counted\" />"), 1u);
  EXPECT_LT(r.Body.size(), 1000u);  // the picture data itself never reaches the markup
}

TEST(Pathological, HundredThousandListParagraphsOfAlternatingKinds) {
  std::string rtf = "{\\rtf1 ";
  for (std::size_t i = 0; i < kHundredThousand; ++i) {
    rtf += (i % 2 == 0) ? "\\pard{\\pntext\\'b7\\tab}{\\*\\pn\\pnlvlblt{\\pntxtb\\'b7}}"
                        : "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}";
    rtf += "item" + std::to_string(i) + "\\par ";
  }
  rtf += "\\pard end\\par}";
  const TResult r = Convert(rtf);
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(Count(r.Body, "<li"), kHundredThousand);
  EXPECT_EQ(Count(r.Body, "</li>"), kHundredThousand);
  EXPECT_NE(r.Body.find("item99999"), std::string::npos);
  // Every list is closed with its own kind, and no list is left open.
  std::vector<char> open;
  for (std::size_t at = r.Body.find('<'); at != std::string::npos; at = r.Body.find('<', at + 1)) {
    std::string_view tag = std::string_view(r.Body).substr(at, 5);
    if (tag.starts_with("<ul") || tag.starts_with("<ol")) {
      open.push_back(tag[1]);
    } else if (tag.starts_with("</ul") || tag.starts_with("</ol")) {
      ASSERT_FALSE(open.empty()) << "a list closed that was never opened, at " << at;
      ASSERT_EQ(open.back(), tag[2]) << "a list closed with the other kind, at " << at;
      open.pop_back();
    } else if (tag.starts_with("<li")) {
      ASSERT_FALSE(open.empty()) << "a list item outside a list, at " << at;
    }
  }
  EXPECT_TRUE(open.empty());
  EXPECT_GT(Count(r.Body, "<ul"), 0u);
  EXPECT_GT(Count(r.Body, "<ol"), 0u);
}

// Found while writing the ones above: inputs that a careless step would
// handle in quadratic time.
TEST(Pathological, MillionSpacesWithConvertSpaces) {
  const std::string body = Body("{\\rtf1 a" + std::string(kMillion + 1, ' ') + "b}",
                                [](TZRVexolinXHTML& c) { c.SetConvertSpaces(true); });
  EXPECT_NE(body.find("a" + Repeat("&nbsp;&nbsp;", kMillion / 2) + " b"), std::string::npos);
}

TEST(Pathological, TwoHundredThousandTrailingEmptyParagraphs) {
  const std::string many = Body("{\\rtf1 text" + Repeat("\\par", 200000) + "}");
  EXPECT_EQ(many, Body("{\\rtf1 text\\par}"));
  EXPECT_EQ(Count(many, "<p"), 1u);
}

TEST(Pathological, HundredThousandParagraphsAndRuns) {
  std::string rtf = "{\\rtf1 ";
  for (std::size_t i = 0; i < kHundredThousand; ++i) rtf += "\\b b\\b0 p\\i i\\i0\\par ";
  rtf += "}";
  const std::string body = Body(rtf);
  EXPECT_EQ(Count(body, "font-weight:bold;"), kHundredThousand);
  EXPECT_EQ(Count(body, "font-style:italic;"), kHundredThousand);
  EXPECT_EQ(Count(body, "</p>"), kHundredThousand);
}
