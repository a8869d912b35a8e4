/*
 * Checks the translators that CreateTranslator makes for each document type, and the markup they
 * produce. A table with one row per type pins the class, display name, flags, DOCTYPE, root tag,
 * supported elements and attributes, paragraph starts and the inline markup of a styled run. The
 * later tests cover font-size units, edge cases of run markup, language attributes, paragraph
 * starts with indents in pixels, and text escaping, which is the same for every type. Every
 * translator comes from Make, which sets the tag start "<p" and an empty default style, since
 * paragraph starts are built from those defaults.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <typeinfo>

#include "VxException.h"
#include "VxHtmlTranslator.h"
#include "VxTranslatorFactory.h"
#include "VxXhtmlTranslator.h"

using namespace vexolin;

namespace {

const std::string kStart = "    ";            // before a paragraph's start tag
const std::string kContent = ">\r\n      ";   // after it
// A run's style attribute begins after a line break and the six-space content indent.
const std::string kRunStyle = " style=\r\n      \"";

// Properties with only the given styles set; every other field stays unset.
TCharacterProperties StyledRun(TFontStyles style = {}) {
  TCharacterProperties p;
  p.Style = style;
  return p;
}

// Alignment codes as these tests use them: 1 right, 2 centre, 3 justified; 0, 4 and 255 give no
// alignment. Indents are in twips.
TParagraphProperties Paragraph(std::uint8_t alignment, std::int32_t left = 0, std::int32_t right = 0,
                               std::int32_t first = 0) {
  TParagraphProperties p;
  p.Alignment = alignment;
  p.LeftIndent = left;
  p.RightIndent = right;
  p.FirstLineIndent = first;
  return p;
}

std::shared_ptr<TCustomTranslator> Make(TDocumentType type) {
  // Cast to TCustomTranslator, which carries the setters and helpers these tests call.
  auto t = std::dynamic_pointer_cast<TCustomTranslator>(CreateTranslator(type));
  // A plain "<p" and no default style, so the paragraph starts in the table hold only alignment
  // and indent.
  t->SetParagraphDefaults("<p", "");
  return t;
}

// ------------------------------------------------------------------------------------------------
// What differs by document type, one row per type.

struct TypeRow {
  TDocumentType type;
  const std::type_info& cls;
  const char* name;
  // Expected answers of IsTransitional, IsXml and RequiresDocType.
  bool transitional, xml, requiresDocType;
  // How empty elements end: ">" for the HTML types, " />" for the XML ones.
  const char* emptyEnd;
  const char* htmlStart;
  const char* docType;
  // Expected answers for the style element, the a/target pair and the lang attribute.
  bool style, aTarget, lang;
  const char* rightIndented;  // paragraph start: right aligned, 720 twips left indent
  const char* justified;      // paragraph start: justified, no indent
  const char* run;            // FormatText of "x": bold, italic, language de
};

const std::string kXhtmlRoot = "<html xmlns=\"http://www.w3.org/1999/xhtml\">";
// Four lines joined by three CRLFs, with no break after the closing ">".
const std::string kXhtml2Root =
    "<html xmlns=\"http://www.w3.org/2002/06/xhtml2/\"\r\n"
    "      xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\r\n"
    "      xsi:schemaLocation=\"http://www.w3.org/2002/06/xhtml2/\r\n"
    "                          http://www.w3.org/MarkUp/SCHEMA/xhtml2.xsd\">";

// Right alignment is an attribute under both transitional types and CSS under the strict ones;
// justified is an attribute only under HTML 4.01 Transitional. 720 twips are 48 px.
const char* const kAlignRightIndent = "<p align=\"right\" style=\"margin-left:48px;\"";
const char* const kCssRightIndent = "<p style=\"text-align:right;margin-left:48px;\"";
const char* const kCssJustify = "<p style=\"text-align:justify;\"";

// In the run column, transitional types wrap <b> in <i> inside a lang span, strict ones write CSS
// declarations, and Basic and Mobile use <strong> inside <em> with no span and no language,
// although Basic's row says lang is supported.
const TypeRow kTypes[] = {
    {dtHTML_401_Transitional, typeid(THTML401TransitionalTranslator), "HTML 4.01 Transitional", true, false, false,
     ">", "<html>",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">",
     true, true, true, kAlignRightIndent, "<p align=\"justify\"", "<span lang=\"de\"><i><b>x</b></i></span>"},
    {dtHTML_401_Strict, typeid(THTML401StrictTranslator), "HTML 4.01 Strict", false, false, false, ">", "<html>",
     "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">", true, false,
     true, kCssRightIndent, kCssJustify,
     "<span style=\r\n      \"font-weight:bold;font-style:italic;\" lang=\"de\">x</span>"},
    {dtXHTML_10_Transitional, typeid(TXHTML10TransitionalTranslator), "XHTML 1.0 Transitional", true, true, false,
     " />", kXhtmlRoot.c_str(),
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">",
     true, true, true, kAlignRightIndent, kCssJustify,
     "<span xml:lang=\"de\" lang=\"de\"><i><b>x</b></i></span>"},
    {dtXHTML_10_Strict, typeid(TXHTML10StrictTranslator), "XHTML 1.0 Strict", false, true, false, " />",
     kXhtmlRoot.c_str(),
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
     "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">",
     true, false, true, kCssRightIndent, kCssJustify,
     "<span style=\r\n      \"font-weight:bold;font-style:italic;\" xml:lang=\"de\" lang=\"de\">x</span>"},
    {dtXHTML_Basic_10, typeid(TXHTMLBasic10Translator), "XHTML Basic 1.0", false, true, false, " />",
     kXhtmlRoot.c_str(),
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML Basic 1.0//EN\" "
     "\"http://www.w3.org/TR/xhtml-basic/xhtml-basic10.dtd\">",
     false, false, true, "<p", "<p", "<em><strong>x</strong></em>"},
    {dtXHTML_MP_10, typeid(TXHTMLMobileProfile10Translator), "XHTML Mobile 1.0", false, true, false, " />",
     kXhtmlRoot.c_str(),
     "<!DOCTYPE html PUBLIC \"-//WAPFORUM//DTD XHTML Mobile 1.0//EN\" "
     "\"http://www.wapforum.org/DTD/xhtml-mobile10.dtd\">",
     true, false, true, "<p", "<p", "<em><strong>x</strong></em>"},
    {dtXHTML_11, typeid(TXHTML11Translator), "XHTML 1.1", false, true, true, " />", kXhtmlRoot.c_str(),
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" \"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">", true,
     false, false, kCssRightIndent, kCssJustify,
     "<span style=\r\n      \"font-weight:bold;font-style:italic;\" xml:lang=\"de\">x</span>"},
    {dtXHTML_20, typeid(TXHTML20Translator), "XHTML 2.0", false, true, true, " />", kXhtml2Root.c_str(),
     "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 2.0//EN\" \"http://www.w3.org/MarkUp/DTD/xhtml2.dtd\">", true, false,
     false, kCssRightIndent, kCssJustify,
     "<span style=\r\n      \"font-weight:bold;font-style:italic;\" xml:lang=\"de\">x</span>"},
};

}  // namespace

TEST(Translator, WhatDiffersByDocumentType) {
  // One row for each document type, so a type without a row fails here first.
  ASSERT_EQ(std::size(kTypes), static_cast<std::size_t>(kDocumentTypeCount));
  for (const TypeRow& row : kTypes) {
    SCOPED_TRACE(row.name);
    auto t = Make(row.type);
    const IVxTranslator& object = *t;
    // typeid of a reference to the base type yields the dynamic class.
    EXPECT_EQ(typeid(object), row.cls);
    EXPECT_EQ(DocumentTypeName(row.type), row.name);
    EXPECT_EQ(t->IsTransitional(), row.transitional);
    EXPECT_EQ(t->IsXml(), row.xml);
    EXPECT_EQ(t->RequiresDocType(), row.requiresDocType);
    EXPECT_EQ(t->GetEmptyElementEnd(), row.emptyEnd);
    EXPECT_EQ(t->GetHtmlStartTag(), row.htmlStart);
    EXPECT_EQ(t->GetDocType(), row.docType);

    EXPECT_EQ(t->IsElementSupported("style"), row.style);
    EXPECT_TRUE(t->IsElementSupported("a"));
    EXPECT_TRUE(t->IsElementSupported("STYLE"));  // names compare exactly
    // Only the exact pair "a"/"target" is refused, and only where the row says so; "A" or "div"
    // with "target" answers true.
    EXPECT_EQ(t->IsAttributeSupported("a", "target"), row.aTarget);
    EXPECT_TRUE(t->IsAttributeSupported("A", "target"));
    EXPECT_TRUE(t->IsAttributeSupported("div", "target"));
    // An empty element name answers for lang as "p" does.
    EXPECT_EQ(t->IsAttributeSupported("", "lang"), row.lang);
    EXPECT_EQ(t->IsAttributeSupported("p", "lang"), row.lang);
    EXPECT_TRUE(t->IsAttributeSupported("p", "LANG"));
    // " lang=" appears exactly where lang is supported, and " xml:lang=" exactly for the XML
    // types.
    EXPECT_EQ(t->GetLanguageAttributes("de").find(" lang=") != std::string::npos, row.lang);
    EXPECT_EQ(t->GetLanguageAttributes("de").find(" xml:lang=") != std::string::npos, row.xml);

    EXPECT_EQ(t->GetParagraphStart(Paragraph(1, 720)), kStart + row.rightIndented + kContent);
    EXPECT_EQ(t->GetParagraphStart(Paragraph(3)), kStart + row.justified + kContent);
    // Codes outside 1 to 3 give a bare "<p".
    for (std::uint8_t noAlignment : {0, 4, 255})
      EXPECT_EQ(t->GetParagraphStart(Paragraph(noAlignment)), kStart + "<p" + kContent);

    TCharacterProperties run = StyledRun({fsBold, fsItalic});
    run.Language = "de";
    EXPECT_EQ(t->FormatText("x", run), row.run);
    // Text handed to FormatText is already escaped and is not escaped again.
    EXPECT_EQ(t->FormatText("a&amp;b", TCharacterProperties()), "a&amp;b");  // plain run: no span
    EXPECT_EQ(t->GetContentIndent(), "      ");
  }
}

TEST(Translator, ClassLevelDisplayNamesNeedNoInstance) {
  EXPECT_EQ(THTML401StrictTranslator::GetDocumentTypeName(), "HTML 4.01 Strict");
  EXPECT_EQ(THTML401TransitionalTranslator::GetDocumentTypeName(), "HTML 4.01 Transitional");
  EXPECT_EQ(TXHTML10StrictTranslator::GetDocumentTypeName(), "XHTML 1.0 Strict");
  EXPECT_EQ(TXHTML10TransitionalTranslator::GetDocumentTypeName(), "XHTML 1.0 Transitional");
  EXPECT_EQ(TXHTMLBasic10Translator::GetDocumentTypeName(), "XHTML Basic 1.0");
  EXPECT_EQ(TXHTMLMobileProfile10Translator::GetDocumentTypeName(), "XHTML Mobile 1.0");
  EXPECT_EQ(TXHTML11Translator::GetDocumentTypeName(), "XHTML 1.1");
  EXPECT_EQ(TXHTML20Translator::GetDocumentTypeName(), "XHTML 2.0");
}

TEST(Translator, UnknownDocumentTypeRaises) {
  // The eight types have ordinals 0 to 7, so 8 is the first unknown one; DocumentTypeName throws
  // on an unknown type too.
  EXPECT_THROW(CreateTranslator(static_cast<TDocumentType>(8)), Exception);
  EXPECT_THROW(DocumentTypeName(static_cast<TDocumentType>(200)), Exception);
}

TEST(Translator, Xhtml2RootSpansFourLinesWithoutFinalBreak) {
  const std::string tag = Make(dtXHTML_20)->GetHtmlStartTag();
  std::size_t breaks = 0;
  // The search resumes two characters on, past the CRLF just counted.
  for (std::size_t at = tag.find("\r\n"); at != std::string::npos; at = tag.find("\r\n", at + 2)) ++breaks;
  EXPECT_EQ(breaks, 3u);
  EXPECT_EQ(tag.substr(tag.size() - 2), "\">");
}

// ------------------------------------------------------------------------------------------------
// Font sizes

TEST(Translator, FontSizeInTheFourUnits) {
  struct Case {
    std::int32_t size;
    const char* em;       // also the ex number
    const char* percent;
  };
  // em and ex are size / 12 to two significant digits, percent is size / 12 * 100 to three, ties
  // rounding away from zero: 14 gives 1.1667, written 1.2 and 117; 27 gives 2.25, written 2.3 and
  // 225. A number needing more integer digits takes the form mantissa, E, three-digit exponent:
  // 1200 gives 100 em as 1E002, and 1212 gives 10100 % as 1.01E004.
  const Case cases[] = {
      {12, "1", "100"},        {10, "0.83", "83.3"},     {15, "1.3", "125"},    {14, "1.2", "117"},
      {1, "0.083", "8.33"},    {120, "10", "1E003"},     {1200, "1E002", "1E004"}, {24, "2", "200"},
      {27, "2.3", "225"},      {6, "0.5", "50"},         {0, "0", "0"},         {-15, "-1.3", "-125"},
      {1212, "1E002", "1.01E004"},
      {INT32_MAX, "1.8E008", "1.79E010"},  // no overflow on the way to percent
  };
  // One translator serves all cases; the scale is set before each call.
  auto t = Make(dtXHTML_10_Strict);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    t->SetFontSizeScale(fsPoint);
    // Points are the whole number as given.
    EXPECT_EQ(t->GetFontSizeStyle(c.size), "font-size:" + std::to_string(c.size) + "pt;");
    t->SetFontSizeScale(fsEM);
    EXPECT_EQ(t->GetFontSizeStyle(c.size), std::string("font-size:") + c.em + "em;");
    t->SetFontSizeScale(fsEX);
    EXPECT_EQ(t->GetFontSizeStyle(c.size), std::string("font-size:") + c.em + "ex;");
    t->SetFontSizeScale(fsPercent);
    EXPECT_EQ(t->GetFontSizeStyle(c.size), std::string("font-size:") + c.percent + "%;");
  }
}

// ------------------------------------------------------------------------------------------------
// Inline markup of a run

TEST(Translator, StyledRunExampleForStrictAndTransitional) {
  TCharacterProperties run = StyledRun({fsBold});
  run.FontName = "Arial";
  run.FontSize = 12;
  run.Language = "de";
  // Strict: bold becomes the first CSS declaration, then family and size, and xml:lang comes
  // before lang.
  EXPECT_EQ(Make(dtXHTML_10_Strict)->FormatText("Hello", run),
            "<span" + kRunStyle + "font-weight:bold;font-family:Arial;font-size:12pt;\" xml:lang=\"de\" lang=\"de\">"
            "Hello</span>");
  // Transitional: bold becomes a <b> inside the span, and only lang is written.
  EXPECT_EQ(Make(dtHTML_401_Transitional)->FormatText("Hello", run),
            "<span" + kRunStyle + "font-family:Arial;font-size:12pt;\" lang=\"de\"><b>Hello</b></span>");
}

TEST(Translator, StyledRunEdgeCases) {
  struct Case {
    const char* what;
    TDocumentType type;
    TCharacterProperties run;
    std::string expected;
  };
  // Builds properties with the given styles, then lets change adjust the other fields.
  auto with = [](TFontStyles style, auto change) {
    TCharacterProperties p = StyledRun(style);
    change(p);
    return p;
  };
  auto nothing = [](TCharacterProperties&) {};
  // Transitional nesting puts <b> innermost, then <i>, <u>, <strike> and <sub> outermost; strict
  // writes the same as declarations in that order, and the charset never appears.
  const Case cases[] = {
      {"bold only, transitional: no span", dtHTML_401_Transitional, StyledRun({fsBold}), "<b>x</b>"},
      {"all elements, transitional", dtXHTML_10_Transitional,
       with({fsBold, fsItalic, fsUnderline, fsStrikeOut}, [](TCharacterProperties& p) { p.VerticalAlign = 1; }),
       "<sub><strike><u><i><b>x</b></i></u></strike></sub>"},
      {"superscript, transitional", dtHTML_401_Transitional,
       with({}, [](TCharacterProperties& p) { p.VerticalAlign = 2; }), "<sup>x</sup>"},
      {"all declarations, strict", dtHTML_401_Strict,
       with({fsBold, fsItalic, fsUnderline, fsStrikeOut}, [](TCharacterProperties& p) { p.VerticalAlign = 1; }),
       "<span" + kRunStyle +
           "font-weight:bold;font-style:italic;text-decoration:underline;text-decoration:line-through;"
           "vertical-align:sub;\">x</span>"},
      {"superscript, strict", dtXHTML_11, with({}, [](TCharacterProperties& p) { p.VerticalAlign = 2; }),
       "<span" + kRunStyle + "vertical-align:super;\">x</span>"},
      {"colours: highlight after background", dtXHTML_10_Strict,
       with({}, [](TCharacterProperties& p) {
         p.Color = "#ff0000";
         p.BackgroundColor = "#00ff00";
         // The highlight comes after the background, so in CSS the later background-color, the
         // highlight, wins.
         p.HighlightColor = "#ffff00";
       }),
       "<span" + kRunStyle + "color:#ff0000;background-color:#00ff00;background-color:#ffff00;\">x</span>"},
      {"size 0 gives no size; rtl comes last", dtXHTML_10_Strict,
       with({fsBold}, [](TCharacterProperties& p) {
         // Size 0 counts as unset and writes no font-size.
         p.FontSize = 0;
         p.Direction = 1;
         p.FontName = "Courier,monospace";
       }),
       "<span" + kRunStyle + "font-weight:bold;font-family:Courier,monospace;direction:rtl;\">x</span>"},
      {"language only", dtHTML_401_Strict, with({}, [](TCharacterProperties& p) { p.Language = "fr"; }),
       "<span lang=\"fr\">x</span>"},
      {"empty language, no css", dtXHTML_10_Strict, with({}, nothing), "x"},
      {"charset is never written", dtXHTML_10_Strict, with({}, [](TCharacterProperties& p) { p.Charset = 238; }), "x"},
      {"Basic: underline and language dropped", dtXHTML_Basic_10,
       with({fsUnderline, fsStrikeOut}, [](TCharacterProperties& p) {
         // Under Basic, language, font name, subscript, underline and strikeout all drop out,
         // leaving plain "x".
         p.Language = "de";
         p.FontName = "Arial";
         p.VerticalAlign = 1;
       }),
       "x"},
      {"Mobile: bold only", dtXHTML_MP_10, StyledRun({fsBold}), "<strong>x</strong>"},
      {"Mobile: italic only", dtXHTML_MP_10, StyledRun({fsItalic}), "<em>x</em>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Make(c.type)->FormatText("x", c.run), c.expected);
  }
}

TEST(Translator, RunFontSizeFollowsTheScale) {
  auto t = Make(dtXHTML_10_Strict);
  t->SetFontSizeScale(fsEX);
  TCharacterProperties run;
  run.FontSize = 24;
  // 24 / 12 gives 2, in ex, the scale set just before.
  EXPECT_EQ(t->FormatText("x", run), "<span" + kRunStyle + "font-size:2ex;\">x</span>");
}

TEST(Translator, LanguageAttributes) {
  EXPECT_EQ(Make(dtXHTML_10_Strict)->GetLanguageAttributes(""), "");
  EXPECT_EQ(Make(dtHTML_401_Strict)->GetLanguageAttributes(""), "");
  // Basic writes both language attributes here, although its run markup in the table drops the
  // language.
  EXPECT_EQ(Make(dtXHTML_Basic_10)->GetLanguageAttributes("en"), " xml:lang=\"en\" lang=\"en\"");
  // XHTML 2.0 writes only xml:lang, HTML only lang.
  EXPECT_EQ(Make(dtXHTML_20)->GetLanguageAttributes("en"), " xml:lang=\"en\"");
  EXPECT_EQ(Make(dtHTML_401_Transitional)->GetLanguageAttributes("en"), " lang=\"en\"");
}

// ------------------------------------------------------------------------------------------------
// Paragraph start and indentation

TEST(Translator, ParagraphStartAndStyleAttribute) {
  auto t = Make(dtXHTML_10_Strict);
  // No style and no attributes give the bare tag, its CRLF and the content indent.
  EXPECT_EQ(t->FormatParagraphStart("", ""), "    <p>\r\n      ");
  EXPECT_EQ(t->GetStyleAttribute(""), "");

  // The example: tag start "<p", no default style, an indent and right alignment.
  EXPECT_EQ(t->FormatParagraphStart("margin-left:48px;", " align=\"right\""),
            "    <p align=\"right\" style=\"margin-left:48px;\">\r\n      ");

  // The defaults replace the tag start and add a style that every paragraph's style begins with.
  t->SetParagraphDefaults("<p class=\"body\"", "margin:0;");
  EXPECT_EQ(t->GetStyleAttribute(""), " style=\"margin:0;\"");
  // The joining ";" goes in even after a default that ends with one.
  EXPECT_EQ(t->GetStyleAttribute("text-align:right;"), " style=\"margin:0;;text-align:right;\"");
  // Alignment 1 becomes text-align:right after the default style.
  EXPECT_EQ(t->GetParagraphStart(Paragraph(1)),
            "    <p class=\"body\" style=\"margin:0;;text-align:right;\">\r\n      ");
  EXPECT_EQ(t->GetParagraphTagStart(), "<p class=\"body\"");
  EXPECT_EQ(t->GetParagraphDefaultStyle(), "margin:0;");
}

TEST(Translator, BasicAndMobileKeepOnlyClassAndDefaultStyle) {
  for (TDocumentType type : {dtXHTML_Basic_10, dtXHTML_MP_10}) {
    auto t = Make(type);
    t->SetParagraphDefaults("<p class=\"c\"", "margin:0");
    // Basic and Mobile ignore alignment, indents and direction; the default style is written as
    // given, with no semicolon added.
    TParagraphProperties p = Paragraph(2, 720, 360, -360);
    p.Direction = 1;
    EXPECT_EQ(t->GetParagraphStart(p), "    <p class=\"c\" style=\"margin:0\">\r\n      ");
  }
}

TEST(Translator, IndentStyleAndPixels) {
  auto t = Make(dtHTML_401_Strict);
  // 720 twips are 48 px and -360 are -24 px; declarations go left margin, right margin, text
  // indent, then direction.
  EXPECT_EQ(t->GetIndentStyle(Paragraph(0, 720, 0, -360)), "margin-left:48px;text-indent:-24px;");
  TParagraphProperties all = Paragraph(0, 15, 16, 1);
  all.Direction = 1;
  EXPECT_EQ(t->GetIndentStyle(all), "margin-left:1px;margin-right:2px;text-indent:1px;direction:rtl;");
  // No indent and no direction give an empty style.
  EXPECT_EQ(t->GetIndentStyle(Paragraph(0)), "");
  EXPECT_EQ(t->GetParagraphStart(Paragraph(2, 0, 0, -1)),
            "    <p style=\"text-align:center;text-indent:-1px;\">\r\n      ");

  struct Case {
    std::int32_t twips, pixels;
  };
  // Pixels are twips / 15 rounded away from zero: 7 gives 1, 16 gives 2, -16 gives -2; INT32_MAX /
  // 15 is 143165576 and a fraction, giving 143165577, and INT32_MIN gives -143165577, without
  // overflow.
  for (Case c : {Case{720, 48}, Case{7, 1}, Case{-1, -1}, Case{-16, -2}, Case{0, 0}, Case{1, 1}, Case{15, 1},
                 Case{-15, -1}, Case{INT32_MAX, 143165577}, Case{INT32_MIN, -143165577}}) {
    SCOPED_TRACE(c.twips);
    EXPECT_EQ(TwipsToPixels(c.twips), c.pixels);
    EXPECT_EQ(TCustomTranslator::TwipsToPixelsCss(c.twips), std::to_string(c.pixels) + "px;");
  }
}

// ------------------------------------------------------------------------------------------------
// Escaping

TEST(Translator, EncodeIsTheSameForEveryType) {
  struct Case {
    const char* what;
    std::u16string text;
    std::string expected;
  };
  // Only <, &, > and the double quote are escaped; code points from 128 up become decimal
  // references, and a surrogate pair becomes one (U+1F600 is 128512); lone surrogates, U+FFFE and
  // U+FFFF become 65533; TAB, LF, CR and DEL stay, while other controls below 32, NUL included,
  // are dropped.
  const Case cases[] = {
      {"empty", u"", ""},
      {"the four escapes", u"a<b & c>d \"q\"", "a&lt;b &amp; c&gt;d &quot;q&quot;"},
      {"apostrophe and DEL stay", u"it's\x7F", "it's\x7F"},
      {"references from 128 up", u"\u00E9\u20AC\u0080\uFFFD", "&#233;&#8364;&#128;&#65533;"},
      {"surrogate pair: one reference", u"\U0001F600!", "&#128512;!"},
      {"highest code point", u"\U0010FFFF", "&#1114111;"},
      {"lone high surrogate at the end", u"a\xD83D", "a&#65533;"},
      {"lone high before a letter", u"\xD83Dz", "&#65533;z"},
      {"lone low surrogate", u"\xDE00z", "&#65533;z"},
      {"two highs then a low", u"\xD83D\xD83D\xDE00", "&#65533;&#128512;"},
      {"low before high is no pair", u"\xDE00\xD83D", "&#65533;&#65533;"},
      {"U+FFFE and U+FFFF are no XML characters", u"a\uFFFE\uFFFFb\uFFFD", "a&#65533;&#65533;b&#65533;"},
      {"TAB, LF and CR stay", u"a\tb\nc\rd", "a\tb\nc\rd"},
      {"other controls are dropped", std::u16string(u"a\x01\x1F\x0B\x0C" u"b") + char16_t(0) + u"c", "abc"},
  };
  // Every type is run through the same cases, since escaping does not depend on it.
  for (const TypeRow& row : kTypes) {
    auto t = Make(row.type);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(row.name) + ": " + c.what);
      EXPECT_EQ(t->Encode(c.text), c.expected);
    }
  }
}
