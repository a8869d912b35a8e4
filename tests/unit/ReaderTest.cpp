/*
 * Unit tests for TVxReader, the RTF parser, driven through a Harness that owns a TVxBase
 * component, a TVxWriter builder and the reader. Each test compares a compact DumpTree of the
 * built document, the joined run text or the captured log against expected strings. Most cases are
 * table rows passed to RunCases, which builds a fresh Harness per row, applies an optional
 * configure callback to the component, parses and compares the dump. Picture tests plug in
 * TRecordingAdapter to check the exact order of adapter calls and the fields the parser fills in.
 * Progress tests check OnProgress positions against documents built by Letters, and the fast-path
 * test checks that a derived writer yields the same tree and error text as the base writer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "TreeDump.h"
#include "VxBase.h"
#include "VxException.h"
#include "VxLanguage.h"
#include "VxReader.h"
#include "VxWriter.h"

using namespace vexolin;
using vexolin::test::DumpTree;

namespace {

// Encoded text the writer is expected to emit for a tab: both \tab and \cell show up in dumps as
// an enc run holding exactly this string.
const std::string kTab = "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";

// Records every call the parser makes, in order.
class TRecordingAdapter : public IVxPictureAdapter {
public:
  // Adapter calls in the order they happened; WriteByte stores each byte's decimal value, so 0x89
  // appears as "137", which lets one vector check both the call order and the picture bytes.
  std::vector<std::string> calls;
  // Filled in by the parser through the pointer GetPictureInformation returns; the tests read its
  // fields back after parsing.
  TPictureInformation information;
  // Markup returned by GetHTML; dumps show it as an enc run, which is how a test sees where the
  // picture landed among the text runs.
  std::string html = "<img />";

  // The getters return empty values and are not recorded, so only the setters and the picture
  // steps can appear in calls.
  std::u16string GetOutputFileName() const override { return {}; }
  void SetOutputFileName(const std::u16string&) override { calls.push_back("set file name"); }
  std::string GetPictureURLPrefix() const override { return {}; }
  void SetPictureURLPrefix(const std::string&) override { calls.push_back("set prefix"); }
  TStream* GetStream() const override { return nullptr; }
  void SetStream(TStream*) override { calls.push_back("set stream"); }
  // Every request is logged, so the number of "info" entries shows how many times the parser asked
  // for the information block while reading picture words.
  TPictureInformation* GetPictureInformation() override {
    calls.push_back("info");
    return &information;
  }
  void NextPicture() override { calls.push_back("next"); }
  void BeginPicture() override { calls.push_back("begin"); }
  void WriteByte(std::uint8_t value) override { calls.push_back(std::to_string(value)); }
  void EndPicture() override { calls.push_back("end"); }
  std::string GetHTML() override {
    calls.push_back("html");
    return html;
  }
};

// One conversion's parser and builder on a component with its defaults.
struct Harness {
  // Both the writer and the reader are built on this component's address; declared first, it is
  // destroyed last and so outlives them.
  TVxBase component;
  // The reader made in the constructor is handed this same writer, so Dump and Text read the tree
  // this reader built.
  std::shared_ptr<TVxWriter> writer = std::make_shared<TVxWriter>(&component);
  // Constructed only after the log handler is in place, so a message logged while the reader is
  // created still lands in log.
  std::shared_ptr<TVxReader> reader;
  // Every OnLog message as a level and text pair, searched by Logged.
  std::vector<std::pair<TLogLevel, std::string>> log;

  Harness() {
    // Set before the reader exists, so the debug-level creation message checked in
    // FontAndColourWarnings is not filtered out.
    component.SetLogLevel(logDebug);
    // The lambda captures this, so a Harness must stay where it was built: a copy would still log
    // into the original's vector.
    component.SetOnLog([this](TObject*, TLogLevel level, const std::string& text) { log.emplace_back(level, text); });
    reader = std::make_shared<TVxReader>(&component, writer);
  }
  void Parse(const std::string& rtf) { reader->Parse(rtf); }
  // Compact form by default, the form every SnippetCase tree uses;
  // RefusingAtPositionZeroReadsNothing asks for the full form to see an empty run.
  std::string Dump(bool compact = true) const { return DumpTree(*writer->Document(), compact); }
  std::string Text() const {  // every run's text, paragraphs joined by "|"
    std::string out;
    const TSimpleDomDocument& document = *writer->Document();
    // Paragraphs are walked by index; two paragraphs "a" and "b" give "a|b", and an empty document
    // gives "". Any character at or above 0x80 becomes "?", so "café" reads as "caf?" and Text
    // suits only ASCII checks.
    for (int i = 0; i < document.GetChildCount(); ++i) {
      if (i > 0) out += "|";
      for (int j = 0; j < document.Paragraph(i)->GetChildCount(); ++j)
        for (char16_t c : document.Paragraph(i)->Run(j)->GetText()) out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return out;
  }
  // Both the level and the whole text must match; the same text at another level, or with extra
  // words, does not count.
  bool Logged(TLogLevel level, const std::string& text) const {
    for (const auto& entry : log)
      if (entry.first == level && entry.second == text) return true;
    return false;
  }
};

// Runs the action and returns the Message of a thrown vexolin Exception, or "no exception" when it
// returns normally; any other exception type propagates and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Exception& e) {
    return e.Message();
  }
  return "no exception";
}

// One table row: a name printed on failure, the RTF input, the expected compact dump and an
// optional component setup run before parsing.
struct SnippetCase {
  const char* name;
  std::string rtf;
  std::string tree;  // compact dump
  // Left as nullptr, the component keeps its defaults; RunCases checks it before calling.
  std::function<void(TVxBase&)> configure = nullptr;
};

// Each row gets its own Harness, so options, tables and formatting never carry over between rows;
// a mismatch prints the row name and its RTF, and later rows still run because EXPECT_EQ does not
// stop the test.
void RunCases(const std::vector<SnippetCase>& cases) {
  for (const SnippetCase& c : cases) {
    Harness h;
    if (c.configure) c.configure(h.component);
    h.Parse(c.rtf);
    EXPECT_EQ(h.Dump(), c.tree) << c.name << "\n" << c.rtf;
  }
}

}  // namespace

// ------------------------------------------------------ text and groups

TEST(Reader, TextGroupsAndEscapes) {
  RunCases({
      {"plain text", R"({\rtf1 Hello})", "P\n  \"Hello\"\n"},
      {"group restores formatting", R"({\rtf1 {\b one}two})", "P\n  \"one\" b\n  \"two\"\n"},
      {"hidden text ends with its group", R"({\rtf1 {\v one}two})", "P\n  \"two\"\n"},
      {"b0 and b", R"({\rtf1 \b bold\b0 plain})", "P\n  \"bold\" b\n  \"plain\"\n"},
      {"two control words", R"({\rtf1 \b\i x})", "P\n  \"x\" b i\n"},
      {"only 1 sets a style", R"({\rtf1 \b x\b2 y})", "P\n  \"x\" b\n  \"y\"\n"},
      {"ulnone ignores its parameter", R"({\rtf1 \ul x\ulnone1 y\uldb z})", "P\n  \"x\" u\n  \"y\"\n  \"z\" u\n"},
      {"strike", R"({\rtf1 \strike x})", "P\n  \"x\" s\n"},
      {"hex escape", R"({\rtf1 caf\'e9})", "P\n  \"caf\\u00E9\"\n"},
      {"line break between hex digits", "{\\rtf1 \\'e\r\n9}", "P\n  \"\\u00E9\"\n"},
      {"group between hex digits", R"({\rtf1 \'e{x}9})", "P\n  \"x\\u00E9\"\n"},
      {"control word between hex digits", R"({\rtf1 \'e\b 9})", "P\n  \"\\u00E9\" b\n"},
      {"backslash and line break is a paragraph", "{\\rtf1 a\\\r\nb\r\nc}", "P\n  \"a\"\nP\n  \"bc\"\n"},
      {"par", R"({\rtf1 a\par b})", "P\n  \"a\"\nP\n  \"b\"\n"},
      {"symbols", R"({\rtf1 \{\}\\\~\emdash\ldblquote\rquote\enspace.})",
       "P\n  \"{}\\\\\\u00A0-\\\"' .\"\n"},
      {"text after the outermost group is not read", R"({\rtf1 a}b)", "P\n  \"a\"\n"},
      {"unknown words are dropped with their parameter", R"({\rtf1 \foo12 a\bar-3\baz b})", "P\n  \"ab\"\n"},
      {"trw at the very end", R"({\rtf1 x\trw)", "P\n  \"x\"\n"},
      {"a text that ends inside groups", R"({\rtf1 {\b x)", "P\n  \"x\" b\n"},
  });
}

TEST(Reader, DestinationsAndSkippedGroups) {
  // A group marked with \* and starting with an unknown word is skipped with its text, while an
  // unknown word without the mark drops only itself; a known word after \* cancels the mark.
  // Inside a stylesheet \line still emits a break, while \b inside \info changes nothing.
  RunCases({
      {"ignorable unknown destination", R"({\rtf1 {\*\unknown hidden}shown})", "P\n  \"shown\"\n"},
      {"unknown word without the mark", R"({\rtf1 {\unknown text}shown})", "P\n  \"textshown\"\n"},
      {"the mark is cleared by a known word", R"({\rtf1 {\*\b\unknown x}y})", "P\n  \"x\" b\n  \"y\"\n"},
      {"skipped destinations", R"({\rtf1 {\header h}{\footnote f}{\info{\author a}i}{\stylesheet s}x})",
       "P\n  \"x\"\n"},
      {"pntext", R"({\rtf1 {\pntext\'b7\tab}y})", "P\n  \"y\"\n"},
      {"special actions act in a style sheet", R"({\rtf1 {\stylesheet a\line b}x})", "P\n  enc \"<br />\"\n  \"x\"\n"},
      {"properties are dropped in an information group", R"({\rtf1 {\info \b x}y})", "P\n  \"y\"\n"},
  });
}

TEST(Reader, Formatting) {
  // Each of these setters turns an option on only for the rows that pass it; the same RTF without
  // it is checked in the "off by default" rows.
  auto indents = [](TVxBase& c) { c.SetConvertIndent(true); };
  auto languages = [](TVxBase& c) { c.SetConvertLanguage(true); };
  auto highlight = [](TVxBase& c) {
    // Adds opFontHLColor to the current option set rather than replacing it, so the other font
    // options keep their values.
    c.SetFontConversionOptions(c.GetFontConversionOptions() + TFontConversionOptions{opFontHLColor});
  };
  // \qc3 centres despite its parameter; \fs23 gives size 11 because the half-points are halved
  // with the fraction dropped, and \fs with no parameter clears the size. \plain writes the
  // explicit defaults: size 12, Times,serif and black. \lang3082 gives no lang, matching
  // LanguageCodes.
  RunCases({
      {"alignment uses its fixed value", R"({\rtf1 \qc3 x\par y})", "P align=2\n  \"x\"\nP align=2\n  \"y\"\n"},
      {"pard", R"({\rtf1 \qr x\par\pard y})", "P align=1\n  \"x\"\nP\n  \"y\"\n"},
      {"justify and left", R"({\rtf1 \qj x\par\ql y})", "P align=3\n  \"x\"\nP\n  \"y\"\n"},
      {"font size in half points", R"({\rtf1 \fs23 x\fs24 y\fs z})", "P\n  \"x\" size=11\n  \"y\" size=12\n  \"z\"\n"},
      {"super- and subscript", R"({\rtf1 \up6 x\up0 y\dn2 z\nosupersub w\super v\sub u})",
       "P\n  \"x\" super\n  \"y\"\n  \"z\" sub\n  \"w\"\n  \"v\" super\n  \"u\" sub\n"},
      {"directions", R"({\rtf1 \rtlpar\rtlch x\ltrch y})", "P rtl\n  \"x\" rtl\n  \"y\"\n"},
      {"plain", R"({\rtf1 \b x\plain y})", "P\n  \"x\" b\n  \"y\" size=12 font=Times,serif color=#000000\n"},
      {"indents are off by default", R"({\rtf1 \li720\ri360\fi-360 x})", "P\n  \"x\"\n"},
      {"indents", R"({\rtf1 \li720\ri360\fi-360 x})", "P li=720 ri=360 fi=-360\n  \"x\"\n", indents},
      {"no indents inside a list", R"({\rtf1 {\pn\pnlvlblt}\li720 x})", "P list level=11\n  \"x\"\n", indents},
      {"languages are off by default", R"({\rtf1 \lang1031 x})", "P\n  \"x\"\n"},
      {"languages", R"({\rtf1 \lang1031 x\lang1053 y\lang3082 z})", "P\n  \"x\" lang=de\n  \"y\" lang=sv\n  \"z\"\n",
       languages},
      {"highlight is off by default", R"({\rtf1{\colortbl;\red255\green0\blue0;}\highlight1 x})", "P\n  \"x\"\n"},
      {"highlight", R"({\rtf1{\colortbl;\red255\green0\blue0;}\highlight1 x\highlight0 y})",
       "P\n  \"x\" hl=#ff0000\n  \"y\"\n", highlight},
      {"tab", R"({\rtf1 a\tab b})", "P\n  \"a\"\n  enc \"" + kTab + "\"\n  \"b\"\n"},
      {"cell is a tab", R"({\rtf1 a\cell b})", "P\n  \"a\"\n  enc \"" + kTab + "\"\n  \"b\"\n"},
      {"line", R"({\rtf1 a\line b})", "P\n  \"a\"\n  enc \"<br />\"\n  \"b\"\n"},
      {"line keeps the formatting", R"({\rtf1 \b a\row b})", "P\n  \"a\" b\n  enc \"<br />\"\n  \"b\" b\n"},
      {"bullet", R"({\rtf1 \bullet x})", "P\n  \"\\u00B7x\"\n"},
  });
}

TEST(Reader, Lists) {
  // A \pn group sets the list state: \pnlvlblt gives level 11, while \pnlvlbody and a bare \pnlvl
  // give level 10. \pnlvlcont keeps the level number but leaves the list. The state lasts until
  // \pard, and \pntext and \pntxta text never reaches the document.
  RunCases({
      {"bullet list item", R"({\rtf1 {\pn\pnlvlblt}item\par\pard after})",
       "P list level=11\n  \"item\"\nP\n  \"after\"\n"},
      {"the list goes on until pard", R"({\rtf1 {\*\pn\pnlvlbody}a\par b\par\pard c})",
       "P list level=10\n  \"a\"\nP list level=10\n  \"b\"\nP\n  \"c\"\n"},
      {"pnlvl without a parameter", R"({\rtf1 {\pn\pnlvl}a})", "P list level=10\n  \"a\"\n"},
      {"pnlvlcont leaves the list", R"({\rtf1 {\pn\pnlvl3\pnlvlcont}x})", "P level=3\n  \"x\"\n"},
      {"list text is not document text", R"({\rtf1 {\pntext 1.\tab}{\pn\pnlvl5{\pntxta .}}x})",
       "P list level=5\n  \"x\"\n"},
  });
}

// --------------------------------------------------------------- Unicode

TEST(Reader, UnicodeAndFallbackCharacters) {
  RunCases({
      {"fallback character dropped", R"({\rtf1 \u8364?x})", "P\n  \"\\u20ACx\"\n"},
      {"negative parameter", R"({\rtf1 \u-3913?})", "P\n  \"\\uF0B7\"\n"},
      {"minus four", R"({\rtf1 \u-4?})", "P\n  \"\\uFFFC\"\n"},
      {"uc ends with its group", R"({\rtf1 {\uc0 \u8364}\u8364?x})", "P\n  \"\\u20AC\\u20ACx\"\n"},
      {"a hex escape is one fallback character", R"({\rtf1 \u8364\'80x})", "P\n  \"\\u20ACx\"\n"},
      {"par is one fallback character", R"({\rtf1 \u8364\par x})", "P\n  \"\\u20ACx\"\n"},
      {"two fallback characters", R"({\rtf1 \uc2\u8364ab c})", "P\n  \"\\u20AC c\"\n"},
      {"the count goes on across a group", R"({\rtf1 \uc2\u8364 a{b}c})", "P\n  \"\\u20ACc\"\n"},
  });
}

// ------------------------------------------------- font and colour tables

TEST(Reader, FontTable) {
  // Names are matched to family lists using the family word: Arial with \fswiss gives
  // Arial,Helvetica,sans-serif. An unmatched swiss name only gets sans-serif appended, a name with
  // spaces is single-quoted, a font with no family word keeps its bare name, and a number the
  // table lacks falls back to Times,serif.
  RunCases({
      {"bracketed entries", R"({\rtf1\ansi\deff0{\fonttbl{\f0\froman Times New Roman;}{\f1\fswiss Arial;}}\f1 x})",
       "P\n  \"x\" font=Arial,Helvetica,sans-serif\n"},
      {"the document font comes with the table",
       R"({\rtf1\deff1{\fonttbl{\f0\fswiss Arial;}{\f1\fmodern Courier New;}}x})",
       "P\n  \"x\" font=Courier,monospace\n"},
      {"names no line matches",
       R"({\rtf1{\fonttbl{\f0\fswiss Tahoma;}{\f1\fswiss MS Sans Serif;}{\f2 Symbol;}}\f0 a\f1 b\f2 c})",
       "P\n  \"a\" font=Tahoma,sans-serif\n  \"b\" font='MS Sans Serif',sans-serif\n  \"c\" font=Symbol\n"},
      {"entries that are not bracketed", R"({\rtf1{\fonttbl\f0\froman Times;\f1\fswiss Arial;}\f1 x})",
       "P\n  \"x\" font=Arial,Helvetica,sans-serif\n"},
      {"text after the semicolon is cut", R"({\rtf1{\fonttbl{\f0 Garamond;junk}}\f0 x})", "P\n  \"x\" font=Garamond\n"},
      {"a missing font", R"({\rtf1{\fonttbl{\f0 Garamond;}}\f0 a\f7 b})",
       "P\n  \"a\" font=Garamond\n  \"b\" font=Times,serif\n"},
  });
}

TEST(Reader, CharacterSetsComeWithTheFont) {
  // With opFontName removed, runs carry no font name, yet the font's character set still decodes
  // the escape, as the second row expects.
  auto noFontNames = [](TVxBase& c) {
    c.SetFontConversionOptions(c.GetFontConversionOptions() - TFontConversionOptions{opFontName});
  };
  // The expected text is the Unicode the parser makes using the current font's charset; two bytes
  // in a row, escaped or raw, can form one character, and closing the group returns to the
  // document charset.
  RunCases({
      {"Cyrillic", R"({\rtf1{\fonttbl{\f0\fcharset204 Arial Cyr;}}\f0\'c0\'e1})",
       "P\n  \"\\u0410\\u0431\" font=Arial,Helvetica,sans-serif\n"},
      {"the charset without font names", R"({\rtf1{\fonttbl{\f0\fcharset204 X;}}\f0 \'c0})", "P\n  \"\\u0410\"\n",
       noFontNames},
      {"a pair of hex escapes", R"({\rtf1{\fonttbl{\f0\fcharset128 M;}}\f0 \'82\'a0})", "P\n  \"\\u3042\" font=M\n"},
      {"a pair of raw bytes", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M;}}\\f0 \x82\xa0!}",
       "P\n  \"\\u3042!\" font=M\n"},
      {"back to the document charset", R"({\rtf1{\fonttbl{\f0 A;}{\f1\fcharset161 G;}}{\f1 \'e1}\'e1})",
       // A run takes the charset with the next change after it, so the field lags; only the text counts.
       "P\n  \"\\u03B1\" font=G\n  \"\\u00E1\" font=A charset=161\n"},
  });
}

TEST(Reader, FontAndColourWarnings) {
  // One parse provokes every missing-font and missing-colour warning, a negative \cf included. The
  // run then falls back to Times,serif and black, and the colour table keeps the empty first entry
  // as #000000 ahead of the one colour defined.
  Harness h;
  h.Parse(R"({\rtf1{\fonttbl{\f0 A;}}{\colortbl;\red1\green2\blue3;}\f9\cf5\cb7\cf-1 x})");
  EXPECT_TRUE(h.Logged(logDebug, "VexolinXHTMLReader created"));
  EXPECT_TRUE(h.Logged(logWarning, "Font 9 not found"));
  EXPECT_TRUE(h.Logged(logWarning, "Color 5 not found"));
  EXPECT_TRUE(h.Logged(logWarning, "Color 7 not found"));
  EXPECT_TRUE(h.Logged(logWarning, "Color -1 not found"));
  EXPECT_EQ(h.Dump(), "P\n  \"x\" font=Times,serif color=#000000\n");
  EXPECT_EQ(h.reader->GetColorTable(), (std::vector<std::string>{"#000000", "#010203"}));
}

TEST(Reader, DefaultFontMissingFromTheTable) {
  Harness h;
  // \deff names font 3 while the table holds only font 0: a warning is logged and the document
  // font stays Times,serif.
  h.Parse(R"({\rtf1\deff3{\fonttbl{\f0 A;}}x})");
  EXPECT_TRUE(h.Logged(logWarning, "Font 3 not found"));
  EXPECT_EQ(h.writer->GetDocumentFontName(), "Times,serif");
}

TEST(Reader, ColourTable) {
  // \cf0 maps to the table's empty first entry, shown as black, while \cb0 removes the background;
  // \cf with no table at all still gives black.
  RunCases({
      {"colours", R"({\rtf1{\colortbl;\red255\green128\blue0;}\cf1 x\cf0 y\cb1 z\cb0 w})",
       "P\n  \"x\" color=#ff8000\n  \"y\" color=#000000\n  \"z\" color=#000000 bg=#ff8000\n  \"w\" color=#000000\n"},
      {"chcbpat", R"({\rtf1{\colortbl;\red0\green0\blue255;}\chcbpat1 x})", "P\n  \"x\" bg=#0000ff\n"},
      {"cf without a colour table", R"({\rtf1 \cf3 x})", "P\n  \"x\" color=#000000\n"},
  });
}

TEST(Reader, ReplaceFontRunsTwicePerEntry) {
  Harness h;
  std::vector<std::string> names;
  // The handler only records; it takes the name by reference but leaves it unchanged.
  h.component.SetOnReplaceFont([&](TObject*, std::string& name) { names.push_back(name); });
  h.Parse(R"({\rtf1{\fonttbl{\f0\fswiss Arial;}{\f1 Foo Bar;}}x})");
  // The table reaches OnReplaceFont twice: first with the raw entry names, then with the built
  // family lists, each pass ended by an empty name. "Foo Bar" is already quoted in the second
  // pass.
  EXPECT_EQ(names, (std::vector<std::string>{"Arial", "Foo Bar", "", "Arial,sans-serif", "'Foo Bar'", ""}));
}

TEST(Reader, LanguageCodes) {
  // 2052 and 2057 share their codes with 1028 and 1033, while 0, -1 and 3082 give an empty code.
  const std::pair<int, const char*> cases[] = {{1025, "ar"}, {1028, "zh"}, {1031, "de"}, {1033, "en"}, {1034, "es"},
                                               {1036, "fr"}, {1040, "it"}, {1041, "ja"}, {1049, "ru"}, {1053, "sv"},
                                               {1054, "th"}, {2052, "zh"}, {2057, "en"}, {0, ""},     {3082, ""},
                                               {-1, ""}};
  // The identifier is streamed after a failure, so the failing row is named.
  for (const auto& [identifier, code] : cases) EXPECT_EQ(LanguageCode(identifier), code) << identifier;
}

// --------------------------------------------------------------- failures

TEST(Reader, Failures) {
  {
    Harness h;
    // \'zz has no hex digits, so parsing throws ceUnknownCharacter; text built before the bad
    // escape stays in the document.
    EXPECT_EQ(ErrorOf([&] { h.Parse(R"({\rtf1 ab\'zz})"); }), "ceUnknownCharacter");
    EXPECT_EQ(h.Text(), "ab");  // what was built stays
  }
  {
    Harness h;
    // One hex digit followed by a space also throws, although a line break between two digits is
    // accepted in TextGroupsAndEscapes.
    EXPECT_EQ(ErrorOf([&] { h.Parse(R"({\rtf1 \'4 })"); }), "ceUnknownCharacter");
  }
  {
    Harness h;
    // Pictures are turned on but no adapter is set, so reaching \pict throws the
    // unassigned-property message.
    h.component.SetConvertPictures(true);
    EXPECT_EQ(ErrorOf([&] { h.Parse(R"({\rtf1 {\pict 00}})"); }), "Property TVxBase.PictureAdapter is not assigned");
  }
}

// ------------------------------------------------------ mends, one by one

// A font name from the document ends up in a style attribute: it must not be
// able to close the attribute or open markup.
TEST(ReaderMends, FontNamesAreSanitisedBeforeReplaceFont) {
  // Quotes, angle brackets and ampersands are removed from font names, typed or escaped, and so
  // are control bytes. A name with a removed quote still matches its family list, and a name with
  // a space is quoted afterwards.
  RunCases({
      {"quote, brackets, ampersand", R"({\rtf1{\fonttbl{\f0 Evil"><script>&amp Font;}}\f0 x})",
       "P\n  \"x\" font='Evilscriptamp Font'\n"},
      {"hex escapes and control characters", R"({\rtf1{\fonttbl{\f0 A\'22\'01\'3cB\'3e;}}\f0 x})",
       "P\n  \"x\" font=AB\n"},
      {"a prefix behind a quote still matches", R"({\rtf1{\fonttbl{\f0\fswiss "Arial";}}\f0 x})",
       "P\n  \"x\" font=Arial,Helvetica,sans-serif\n"},
  });
  Harness h;
  std::vector<std::string> names;
  h.component.SetOnReplaceFont([&](TObject*, std::string& name) { names.push_back(name); });
  // The second parse checks that the name is already cleaned when OnReplaceFont first sees it, not
  // only in the final dump.
  h.Parse(R"({\rtf1{\fonttbl{\f0 a"b<c>d&e;}}})");
  // ASSERT ends the test before an empty vector could be indexed.
  ASSERT_FALSE(names.empty());
  EXPECT_EQ(names[0], "abcde");
}

TEST(ReaderMends, GroupDepthIsCapped) {
  {
    Harness h;
    // Exactly kMaxGroupDepth nested groups, the outermost included, still parse and keep the text.
    const std::string deep = std::string(kMaxGroupDepth, '{') + "x" + std::string(kMaxGroupDepth, '}');
    h.Parse(deep);
    EXPECT_EQ(h.Text(), "x");
  }
  {
    Harness h;
    // One more opening brace throws before any closing brace is needed.
    const std::string tooDeep = std::string(kMaxGroupDepth + 1, '{') + "x";
    EXPECT_EQ(ErrorOf([&] { h.Parse(tooDeep); }), "Property stack overflow");
  }
  {
    // A few MB of braces fail at the cap instead of taking gigabytes.
    Harness h;
    // 4 << 20 is 4,194,304 braces; the parse must stop at the cap with the same message.
    EXPECT_EQ(ErrorOf([&] { h.Parse(std::string(4 << 20, '{')); }), "Property stack overflow");
  }
}

// The rest of a word the table knows only by its beginning is one word: the
// text and groups after it are read as usual.
TEST(ReaderMends, SkippingTheRestOfAWordSkipsOnlyThatWord) {
  // Each row starts with a word whose beginning the parser knows; the rest of that word is dropped
  // up to its parameter or its space, and the text, groups and control words after it are handled
  // as usual, inside a cell too.
  RunCases({
      {"text after the word", R"({\rtf1 \trftsWidth1 Hello})", "P\n  \"Hello\"\n"},
      {"a group after the word", R"({\rtf1 \trwWidthA-5 {\b x}y})", "P\n  \"x\" b\n  \"y\"\n"},
      {"a control word after the word", R"({\rtf1 \clwWidth2880\clbrdrt x})", "P\n  \"x\"\n"},
      {"the word ends at a parameter", R"({\rtf1 \clw5 x})", "P\n  \"x\"\n"},
      {"the word ends at a space", R"({\rtf1 \clfts Width})", "P\n  \"Width\"\n"},
      {"inside a cell", R"({\rtf1 \clwWidth2880 cell text\cell})", "P\n  \"cell text\"\n  enc \"" + kTab + "\"\n"},
  });
}

// Word's mixed-case words ("mmathPr", "mbrkBinSub0") that the table does not
// know: their upper-case rest must not become text.
TEST(ReaderMends, MixedCaseUnknownWordsLeaveNoText) {
  // Unknown mixed-case words vanish with their capitalised rest and parameter, so \zzAbc1 Def
  // leaves only Def. A known word such as \b still ends at the capital, so \bText is bold Text,
  // and \zz followed by a space keeps the text after it.
  RunCases({
      {"math properties", R"({\rtf1 {\mmathPr\mmathFont34\mbrkBin0\mbrkBinSub0\mlMargin0\mdefJc1 }text})",
       "P\n  \"text\"\n"},
      {"the word ends at its space", R"({\rtf1 \zzAbc1 Def})", "P\n  \"Def\"\n"},
      {"a known word followed by capitals is still that word", R"({\rtf1 \bText})", "P\n  \"Text\" b\n"},
      {"an unknown word with a space keeps the text", R"({\rtf1 \zz Text})", "P\n  \"Text\"\n"},
      {"a word that starts with a capital", R"({\rtf1 \ApplyBrkRules\rsidroot1 x\Zz2 y})", "P\n  \"xy\"\n"},
  });
}

TEST(ReaderMends, BinaryDataTakesOnlyItsOwnCount) {
  // \bin takes exactly its count of raw bytes, braces and backslashes included: in a\bin3 {}\b the
  // bytes "{", "}" and "\" are eaten and "b" is text. No parameter, a negative count or zero reads
  // nothing. A count past the end eats the rest, so "b" never appears, and in a skipped group the
  // two bytes are the braces.
  RunCases({
      {"binary bytes are raw", R"({\rtf1 a\bin3 {}\b})", "P\n  \"ab\"\n"},
      {"no parameter: no binary data", R"({\rtf1 \fs24\bin abc})", "P\n  \"abc\" size=12\n"},
      {"negative parameter: no binary data", R"({\rtf1 \bin-2 abc})", "P\n  \"abc\"\n"},
      {"zero: no binary data", R"({\rtf1 \bin0 abc})", "P\n  \"abc\"\n"},
      {"a count past the end", R"({\rtf1 a\bin99999999999 b})", "P\n  \"a\"\n"},
      {"binary data in a skipped group", R"({\rtf1 {\*\x\bin2 }}}x})", "P\n  \"x\"\n"},
  });
}

TEST(ReaderMends, HiddenTextHidesUnicodeBulletsAndLineBreaks) {
  RunCases({
      {"hidden", R"({\rtf1 {\v \u8364?a\line b\bullet c\row}d})", "P\n  \"d\"\n"},
      {"the fallback skip still applies", R"({\rtf1 {\v\u8364}?x})", "P\n  \"x\"\n"},
      {"visible again", R"({\rtf1 {\v \u8364?}\u8364?\bullet})", "P\n  \"\\u20AC\\u00B7\"\n"},
  });
}

TEST(ReaderMends, FieldResultsAreDocumentText) {
  // The instruction is dropped with or without \*, while the result becomes document text with its
  // own formatting; a field inside a skipped \header stays skipped.
  RunCases({
      {"hyperlink", R"({\rtf1 {\field{\*\fldinst HYPERLINK "http://x"}{\fldrslt link}} after})",
       "P\n  \"link after\"\n"},
      {"instruction without the mark", R"({\rtf1 {\field{\fldinst PAGE}{\fldrslt 3}}})", "P\n  \"3\"\n"},
      {"formatted result", R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt{\ul\cf1 text}}}})",
       "P\n  \"text\" u color=#000000\n"},
      {"a field in a skipped group stays skipped", R"({\rtf1 {\header {\field{\*\fldinst PAGE}{\fldrslt 3}}}x})",
       "P\n  \"x\"\n"},
  });
}

TEST(ReaderMends, ColourComponentsStayTwoDigits) {
  // Each component is clamped to 0..255 before it is written as hex, so 300 and 65536 give ff and
  // -1 gives 00, keeping six digits.
  RunCases({
      {"above 255", R"({\rtf1{\colortbl;\red300\green0\blue65536;}\cf1 x})", "P\n  \"x\" color=#ff00ff\n"},
      {"below 0", R"({\rtf1{\colortbl;\red-1\green255\blue0;}\cf1 x})", "P\n  \"x\" color=#00ff00\n"},
  });
}

// Text without a font of its own (before the first "f", after "plain", in a
// font the table lacks) is in the default font's character set.
TEST(ReaderMends, TheDefaultFontGivesTheDocumentItsCharacterSet) {
  const std::string cyrillic = "\"\\u0410\"";  // \'c0 in code page 1251
  const std::string latin = "\"\\u00C0\"";     // \'c0 in code page 1252
  // In the first row, text before any \f, after \plain or in the missing \f7 decodes with the
  // \deff font's charset 204. When \deff names a charset-0 font, or no \deff is given, \'c0
  // decodes as in code page 1252. Under \mac, a default font without \fcharset shows charset=77 in
  // the dump.
  RunCases({
      {"Cyrillic default font", R"({\rtf1\ansi\deff0{\fonttbl{\f0\fcharset204 Cyr;}{\f1 Lat;}}\'c0{\f1\'c0}\plain\'c0\f7\'c0})",
       // A run takes a character set with the next change after it; only the text counts.
       "P\n  " + cyrillic + " font=Cyr charset=204\n  " + latin + " font=Lat charset=204\n  \"\\u0410\\u0410\"" +
           " size=12 font=Times,serif color=#000000 charset=204\n"},
      {"Western default font", R"({\rtf1\ansi\deff1{\fonttbl{\f0\fcharset204 Cyr;}{\f1\fcharset0 Lat;}}\'c0\plain\'c0})",
       "P\n  " + latin + " font=Lat\n  " + latin + " size=12 font=Times,serif color=#000000\n"},
      {"no default font named", R"({\rtf1\ansi{\fonttbl{\f0\fcharset204 Cyr;}}\'c0\plain\'c0})",
       "P\n  " + latin + " font=Cyr\n  " + latin + " size=12 font=Times,serif color=#000000\n"},
      {"a default font without a character set", R"({\rtf1\mac\deff0{\fonttbl{\f0 A;}}\plain x})",
       "P\n  \"x\" size=12 font=Times,serif color=#000000 charset=77\n"},
      {"a default font with character set 0", R"({\rtf1\mac\deff0{\fonttbl{\f0\fcharset0 A;}}\plain x})",
       "P\n  \"x\" size=12 font=Times,serif color=#000000\n"},
  });
}

// Font tables as real writers write them: entries ended by ";" without groups
// of their own, and tables inside other groups.
TEST(ReaderMends, FontTablesAsWritersWriteThem) {
  // Entries may be bare runs ended by ";" or share one group. Each entry starts afresh, so
  // \fcharset204 on f0 does not reach f1, and subgroups such as \panose and \falt are skipped.
  // With two tables, \f picks from the first: f3 is Symbol, not Other.
  RunCases({
      {"entries ended by semicolons", R"({\rtf1{\fonttbl\f0\fswiss Arial;\f1\froman Times;}\f0 abc\f1 def})",
       "P\n  \"abc\" font=Arial,Helvetica,sans-serif\n  \"def\" font=Times,serif\n"},
      {"each entry starts afresh", R"({\rtf1{\fonttbl\f0\fswiss\fcharset204 Arial;\f1 Mono;}\f1\'c0})",
       "P\n  \"\\u00C0\" font=Mono\n"},
      {"several entries in one group", R"({\rtf1{\fonttbl{\f0 A;\f1 B;}}\f0 a\f1 b})",
       "P\n  \"a\" font=A\n  \"b\" font=B\n"},
      {"text after the semicolon of an entry", R"({\rtf1{\fonttbl{\f0 Garamond;junk}{\f1 Next;}}\f0 a\f1 b})",
       "P\n  \"a\" font=Garamond\n  \"b\" font=Next\n"},
      {"subgroups of an entry",
       R"({\rtf1{\fonttbl{\f0\froman\fcharset204{\*\panose 0202}Times New Roman{\*\falt Tahoma};}}\f0\'c0})",
       "P\n  \"\\u0410\" font=Times,serif\n"},
      {"a table inside another group",
       R"({\rtf1{\upr{\fonttbl{\f3\fnil\fcharset2 Symbol;}{\f4\froman Times;}})"
       R"({\*\ud{\fonttbl{\f3 Other;}{\f4 Other;}}}}\f4 Text\f3 x})",
       "P\n  \"Text\" font=Times,serif\n  \"x\" font=Symbol\n"},
      {"the document font after a table inside another group",
       R"({\rtf1\deff0{\upr{\fonttbl{\f0\fcharset204 Cyr;}}}\'c0})", "P\n  \"\\u0410\" font=Cyr charset=204\n"},
  });
}

// Each entry is handed to ReplaceFont twice, and each table ends once, also
// when a document has two tables; ";" leaves no entry of the text after it.
TEST(ReaderMends, EachFontTableEndsOnce) {
  // Counts SetDocumentFontName calls, which the test reads as the number of font tables that
  // ended.
  struct TCountingWriter : TVxWriter {
    using TVxWriter::TVxWriter;
    int documentFonts = 0;
    void SetDocumentFontName(const std::string& name) override {
      ++documentFonts;
      TVxWriter::SetDocumentFontName(name);
    }
  };
  // Each case gives the input, the expected OnReplaceFont names in order, and how many tables end.
  const struct {
    const char* rtf;
    std::vector<std::string> names;
    int tables;
  } cases[] = {
      {R"({\rtf1{\fonttbl{\f0 Garamond;junk}{\f1 Next;}}})",
       {"Garamond", "Next", "", "Garamond", "Next", ""}, 1},
      {R"({\rtf1{\fonttbl\f0 A;\f1 B;}})", {"A", "B", "", "A", "B", ""}, 1},
      {R"({\rtf1{\upr{\fonttbl{\f0 A;}}{\*\ud{\fonttbl{\f0 B;}}}}})", {"A", "", "A", "", "B", "", "B", ""}, 2},
  };
  for (const auto& c : cases) {
    // A plain component and reader are built instead of a Harness, because the writer has to be
    // the counting type.
    TVxBase component;
    std::vector<std::string> names;
    component.SetOnReplaceFont([&](TObject*, std::string& name) { names.push_back(name); });
    auto writer = std::make_shared<TCountingWriter>(&component);
    auto reader = std::make_shared<TVxReader>(&component, writer);
    reader->Parse(c.rtf);
    EXPECT_EQ(names, c.names) << c.rtf;
    EXPECT_EQ(writer->documentFonts, c.tables) << c.rtf;
    EXPECT_EQ(reader->GetFontName(0), c.names[0]) << c.rtf;  // the first table answers
  }
}

// --------------------------------------------------------------- pictures

TEST(ReaderPictures, AdapterCallOrder) {
  Harness h;
  auto adapter = std::make_shared<TRecordingAdapter>();
  h.component.SetConvertPictures(true);
  h.component.SetPictureAdapter(adapter);
  // Hex digits pair into bytes across the line break: 8950 and 4e47 give 137, 80, 78 and 71. The
  // expected order is next, one info per picture word, the bytes, end, then html, with no begin;
  // the adapter's markup becomes a single enc run.
  h.Parse("{\\rtf1 {\\pict\\pngblip\\picwgoal1440\\pichgoal720 8950\r\n4e47}}");
  EXPECT_EQ(adapter->calls,
            (std::vector<std::string>{"next", "info", "info", "info", "137", "80", "78", "71", "end", "html"}));
  EXPECT_EQ(adapter->information.PictureType, 2);
  // The goals are unsigned and taken straight from the parameters.
  EXPECT_EQ(adapter->information.WidthGoal, 1440u);
  EXPECT_EQ(adapter->information.HeightGoal, 720u);
  EXPECT_EQ(h.Dump(), "P\n  enc \"<img />\"\n");
}

TEST(ReaderPictures, PictureWords) {
  Harness h;
  auto adapter = std::make_shared<TRecordingAdapter>();
  h.component.SetConvertPictures(true);
  h.component.SetPictureAdapter(adapter);
  // Two pictures share one adapter; \b inside the first adds no byte, and each picture gets its
  // own next, end and html.
  h.Parse(R"({\rtf1 {\pict\wmetafile8\picw100\pich-1\b 00}{\pict\wmetafile\jpegblip\picwgoal-1 00}})");
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"next", "info", "info", "info", "info", "0", "end", "html",
                                                      "next", "info", "info", "info", "0", "end", "html"}));
  EXPECT_EQ(adapter->information.PictureType, 3);
  EXPECT_EQ(adapter->information.MappingMode, 1);
  // The second picture sets neither width nor height, so these still hold the first picture's 100
  // and -1.
  EXPECT_EQ(adapter->information.Width, 100);
  EXPECT_EQ(adapter->information.Height, -1);
  // The second picture's \picwgoal-1 is stored in the unsigned field as 0xFFFFFFFF.
  EXPECT_EQ(adapter->information.WidthGoal, 0xFFFFFFFFu);
}

TEST(ReaderPictures, AnInnerGroupDoesNotEndThePicture) {
  Harness h;
  auto adapter = std::make_shared<TRecordingAdapter>();
  h.component.SetConvertPictures(true);
  h.component.SetPictureAdapter(adapter);
  // The inner groups are skipped whole: the digits 0123 add no bytes, and the picture ends only at
  // the \pict group's own brace, so 89 and 50 give 137 and 80, and x follows the image.
  h.Parse(R"({\rtf1 {\pict\pngblip {\picscalex100}89{\*\blipuid 0123}50}x})");
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"next", "info", "137", "80", "end", "html"}));
  EXPECT_EQ(h.Dump(), "P\n  enc \"<img />\"\n  \"x\"\n");
}

TEST(ReaderPictures, BinaryPictureDataGoesStraightToTheAdapter) {
  Harness h;
  auto adapter = std::make_shared<TRecordingAdapter>();
  h.component.SetConvertPictures(true);
  h.component.SetPictureAdapter(adapter);
  // The explicit length 4 keeps all four bytes. After \bin4, 0x89, "{", "\" and "}" reach
  // WriteByte unchanged as 137, 123, 92 and 125, and none of them opens or closes a group.
  h.Parse(std::string("{\\rtf1 {\\pict\\pngblip\\bin4 ") + std::string("\x89{\\}", 4) + "}x}");
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"next", "info", "137", "123", "92", "125", "end", "html"}));
  EXPECT_EQ(h.Dump(), "P\n  enc \"<img />\"\n  \"x\"\n");
}

TEST(ReaderPictures, PictureInsideAnIgnorableGroupIsRead) {
  Harness h;
  auto adapter = std::make_shared<TRecordingAdapter>();
  h.component.SetConvertPictures(true);
  h.component.SetPictureAdapter(adapter);
  // A \pict inside an ignorable \shppict group is still converted; with no picture words there are
  // only next, the single byte, end and html.
  h.Parse(R"({\rtf1 {\*\shppict{\pict 00}}})");
  EXPECT_EQ(adapter->calls, (std::vector<std::string>{"next", "0", "end", "html"}));
}

TEST(ReaderPictures, TextAfterAPictureKeepsItsFormatting) {
  Harness h;
  h.component.SetConvertPictures(true);
  h.component.SetPictureAdapter(std::make_shared<TRecordingAdapter>());
  // The image run takes the bold state in force at \pict, and x after the picture group is still
  // bold.
  h.Parse(R"({\rtf1 \b {\pict 00}x})");
  EXPECT_EQ(h.Dump(), "P\n  enc \"<img />\" b\n  \"x\" b\n");
}

TEST(ReaderPictures, PicturesOffCallNothing) {
  Harness h;
  auto adapter = std::make_shared<TRecordingAdapter>();
  // Pictures are off, so the adapter is never called, and the bad hex digits and \bin bytes inside
  // the picture pass without error.
  h.component.SetPictureAdapter(adapter);
  h.Parse(R"({\rtf1 {\pict\pngblip\picw5 0011zz\bin2 ab}x})");
  EXPECT_TRUE(adapter->calls.empty());
  EXPECT_EQ(h.Dump(), "P\n  \"x\"\n");
}

TEST(ReaderPictures, BadPictureDigits) {
  Harness h;
  h.component.SetConvertPictures(true);
  h.component.SetPictureAdapter(std::make_shared<TRecordingAdapter>());
  // A non-hex digit in picture data throws, and the message names the digit pair with a "$"
  // prefix.
  EXPECT_EQ(ErrorOf([&] { h.Parse(R"({\rtf1 {\pict 0g}})"); }), "'$0g' is not a valid integer value");
}

// --------------------------------------------------------------- progress

namespace {

// "{", n - 2 letters, "}": the document text grows by one letter per
// character read, so a report can tell how far the reading got.
std::string Letters(std::size_t length) { return "{" + std::string(length - 2, 'a') + "}"; }

}  // namespace

// Letters(100) is 100 characters, giving step 10: reports at positions 0, 10, ..., 90, ten in all,
// and the k-th later report sees 11k - 2 letters, for example 20 at position 20.
TEST(ReaderProgress, ReportsEveryStepPlusOneCharacters) {
  Harness h;
  std::vector<std::pair<int, std::size_t>> reports;  // position, letters read by then
  h.component.SetOnProgress([&](TObject* sender, std::int32_t position, bool&) {
    // Every report names the reader as its sender.
    EXPECT_EQ(sender, static_cast<TObject*>(h.reader.get()));
    reports.emplace_back(position, h.Text().size());
  });
  h.Parse(Letters(100));
  std::vector<std::pair<int, std::size_t>> expected = {{0, 0}};
  // Step 10: a report at every 11th character fetched, before it is handled.
  for (int k = 1; k <= 9; ++k) expected.emplace_back(10 * k, static_cast<std::size_t>(11 * k - 2));
  EXPECT_EQ(reports, expected);
  EXPECT_FALSE(h.component.GetAborted());
}

TEST(ReaderProgress, StepRoundsHalvesToEven) {
  // Lengths 25 and 35 give steps 2 and 4: reports after every 3rd and 5th character.
  for (const auto& [length, every] : {std::pair<std::size_t, int>{25, 3}, {35, 5}, {5, 1}}) {
    Harness h;
    // For length 25 the step is 2, so a report comes every 3rd of 26 fetches: 1 + 26 / 3 = 9
    // reports, the one at position 0 included. For length 5 the step 0.5 rounds to 0 and every
    // fetch reports.
    int count = 0;
    h.component.SetOnProgress([&](TObject*, std::int32_t, bool&) { ++count; });
    h.Parse(Letters(length));
    // Fetches: every character once, and one past the outermost "}".
    EXPECT_EQ(count, 1 + static_cast<int>(length + 1) / every) << length;
  }
}

TEST(ReaderProgress, RefusingAtPositionZeroReadsNothing) {
  Harness h;
  h.component.SetOnProgress([&](TObject*, std::int32_t position, bool& allowContinue) {
    // Refusing at the first report stops before any character: the full dump shows one paragraph
    // with one empty run, and GetAborted is true.
    if (position == 0) allowContinue = false;
  });
  h.Parse(Letters(100));
  EXPECT_EQ(h.Dump(false), "P\n  \"\"\n");
  EXPECT_TRUE(h.component.GetAborted());
}

TEST(ReaderProgress, RefusingLaterFinishesTheCurrentCharacter) {
  Harness h;
  h.component.SetOnProgress([&](TObject*, std::int32_t position, bool& allowContinue) {
    // Refusing at position 20 still finishes the character being handled, leaving exactly 20
    // letters.
    if (position == 20) allowContinue = false;
  });
  h.Parse(Letters(100));
  EXPECT_EQ(h.Text(), std::string(20, 'a'));
  EXPECT_TRUE(h.component.GetAborted());
}

// A handler that refuses once and would allow later reports: the parse stays
// aborted, because no report follows a refused one.
TEST(ReaderMends, ARefusedReportEndsReadingForGood) {
  Harness h;
  std::vector<int> positions;
  h.component.SetOnProgress([&](TObject*, std::int32_t position, bool& allowContinue) {
    // Only 0, 10, 20 and 30 are recorded: nothing follows the refusal at 30, though the handler
    // would allow it, and both GetAborted and GetStopReading end up true.
    positions.push_back(position);
    if (position == 30) allowContinue = false;
  });
  h.Parse("{\\abcdefgh x}");  // step 1: the keyword's own characters would report again
  EXPECT_TRUE(h.component.GetAborted());
  EXPECT_TRUE(h.component.GetStopReading());
  EXPECT_EQ(positions, (std::vector<int>{0, 10, 20, 30}));
}

TEST(ReaderProgress, TheSamePositionsOnTheCharacterByCharacterPath) {
  // Text in a skipped group is read one character at a time; the reports come
  // at the same fetches as for document text.
  auto positions = [](const std::string& rtf) {
    // A fresh Harness per input, so the two runs share no state.
    Harness h;
    std::vector<int> seen;
    h.component.SetOnProgress([&](TObject*, std::int32_t position, bool&) { seen.push_back(position); });
    h.Parse(rtf);
    return seen;
  };
  // "{\zz " plus 94 letters plus "}" is 100 characters; "{\*\z " is one character longer, so it
  // gets 93 letters.
  const std::string plain = "{\\zz " + std::string(94, 'a') + "}";
  const std::string skipped = "{\\*\\z " + std::string(93, 'a') + "}";
  // Equal lengths give equal steps, so any difference in positions comes from how the characters
  // are fetched.
  ASSERT_EQ(plain.size(), skipped.size());
  EXPECT_EQ(positions(plain), positions(skipped));
}

// ------------------------------------------------------- the fast paths

namespace {

// A derived builder: the parser then reaches it only through IVxWriter, one
// call per character and a copy per group.
class TDerivedWriter : public TVxWriter {
public:
  using TVxWriter::TVxWriter;
  // The override only forwards, so any difference in output comes from the path the parser takes,
  // not from this class.
  void SetDocumentFontName(const std::string& name) override { TVxWriter::SetDocumentFontName(name); }
};

// Parses with indents and languages on and returns the full dump followed by any exception
// message, so a throw on one path and not the other also shows as a mismatch.
std::string DumpWith(const std::string& rtf, bool derived) {
  TVxBase component;
  component.SetConvertIndent(true);
  component.SetConvertLanguage(true);
  std::shared_ptr<TVxWriter> writer =
      derived ? std::make_shared<TDerivedWriter>(&component) : std::make_shared<TVxWriter>(&component);
  auto reader = std::make_shared<TVxReader>(&component, writer);
  std::string error;
  try {
    reader->Parse(rtf);
  } catch (const Exception& e) {
    error = e.Message();
  }
  return DumpTree(*writer->Document()) + error;
}

}  // namespace

TEST(ReaderFastPaths, SameTreeAsThroughTheInterface) {
  std::vector<std::string> inputs = {
      "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset128 M;}}{\\colortbl;\\red255\\green0\\blue0;}"
      "\\f0\\fs20 Some {\\b bold\\i and} text\\tab with\\'e9 escapes\\u8364? and\\par\\qc {\\v hidden}"
      "{\\f1 \x82\xa0\\'82\\'a0}\\cf1 red\\line{\\pn\\pnlvlblt}item\\par\\pard\\li720 end\x0c\t\x01}",
  };
  // VEXOLIN_CORPUS is a path given at build time; a corpus file that cannot be opened is skipped,
  // so the test still runs on the inline input alone.
  const std::filesystem::path corpus = VEXOLIN_CORPUS;
  for (const char* name : {"rtfjs-sample.rtf", "tika-testRTFVarious.rtf", "rtfpipe-RtfParserTest_5.rtf"}) {
    // Opened in binary so that line breaks and high bytes reach the parser unchanged.
    std::ifstream file(corpus / name, std::ios::binary);
    if (!file) continue;
    std::stringstream content;
    content << file.rdbuf();
    inputs.push_back(content.str());
  }
  // Only the first 80 characters of a failing input are printed.
  for (const std::string& rtf : inputs) EXPECT_EQ(DumpWith(rtf, false), DumpWith(rtf, true)) << rtf.substr(0, 80);
}
