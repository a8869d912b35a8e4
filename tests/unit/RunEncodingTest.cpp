// The encoding of one text run: default-font dropping, the Symbol font,
// escaping, hyperlinks, the space rule and the encoding events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VexolinXHTML.h"
#include "VxCodePages.h"
#include "VxDocument.h"

using namespace vexolin;

namespace {

// Test texts are written as narrow strings and pass through AnsiToUtf16, since a run holds UTF-16
// text.
std::u16string U(const std::string& s) { return AnsiToUtf16(s); }

// One run in a document of its own, so that the run lives as long as the
// fixture.
struct OneRun {
  // Declared before node, so the document exists when the constructor body runs; node points into
  // its tree and is valid only while doc holds it.
  std::shared_ptr<TSimpleDomDocument> doc = NewDocument();
  TTextNode* node;
  explicit OneRun(const std::string& text, const TCharacterProperties& props = {}) {
    // The fixture relies on a new document already holding a paragraph with a run, and uses that
    // run instead of adding one.
    node = doc->LastParagraph()->LastRun();
    node->SetText(U(text));
    node->AssignCharacterProperties(props);
  }
};

// Underline plus the exact lower-case colour "#0000ff" is what OnlyUnderlinedBlueRunsBecomeLinks
// shows turns a run into a link when hyperlink conversion is on.
TCharacterProperties LinkStyle() {
  TCharacterProperties p;
  p.SetUnderline(true);
  p.Color = "#0000ff";
  return p;
}

struct LogLine {
  TLogLevel level;
  std::string text;
};

}  // namespace

// Spaces are taken two at a time from the left: each full pair becomes two &nbsp; and an odd space
// left over stays plain, so "a   b" gives one pair and then " b".
TEST(RunEncoding, SpaceRuleWorksOnPairsFromTheLeft) {
  struct Case {
    std::string text, markup;
  };
  const Case cases[] = {
      {"a  b", "a&nbsp;&nbsp;b"},
      {"a   b", "a&nbsp;&nbsp; b"},
      {"a    b", "a&nbsp;&nbsp;&nbsp;&nbsp;b"},
      {"a b", "a b"},
      {"   ", "&nbsp;&nbsp; "},
      {"a  b  c", "a&nbsp;&nbsp;b&nbsp;&nbsp;c"},
  };
  // A fresh converter and run per case, so no setting or cleared property carries over.
  for (const auto& c : cases) {
    TZRVexolinXHTML vx;
    vx.SetConvertSpaces(true);
    OneRun run(c.text);
    EXPECT_EQ(vx.EncodeTextNode(run.node), c.markup) << c.text;
  }
  // With the default settings the space rule is off, and both spaces pass through.
  TZRVexolinXHTML off;
  OneRun run("a  b");
  EXPECT_EQ(off.EncodeTextNode(run.node), "a  b");
}

TEST(RunEncoding, SpaceRuleIsLinearOnLongRuns) {
  // A run of 200000 spaces: the rule must not rescan the text for each pair.
  TZRVexolinXHTML vx;
  vx.SetConvertSpaces(true);
  // 200001 spaces are 100000 pairs and one leftover, so the expected text is 100000 copies of the
  // pair followed by a single space.
  OneRun run(std::string(200001, ' '));
  std::string markup = vx.EncodeTextNode(run.node);
  std::string expected;
  for (int i = 0; i < 100000; ++i) expected += "&nbsp;&nbsp;";
  expected += ' ';
  EXPECT_EQ(markup, expected);
}

TEST(RunEncoding, HyperlinkRules) {
  // An empty option set: the default rule then turns the run into a link whose address is its own
  // escaped text.
  const THyperlinkOptions none;
  struct Case {
    const char* name;
    std::string text;
    THyperlinkOptions options;
    TDocumentType type;
    std::vector<std::string> list;
    std::string markup;
    std::string warning;  // expected warning, empty for none
  };
  const Case cases[] = {
      {"default rule", "www.example.com", none, dtXHTML_10_Strict, {},
       "<a href=\"www.example.com\">www.example.com</a>", ""},
      {"http required, given", "http://a.b", {hoRequireHTTP}, dtXHTML_10_Strict, {},
       "<a href=\"http://a.b\">http://a.b</a>", ""},
      {"http required, https", "https://a.b", {hoRequireHTTP}, dtXHTML_10_Strict, {}, "https://a.b", ""},
      {"http required, capitals", "HTTP://a.b", {hoRequireHTTP}, dtXHTML_10_Strict, {}, "HTTP://a.b", ""},
      {"mail", "me@example.com", {hoReplaceEMailLinks}, dtXHTML_10_Strict, {},
       "<a href=\"mailto:me@example.com\">me@example.com</a>", ""},
      {"mail has no target", "me@example.com", {hoReplaceEMailLinks, hoOpenInNewBrowser}, dtHTML_401_Transitional, {},
       "<a href=\"mailto:me@example.com\">me@example.com</a>", ""},
      {"leading @ is no mail", "@home", {hoReplaceEMailLinks, hoRequireHTTP}, dtXHTML_10_Strict, {}, "@home", ""},
      {"leading @ takes the http rule", "@home", {hoReplaceEMailLinks}, dtXHTML_10_Strict, {},
       "<a href=\"@home\">@home</a>", ""},
      {"target where supported", "http://a.b", {hoOpenInNewBrowser}, dtXHTML_10_Transitional, {},
       "<a href=\"http://a.b\" target=\"_blank\">http://a.b</a>", ""},
      {"no target under strict", "http://a.b", {hoOpenInNewBrowser}, dtHTML_401_Strict, {},
       "<a href=\"http://a.b\">http://a.b</a>", ""},
      {"list, any case", "Home", {hoUseHyperlinkList, hoRequireHTTP, hoOpenInNewBrowser}, dtHTML_401_Transitional,
       {"HOME=http://example.com/"}, "<a href=\"http://example.com/\" target=\"_blank\">Home</a>", ""},
      {"list wins over mail", "a@b", {hoUseHyperlinkList, hoReplaceEMailLinks}, dtXHTML_10_Strict, {"a@b=x.html"},
       "<a href=\"x.html\">a@b</a>", ""},
      {"unknown in list", "Other", {hoUseHyperlinkList}, dtXHTML_10_Strict, {"Home=h"},
       "<a href=\"Other\">Other</a>", "Unknown hyperlink text: \"Other\""},
      {"escaped text is the key", "a&b", {hoUseHyperlinkList}, dtXHTML_10_Strict, {"a&amp;b=amp.html"},
       "<a href=\"amp.html\">a&amp;b</a>", ""},
      {"escaped text in the address", "a\"b", none, dtXHTML_10_Strict, {},
       "<a href=\"a&quot;b\">a&quot;b</a>", ""},
      // Script links from the default rules stay plain text.
      {"javascript", "javascript:alert(1)", none, dtXHTML_10_Strict, {}, "javascript:alert(1)", ""},
      {"vbscript in capitals", "VBScript:x", none, dtXHTML_10_Strict, {}, "VBScript:x", ""},
      {"data", "data:text/html,x", none, dtXHTML_10_Strict, {}, "data:text/html,x", ""},
      {"leading blanks", " \r\n JavaScript:x", none, dtXHTML_10_Strict, {}, " \r\n JavaScript:x", ""},
      {"tab inside the scheme", "java\tscript:x", none, dtXHTML_10_Strict, {}, "java\tscript:x", ""},
      {"script with an @", "javascript:a@b", {hoReplaceEMailLinks}, dtXHTML_10_Strict, {}, "javascript:a@b", ""},
      {"unknown list text, script", "javascript:x", {hoUseHyperlinkList}, dtXHTML_10_Strict, {},
       "javascript:x", "Unknown hyperlink text: \"javascript:x\""},
      {"a word that only starts like one", "database", none, dtXHTML_10_Strict, {},
       "<a href=\"database\">database</a>", ""},
      // The host's list may point anywhere.
      {"host's list", "Run", {hoUseHyperlinkList}, dtXHTML_10_Strict, {"Run=javascript:go()"},
       "<a href=\"javascript:go()\">Run</a>", ""},
  };
  for (const auto& c : cases) {
    TZRVexolinXHTML vx;
    vx.SetDocumentType(c.type);
    vx.SetConvertHyperlinks(true);
    vx.SetHyperlinkOptions(c.options);
    // Each list line has the form text=address.
    for (const auto& line : c.list) vx.GetHyperlinkList().Add(line);
    std::vector<LogLine> log;
    // Every message is kept, so a case without an expected warning can check that nothing was
    // logged.
    vx.SetOnLog([&](TObject*, TLogLevel level, const std::string& text) { log.push_back({level, text}); });
    OneRun run(c.text, LinkStyle());
    EXPECT_EQ(vx.EncodeTextNode(run.node), c.markup) << c.name;
    EXPECT_FALSE(run.node->Properties().IsUnderline()) << c.name;
    EXPECT_TRUE(run.node->Properties().Color.empty()) << c.name;
    if (c.warning.empty()) {
      EXPECT_TRUE(log.empty()) << c.name;
    } else {
      ASSERT_EQ(log.size(), 1u) << c.name;
      EXPECT_EQ(log[0].level, logWarning);
      EXPECT_EQ(log[0].text, c.warning);
    }
  }
}

// Only underline together with exactly "#0000ff" makes a link; "#0000fe", the upper-case
// "#0000FF", a missing underline or conversion switched off all give a colour span, with <u>
// inside under this transitional type.
TEST(RunEncoding, OnlyUnderlinedBlueRunsBecomeLinks) {
  struct Case {
    bool convert, underline;
    std::string color, markup;
  };
  const Case cases[] = {
      {true, true, "#0000ff", "<a href=\"x\">x</a>"},
      {false, true, "#0000ff", "<span style=\r\n      \"color:#0000ff;\"><u>x</u></span>"},
      {true, true, "#0000fe", "<span style=\r\n      \"color:#0000fe;\"><u>x</u></span>"},
      {true, false, "#0000ff", "<span style=\r\n      \"color:#0000ff;\">x</span>"},
      {true, true, "#0000FF", "<span style=\r\n      \"color:#0000FF;\"><u>x</u></span>"},
  };
  for (const auto& c : cases) {
    TZRVexolinXHTML vx;
    vx.SetDocumentType(dtHTML_401_Transitional);
    vx.SetConvertHyperlinks(c.convert);
    TCharacterProperties p;
    p.SetUnderline(c.underline);
    p.Color = c.color;
    OneRun run("x", p);
    EXPECT_EQ(vx.EncodeTextNode(run.node), c.markup) << c.convert << c.underline << c.color;
  }
}

TEST(RunEncoding, SpaceRuleComesAfterTheLink) {
  TZRVexolinXHTML vx;
  vx.SetConvertHyperlinks(true);
  vx.SetConvertSpaces(true);
  OneRun run("a  b", LinkStyle());
  // The expectation shows the converted pairs in both the address and the link text.
  EXPECT_EQ(vx.EncodeTextNode(run.node), "<a href=\"a&nbsp;&nbsp;b\">a&nbsp;&nbsp;b</a>");
}

TEST(RunEncoding, HyperlinkHandlerTakesOver) {
  TZRVexolinXHTML vx;
  vx.SetConvertHyperlinks(true);
  vx.SetHyperlinkOptions({hoUseHyperlinkList, hoRequireHTTP});
  std::u16string seen;
  // The handler receives the already escaped text, and its assignment becomes the link markup, so
  // "a<b" arrives as "a&lt;b" and the wrapper it builds is output unchanged.
  vx.SetOnHyperlink([&](TObject* sender, std::u16string& linkText) {
    EXPECT_EQ(sender, &vx);
    seen = linkText;
    linkText = u"<a href=\"javascript:host()\">" + linkText + u"</a>";
  });
  std::vector<std::string> log;
  // Collected to show no "Unknown hyperlink text" warning, although the options name the list and
  // it holds nothing.
  vx.SetOnLog([&](TObject*, TLogLevel, const std::string& text) { log.push_back(text); });
  OneRun run("a<b", LinkStyle());
  EXPECT_EQ(vx.EncodeTextNode(run.node), "<a href=\"javascript:host()\">a&lt;b</a>");
  EXPECT_EQ(seen, u"a&lt;b");
  EXPECT_TRUE(log.empty());  // the list is not consulted
  // The link styling is cleared even when a handler builds the link.
  EXPECT_FALSE(run.node->Properties().IsUnderline());
}

TEST(RunEncoding, SymbolFontBecomesGreek) {
  TZRVexolinXHTML vx;
  TCharacterProperties p;
  p.FontName = "Symbol";
  OneRun run("abg", p);
  // Under the Symbol font the letters a, b and g become alpha, beta and gamma as numeric
  // references, and the font name is then cleared, so no font-family is written.
  EXPECT_EQ(vx.EncodeTextNode(run.node), "&#945;&#946;&#947;");
  EXPECT_TRUE(run.node->Properties().FontName.empty());
}

// Word writes a Symbol character as U+F000 plus the font's byte ("\u-3913"
// for the bullet); it is that byte of the font. Characters that are neither
// in the code page nor such a unit stay "?".
TEST(RunEncoding, SymbolFontCharactersWrittenAsPrivateUse) {
  TZRVexolinXHTML vx;
  TCharacterProperties p;
  p.FontName = "Symbol";
  OneRun run("", p);
  // Traced: U+F0B7 is byte 0xB7, the bullet 8226; the space stays; U+F061 is "a", alpha 945; "b"
  // is beta 946; U+F020 is a space; U+0416 is neither and gives "?".
  run.node->SetText(u"\uF0B7 \uF061b\uF020\u0416");
  EXPECT_EQ(vx.EncodeTextNode(run.node), "&#8226; &#945;&#946; ?");
}

TEST(RunEncoding, ReadyMarkupIsNeitherEscapedNorMapped) {
  TZRVexolinXHTML vx;
  TCharacterProperties p;
  p.FontName = "Symbol";
  OneRun run("&nbsp;<br />", p);
  // A run marked as encoded already holds markup: it is output as it stands, with no escaping and
  // no Symbol mapping.
  run.node->SetEncoded(true);
  EXPECT_EQ(vx.EncodeTextNode(run.node), "&nbsp;<br />");
}

TEST(RunEncoding, DefaultFontIsDropped) {
  TZRVexolinXHTML vx;
  // With this option on, this run's font, colour and size are all dropped, so it encodes as plain
  // "x".
  vx.GetOptionsOptimize()->SetIncludeDefaultFontStyle(true);
  TCharacterProperties p;
  p.FontName = "Times,serif";
  p.Color = "#000000";
  p.FontSize = 12;
  OneRun same("x", p);
  EXPECT_EQ(vx.EncodeTextNode(same.node), "x");

  p.FontName = "times,serif";
  // The font name comparison is case-sensitive: "times,serif" is kept, while colour and size are
  // still dropped.
  OneRun otherCase("x", p);
  EXPECT_EQ(vx.EncodeTextNode(otherCase.node), "<span style=\r\n      \"font-family:times,serif;\">x</span>");

  // A default font named Symbol is dropped before the Symbol rule sees it.
  vx.GetOptionsOptimize()->SetDefaultFontName("Symbol");
  p.FontName = "Symbol";
  OneRun symbol("ab", p);
  EXPECT_EQ(vx.EncodeTextNode(symbol.node), "ab");
}

TEST(RunEncoding, SecondPassGivesTheSameMarkup) {
  TZRVexolinXHTML vx;
  vx.SetConvertHyperlinks(true);
  vx.SetConvertSpaces(true);
  vx.GetOptionsOptimize()->SetIncludeDefaultFontStyle(true);
  TCharacterProperties p = LinkStyle();
  p.FontName = "Symbol";
  p.SetLanguage("de");
  p.Style.Include(fsBold);
  OneRun run("a  &", p);
  int before = 0, after = 0;
  vx.SetOnBeforeEncode([&](TObject*, ISimpleDomTextNode*) { ++before; });
  vx.SetOnAfterEncode([&](TObject*, ISimpleDomTextNode*) { ++after; });
  // The first pass changes the run (its link styling is cleared, as HyperlinkRules checks), yet
  // encoding it again gives the same markup, with both events firing on each pass.
  const std::string first = vx.EncodeTextNode(run.node);
  EXPECT_EQ(vx.EncodeTextNode(run.node), first);
  EXPECT_EQ(before, 2);
  EXPECT_EQ(after, 2);
}

TEST(RunEncoding, EventsSeeTheRunBeforeAndAfter) {
  TZRVexolinXHTML vx;
  OneRun run("<");
  std::u16string before, after;
  vx.SetOnBeforeEncode([&](TObject* sender, ISimpleDomTextNode* node) {
    EXPECT_EQ(sender, &vx);
    before = node->GetText();
  });
  vx.SetOnAfterEncode([&](TObject*, ISimpleDomTextNode* node) {
    after = node->GetText();
    node->SetText(u"changed");
  });
  // OnBeforeEncode sees the raw "<" and OnAfterEncode the escaped "&lt;"; the text that handler
  // sets is what EncodeTextNode returns.
  EXPECT_EQ(vx.EncodeTextNode(run.node), "changed");
  EXPECT_EQ(before, u"<");
  EXPECT_EQ(after, u"&lt;");
}
