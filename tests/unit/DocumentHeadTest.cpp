// The document head and foot around a converted body.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "VexolinXHTML.h"
#include "VxPlatform.h"

using namespace vexolin;

namespace {

// The DOCTYPE that a converter left at its defaults writes, as ComponentDefaults shows, and that
// XHTML 1.0 Strict writes when a DOCTYPE is asked for.
const std::string kXhtmlStrictDocType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">";
const std::string kXhtml11DocType =
    "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">";
// The root element shared by XHTML 1.0 and 1.1; XHTML 2.0 writes another namespace plus schema
// attributes over several lines.
const std::string kXhtmlRoot = "<html xmlns=\"http://www.w3.org/1999/xhtml\">";

// The lines of the head's title block with the default title.
const std::string kTitle = "  <head>\r\n    <title>\r\n      Untitled document\r\n    </title>\r\n";
const std::string kContentType = "    <meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\" />\r\n";
// StyleBlock finds the generator line by its first 20 characters and takes the style block from
// the line after it.
const std::string kGenerator = "    <meta name=\"generator\" content=\"TZRVexolinXHTML 4.7\" />\r\n";
const std::string kBodyStart = "  </head>\r\n  <body>\r\n";

// Restores the system clock when a test ends.
struct ClockGuard {
  // Passing nullptr brings back the system clock even when an ASSERT ends the test early, so a
  // fixed clock does not carry over into later tests.
  ~ClockGuard() { SetVxClock(nullptr); }
};

// sys_days counts UTC days, so the head's date meta shows exactly these fields with a +00:00
// offset.
std::chrono::system_clock::time_point At(int y, unsigned mo, unsigned d, int h, int mi, int s) {
  using namespace std::chrono;
  return sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
}

}  // namespace

// At its defaults the converter writes the XML declaration, the XHTML 1.0 Strict DOCTYPE and root,
// the title "Untitled document", and the content-type and generator metas, each line ended by
// CRLF. The foot has no final line break.
TEST(DocumentHead, ComponentDefaults) {
  TZRVexolinXHTML vx;
  EXPECT_EQ(vx.BuildHead(), "<?xml version=\"1.0\"?>\r\n" + kXhtmlStrictDocType + "\r\n" + kXhtmlRoot + "\r\n" +
                                kTitle + kContentType + kGenerator + kBodyStart);
  EXPECT_EQ(vx.BuildFoot(), "  </body>\r\n</html>");
}

TEST(DocumentHead, DeclarationAndDocType) {
  struct Case {
    TDocumentType type;
    bool xmlDeclaration, docType;
    std::string start;  // the lines before "  <head>"
  };
  // The flags cannot force everything. HTML 4.01 gets no XML declaration even when one is asked
  // for. XHTML 1.1 and 2.0 keep their DOCTYPE when it is switched off.
  const Case cases[] = {
      {dtHTML_401_Transitional, true, true,
       "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\r\n"
       "<html>\r\n"},
      {dtHTML_401_Strict, true, false, "<html>\r\n"},
      {dtXHTML_10_Strict, false, true, kXhtmlStrictDocType + "\r\n" + kXhtmlRoot + "\r\n"},
      {dtXHTML_10_Strict, true, false, "<?xml version=\"1.0\"?>\r\n" + kXhtmlRoot + "\r\n"},
      {dtXHTML_11, false, false, kXhtml11DocType + "\r\n" + kXhtmlRoot + "\r\n"},
      {dtXHTML_20, false, false,
       "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 2.0//EN\" \"http://www.w3.org/MarkUp/DTD/xhtml2.dtd\">\r\n"
       "<html xmlns=\"http://www.w3.org/2002/06/xhtml2/\"\r\n"
       "      xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
       "      xsi:schemaLocation=\"http://www.w3.org/2002/06/xhtml2/\r\n"
       "                          http://www.w3.org/MarkUp/SCHEMA/xhtml2.xsd\">\r\n"},
  };
  for (const auto& c : cases) {
    TZRVexolinXHTML vx;
    vx.SetDocumentType(c.type);
    vx.SetIncludeXMLDeclaration(c.xmlDeclaration);
    vx.SetIncludeDocType(c.docType);
    const std::string head = vx.BuildHead();
    // If "  <head>" were missing, find would give npos and the whole head would be compared, so
    // the failure would show all of it.
    EXPECT_EQ(head.substr(0, head.find("  <head>")), c.start) << static_cast<int>(c.type);
  }
}

TEST(DocumentHead, EveryOptionInItsPlace) {
  ClockGuard guard;
  SetVxClock([] { return At(2009, 4, 4, 9, 5, 7); });
  TZRVexolinXHTML vx;
  vx.SetDocumentType(dtHTML_401_Strict);
  vx.SetIncludeDocType(false);
  // An empty title replaces the default, so the title element holds an indented empty line rather
  // than "Untitled document".
  vx.SetDocumentTitle("");
  vx.SetMetaAuthor("Ann");
  vx.SetMetaDescription("Notes");
  vx.SetMetaKeywords("a, b");
  // Generator is listed on purpose; with moMetaDate alone it is left out, as DateOfEachConversion
  // checks.
  vx.SetMetaOptions({moMetaDate, moMetaGenerator});
  vx.GetMetaTags().Add("Robots=noindex");
  // A line with nothing after "=" writes no meta tag at all.
  vx.GetMetaTags().Add("empty=");
  vx.GetMetaTags().Add("ROBOTS=other");  // the first line's value, under this line's name
  vx.GetHeadTags().Add("<base href=\"x/\">");
  vx.SetStyleSheetLink("site.css");
  vx.GetStyleSheetInclude().Add("P { margin:0 }");
  // With the default font style on, a BODY rule built from the default font name, size and colour
  // comes before the included style lines.
  vx.GetOptionsOptimize()->SetIncludeDefaultFontStyle(true);
  vx.SetConvertLanguage(true);
  // For HTML 4.01 Strict the body gets lang alone; XHTML 1.0 also writes xml:lang.
  vx.SetDefaultLanguage("de");
  // The head starts from level 0 and no line break whatever the formatter
  // held before.
  vx.GetFormatter()->SetIndentLevel(4);
  vx.GetFormatter()->SetLineBreak("\r\n");
  // The option metas come first, then the user's meta lines in the order they were added, then the
  // head tags, the link and the style block. For HTML every void tag ends in ">" rather than "
  // />".
  EXPECT_EQ(vx.BuildHead(),
            "<html>\r\n"
            "  <head>\r\n"
            "    <title>\r\n"
            "      \r\n"
            "    </title>\r\n"
            "    <meta http-equiv=\"content-type\" content=\"text/html; charset=UTF-8\">\r\n"
            "    <meta name=\"author\" content=\"Ann\">\r\n"
            "    <meta name=\"date\" content=\"2009-04-04T09:05:07+00:00\">\r\n"
            "    <meta name=\"description\" content=\"Notes\">\r\n"
            "    <meta name=\"generator\" content=\"TZRVexolinXHTML 4.7\">\r\n"
            "    <meta name=\"keywords\" content=\"a, b\">\r\n"
            "    <meta name=\"Robots\" content=\"noindex\">\r\n"
            "    <meta name=\"ROBOTS\" content=\"noindex\">\r\n"
            "    <base href=\"x/\">\r\n"
            "    <link rel=\"stylesheet\" type=\"text/css\" href=\"site.css\">\r\n"
            "    <style type=\"text/css\">\r\n"
            "    <!--\r\n"
            "      BODY {font-family:Times,serif;font-size:12pt;color:#000000; }\r\n"
            "      P { margin:0 }\r\n"
            "    -->\r\n"
            "    </style>\r\n"
            "  </head>\r\n"
            "  <body lang=\"de\">\r\n");
}

TEST(DocumentHead, StyleBlock) {
  struct Case {
    const char* name;
    TDocumentType type;
    bool defaultStyle;
    std::string fontName, color;
    int size;
    std::string block;
  };
  const std::string open = "    <style type=\"text/css\">\r\n    <!--\r\n";
  const std::string close = "    -->\r\n    </style>\r\n";
  // XHTML Basic 1.0 writes no style element even with a default style, while XHTML MP 1.0 does. A
  // size of 0 or an empty font name drops that declaration, and with nothing set BODY keeps only
  // "{ }".
  const Case cases[] = {
      {"include only", dtXHTML_10_Strict, false, "Times,serif", "#000000", 12, open + "      P {}\r\n" + close},
      {"no style element", dtXHTML_Basic_10, true, "Times,serif", "#000000", 12, ""},
      {"mobile has it", dtXHTML_MP_10, false, "Times,serif", "#000000", 12, open + "      P {}\r\n" + close},
      {"no size", dtXHTML_10_Strict, true, "", "#000000", 0,
       open + "      BODY {color:#000000; }\r\n      P {}\r\n" + close},
      {"nothing set", dtXHTML_10_Strict, true, "", "", 0, open + "      BODY { }\r\n      P {}\r\n" + close},
  };
  for (const auto& c : cases) {
    TZRVexolinXHTML vx;
    vx.SetDocumentType(c.type);
    vx.GetStyleSheetInclude().Add("P {}");
    TVxOptionsOptimize* font = vx.GetOptionsOptimize();
    font->SetIncludeDefaultFontStyle(c.defaultStyle);
    font->SetDefaultFontName(c.fontName);
    font->SetDefaultFontColor(c.color);
    font->SetDefaultFontSize(c.size);
    const std::string head = vx.BuildHead();
    const auto from = head.find(kGenerator.substr(0, 20));
    // The block runs from after the CRLF that ends the generator line up to the head's end tag, so
    // a type without a style element gives an empty text.
    const auto start = head.find("\r\n", from) + 2;
    EXPECT_EQ(head.substr(start, head.find("  </head>") - start), c.block) << c.name;
  }
}

// XHTML 1.0 puts both xml:lang and lang on the body and XHTML 1.1 only xml:lang; language off or
// empty gives a bare body.
TEST(DocumentHead, BodyLanguage) {
  struct Case {
    TDocumentType type;
    bool convert;
    std::string language, body;
  };
  const Case cases[] = {
      {dtXHTML_10_Strict, true, "de", "  <body xml:lang=\"de\" lang=\"de\">\r\n"},
      {dtXHTML_11, true, "de", "  <body xml:lang=\"de\">\r\n"},
      {dtXHTML_10_Strict, false, "de", "  <body>\r\n"},
      {dtXHTML_10_Strict, true, "", "  <body>\r\n"},
  };
  for (const auto& c : cases) {
    TZRVexolinXHTML vx;
    vx.SetDocumentType(c.type);
    vx.SetConvertLanguage(c.convert);
    vx.SetDefaultLanguage(c.language);
    const std::string head = vx.BuildHead();
    EXPECT_EQ(head.substr(head.find("  <body")), c.body);
  }
}

// One converter builds two heads under two clocks; the second head carries the second time, so the
// date is read on each build.
TEST(DocumentHead, DateOfEachConversion) {
  ClockGuard guard;
  TZRVexolinXHTML vx;
  vx.SetMetaOptions({moMetaDate});
  // The 999 milliseconds are cut off, not rounded, so the seconds stay at 07.
  SetVxClock([] { return At(2009, 4, 4, 9, 5, 7) + std::chrono::milliseconds(999); });
  EXPECT_NE(vx.BuildHead().find("    <meta name=\"date\" content=\"2009-04-04T09:05:07+00:00\" />\r\n"),
            std::string::npos);
  SetVxClock([] { return At(2010, 12, 31, 23, 59, 59); });
  const std::string head = vx.BuildHead();
  EXPECT_NE(head.find("content=\"2010-12-31T23:59:59+00:00\""), std::string::npos);
  EXPECT_EQ(head.find("generator"), std::string::npos);
  // TwoDigits pads to two digits but never shortens: 7 gives "07" and 123 stays "123".
  EXPECT_EQ(TwoDigits(7), "07");
  EXPECT_EQ(TwoDigits(123), "123");
}
