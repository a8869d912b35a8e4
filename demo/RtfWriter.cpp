/*
 * Turns a QTextDocument into RTF text in two passes over its blocks. CollectTables first walks
 * every block and fragment so that each font and colour gets its table index in order of first
 * use, and adds a symbol font when a bullet list appears. Build then writes the header and both
 * tables, then each block as a \pard paragraph. ApplyFormat writes only the control words in which
 * a run differs from the state kept in current_, and pending_ records whether the output ends in a
 * control word that still needs a delimiter. Each Write uses a fresh builder, so no state carries
 * over between documents.
 */
#include "RtfWriter.h"

#include <QColor>
#include <QFont>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextList>

#include <cmath>
#include <vector>

#include "zrControls.h"

namespace vexolin {

namespace {

// 1440 twips per inch divided by 96 pixels gives 15. For example, a 20-pixel left margin becomes
// \li300.
constexpr int kTwipsPerPixel = 15;  // at 96 pixels per inch
// One level's indent. A level-2 list item gets \fi-360\li720, so the bullet hangs 360 twips left
// of its text.
constexpr int kListIndentTwips = 360;

// The character formatting that the writer carries over, resolved against the
// document's default font.
struct TRunFormat {
  // The -1 values in current_ differ from any real run, so the first ApplyFormat always writes \f
  // and \fs.
  int Font = -1;      // index into the font table
  int HalfPoints = -1;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  int Color = 0;       // index into the colour table; 0 the automatic colour
  int Background = 0;  // 0: none
  int VerticalAlign = 0;  // 0 normal, 1 subscript, 2 superscript
};

class TRtfBuilder {
public:
  explicit TRtfBuilder(const QTextDocument& document) : document_(document) {}

  std::string Build() {
    CollectTables();
    out_ += "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1";
    WriteFontTable();
    WriteColorTable();
    out_ += "\\viewkind4";
    // \viewkind4 is a control word, so text written right after it must be preceded by a space.
    pending_ = true;
    bool first = true;
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      // \par goes between blocks, never after the last one, so N blocks give N-1 paragraph marks.
      if (!first) {
        Word("par");
        out_ += "\r\n";
      }
      first = false;
      WriteBlock(block);
    }
    out_ += "}\r\n";
    return out_;
  }

private:
  // Properties that the format leaves unset are filled from the document's default font, so every
  // run has a family and a size.
  QFont ResolvedFont(const QTextCharFormat& format) const { return format.font().resolve(document_.defaultFont()); }

  static int HalfPointsOf(const QFont& font) {
    // Example: 10.5 points gives 21 half points. A 16-pixel font with no point size gives 12
    // points, so 24. A font with neither also falls back to 12 points, so 24.
    double points = font.pointSizeF();
    if (points <= 0 && font.pixelSize() > 0) points = font.pixelSize() * 72.0 / 96.0;
    if (points <= 0) points = 12;
    return static_cast<int>(std::lround(points * 2));
  }

  static bool HasBrush(const QTextCharFormat& format, QTextFormat::Property property) {
    // A brush that is present but has NoBrush style counts as no colour, so the run keeps the
    // automatic colour 0.
    return format.hasProperty(property) && format.brushProperty(property).style() != Qt::NoBrush;
  }

  int FontIndex(const QString& family) {
    for (std::size_t i = 0; i < fonts_.size(); ++i)
      if (fonts_[i] == family) return static_cast<int>(i);
    fonts_.push_back(family);
    return static_cast<int>(fonts_.size() - 1);
  }

  int ColorIndex(const QColor& color) {
    // Alpha is masked off, so colours that differ only in transparency share one entry. The result
    // is position plus one because entry 0 is the automatic colour: the first colour used, say
    // pure blue, becomes 1 and is written as \red0\green0\blue255.
    const QRgb rgb = color.rgb() & 0xFFFFFF;
    for (std::size_t i = 0; i < colors_.size(); ++i)
      if (colors_[i] == rgb) return static_cast<int>(i + 1);
    colors_.push_back(rgb);
    return static_cast<int>(colors_.size());
  }

  TRunFormat FormatOf(const QTextCharFormat& format) {
    const QFont font = ResolvedFont(format);
    TRunFormat run;
    run.Font = FontIndex(font.family());
    run.HalfPoints = HalfPointsOf(font);
    run.Bold = font.bold();
    run.Italic = font.italic();
    // Underlined either by the font's flag or by any underline style set on the character format.
    run.Underline = font.underline() || format.underlineStyle() != QTextCharFormat::NoUnderline;
    run.StrikeOut = font.strikeOut();
    if (HasBrush(format, QTextFormat::ForegroundBrush)) run.Color = ColorIndex(format.foreground().color());
    if (HasBrush(format, QTextFormat::BackgroundBrush)) run.Background = ColorIndex(format.background().color());
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) run.VerticalAlign = 1;
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) run.VerticalAlign = 2;
    return run;
  }

  // First pass: the document's default font is font 0; every font and colour
  // in use gets its entry in the order of first use.
  void CollectTables() {
    // Registered before any text, so the default font is index 0, as \deff0 states.
    FontIndex(document_.defaultFont().family());
    for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
      if (QTextList* list = block.textList(); list && IsBulletStyle(list->format().style())) symbolFont_ = true;
      // An empty block has no fragments, so the format of its paragraph mark is registered here;
      // WriteBlock applies that same format later.
      if (block.begin().atEnd()) FormatOf(block.charFormat());
      // The returned formats are discarded: this pass only fills fonts_ and colors_, so that both
      // tables are complete before they are written.
      for (auto it = block.begin(); !it.atEnd(); ++it) FormatOf(it.fragment().charFormat());
    }
    // The symbol font comes after every text font. symbolIndex_ stays -1 when no bullet list
    // exists, and only bullet paragraphs ever write it.
    if (symbolFont_) symbolIndex_ = FontIndex(QStringLiteral("Symbol"));
  }

  void WriteFontTable() {
    out_ += "{\\fonttbl";
    for (std::size_t i = 0; i < fonts_.size(); ++i) {
      const bool symbol = static_cast<int>(i) == symbolIndex_;
      out_ += "{\\f";
      out_ += std::to_string(i);
      // Charset 2 marks the symbol font, charset 0 every other font. The trailing space already
      // ends the control word.
      out_ += symbol ? "\\fnil\\fcharset2 " : "\\fnil\\fcharset0 ";
      // Cleared because the space has just been written, so Char adds no second space before the
      // name.
      pending_ = false;
      for (QChar c : fonts_[i]) Char(c.unicode());
      out_ += ";}";
    }
    out_ += "}\r\n";
  }

  void WriteColorTable() {
    // The bare ";" right after \colortbl is entry 0, the automatic colour, which keeps the indices
    // from ColorIndex one-based.
    out_ += "{\\colortbl ;";
    for (QRgb rgb : colors_) {
      Word("red", qRed(rgb));
      Word("green", qGreen(rgb));
      Word("blue", qBlue(rgb));
      out_ += ';';
    }
    out_ += "}\r\n";
  }

  void WriteBlock(const QTextBlock& block) {
    const QTextBlockFormat format = block.blockFormat();
    Word("pard");
    const bool rtl = format.layoutDirection() == Qt::RightToLeft;
    // Written only when the direction changes from the previous block; the state starts as
    // left-to-right, so a document with no right-to-left block writes neither word.
    if (rtl != rtl_) Word(rtl ? "rtlpar" : "ltrpar");
    rtl_ = rtl;

    if (QTextList* list = block.textList()) {
      const bool bullet = IsBulletStyle(list->format().style());
      // Lists with an indent of 0 are treated as level 1, so they are still indented.
      const int level = std::max(1, list->format().indent());
      if (bullet) {
        // The visible bullet for readers without paragraph numbering; ours skips it.
        out_ += "{\\pntext";
        // symbolIndex_ is valid here: a bullet list made CollectTables register the symbol font.
        Word("f", symbolIndex_);
        out_ += "\\'B7\\tab}{\\*\\pn\\pnlvlblt";
        Word("pnf", symbolIndex_);
        out_ += "\\pnindent0{\\pntxtb\\'B7}}";
      } else {
        out_ += "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent0}";
      }
      // The last output was a closing brace, which needs no delimiter.
      pending_ = false;
      Word("fi", -kListIndentTwips);
      Word("li", kListIndentTwips * level);
    } else {
      // Block indent levels count document indentWidth pixels each and are added to the margin.
      // Indents that round to zero twips are left out.
      const double left = format.leftMargin() + format.indent() * document_.indentWidth();
      if (const long twips = std::lround(left * kTwipsPerPixel)) Word("li", twips);
      if (const long twips = std::lround(format.rightMargin() * kTwipsPerPixel)) Word("ri", twips);
      if (const long twips = std::lround(format.textIndent() * kTwipsPerPixel)) Word("fi", twips);
    }

    // Only the horizontal bits decide: a block aligned AlignRight | AlignVCenter still writes \qr.
    switch (format.alignment() & Qt::AlignHorizontal_Mask) {
      case Qt::AlignHCenter: Word("qc"); break;
      case Qt::AlignRight: Word("qr"); break;
      case Qt::AlignJustify: Word("qj"); break;
      default: break;  // \pard is left-aligned
    }

    // An empty block still carries the formatting of its paragraph mark.
    if (block.begin().atEnd()) ApplyFormat(FormatOf(block.charFormat()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      ApplyFormat(FormatOf(fragment.charFormat()));
      for (QChar c : fragment.text()) Char(c.unicode());
    }
  }

  // Writes the control words that turn the current formatting into next.
  void ApplyFormat(const TRunFormat& next) {
    if (next.Font != current_.Font) Word("f", next.Font);
    if (next.HalfPoints != current_.HalfPoints) Word("fs", next.HalfPoints);
    if (next.Bold != current_.Bold) Word(next.Bold ? "b" : "b0");
    if (next.Italic != current_.Italic) Word(next.Italic ? "i" : "i0");
    if (next.Underline != current_.Underline) Word(next.Underline ? "ul" : "ulnone");
    if (next.StrikeOut != current_.StrikeOut) Word(next.StrikeOut ? "strike" : "strike0");
    // \cf is written once for the very first run even when it is 0, so the document states its
    // starting colour explicitly.
    if (next.Color != current_.Color || !colorWritten_) Word("cf", next.Color);
    if (next.Background != current_.Background) Word("cb", next.Background);
    if (next.VerticalAlign != current_.VerticalAlign)
      Word(next.VerticalAlign == 1 ? "sub" : next.VerticalAlign == 2 ? "super" : "nosupersub");
    // current_ becomes the new run, so the next call compares against what the reader now holds.
    colorWritten_ = true;
    current_ = next;
  }

  void Word(const char* word) {
    out_ += '\\';
    out_ += word;
    pending_ = true;
  }

  // A control word with its numeric parameter.
  void Word(const char* word, long value) {
    Word(word);
    out_ += std::to_string(value);
  }

  void Literal(char c) {
    if (pending_) out_ += ' ';  // ends the control word before it; the reader drops it
    pending_ = false;
    out_ += c;
  }

  void Char(char16_t c) {
    switch (c) {
      case u'\\': case u'{': case u'}':
        out_ += '\\';
        out_ += static_cast<char>(c);
        pending_ = false;
        return;
      case u'\t': Word("tab"); return;
      case 0x2028: Word("line"); return;  // a line break inside the paragraph
      case 0x00A0: out_ += "\\~"; pending_ = false; return;
      default: break;
    }
    // Tab was handled above. Every other character below 0x20, DEL and the object replacement
    // character are dropped without output.
    if (c < 0x20 || c == 0x7F || c == 0xFFFC) return;  // control characters, embedded objects
    if (c < 0x80) {
      Literal(static_cast<char>(c));
      return;
    }
    // RTF numbers are signed 16-bit: code units above 32767 are written negative.
    out_ += "\\u";
    out_ += std::to_string(static_cast<std::int16_t>(c));
    out_ += '?';
    pending_ = false;
  }

  const QTextDocument& document_;
  std::string out_;
  // Set by Word and cleared by anything that ends in a delimiter, an escape or a brace.
  bool pending_ = false;  // a control word waits for its delimiter
  std::vector<QString> fonts_;
  std::vector<QRgb> colors_;
  bool symbolFont_ = false;
  int symbolIndex_ = -1;
  // The formatting in effect at the reader's current position; it carries across paragraphs
  // because \pard does not reset character formatting.
  TRunFormat current_;
  bool colorWritten_ = false;
  bool rtl_ = false;
};

}  // namespace

// A fresh builder per call, so the tables and current_ start empty for each document.
std::string TRtfWriter::Write(const QTextDocument& document) { return TRtfBuilder(document).Build(); }

}  // namespace vexolin
