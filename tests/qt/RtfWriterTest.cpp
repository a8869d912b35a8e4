// The RTF that the demo's rich edit saves.
#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include <functional>
#include <string>

#include "RtfWriter.h"
#include "VexolinXHTML.h"

using namespace vexolin;

namespace {

// A document in 8-point Tahoma, like the demo's rich edit.
struct Document {
  QTextDocument doc;
  Document() {
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    doc.setDefaultFont(font);
  }
  QTextCursor End() {
    QTextCursor cursor(&doc);
    cursor.movePosition(QTextCursor::End);
    return cursor;
  }
  void Insert(const QString& text, const QTextCharFormat& format = {}) { End().insertText(text, format); }
  std::string Rtf() const { return TRtfWriter::Write(doc); }
};

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

// Fonts enter the font table in order of first use, and colours enter the colour table the same
// way. Each run emits only the control words that differ from the previous run, so the red run
// gets \f1 and \cf2 but no repeated \fs16.
TEST(RtfWriter, HeaderAndTables) {
  Document d;
  QTextCharFormat blue;
  blue.setForeground(QColor(0, 0, 255));
  QTextCharFormat red;
  red.setForeground(QColor(255, 0, 0));
  red.setFontFamilies({QStringLiteral("Courier New")});
  d.Insert(QStringLiteral("plain "));
  d.Insert(QStringLiteral("blue "), blue);
  d.Insert(QStringLiteral("red"), red);
  const std::string rtf = d.Rtf();
  // rfind with start position 0 can only match at index 0, so this checks that the output begins
  // with the header.
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi", 0), 0u) << rtf;
  EXPECT_TRUE(Contains(rtf, "{\\fonttbl{\\f0\\fnil\\fcharset0 Tahoma;}{\\f1\\fnil\\fcharset0 Courier New;}}")) << rtf;
  // Index 0 is the automatic colour; the link blue is exactly 0,0,255.
  EXPECT_TRUE(Contains(rtf, "{\\colortbl ;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}")) << rtf;
  EXPECT_TRUE(Contains(rtf, "\\f0\\fs16\\cf0 plain \\cf1 blue \\f1\\cf2 red}")) << rtf;
  // The document group closes and is followed by a CRLF, which ends the output.
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
}

// Each case surrounds "b" with unformatted runs, so the writer must switch the property on before
// "b" and back to the default before "c". Font size is written in half-points: 12pt becomes \fs24,
// 10.5pt becomes \fs21, and the 8pt default becomes \fs16.
TEST(RtfWriter, CharacterFormatting) {
  const struct {
    std::function<void(QTextCharFormat&)> set;
    const char* on;
    const char* off;
  } cases[] = {
      {[](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }, "\\b ", "\\b0 "},
      {[](QTextCharFormat& f) { f.setFontItalic(true); }, "\\i ", "\\i0 "},
      {[](QTextCharFormat& f) { f.setFontUnderline(true); }, "\\ul ", "\\ulnone "},
      {[](QTextCharFormat& f) { f.setFontStrikeOut(true); }, "\\strike ", "\\strike0 "},
      {[](QTextCharFormat& f) { f.setFontPointSize(12); }, "\\fs24 ", "\\fs16 "},
      {[](QTextCharFormat& f) { f.setFontPointSize(10.5); }, "\\fs21 ", "\\fs16 "},
      {[](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSuperScript); }, "\\super ",
       "\\nosupersub "},
      {[](QTextCharFormat& f) { f.setVerticalAlignment(QTextCharFormat::AlignSubScript); }, "\\sub ",
       "\\nosupersub "},
      {[](QTextCharFormat& f) { f.setBackground(QColor(255, 255, 0)); }, "\\cb1 ", "\\cb0 "},
  };
  // Each case uses a fresh Document so that font and colour table indices start over. That is why
  // the yellow background is always \cb1, the first entry after the automatic colour.
  for (const auto& c : cases) {
    Document d;
    QTextCharFormat format;
    c.set(format);
    d.Insert(QStringLiteral("a"));
    d.Insert(QStringLiteral("b"), format);
    d.Insert(QStringLiteral("c"));
    const std::string rtf = d.Rtf();
    // Appending the run's first character anchors the control word to the start of that run.
    EXPECT_TRUE(Contains(rtf, std::string(c.on) + "b")) << c.on << "\n" << rtf;
    EXPECT_TRUE(Contains(rtf, std::string(c.off) + "c")) << c.off << "\n" << rtf;
  }
}

// Each paragraph restarts with \pard and then gives its alignment. A bullet list item also carries
// \pntext and a \pn group with a hanging indent of \fi-360\li360. The Symbol font joins the font
// table for the bullet.
TEST(RtfWriter, ParagraphsAlignmentAndBullets) {
  Document d;
  d.Insert(QStringLiteral("Heading"));
  QTextCursor cursor = d.End();
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.setBlockFormat(centred);
  // An empty block format stops the new paragraph from inheriting the centre alignment.
  cursor.insertBlock(QTextBlockFormat());
  cursor.insertText(QStringLiteral("one"));
  // createList turns the current "one" block into a disc list. The plain insertBlock() below keeps
  // list membership, so "two" joins the same list.
  cursor.createList(QTextListFormat::ListDisc);
  cursor.insertBlock();
  cursor.insertText(QStringLiteral("two"));
  // Inserting with an explicit empty block format takes the "right" paragraph out of the list.
  cursor.insertBlock(QTextBlockFormat());
  cursor.insertText(QStringLiteral("right"));
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  cursor.setBlockFormat(right);
  const std::string rtf = d.Rtf();
  // The first paragraph also sets the full initial character state (\f0\fs16\cf0) before its text.
  EXPECT_TRUE(Contains(rtf, "\\pard\\qc\\f0\\fs16\\cf0 Heading\\par\r\n")) << rtf;
  EXPECT_TRUE(Contains(rtf, "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                            "\\fi-360\\li360 one\\par\r\n"))
      << rtf;
  EXPECT_TRUE(Contains(rtf, "\\fi-360\\li360 two\\par\r\n")) << rtf;
  // The last paragraph has no \par; the document's closing brace ends it.
  EXPECT_TRUE(Contains(rtf, "\\pard\\qr right}")) << rtf;
  EXPECT_TRUE(Contains(rtf, "{\\f1\\fnil\\fcharset2 Symbol;}")) << rtf;
}

// A decimal list uses a body-level \pn group with numbering starting at 1. It needs no bullet
// glyph, so the Symbol font is not added.
TEST(RtfWriter, NumberedListsUseBodyLevelNumbering) {
  Document d;
  QTextCursor cursor = d.End();
  cursor.insertText(QStringLiteral("first"));
  cursor.createList(QTextListFormat::ListDecimal);
  const std::string rtf = d.Rtf();
  EXPECT_TRUE(Contains(rtf, "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0}")) << rtf;
  EXPECT_FALSE(Contains(rtf, "Symbol")) << rtf;
}

TEST(RtfWriter, CharactersAreEscaped) {
  const struct {
    QString text;
    const char* rtf;
  } cases[] = {
      {QStringLiteral("a\\b{c}d"), "a\\\\b\\{c\\}d"},
      {QStringLiteral("\u00FC\u20AC"), "\\u252?\\u8364?"},
      {QString(QChar(0xFB01)), "\\u-1279?"},               // above 32767: negative
      {QString::fromUtf16(u"\U0001F600"), "\\u-10179?\\u-8704?"},  // one escape per code unit
      {QStringLiteral("a\tb"), "a\\tab b"},
      {QStringLiteral("a\u00A0b"), "a\\~b"},
      {QStringLiteral("a") + QChar(QChar::LineSeparator) + QStringLiteral("b"), "a\\line b"},
  };
  for (const auto& c : cases) {
    Document d;
    d.Insert(QStringLiteral("x") + c.text);
    const std::string rtf = d.Rtf();
    // The text sits between "\cf0 x" and the closing brace. This proves the escape adds no stray
    // characters on either side.
    EXPECT_TRUE(Contains(rtf, std::string("\\cf0 x") + c.rtf + "}")) << c.rtf << "\n" << rtf;
    // Every escape must leave the output as pure 7-bit ASCII.
    for (char ch : rtf) EXPECT_LT(static_cast<unsigned char>(ch), 128u);
  }
}

// Even an empty document gets one \pard paragraph with the default character state. It has no
// \par, because only paragraphs that are followed by another one end with \par.
TEST(RtfWriter, AnEmptyDocumentIsOneEmptyParagraph) {
  Document d;
  const std::string rtf = d.Rtf();
  EXPECT_FALSE(Contains(rtf, "\\par\r\n")) << rtf;
  EXPECT_TRUE(Contains(rtf, "\\pard\\f0\\fs16\\cf0}")) << rtf;
}

// ------------------------------------------------------------- round trip

// What the writer emits, the converter's own parser reads back: every kind of
// formatting arrives in the markup.
TEST(RtfWriter, RoundTripThroughTheConverter) {
  Document d;
  QTextCursor c = d.End();
  // Builds a QTextCharFormat by applying the given setter to an empty format.
  const auto format = [](const std::function<void(QTextCharFormat&)>& set) {
    QTextCharFormat f;
    set(f);
    return f;
  };
  const struct {
    const char* text;
    QTextCharFormat format;
  } runs[] = {
      {"bold", format([](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); })},
      {"italic", format([](QTextCharFormat& f) { f.setFontItalic(true); })},
      {"under", format([](QTextCharFormat& f) { f.setFontUnderline(true); })},
      {"strike", format([](QTextCharFormat& f) { f.setFontStrikeOut(true); })},
      {"big", format([](QTextCharFormat& f) { f.setFontPointSize(14); })},
      {"red", format([](QTextCharFormat& f) { f.setForeground(QColor(255, 0, 0)); })},
      {"link", format([](QTextCharFormat& f) {
         f.setForeground(QColor(0, 0, 255));
         f.setFontUnderline(true);
       })},
      {"mono", format([](QTextCharFormat& f) { f.setFontFamilies({QStringLiteral("Courier New")}); })},
  };
  // Each run is separated by a space in the default format, so each formatted word becomes its own
  // span in the converted markup.
  c.insertText(QStringLiteral("plain"), QTextCharFormat());
  for (const auto& run : runs) {
    c.insertText(QStringLiteral(" "), QTextCharFormat());
    c.insertText(QLatin1String(run.text), run.format);
  }
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  // The empty char format keeps the next paragraph from inheriting the "mono" run's font.
  c.insertBlock(centred, QTextCharFormat());
  // Combines RTF specials, non-ASCII text, a non-BMP character and HTML specials. The expected
  // markup shows them as numeric entities or escaped HTML.
  c.insertText(QString::fromUtf16(u"\u00FC\u20AC\u4E2D\U0001F600 {x} \\ a<b&c"));
  c.insertBlock(QTextBlockFormat(), QTextCharFormat());
  c.insertText(QStringLiteral("one"));
  c.createList(QTextListFormat::ListDisc);
  c.insertBlock();
  c.insertText(QStringLiteral("two"));
  // A new block with an empty format leaves the bullet list, so "first" starts a separate numbered
  // list.
  c.insertBlock(QTextBlockFormat(), QTextCharFormat());
  c.insertText(QStringLiteral("first"));
  c.createList(QTextListFormat::ListDecimal);
  QTextBlockFormat right;
  right.setAlignment(Qt::AlignRight);
  c.insertBlock(right, QTextCharFormat());
  c.insertText(QStringLiteral("after"));

  // With hyperlink conversion on, the blue underlined run is expected to come back as an anchor.
  TZRVexolinXHTML converter;
  converter.SetAddOuterHTML(false);
  converter.SetConvertHyperlinks(true);
  const std::string html = converter.Convert(d.Rtf());
  const char* const expected[] = {
      "\"font-family:Tahoma;color:#000000;font-size:8pt;\">plain </span>",
      "\"font-weight:bold;font-family:Tahoma;color:#000000;font-size:8pt;\">bold</span>",
      "\"font-style:italic;font-family:Tahoma;color:#000000;font-size:8pt;\">italic</span>",
      "\"text-decoration:underline;font-family:Tahoma;color:#000000;font-size:8pt;\">under</span>",
      "\"text-decoration:line-through;font-family:Tahoma;color:#000000;font-size:8pt;\">strike</span>",
      "\"font-family:Tahoma;color:#000000;font-size:14pt;\">big</span>",
      "\"font-family:Tahoma;color:#ff0000;font-size:8pt;\">red</span>",
      // Blue 0,0,255 and underlined: the converter's hyperlink style.
      "\"font-family:Tahoma;font-size:8pt;\"><a href=\"link\">link</a></span>",
      "\"font-family:Courier,monospace;color:#000000;font-size:8pt;\">mono</span>",
      "<p style=\"text-align:center;\">",
      ">&#252;&#8364;&#20013;&#128512; {x} \\ a&lt;b&amp;c</span>",
      "<ul>\r\n      <li>\r\n",
      ">one</span>\r\n      </li>\r\n      <li>\r\n",
      ">two</span>\r\n      </li>\r\n    </ul>\r\n    <ol>\r\n      <li>\r\n",
      ">first</span>\r\n      </li>\r\n    </ol>\r\n    <p style=\"text-align:right;\">\r\n",
      ">after</span>",
  };
  // Each fragment is searched for from where the previous one matched, so the fragments must
  // appear in this order.
  std::size_t from = 0;
  for (const char* part : expected) {
    const std::size_t at = html.find(part, from);
    ASSERT_NE(at, std::string::npos) << part << "\n" << html;
    from = at;
  }
  // Left-aligned paragraphs must produce no alignment style at all.
  EXPECT_FALSE(Contains(html, "text-align:left")) << html;
}
