// Whole conversions: RTF text in, a complete document (or body, or plain
// text) out, with the log, the failure handling, aborting and the file
// conversion.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "ExceptionMessage.h"
#include "VexolinXHTML.h"
#include "VxException.h"
#include "ScratchFiles.h"
#include "StubPictureAdapter.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace vexolin;
using namespace vexolin::test;
namespace fs = std::filesystem;

namespace {

using Configure = std::function<void(TZRVexolinXHTML&)>;

// The head every default component writes before the body: XML declaration, strict XHTML doctype,
// title, and the content-type and generator meta lines. It uses CRLF line ends and two spaces per
// nesting level. Tests that keep the outer HTML expect this, then the body, then kFoot.
const std::string kDefaultHead =
    "<?xml version=\"1.0\"?>\r\n"
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\r\n"
    "<html xmlns=\"http://www.w3.org/1999/xhtml\">\r\n"
    "  <head>\r\n"
    "    <title>\r\n"
    "      Untitled document\r\n"
    "    </title>\r\n"
    "    <meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />\r\n"
    "    <meta name=\"generator\" content=\"TZRVexolinXHTML 4.7\" />\r\n"
    "  </head>\r\n"
    "  <body>\r\n";
// Ends without a line end; the file conversion tests below expect ConvertFile to add one "\r\n"
// after it.
const std::string kFoot = "  </body>\r\n</html>";

// Builds a paragraph as pretty indents lay it out: the tags at four spaces and the content at six.
std::string P(const std::string& content) { return "    <p>\r\n      " + content + "\r\n    </p>\r\n"; }
const std::string kEmptyP = "    <p>\r\n    </p>\r\n";
// The item's content is indented to the same six spaces as the li tag itself.
std::string Li(const std::string& content) { return "      <li>\r\n      " + content + "\r\n      </li>\r\n"; }
std::string Ul(const std::string& items) { return "    <ul>\r\n" + items + "    </ul>\r\n"; }
std::string Ol(const std::string& items) { return "    <ol>\r\n" + items + "    </ol>\r\n"; }

// A colour table with one blue entry, then colour 1 and underline. The hyperlink cases expect the
// text that follows to be turned into a link.
const std::string kBlueUnderline = "{\\colortbl;\\red0\\green0\\blue255;}\\cf1\\ul ";

// Drops the head and foot, so the expected strings hold only the body.
void BodyOnly(TZRVexolinXHTML& vx) { vx.SetAddOuterHTML(false); }

struct LogLine {
  TLogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

// Lets GoogleTest print LogLine values readably when a comparison of logs fails.
std::ostream& operator<<(std::ostream& out, const LogLine& line) {
  return out << static_cast<int>(line.level) << " " << line.text;
}

// The handler captures the vector by reference, so the vector must outlive every conversion run on
// this component.
std::vector<LogLine>* AttachLog(TZRVexolinXHTML& vx, std::vector<LogLine>& log) {
  vx.SetOnLog([&log](TObject*, TLogLevel level, const std::string& text) { log.push_back({level, text}); });
  return &log;
}

// A picture adapter that only remembers the output file name.
class NameAdapter : public test::TStubPictureAdapter {
public:
  NameAdapter() : TStubPictureAdapter("<img src=\"p.png\" alt=\"\" />") {}
  std::u16string GetOutputFileName() const override { return FileName; }
  // Counts calls so a test can see that the name was set once and then cleared once.
  void SetOutputFileName(const std::u16string& value) override {
    FileName = value;
    ++Calls;
  }

  // Public so a test can plant a stale name directly and check that ConvertFile clears it.
  std::u16string FileName;
  int Calls = 0;
};

}  // namespace

TEST(Conversion, WholeDocuments) {
  struct Case {
    const char* name;
    std::string rtf;
    Configure setup;
    std::string expected;
  };
  // Returns a configuration that switches to body-only output and turns on hyperlink conversion
  // with the given options.
  auto hyperlinks = [](THyperlinkOptions options) {
    return [options](TZRVexolinXHTML& vx) {
      BodyOnly(vx);
      vx.SetConvertHyperlinks(true);
      vx.SetHyperlinkOptions(options);
    };
  };
  // An empty option set keeps span markup away from the text, so byte-to-character results can be
  // compared on their own.
  auto noFontFormatting = [](TZRVexolinXHTML& vx) {
    BodyOnly(vx);
    vx.SetFontConversionOptions({});
  };
  // As the cases show, trailing empty paragraphs are dropped, and input made only of empty
  // paragraphs gives an empty body. A blank paragraph inside a list ends the list and starts a new
  // one after it. Text that is blue and underlined becomes a span when hyperlink conversion is
  // off.
  const Case cases[] = {
      {"component defaults", "{\\rtf1 Hello\\par}", nullptr, kDefaultHead + P("Hello") + kFoot},
      {"escaped text", "{\\rtf1 a<b & \"c\" \\'e9\\par}", BodyOnly, P("a&lt;b &amp; &quot;c&quot; &#233;")},
      {"empty paragraphs", "{\\rtf1 a\\par\\par b\\par\\par\\par}", BodyOnly, P("a") + kEmptyP + P("b")},
      {"only empty paragraphs", "{\\rtf1\\par\\par}", BodyOnly, ""},
      {"empty paragraph as break",
       "{\\rtf1 a\\par\\par b\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         // The break needs a non-strict type: the next case gives the same input under the default
         // strict type and gets an empty paragraph instead.
         vx.SetDocumentType(dtHTML_401_Transitional);
         vx.SetConvertEmptyParagraphs(true);
       },
       P("a") + "    <br>\r\n" + P("b")},
      {"no break for a strict type",
       "{\\rtf1 a\\par\\par b\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         vx.SetConvertEmptyParagraphs(true);
       },
       P("a") + kEmptyP + P("b")},
      {"bullet list", "{\\rtf1{\\*\\pn\\pnlvlblt}a\\par b\\par\\pard c\\par}", BodyOnly,
       Ul(Li("a") + Li("b")) + P("c")},
      {"numbered list", "{\\rtf1{\\*\\pn\\pnlvlbody}a\\par b\\par}", BodyOnly, Ol(Li("a") + Li("b"))},
      {"list changes kind", "{\\rtf1{\\*\\pn\\pnlvlblt}a\\par{\\*\\pn\\pnlvl3}b\\par}", BodyOnly,
       Ul(Li("a")) + Ol(Li("b"))},
      {"blank list item", "{\\rtf1{\\*\\pn\\pnlvlblt}a\\par\\par b\\par}", BodyOnly,
       Ul(Li("a")) + kEmptyP + Ul(Li("b"))},
      {"list with classes",
       "{\\rtf1{\\*\\pn\\pnlvlblt}a\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         // Each element looks up its own entry, so the ul gets the class and the li gets the
         // style.
         vx.GetElementClasses().Add("ul=u");
         vx.GetElementStyles().Add("li=margin:0");
       },
       "    <ul class=\"u\">\r\n      <li style=\"margin:0\">\r\n      a\r\n      </li>\r\n    </ul>\r\n"},
      {"paragraph class and style",
       "{\\rtf1 a\\par\\par b\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         vx.GetElementClasses().Add("p=x");
         vx.GetElementStyles().Add("p=margin:0");
       },
       "    <p class=\"x\" style=\"margin:0\">\r\n      a\r\n    </p>\r\n"
       "    <p class=\"x\" style=\"margin:0\">\r\n    </p>\r\n"
       "    <p class=\"x\" style=\"margin:0\">\r\n      b\r\n    </p>\r\n"},
      {"pretty indents off",
       "{\\rtf1 a\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         // Without pretty indents, the closing tag follows the content on the same line.
         vx.SetConvertUsingPrettyIndents(false);
       },
       "    <p>\r\n      a</p>\r\n"},
      {"plain text", "{\\rtf1 a<b\\par\\par c\\'e9\\par}",
       [](TZRVexolinXHTML& vx) { vx.SetConvertToPlainText(true); }, "a<b\r\n\r\nc\xE9\r\n\r\n"},
      {"space rule", "{\\rtf1 a  b   c\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         vx.SetConvertSpaces(true);
       },
       P("a&nbsp;&nbsp;b&nbsp;&nbsp; c")},
      {"spaces stay without the rule", "{\\rtf1 a  b\\par}", BodyOnly, P("a  b")},
      {"hyperlink", "{\\rtf1 " + kBlueUnderline + "www.x.org\\par}", hyperlinks({}),
       P("<a href=\"www.x.org\">www.x.org</a>")},
      {"hyperlink with the space rule",
       "{\\rtf1 " + kBlueUnderline + "a  b\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         vx.SetConvertHyperlinks(true);
         // The space rule reaches the href as well, so the address carries the same entities as
         // the link text.
         vx.SetConvertSpaces(true);
       },
       P("<a href=\"a&nbsp;&nbsp;b\">a&nbsp;&nbsp;b</a>")},
      {"no hyperlinks without the option", "{\\rtf1 " + kBlueUnderline + "www.x.org\\par}", BodyOnly,
       P("<span style=\r\n      \"text-decoration:underline;color:#0000ff;\">www.x.org</span>")},
      {"script link stays text", "{\\rtf1 " + kBlueUnderline + "javascript:alert(1)\\par}", hyperlinks({}),
       P("javascript:alert(1)")},
      {"data link stays text", "{\\rtf1 " + kBlueUnderline + " DATA:text/html,x\\par}", hyperlinks({}),
       P(" DATA:text/html,x")},
      {"mail link", "{\\rtf1 " + kBlueUnderline + "me@x.org\\par}",
       hyperlinks({hoReplaceEMailLinks, hoOpenInNewBrowser}), P("<a href=\"mailto:me@x.org\">me@x.org</a>")},
      {"http required", "{\\rtf1 " + kBlueUnderline + "www.x.org\\par}", hyperlinks({hoRequireHTTP}),
       P("www.x.org")},
      {"target under a transitional type",
       "{\\rtf1 " + kBlueUnderline + "http://x.org\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         // The target attribute appears only under this transitional type; the mail case asks for
         // a new browser under the strict default and gets no target.
         vx.SetDocumentType(dtXHTML_10_Transitional);
         vx.SetConvertHyperlinks(true);
         vx.SetHyperlinkOptions({hoOpenInNewBrowser});
       },
       P("<a href=\"http://x.org\" target=\"_blank\">http://x.org</a>")},
      {"hyperlink list",
       "{\\rtf1 " + kBlueUnderline + "Vexolin\\par}",
       [](TZRVexolinXHTML& vx) {
         BodyOnly(vx);
         vx.SetConvertHyperlinks(true);
         vx.SetHyperlinkOptions({hoUseHyperlinkList});
         // The list key is lower case while the text reads "Vexolin", so the lookup in the
         // hyperlink list ignores case.
         vx.GetHyperlinkList().Add("vexolin=https://vexolin.example/");
       },
       P("<a href=\"https://vexolin.example/\">Vexolin</a>")},
      {"symbol font", "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fnil\\fcharset2 Symbol;}}\\f1\\tab ab\\par}", BodyOnly,
       P("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&#945;&#946;")},
      {"font names outside ASCII", "{\\rtf1{\\fonttbl{\\f0\\fnil Sch\\'f6n;}}\\f0 a\\par}", BodyOnly,
       P("<span style=\r\n      \"font-family:Sch&#246;n;\">a</span>")},
      // Macintosh documents: the document's character set, in force from
      // the start and for fonts that name none, is Mac Roman; Macintosh
      // Japanese fonts hold Shift-JIS text.
      {"Macintosh document", "{\\rtf1\\mac\\plain \\'8e\\'9f\\'a5\\par}", noFontFormatting, P("&#233;&#252;&#8226;")},
      {"Macintosh text before any font", "{\\rtf1\\mac \\'8e\\par}", noFontFormatting, P("&#233;")},
      {"Macintosh fonts without a character set",
       "{\\rtf1\\mac{\\fonttbl{\\f0 A;}{\\f1 B;}}\\f0 \\'8e\\f1 \\'8e\\par}", noFontFormatting, P("&#233;&#233;")},
      {"Macintosh Japanese font",
       "{\\rtf1\\mac{\\fonttbl{\\f0\\fnil\\fcharset78 M;}}\\f0 \\'82\\'a8\\'93\\'c7\\par}", noFontFormatting,
       P("&#12362;&#35501;")},
  };
  for (const auto& c : cases) {
    TZRVexolinXHTML vx;
    if (c.setup) c.setup(vx);
    // The case name labels the failure, since the loop has no SCOPED_TRACE.
    EXPECT_EQ(vx.Convert(c.rtf), c.expected) << c.name;
  }
}

TEST(Conversion, LogOfASuccessfulConversion) {
  TZRVexolinXHTML vx;
  std::vector<LogLine> log;
  AttachLog(vx, log);
  vx.SetLogLevel(logDebug);
  vx.Convert("{\\rtf1 a\\par}");
  const std::vector<LogLine> expected = {
      {logDebug, "TCustomVexolin.DoConvert 0"}, {logDebug, "VexolinXHTMLReader created"},
      {logDebug, "Start conversion"},           {logDebug, "End of conversion"},
      {logInfo, "Start wrapping"},              {logInfo, "End of wrapping"},
  };
  // The order is fixed: the parser's debug lines first, then wrapping at info level.
  EXPECT_EQ(log, expected);

  // At the default level the debug lines stay away; without wrapping there
  // is nothing to report.
  log.clear();
  vx.SetLogLevel(logInfo);
  vx.Convert("{\\rtf1 a\\par}");
  EXPECT_EQ(log, (std::vector<LogLine>{{logInfo, "Start wrapping"}, {logInfo, "End of wrapping"}}));
  log.clear();
  // Plain-text output skips wrapping, so the info-level log stays empty.
  vx.SetConvertToPlainText(true);
  EXPECT_EQ(vx.Convert("{\\rtf1 a\\par}"), "a\r\n\r\n");
  EXPECT_TRUE(log.empty());
}

// Plain text is text: the tab, the line break and the picture that the markup
// road writes as ready markup are a TAB, a line end and nothing there, while
// the picture adapter still gets every byte.
TEST(Conversion, PlainTextHoldsNoMarkup) {
  struct RecordingAdapter : test::TStubPictureAdapter {
    using TStubPictureAdapter::TStubPictureAdapter;
    // Records every byte so both output modes can be checked to deliver the same picture data.
    void WriteByte(std::uint8_t value) override { bytes.push_back(value); }
    std::vector<std::uint8_t> bytes;
  };
  const std::string rtf = "{\\rtf1 a\\tab b\\line c{\\pict\\pngblip 89504e47}d\\par}";
  for (const bool plain : {true, false}) {
    SCOPED_TRACE(plain ? "plain text" : "markup");
    TZRVexolinXHTML vx;
    auto adapter = std::make_shared<RecordingAdapter>("<img src=\"p.png\" />");
    vx.SetPictureAdapter(adapter);
    vx.SetConvertPictures(true);
    vx.SetAddOuterHTML(false);
    vx.SetTabString("[tab]");
    vx.SetConvertToPlainText(plain);
    const std::string out = vx.Convert(rtf);
    if (plain)
      EXPECT_EQ(out, "a\tb\r\ncd\r\n\r\n");
    else
      EXPECT_EQ(out, P("a[tab]b<br />c<img src=\"p.png\" />d"));
    // The picture's hex digits reach the adapter as four bytes in both modes, even though plain
    // text writes nothing where the picture stood.
    EXPECT_EQ(adapter->bytes, (std::vector<std::uint8_t>{0x89, 0x50, 0x4E, 0x47}));
  }
}

TEST(Conversion, TextWithoutHeader) {
  // Each input fails the header test in a different way: empty, cut short, an upper-case control
  // word, a leading space, or no brace at all.
  for (const std::string rtf : {"", "{\\rt", "{\\RTF1 a}", " {\\rtf1 a}", "rtf1"}) {
    TZRVexolinXHTML vx;
    std::vector<LogLine> log;
    AttachLog(vx, log);
    int after = 0;
    vx.SetOnAfterConvert([&](TObject*) { ++after; });
    // Aborted is cleared all the same.
    vx.SetAborted(true);
    EXPECT_EQ(vx.Convert(rtf), "") << rtf;
    EXPECT_FALSE(vx.GetAborted());
    EXPECT_EQ(log, (std::vector<LogLine>{{logError, "No RTF header found"}})) << rtf;
    // OnAfterConvert still runs exactly once when there is no header.
    EXPECT_EQ(after, 1);
  }
}

TEST(Conversion, FailureWhileParsing) {
  // Pictures without an adapter: the parser raises at the first picture.
  TZRVexolinXHTML vx;
  vx.SetConvertPictures(true);
  vx.SetLogLevel(logDebug);
  std::vector<LogLine> log;
  AttachLog(vx, log);
  std::vector<std::string> events;
  vx.SetOnBeforeConvert([&](TObject* sender) {
    EXPECT_EQ(sender, &vx);
    events.push_back("before");
  });
  vx.SetOnAfterConvert([&](TObject*) { events.push_back("after"); });
  // The failure is caught inside Convert, which returns an empty string instead of raising.
  EXPECT_EQ(vx.Convert("{\\rtf1 a{\\pict\\pngblip 89504e47}b\\par}"), "");
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.back(), (LogLine{logError, "Property TVxBase.PictureAdapter is not assigned"}));
  // "End of conversion" is never logged, so the parse stopped at the picture rather than
  // finishing.
  for (const auto& line : log) EXPECT_NE(line.text, "End of conversion");
}

TEST(Conversion, FailureWhileSettingUp) {
  // A log handler that raises while the parser is being created.
  TZRVexolinXHTML vx;
  vx.SetLogLevel(logDebug);
  std::vector<LogLine> log;
  vx.SetOnLog([&](TObject*, TLogLevel level, const std::string& text) {
    log.push_back({level, text});
    // Raises at a debug line written while the parser is being set up; Convert catches it and logs
    // it as an error.
    if (text == "VexolinXHTMLReader created") throw Exception("handler refused");
  });
  EXPECT_EQ(vx.Convert("{\\rtf1 a\\par}"), "");
  EXPECT_EQ(log.back(), (LogLine{logError, "handler refused"}));
}

TEST(Conversion, FailureWhileRenderingKeepsWholeParagraphs) {
  TZRVexolinXHTML vx;
  std::vector<LogLine> log;
  AttachLog(vx, log);
  // Called for each text run before it is encoded. Raising on the run of the third paragraph stops
  // rendering there.
  vx.SetOnBeforeEncode([](TObject*, ISimpleDomTextNode* run) {
    if (run->GetText() == u"c") throw Exception("no c");
  });
  // The paragraphs before the failure are kept whole and the later ones are dropped, yet wrapping
  // still adds the head and foot.
  EXPECT_EQ(vx.Convert("{\\rtf1 a\\par b\\par c\\par d\\par}"), kDefaultHead + P("a") + P("b") + kFoot);
  EXPECT_EQ(log, (std::vector<LogLine>{{logError, "no c"}, {logInfo, "Start wrapping"}, {logInfo, "End of wrapping"}}));
}

TEST(Conversion, FailureWhileWrappingKeepsTheBody) {
  TZRVexolinXHTML vx;
  std::vector<LogLine> log;
  vx.SetOnLog([&](TObject*, TLogLevel level, const std::string& text) {
    log.push_back({level, text});
    // Raising as wrapping starts leaves the unwrapped body as the result.
    if (text == "Start wrapping") throw Exception("no wrapping");
  });
  EXPECT_EQ(vx.Convert("{\\rtf1 a\\par}"), P("a"));
  EXPECT_EQ(log, (std::vector<LogLine>{{logInfo, "Start wrapping"}, {logError, "no wrapping"}}));
}

TEST(Conversion, UnprotectedFailuresReachTheCaller) {
  TZRVexolinXHTML vx;
  int after = 0;
  vx.SetOnAfterConvert([&](TObject*) { ++after; });
  // An exception from OnBeforeConvert escapes Convert, and OnAfterConvert never runs.
  vx.SetOnBeforeConvert([](TObject*) { throw Exception("before"); });
  EXPECT_THROW(vx.Convert("{\\rtf1 a\\par}"), Exception);
  EXPECT_EQ(after, 0);

  // A log handler that raises on the error it is given.
  TZRVexolinXHTML other;
  // This handler raises on the "No RTF header found" error, so the very logging of that error
  // throws out of Convert.
  other.SetOnLog([](TObject*, TLogLevel level, const std::string&) {
    if (level == logError) throw Exception("log");
  });
  EXPECT_THROW(other.Convert("no header"), Exception);
}

TEST(Conversion, AbortThroughOnProgress) {
  std::string rtf = "{\\rtf1 ";
  // One hundred short paragraphs give the parser enough input to report progress several times.
  for (int i = 0; i < 100; ++i) rtf += "p" + std::to_string(i) + "\\par ";
  rtf += "}";
  TZRVexolinXHTML vx;
  std::vector<std::int32_t> positions;
  vx.SetOnProgress([&](TObject* sender, std::int32_t position, bool& allowContinue) {
    // The parser, not the component, is the sender of progress events.
    EXPECT_NE(sender, &vx);  // the parser reports
    positions.push_back(position);
    // Reports arrive in steps of ten here, so the report at 50 is the first to refuse, and parsing
    // stops there.
    allowContinue = position < 50;
  });
  const std::string out = vx.Convert(rtf);
  EXPECT_TRUE(vx.GetAborted());
  EXPECT_EQ(positions, (std::vector<std::int32_t>{0, 10, 20, 30, 40, 50}));
  // What was parsed is rendered and wrapped as usual.
  EXPECT_EQ(out.substr(0, kDefaultHead.size()), kDefaultHead);
  EXPECT_NE(out.find(P("p0")), std::string::npos);
  EXPECT_EQ(out.find("p99"), std::string::npos);
  EXPECT_EQ(out.substr(out.size() - kFoot.size()), kFoot);

  // Stopping at the first report leaves an empty body.
  vx.SetOnProgress([](TObject*, std::int32_t, bool& allowContinue) { allowContinue = false; });
  // Refusing at the very first report leaves an empty body, but the head and foot are still
  // written.
  EXPECT_EQ(vx.Convert(rtf), kDefaultHead + kFoot);
  EXPECT_TRUE(vx.GetAborted());

  // With no handler, nothing stops the parse, and the new conversion clears Aborted.
  vx.SetOnProgress(nullptr);
  vx.Convert(rtf);
  EXPECT_FALSE(vx.GetAborted());
}

TEST(ConvertFile, WithAndWithoutByteOrderMark) {
  const std::string rtf = "{\\rtf1\\ansi\r\nCaf\\'e9 \\u8364?\\par\r\n}\r\n";
  TZRVexolinXHTML reference;
  // The file gets the same document as Convert, plus one trailing CRLF.
  const std::string expected = reference.Convert(rtf) + "\r\n";
  ASSERT_EQ(expected.substr(expected.size() - 9), "</html>\r\n");

  struct Case {
    const char* name;
    std::string bytes;
  };
  std::u16string wide = u"{\\rtf1\\ansi\r\nCaf\\'e9 \\u8364?\\par\r\n}\r\n";
  // UTF-16LE with its byte-order mark: each code unit is written low byte first.
  std::string utf16le = "\xFF\xFE";
  for (char16_t c : wide) {
    utf16le += static_cast<char>(c & 0xFF);
    utf16le += static_cast<char>(c >> 8);
  }
  const Case cases[] = {
      {"no mark", rtf},
      {"UTF-8 mark", "\xEF\xBB\xBF" + rtf},
      {"UTF-16 mark", utf16le},
      {"LF line ends", "{\\rtf1\\ansi\nCaf\\'e9 \\u8364?\\par\n}"},
  };
  for (const auto& c : cases) {
    TScratchDir dir;
    WriteFile(dir / "in.rtf", c.bytes);
    TZRVexolinXHTML vx;
    vx.ConvertFile(dir / "in.rtf", dir / "out.html");
    const std::string out = ReadFile(dir / "out.html");
    EXPECT_EQ(out, expected) << c.name;
    // The output begins with the XML declaration, with no byte-order mark in front.
    EXPECT_EQ(out.substr(0, 5), "<?xml") << c.name;  // no byte-order mark
  }
}

TEST(ConvertFile, TextWithoutHeaderWritesAnEmptyFile) {
  TScratchDir dir;
  WriteFile(dir / "in.rtf", "plain text\r\n");
  WriteFile(dir / "out.html", "old");
  TZRVexolinXHTML vx;
  vx.ConvertFile(dir / "in.rtf", dir / "out.html");
  EXPECT_TRUE(fs::exists(dir / "out.html"));
  // The old contents are replaced by an empty file rather than left in place.
  EXPECT_EQ(ReadFile(dir / "out.html"), "");
}

TEST(ConvertFile, AbortedConversionWritesNothing) {
  TScratchDir dir;
  WriteFile(dir / "in.rtf", "{\\rtf1 a\\par b\\par}");
  TZRVexolinXHTML vx;
  vx.SetOnProgress([](TObject*, std::int32_t, bool& allowContinue) { allowContinue = false; });
  // An aborted conversion creates no file, and an existing file keeps its contents.
  vx.ConvertFile(dir / "in.rtf", dir / "new.html");
  EXPECT_FALSE(fs::exists(dir / "new.html"));
  WriteFile(dir / "old.html", "kept");
  vx.ConvertFile(dir / "in.rtf", dir / "old.html");
  EXPECT_EQ(ReadFile(dir / "old.html"), "kept");
}

TEST(ConvertFile, AdapterKnowsTheOutputFileOnlyDuringTheConversion) {
  TScratchDir dir;
  WriteFile(dir / "in.rtf", "{\\rtf1 a\\par}");
  auto adapter = std::make_shared<NameAdapter>();
  TZRVexolinXHTML vx;
  vx.SetPictureAdapter(adapter);  // ConvertPictures stays off: the name is set all the same
  std::u16string during;
  vx.SetOnBeforeConvert([&](TObject*) { during = adapter->GetOutputFileName(); });
  const fs::path out = dir / "out.html";
  vx.ConvertFile(dir / "in.rtf", out);
  // During the conversion the adapter holds the output path; afterwards the name is cleared, so it
  // is set once and cleared once.
  EXPECT_EQ(during, out.u16string());
  EXPECT_EQ(adapter->GetOutputFileName(), u"");
  EXPECT_EQ(adapter->Calls, 2);

  // Also when the input cannot be read, and when the output cannot be written.
  adapter->FileName = u"stale";
  EXPECT_THROW(vx.ConvertFile(dir / "missing.rtf", out), Exception);
  EXPECT_EQ(adapter->GetOutputFileName(), u"");
  adapter->FileName = u"stale";
  EXPECT_THROW(vx.ConvertFile(dir / "in.rtf", dir / "no" / "such" / "out.html"), Exception);
  EXPECT_EQ(adapter->GetOutputFileName(), u"");
}

TEST(ConvertFile, FileErrorsAreTheLibrarysExceptionNamingTheFile) {
  TScratchDir dir;
  const fs::path in = dir / "in.rtf";
  const fs::path out = dir / "out.html";
  const fs::path folder = dir / "folder";
  WriteFile(in, "{\\rtf1 a\\par}");
  fs::create_directory(folder);
  // Builds the expected message: the text, a space, then the path in double quotes.
  auto quoted = [](const char* message, const fs::path& p) { return std::string(message) + " \"" + p.string() + "\""; };
  auto messageOf = [](const fs::path& input, const fs::path& output) {
    TZRVexolinXHTML vx;
    return test::ExceptionMessage([&] { vx.ConvertFile(input, output); });
  };
  struct Case {
    const char* name;
    fs::path input;
    fs::path output;
    std::string message;
  };
  std::vector<Case> cases = {
      {"missing input", dir / "missing.rtf", out, quoted("Cannot open file", dir / "missing.rtf")},
      {"folder as input", folder, out, quoted("Cannot open file", folder)},
      {"folder as output", in, folder, quoted("Cannot create file", folder)},
      {"output in a missing folder", in, dir / "no" / "out.html", quoted("Cannot create file", dir / "no" / "out.html")},
  };
  // A file that opens but fails to read: the unmapped first page of the
  // process's own memory.
  if (fs::exists("/proc/self/mem"))
    cases.push_back({"read error", "/proc/self/mem", out, quoted("Cannot read file", "/proc/self/mem")});
  for (const auto& c : cases) EXPECT_EQ(messageOf(c.input, c.output), c.message) << c.name;
  // None of the failing cases left an output file behind.
  EXPECT_FALSE(fs::exists(out));

  // An input that the user may not read.
  const test::TUnprivilegedUser user;
  // Skips the rest when no unprivileged user is available to run as.
  if (!user.Unavailable.empty()) GTEST_SKIP() << user.Unavailable;
  // The directory must be searchable by the other user, so that only the file's own mode denies
  // access.
  ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
  const fs::path secret = dir / "secret.rtf";
  WriteFile(secret, "{\\rtf1 a\\par}");
  // Mode 0 lets the unprivileged user reach the file but not open it.
  ASSERT_EQ(::chmod(secret.c_str(), 0), 0);
  EXPECT_EQ(user.Run([&] { return messageOf(secret, out); }), quoted("Cannot open file", secret));
  EXPECT_FALSE(fs::exists(out));
}

TEST(ConvertFile, WritesIntoTheFileTheUserNamed) {
  // The output is a link to a private file: the file gets the document and
  // keeps its mode, the link stays.
  TScratchDir dir;
  WriteFile(dir / "in.rtf", "{\\rtf1 a\\par}");
  WriteFile(dir / "private.html", "old");
  ASSERT_EQ(::chmod((dir / "private.html").c_str(), 0600), 0);
  // The symlink's relative target resolves inside the scratch directory.
  fs::create_symlink("private.html", dir / "out.html");
  TZRVexolinXHTML vx;
  vx.ConvertFile(dir / "in.rtf", dir / "out.html");
  EXPECT_TRUE(fs::is_symlink(dir / "out.html"));
  EXPECT_EQ(ReadFile(dir / "private.html"), vx.Convert("{\\rtf1 a\\par}") + "\r\n");
  // The private file keeps its 0600 mode after being rewritten.
  EXPECT_EQ(fs::status(dir / "private.html").permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ConvertFile, PicturesWithoutAdapterRaiseBeforeConverting) {
  TScratchDir dir;
  WriteFile(dir / "in.rtf", "{\\rtf1 a\\par}");
  TZRVexolinXHTML vx;
  vx.SetConvertPictures(true);
  int before = 0;
  vx.SetOnBeforeConvert([&](TObject*) { ++before; });
  try {
    vx.ConvertFile(dir / "in.rtf", dir / "out.html");
    FAIL() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Property TVxBase.PictureAdapter is not assigned");
  }
  // The before handler never ran: the missing adapter is detected before the conversion starts.
  EXPECT_EQ(before, 0);
  EXPECT_FALSE(fs::exists(dir / "out.html"));
}

TEST(Conversion, FontNameInItsOwnCodePageGivesAsciiMarkup) {
  // A font table names a font in Cyrillic bytes; the markup carries them as
  // character references, so an XHTML document stays well-formed.
  TZRVexolinXHTML vx;
  vx.SetAddOuterHTML(false);
  const std::string out = vx.Convert(
      "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}"
      "{\\f1\\fswiss\\fcharset204 \\'c0\\'f0\\'e8\\'e0\\'eb Cyr;}}\r\n"
      "\\f1 Text\\par\r\n}\r\n");
  // The name holds a space and comes out in single quotes, followed by sans-serif for the \fswiss
  // family.
  EXPECT_EQ(out, P("<span style=\r\n      \"font-family:'&#192;&#240;&#232;&#224;&#235; Cyr',sans-serif;\">Text</span>"));
}
