/*
 * Unit tests for TVxWriter that feed it characters and property changes, then compare the
 * paragraph and run tree it builds, rendered by DumpTree, with an expected text. The fixture owns
 * a TFakeOptions and a writer that holds a pointer to it, so a test can change an option on the
 * fly. The tests cover when a new run starts, which options keep attributes out, how tabs, control
 * bytes and hidden text are handled, what the reset calls keep, and whether WriteChars matches
 * WriteChar.
 */
#include <gtest/gtest.h>

#include <string>

#include "TreeDump.h"
#include "VxCodePages.h"
#include "VxOptions.h"
#include "VxWriter.h"

using namespace vexolin;
using vexolin::test::DumpTree;

namespace {

// Default tab string. The tab test expects exactly this text back as one encoded run.
const std::string kEightSpaces = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

// The component's options as the builder sees them, set directly by a test.
class TFakeOptions : public IVxWriterOptions {
public:
  bool ConvertLanguage = false;
  std::string DefaultLanguage;
  // All six font options are on by default. OptionGatesKeepAttributesOut turns off one of them per
  // case.
  TFontConversionOptions FontOptions{opFontName, opFontSize, opFontStyle, opFontColor, opFontBGColor, opFontHLColor};
  TVxOptionsOptimize Optimize{nullptr};
  std::string TabString = kEightSpaces;

  bool GetConvertLanguage() const override { return ConvertLanguage; }
  std::string GetDefaultLanguage() const override { return DefaultLanguage; }
  TFontConversionOptions GetFontConversionOptions() const override { return FontOptions; }
  // The getter is const but hands out a non-const pointer, so the member's constness is cast away.
  TVxOptionsOptimize* GetOptionsOptimize() const override { return const_cast<TVxOptionsOptimize*>(&Optimize); }
  std::string GetTabString() const override { return TabString; }
  bool GetConvertToPlainText() const override { return ConvertToPlainText; }
  bool ConvertToPlainText = false;
};

class WriterTest : public ::testing::Test {
protected:
  // Declared before writer on purpose. Members are initialised in declaration order, so options
  // already exists when the writer takes its address.
  TFakeOptions options;
  TVxWriter writer{&options};

  // Sends every byte through WriteChar, so '\n' and '\t' take the same path as ordinary text.
  void Write(const std::string& text) {
    for (char c : text) writer.WriteChar(c);
  }
  // Uses the non-compact dump, so the empty runs the writer leaves behind show up in the expected
  // strings.
  std::string Dump() const { return DumpTree(*writer.Document()); }
};

}  // namespace

TEST_F(WriterTest, NewBuilder) {
  // A new writer already holds one paragraph with one empty run.
  EXPECT_EQ(Dump(), "P\n  \"\"\n");
  EXPECT_EQ(writer.GetDocument().get(), static_cast<ISimpleDomDocument*>(writer.Document()));
  EXPECT_EQ(writer.GetDefaultCharset(), 0);
  EXPECT_FALSE(writer.GetInList());
  EXPECT_FALSE(writer.GetHidden());
  EXPECT_FALSE(writer.GetSubscript());
  EXPECT_FALSE(writer.GetSuperscript());
  EXPECT_EQ(writer.GetDocumentFontName(), "");
  EXPECT_EQ(*writer.GetCharacterProperties(), TCharacterProperties());
  EXPECT_EQ(*writer.GetParagraphProperties(), TParagraphProperties());
}

// The second SetFontSize(14) repeats the current value after "cd", and the expected dump shows it
// added no run.
TEST_F(WriterTest, ACharacterChangeStartsARunOnlyAfterText) {
  Write("ab");
  writer.SetFontSize(14);
  Write("cd");
  writer.SetFontSize(14);
  EXPECT_EQ(Dump(), "P\n  \"ab\"\n  \"cd\" size=14\n");

  // Several changes without text between them: one new run with all of them.
  writer.SetFontSize(10);
  // Changes made while the last run is still empty pile up on that run instead of starting another
  // one.
  writer.SetFontName("Arial");
  writer.SetFontColor("#ff0000");
  Write("e");
  EXPECT_EQ(Dump(), "P\n  \"ab\"\n  \"cd\" size=14\n  \"e\" size=10 font=Arial color=#ff0000\n");
}

// The three changes land on the run created with the document, so the tree still has exactly one
// run.
TEST_F(WriterTest, ChangesOnAnEmptyLastRunReuseIt) {
  writer.SetFontSize(10);
  writer.SetFontName("Arial");
  writer.SetFontColor("#ff0000");
  EXPECT_EQ(Dump(), "P\n  \"\" size=10 font=Arial color=#ff0000\n");
}

TEST_F(WriterTest, OptionGatesKeepAttributesOut) {
  struct Case {
    TFontOption option;
    void (*set)(TVxWriter&);
  };
  const Case cases[] = {
      {opFontName, [](TVxWriter& w) { w.SetFontName("Arial"); }},
      {opFontSize, [](TVxWriter& w) { w.SetFontSize(20); }},
      {opFontStyle, [](TVxWriter& w) { w.SetFontStyle(TFontStyles{fsBold}); }},
      {opFontColor, [](TVxWriter& w) { w.SetFontColor("#ff0000"); }},
      {opFontBGColor, [](TVxWriter& w) { w.SetBackgroundColor("#ff0000"); }},
      {opFontHLColor, [](TVxWriter& w) { w.SetHighlightColor("#ff0000"); }},
  };
  // Each case builds its own options and writer. The excluded attribute must stay out of both the
  // tree and the current state, and no empty run may be opened for it.
  for (const Case& c : cases) {
    TFakeOptions gated;
    gated.FontOptions.Exclude(c.option);
    TVxWriter w(&gated);
    w.WriteChar('a');
    c.set(w);
    EXPECT_EQ(DumpTree(*w.Document()), "P\n  \"a\"\n") << int(c.option);
    EXPECT_EQ(*w.GetCharacterProperties(), TCharacterProperties()) << int(c.option);
  }
}

// Alignment set after "ab" changes the paragraph that already holds it. The paragraph started by
// '\n' takes the same alignment.
TEST_F(WriterTest, ParagraphChangesApplyToTheWholeParagraphAndLast) {
  Write("ab");
  writer.SetAlignment(2);
  Write("\ncd");
  EXPECT_EQ(Dump(), "P align=2\n  \"ab\"\nP align=2\n  \"cd\"\n");
}

// SetCharset only stores the value. The next apply opens an empty run carrying it, because the
// last run already has text.
TEST_F(WriterTest, CharsetReachesARunOnlyWithTheNextApply) {
  Write("a");
  writer.SetCharset(204);
  EXPECT_EQ(Dump(), "P\n  \"a\"\n");
  writer.ApplyCharacterProperties();
  EXPECT_EQ(Dump(), "P\n  \"a\"\n  \"\" charset=204\n");
}

// While hidden, the newline, the letters and the tab add nothing: no paragraph and no text.
TEST_F(WriterTest, HiddenTextAddsNothing) {
  writer.SetHidden(true);
  Write("\nab\t");
  EXPECT_EQ(Dump(), "P\n  \"\"\n");
  writer.SetCharacterProperties(*writer.GetCharacterProperties());
  EXPECT_TRUE(writer.GetHidden());
  writer.ResetCharacterProperties();
  EXPECT_FALSE(writer.GetHidden());
}

TEST_F(WriterTest, LanguageAgainstTheDefault) {
  options.ConvertLanguage = true;
  options.DefaultLanguage = "en";
  // With ConvertLanguage on, a language equal to the default is stored as empty. That is why "b"
  // shows no lang.
  writer.SetLanguage("de");
  Write("a");
  writer.SetLanguage("en");
  Write("b");
  writer.SetLanguage("en");  // "en" differs from the stored empty text: applies again
  EXPECT_EQ(Dump(), "P\n  \"a\" lang=de\n  \"b\"\n  \"\"\n");

  // ConvertLanguage is off by default, so SetLanguage leaves Language empty.
  TFakeOptions off;
  TVxWriter w(&off);
  w.SetLanguage("de");
  EXPECT_EQ(w.GetCharacterProperties()->Language, "");
}

// Subscript and superscript share VerticalAlign, which the dump shows as 1 for sub and 2 for
// super, so turning one on clears the other.
TEST_F(WriterTest, SubscriptAndSuperscript) {
  writer.SetSuperscript(true);
  writer.SetSubscript(false);  // subscript is not on: nothing changes
  EXPECT_TRUE(writer.GetSuperscript());
  writer.SetSubscript(true);  // replaces superscript
  EXPECT_TRUE(writer.GetSubscript());
  EXPECT_FALSE(writer.GetSuperscript());

  writer.SetSuperscript(true);
  // Setting VerticalAlign to 0 through SetCharacterProperties turns off both flags.
  TCharacterProperties normal = *writer.GetCharacterProperties();
  normal.VerticalAlign = 0;
  writer.SetCharacterProperties(normal);
  EXPECT_FALSE(writer.GetSuperscript());
  EXPECT_FALSE(writer.GetSubscript());
}

// Every attribute in target reaches the state at once, and because "a" holds text they all go into
// one new run.
TEST_F(WriterTest, SetCharacterPropertiesGivesOneRun) {
  TCharacterProperties target;
  target.FontName = "Arial";
  target.FontSize = 9;
  target.Color = "#00ff00";
  target.Style = TFontStyles{fsItalic};
  target.Direction = 1;
  target.Charset = 204;
  target.VerticalAlign = 2;
  Write("a");
  writer.SetCharacterProperties(target);
  EXPECT_EQ(*writer.GetCharacterProperties(), target);
  EXPECT_EQ(Dump(), "P\n  \"a\"\n  \"\" i super rtl size=9 font=Arial color=#00ff00 charset=204\n");
}

// SetParagraphProperties keeps the current ListLevelKind (11, not 3). The existing paragraph in
// the tree still shows only level=11. The other values first appear on the paragraph started by
// '\n'.
TEST_F(WriterTest, SetParagraphPropertiesLeavesTheListLevelAndTheDocument) {
  writer.SetListLevel(11);
  TParagraphProperties other;
  other.ListLevelKind = 3;
  other.Alignment = 2;
  other.LeftIndent = 720;
  writer.SetParagraphProperties(other);
  EXPECT_EQ(writer.GetListLevel(), 11);
  EXPECT_EQ(writer.GetParagraphProperties()->Alignment, 2);
  EXPECT_EQ(Dump(), "P level=11\n  \"\"\n");
  Write("\n");
  EXPECT_EQ(Dump(), "P level=11\n  \"\"\nP align=2 level=11 li=720\n  \"\"\n");
}

// The tab run carries the size but not the font name. "b" gets Arial back in a run of its own.
TEST_F(WriterTest, TabBecomesAnEncodedRunWithoutFontName) {
  writer.SetFontName("Arial");
  writer.SetFontSize(10);
  Write("a\tb");
  EXPECT_EQ(Dump(),
            "P\n  \"a\" size=10 font=Arial\n  enc \"" + kEightSpaces + "\" size=10\n  \"b\" size=10 font=Arial\n");
}

// With an empty tab string the tab still ends the "a" run, yet no tab run appears between "a" and
// "b".
TEST_F(WriterTest, TabWithEmptyTabString) {
  options.TabString = "";
  writer.SetFontName("Arial");
  Write("a\tb");
  EXPECT_EQ(Dump(), "P\n  \"a\" font=Arial\n  \"b\" font=Arial\n");
}

TEST_F(WriterTest, ControlBytes) {
  // The length 6 is given explicitly because of the embedded NUL. In the result, NUL and form feed
  // vanish while the carriage return stays as text.
  Write(std::string("a\0b\x0c" "c\r", 6));
  EXPECT_EQ(Dump(), "P\n  \"abc\\u000D\"\n");
}

// Reset restores black, "Times,serif" and size 12. It clears colours, style, vertical alignment
// and hidden, but keeps language and direction.
TEST_F(WriterTest, ResetCharacterProperties) {
  options.ConvertLanguage = true;
  writer.SetLanguage("de");
  writer.SetRightToLeft(true);
  writer.SetBackgroundColor("#111111");
  writer.SetHighlightColor("#222222");
  writer.SetFontStyle(TFontStyles{fsBold, fsUnderline});
  writer.SetSuperscript(true);
  writer.SetHidden(true);
  writer.ResetCharacterProperties();
  const auto state = writer.GetCharacterProperties();
  EXPECT_EQ(state->Color, "#000000");
  EXPECT_EQ(state->FontName, "Times,serif");
  EXPECT_EQ(state->FontSize, 12);
  EXPECT_EQ(state->BackgroundColor, "");
  EXPECT_EQ(state->HighlightColor, "");
  EXPECT_TRUE(state->Style.Empty());
  EXPECT_EQ(state->VerticalAlign, 0);
  EXPECT_FALSE(writer.GetHidden());
  EXPECT_EQ(state->Language, "de");
  EXPECT_EQ(state->Direction, 1);
}

// Alignment, list flags, level, indents and InList are cleared. Right-to-left survives and shows
// as "rtl" on the current paragraph.
TEST_F(WriterTest, ResetParagraphPropertiesKeepsTheDirection) {
  writer.SetParagraphRightToLeft(true);
  writer.SetAlignment(3);
  writer.SetListItem(true);
  writer.SetListLevel(11);
  writer.SetLeftIndent(1);
  writer.SetRightIndent(2);
  writer.SetFirstIndent(-3);
  writer.SetInList(true);
  writer.ResetParagraphProperties();
  EXPECT_EQ(Dump(), "P rtl\n  \"\"\n");
  EXPECT_FALSE(writer.GetInList());
}

// The parser's per-stretch path must leave the same tree as one WriteChar per
// byte, whatever bytes the stretch holds.
TEST_F(WriterTest, WriteCharsEqualsWriteCharPerByte) {
  // The samples cover tab, newline, NUL, form feed, bytes above 0x7F and the empty string. Each
  // one is checked with hidden both off and on.
  const std::string samples[] = {
      "plain text",
      std::string("a\tb\nc\0d\x0c" "e\xe9\x80", 11),
      "\n\n\t\t",
      "",
  };
  for (const std::string& sample : samples) {
    for (bool hidden : {false, true}) {
      // Each writer gets its own options, so neither can see the other's state.
      TFakeOptions o1, o2;
      TVxWriter one(&o1), many(&o2);
      one.SetFontSize(8);
      many.SetFontSize(8);
      one.SetHidden(hidden);
      many.SetHidden(hidden);
      for (char c : sample) one.WriteChar(c);
      many.WriteChars(sample.data(), sample.size());
      EXPECT_EQ(DumpTree(*many.Document()), DumpTree(*one.Document())) << sample;
    }
  }
}
