#include "zrControls.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QHBoxLayout>
#include <QIcon>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

namespace vexolin {

// ------------------------------------------------------------ TPopupMenu --

TPopupMenu::TPopupMenu(QWidget* owner) : QMenu(owner) {}

void TPopupMenu::DoPopup() {
  if (FOnPopup) FOnPopup(this);
}

void TPopupMenu::Popup(int X, int Y) {
  DoPopup();
  popup(QPoint(X, Y));
}

// ------------------------------------------------------------- TRichEdit --

TRichEdit::TRichEdit(QWidget* parent) : QTextEdit(parent) {}

void TRichEdit::contextMenuEvent(QContextMenuEvent* event) {
  TPopupMenu* menu = FPopupMenu.data();
  if (menu == nullptr) {
    QTextEdit::contextMenuEvent(event);
    return;
  }
  menu->SetPopupComponent(this);
  menu->Popup(event->globalPos().x(), event->globalPos().y());
  event->accept();
}

int TRichEdit::GetTextLen() const {
  // characterCount() includes the separator that ends the last paragraph, which no selection can reach.
  return document()->characterCount() - 1;
}

int TRichEdit::GetSelStart() const { return textCursor().selectionStart(); }

int TRichEdit::GetSelLength() const {
  const QTextCursor cursor = textCursor();
  return cursor.selectionEnd() - cursor.selectionStart();
}

void TRichEdit::SetSelStart(int value) { Select(value, 0); }

void TRichEdit::SetSelLength(int value) { Select(GetSelStart(), value); }

void TRichEdit::Select(int start, int length) {
  const long long textLen = GetTextLen();
  const long long first = std::clamp<long long>(start, 0, textLen);
  const long long last = std::clamp<long long>(first + length, 0, textLen);
  QTextCursor cursor = textCursor();
  cursor.setPosition(static_cast<int>(first));
  cursor.setPosition(static_cast<int>(last), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

QTextCharFormat TRichEdit::FirstSelectedCharFormat() const {
  const QTextCursor cursor = textCursor();
  if (!cursor.hasSelection()) return currentCharFormat();  // what typing would insert
  // A cursor without selection reports the character BEFORE it, so stand just behind the first selected
  // character. A selection that starts on a paragraph break reports the character before the break.
  const int start = cursor.selectionStart();
  const QTextBlock block = document()->findBlock(start);
  const int breakPosition = block.position() + block.length() - 1;
  QTextCursor probe(document());
  probe.setPosition(start < breakPosition ? start + 1 : start);
  return probe.charFormat();
}

QFont TRichEdit::ResolvedFont(const QTextCharFormat& format) const {
  // Properties the format leaves open come from the document's default font.
  return format.font().resolve(document()->defaultFont());
}

namespace {

constexpr TRichEdit::TFontStyles kAllStyles{TRichEdit::fsBold, TRichEdit::fsItalic, TRichEdit::fsUnderline,
                                            TRichEdit::fsStrikeOut};

TRichEdit::TFontStyles StylesOf(const QFont& font) {
  TRichEdit::TFontStyles styles;
  styles.Set(TRichEdit::fsBold, font.bold());
  styles.Set(TRichEdit::fsItalic, font.italic());
  styles.Set(TRichEdit::fsUnderline, font.underline());
  styles.Set(TRichEdit::fsStrikeOut, font.strikeOut());
  return styles;
}

// Writes those of the four styles that are in which, each on or off as styles has it.
void PutStyles(QTextCharFormat& format, TRichEdit::TFontStyles styles, TRichEdit::TFontStyles which = kAllStyles) {
  if (which.Contains(TRichEdit::fsBold))
    format.setFontWeight(styles.Contains(TRichEdit::fsBold) ? QFont::Bold : QFont::Normal);
  if (which.Contains(TRichEdit::fsItalic)) format.setFontItalic(styles.Contains(TRichEdit::fsItalic));
  if (which.Contains(TRichEdit::fsUnderline)) format.setFontUnderline(styles.Contains(TRichEdit::fsUnderline));
  if (which.Contains(TRichEdit::fsStrikeOut)) format.setFontStrikeOut(styles.Contains(TRichEdit::fsStrikeOut));
}

// Writes those of the family, the point size and the four styles of font in which it differs from was, and those
// that picked names.
void PutFont(QTextCharFormat& format, const QFont& font, const QFont& was, TFontAttributes picked) {
  if (picked.Contains(faFamily) || font.family() != was.family()) format.setFontFamilies(QStringList{font.family()});
  if (font.pointSizeF() > 0 && (picked.Contains(faSize) || font.pointSizeF() != was.pointSizeF()))
    format.setFontPointSize(font.pointSizeF());
  const TRichEdit::TFontStyles styles = StylesOf(font);
  const TRichEdit::TFontStyles before = StylesOf(was);
  TRichEdit::TFontStyles which = (styles - before) + (before - styles);
  if (picked.Contains(faStyle)) which = which + TRichEdit::TFontStyles{TRichEdit::fsBold, TRichEdit::fsItalic};
  if (picked.Contains(faUnderline)) which.Include(TRichEdit::fsUnderline);
  if (picked.Contains(faStrikeOut)) which.Include(TRichEdit::fsStrikeOut);
  PutStyles(format, styles, which);
}

}  // namespace

TRichEdit::TFontStyles TRichEdit::GetSelStyle() const { return StylesOf(ResolvedFont(FirstSelectedCharFormat())); }

void TRichEdit::SetSelStyle(TFontStyles value) {
  QTextCharFormat format;
  PutStyles(format, value);
  // Applies to the whole selection, or to what is typed next when nothing is selected.
  mergeCurrentCharFormat(format);
}

QColor TRichEdit::GetSelColor() const {
  const QTextCharFormat format = FirstSelectedCharFormat();
  if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
    return format.foreground().color();
  return palette().color(QPalette::Text);
}

void TRichEdit::SetSelColor(const QColor& value) {
  QTextCharFormat format;
  format.setForeground(QBrush(value));
  mergeCurrentCharFormat(format);
}

QFont TRichEdit::GetSelFont() const { return ResolvedFont(FirstSelectedCharFormat()); }

void TRichEdit::SetSelFont(const QFont& value) {
  QTextCharFormat format;
  PutFont(format, value, value, TFontAttributes{faFamily, faSize, faStyle, faUnderline, faStrikeOut});
  mergeCurrentCharFormat(format);
}

void TRichEdit::ChangeSelAttributes(const QFont& wasFont, const QColor& wasColor, const QFont& font,
                                    const QColor& color, TFontAttributes picked) {
  QTextCharFormat format;
  PutFont(format, font, wasFont, picked);
  if (picked.Contains(faColor) || color.rgba() != wasColor.rgba()) format.setForeground(QBrush(color));
  if (!format.properties().isEmpty()) mergeCurrentCharFormat(format);
}

std::pair<QTextBlock, QTextBlock> TRichEdit::CoveredBlocks() const {
  const QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart();
  const int end = cursor.selectionEnd();
  const QTextBlock first = document()->findBlock(start);
  QTextBlock last = document()->findBlock(end);
  // A selection that ends at the very start of a paragraph took only the break before it.
  if (end > start && last.position() == end) last = last.previous();
  return {first, last};
}

void TRichEdit::ForEachCoveredBlock(const std::function<void(QTextCursor&, const QTextBlock&)>& change) {
  const auto [first, last] = CoveredBlocks();
  QTextCursor cursor(document());
  cursor.beginEditBlock();  // one step to undo
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    cursor.setPosition(block.position());
    change(cursor, block);
    if (block == last) break;
  }
  cursor.endEditBlock();
}

TRichEdit::TAlignment TRichEdit::GetParaAlignment() const {
  const Qt::Alignment alignment = CoveredBlocks().first.blockFormat().alignment();
  if (alignment & Qt::AlignHCenter) return taCenter;
  if (alignment & Qt::AlignRight) return taRightJustify;
  if (alignment & Qt::AlignJustify) return taJustify;
  return taLeftJustify;
}

void TRichEdit::SetParaAlignment(TAlignment value) {
  QTextBlockFormat format;
  switch (value) {
    case taLeftJustify: format.setAlignment(Qt::AlignLeft); break;
    case taRightJustify: format.setAlignment(Qt::AlignRight); break;
    case taCenter: format.setAlignment(Qt::AlignHCenter); break;
    case taJustify: format.setAlignment(Qt::AlignJustify); break;
  }
  ForEachCoveredBlock([&](QTextCursor& cursor, const QTextBlock&) { cursor.mergeBlockFormat(format); });
}

TRichEdit::TNumberingStyle TRichEdit::GetParaNumbering() const {
  return CoveredBlocks().first.textList() != nullptr ? nsBullet : nsNone;
}

void TRichEdit::SetParaNumbering(TNumberingStyle value) {
  if (value == nsNone) {
    ForEachCoveredBlock([](QTextCursor& cursor, const QTextBlock& block) {
      if (block.textList() == nullptr) return;
      QTextBlockFormat format = block.blockFormat();
      format.setObjectIndex(-1);  // leave the list; the paragraph keeps its own indent
      cursor.setBlockFormat(format);
    });
    return;
  }
  // One new bullet list that takes all covered paragraphs, also those that belonged to another list.
  QTextList* list = nullptr;
  ForEachCoveredBlock([&](QTextCursor& cursor, const QTextBlock& block) {
    if (list == nullptr) {
      QTextListFormat format;
      format.setStyle(QTextListFormat::ListDisc);
      format.setIndent(1);
      list = cursor.createList(format);
      return;
    }
    QTextBlockFormat format = block.blockFormat();
    format.setObjectIndex(list->objectIndex());
    cursor.setBlockFormat(format);
  });
}

namespace {

// The list of block when it is a list of the same kind (style and level) as list.
QTextList* ListLike(const QTextBlock& block, const QTextList* list) {
  QTextList* own = block.textList();
  if (own == nullptr || own->format().style() != list->format().style() ||
      own->format().indent() != list->format().indent())
    return nullptr;
  return own;
}

// The format that marks a copy made by a rich edit of this kind: its paragraphs are paragraphs with their own
// formatting, even where that formatting is none.
const QString kRichEditCopy = QStringLiteral("application/x-vexolin-rich-edit");

// True when source is plain text: no markup, or markup that says no more than its plain text (no formatting of
// characters or paragraphs), as a plain-text editor's copy has it, and not a copy of a rich edit of this kind.
bool IsPlainText(const QMimeData& source, QTextDocument* resources) {
  if (!source.hasHtml()) return true;
  return !source.hasFormat(kRichEditCopy) && QTextDocumentFragment::fromHtml(source.html(), resources).toHtml() ==
                                                 QTextDocumentFragment::fromPlainText(source.text()).toHtml();
}

// Qt's markup of a bullet carries its paragraph mark's formatting, which the bullet's text takes on where its own
// formatting leaves it open. Gives the text of every bullet of doc, there, what it shows: what shown has.
void SpellOutWhatBulletsShow(QTextDocument& doc, const QTextCharFormat& shown) {
  struct TRun {
    int Start, Length;
    QTextCharFormat Format;
  };
  std::vector<TRun> runs;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.textList() == nullptr) continue;
    const QMap<int, QVariant> mark = block.charFormat().properties();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      QTextCharFormat own = it.fragment().charFormat();
      for (auto property = mark.cbegin(); property != mark.cend(); ++property)
        if (!own.hasProperty(property.key()) && shown.hasProperty(property.key()))
          own.setProperty(property.key(), shown.property(property.key()));
      if (own != it.fragment().charFormat()) runs.push_back({it.fragment().position(), it.fragment().length(), own});
    }
  }
  for (const TRun& run : runs) {
    QTextCursor cursor(&doc);
    cursor.setPosition(run.Start);
    cursor.setPosition(run.Start + run.Length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(run.Format);
  }
}

}  // namespace

QMimeData* TRichEdit::createMimeDataFromSelection() const {
  const std::unique_ptr<QMimeData> made(QTextEdit::createMimeDataFromSelection());
  auto* data = new QMimeData;
  for (const QString& format : made->formats()) data->setData(format, made->data(format));

  // The markup comes from a copy of the selection, mended where Qt's loses formatting.
  const QTextCursor selection = textCursor();
  QTextDocument copy;
  copy.setDefaultFont(document()->defaultFont());
  QTextCursor(&copy).insertFragment(selection.selection());
  // A paragraph of the main text copied from its start with its mark: Qt's copy gives it its own formatting only
  // where it is the first paragraph of the text or a bullet, and Qt's markup opens the copy inside the paragraph,
  // which leaves the paragraph's formatting out of the copy.
  const QTextBlock start = document()->findBlock(selection.selectionStart());
  const bool wholeFirst = start.position() == selection.selectionStart() &&
                          selection.selectionEnd() >= start.position() + start.length() &&
                          start.textList() == nullptr && QTextCursor(start).currentFrame() == document()->rootFrame();
  if (wholeFirst) {
    QTextCursor first(&copy);
    first.setBlockFormat(start.blockFormat());
    first.setBlockCharFormat(start.charFormat());
  }
  QTextCharFormat shown;
  shown.setFont(document()->defaultFont());
  shown.setForeground(palette().text());
  SpellOutWhatBulletsShow(copy, shown);

  QTextCursor all(&copy);
  all.select(QTextCursor::Document);
  QString html = all.selection().toHtml();
  if (wholeFirst) {
    // The copy opens in front of the first paragraph's tag instead.
    const QString opening = QStringLiteral("<!--StartFragment-->");
    const qsizetype at = html.indexOf(opening);
    const qsizetype tag = at > 0 ? html.lastIndexOf(u'<', at - 1) : -1;
    if (tag >= 0) html.remove(at, opening.size()).insert(tag, opening);
  }
  data->setHtml(html);
  data->setData(kRichEditCopy, QByteArray("1"));
  return data;
}

void TRichEdit::insertFromMimeData(const QMimeData* data) {
  // Qt inserts nothing into an edit that does not take typing, and asks the data nothing.
  if (!(textInteractionFlags() & Qt::TextEditable)) return;
  const std::unique_ptr<QMimeData> copy = PastableCopy(data, acceptRichText());
  if (copy == nullptr) return;
  const QMimeData* source = copy.get();
  if (PasteLinesIntoList(*source)) return;
  if (!acceptRichText() || !source->hasHtml()) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  QTextDocument pasted;
  QTextCursor(&pasted).insertFragment(QTextDocumentFragment::fromHtml(source->html(), document()));
  // Qt's copy that starts in a bullet carries the list in a paragraph of its own, so that the copy begins with an
  // empty paragraph that is no part of it.
  QTextBlock first = pasted.begin();
  if (first.length() == 1 && first.next().textList() != nullptr) first = first.next();
  // A copy that takes paragraph marks along ends in what it took of the paragraph behind the last of them: its
  // start, which is empty when the copy ends at a mark.
  const QTextBlock last = pasted.lastBlock();
  QTextCursor cursor = textCursor();
  const int start = cursor.selectionStart();
  const bool atParagraphStart =
      pasted.rootFrame()->childFrames().isEmpty() && document()->findBlock(start).position() == start;
  if (first != last && !atParagraphStart) {
    QTextEdit::insertFromMimeData(source);
    return;
  }
  // The text of a pasted paragraph, with its character formatting, at the cursor; the first run replaces the
  // selection.
  const auto insertText = [&cursor](const QTextBlock& paragraph) {
    for (auto it = paragraph.begin(); !it.atEnd(); ++it)
      cursor.insertText(it.fragment().text(), it.fragment().charFormat());
  };
  cursor.beginEditBlock();  // one step to undo
  if (first != last) {
    // Paragraphs pasted at the start of one go in before it, each with its own paragraph formatting and mark. A
    // pasted bullet joins the list of the paragraph before it or behind it when that list is of the same kind;
    // the other lists of the copy come in as new ones.
    cursor.removeSelectedText();
    std::map<const QTextList*, QTextList*> lists;  // pasted list -> the one here
    for (QTextBlock paragraph = first; paragraph != last; paragraph = paragraph.next()) {
      cursor.insertBlock(cursor.blockFormat(), cursor.blockCharFormat());
      cursor.movePosition(QTextCursor::PreviousBlock);
      QTextBlockFormat format = paragraph.blockFormat();
      format.setObjectIndex(-1);
      cursor.setBlockFormat(format);
      cursor.setBlockCharFormat(paragraph.charFormat());
      if (const QTextList* list = paragraph.textList()) {
        QTextList*& here = lists[list];
        if (here == nullptr) here = ListLike(cursor.block().previous(), list);
        if (here == nullptr) here = ListLike(cursor.block().next(), list);
        if (here == nullptr)
          here = cursor.createList(list->format());
        else
          here->add(cursor.block());
      }
      insertText(paragraph);
      cursor.movePosition(QTextCursor::NextBlock);
    }
  }
  // The copy's last paragraph, which has no mark of its own, goes into the paragraph at the caret, as a copy
  // from within one paragraph does.
  insertText(last);
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
}

bool TRichEdit::PasteLinesIntoList(const QMimeData& source) {
  // As lines typed into a bullet are: the paragraphs that the line breaks make take the bullet's formatting, and
  // so its list, and the text takes the formatting at the caret.
  const QString text = source.text();
  QTextCursor cursor = textCursor();
  const bool lines = text.contains(u'\n') || text.contains(u'\r') || text.contains(QChar::ParagraphSeparator);
  if (!lines || document()->findBlock(cursor.selectionStart()).textList() == nullptr ||
      (acceptRichText() && !IsPlainText(source, document())))
    return false;
  cursor.beginEditBlock();  // one step to undo
  cursor.removeSelectedText();
  cursor.insertText(text);
  cursor.endEditBlock();
  setTextCursor(cursor);
  ensureCursorVisible();
  return true;
}

bool IsBulletStyle(QTextListFormat::Style style) {
  return style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
         style == QTextListFormat::ListSquare;
}

namespace {

// Qt draws a paragraph's bullet in the font of its paragraph mark (the break before the paragraph), beside
// the first line and centred on the height of that font, counted from the top of the line. That puts it on the
// line's baseline only when the line's text is as large as the mark: below a larger run the bullet stays high,
// beside text smaller than the mark it hangs low, even below the paragraph. The area it covers, in document
// coordinates, the first line, and how far the bullet has to move down (up when negative) so that its font's
// baseline is the line's baseline.
struct TBulletPlace {
  QRectF Area;
  QRectF Line;
  int Shift = 0;
};

TBulletPlace BulletPlace(const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  if (layout == nullptr || layout->lineCount() == 0) return {};
  const QTextLine line = layout->lineAt(0);
  const QFont mark = block.charFormat().font();
  const QFontMetrics metrics(mark);
  const int size = metrics.lineSpacing() / 3;
  const QRectF text = line.naturalTextRect().translated(layout->position());
  const qreal gap = metrics.horizontalAdvance(QLatin1Char(' '));
  const qreal left = block.textDirection() == Qt::RightToLeft ? text.right() + gap : text.left() - gap - size;
  TBulletPlace place;
  place.Area = QRectF(left, text.top() + metrics.height() / 2 - size / 2.0, size, size).adjusted(-1, -1, 1, 1);
  place.Line = line.rect().translated(layout->position());
  place.Shift = static_cast<int>(std::lround(line.ascent() - QFontMetricsF(mark).ascent()));
  return place;
}

// The place of the bullet of block when it is one that the edit moves: a bullet of the main text. Paragraphs in
// tables and other frames have backgrounds of their own: they keep Qt's place, as do paragraphs without a
// bullet; for them the place is empty, with no shift.
TBulletPlace MovablePlace(const QTextBlock& block) {
  const QTextList* list = block.textList();
  if (list == nullptr || !IsBulletStyle(list->format().style()) ||
      QTextCursor(block).currentFrame() != block.document()->rootFrame())
    return {};
  return BulletPlace(block);
}

// Calls f(bounds, place, drawn) with a paragraph's bounds, its bullet's place and where the bullet is drawn, Qt's
// place and the moved one together, for every bullet of the text from the first paragraph of the view on (a
// bullet that hangs below its paragraph may come from the paragraph above it) that the edit moves and that is
// drawn, where Qt put it or moved, within area.
template <typename F>
void ForEachMovedBullet(const QTextEdit& edit, const QRectF& area, F f) {
  const QAbstractTextDocumentLayout* layout = edit.document()->documentLayout();
  QTextBlock block = edit.cursorForPosition(QPoint(0, 0)).block();
  if (block.previous().isValid()) block = block.previous();
  for (; block.isValid(); block = block.next()) {
    const QRectF bounds = layout->blockBoundingRect(block);
    if (bounds.top() > area.bottom()) break;
    const TBulletPlace place = MovablePlace(block);
    const QRectF drawn = place.Area.united(place.Area.translated(0, place.Shift));
    if (place.Shift != 0 && drawn.intersects(area)) f(bounds, place, drawn);
  }
}

}  // namespace

QPoint TRichEdit::ScrollOffset() const {
  const QScrollBar* horizontal = horizontalScrollBar();
  const int x = isRightToLeft() ? horizontal->maximum() - horizontal->value() : horizontal->value();
  return {x, verticalScrollBar()->value()};
}

void TRichEdit::paintEvent(QPaintEvent* event) {
  WatchLayout();
  QTextEdit::paintEvent(event);
  QPainter painter(viewport());
  const QPoint offset = ScrollOffset();
  painter.translate(-offset);
  MoveBulletsToBaselines(painter, QRectF(event->rect().translated(offset)));
}

void TRichEdit::WatchLayout() {
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  if (layout == FWatchedLayout) return;
  disconnect(FLayoutUpdates);
  FWatchedLayout = layout;
  FLayoutUpdates = connect(layout, &QAbstractTextDocumentLayout::update, this, &TRichEdit::RepaintMovedBullets);
}

void TRichEdit::RepaintMovedBullets(const QRectF& changed) {
  // Qt repaints what the change laid out anew. A moved bullet sticks out of its paragraph: the old ones by no
  // more than bullets have been seen to, the new ones of what changed where they stand now.
  // The bullets are looked for in that area alone: what they cover is repainted, but searched no further.
  const QPoint offset = ScrollOffset();
  const QRectF visible = QRectF(viewport()->rect()).translated(offset);
  const QRectF searched = changed.adjusted(0, -FBulletReachAbove, 0, FBulletReachBelow).intersected(visible);
  if (searched.isEmpty()) return;
  QRectF repaint = searched;
  ForEachMovedBullet(*this, searched, [&](const QRectF& bounds, const TBulletPlace&, const QRectF& drawn) {
    NoteReach(bounds, drawn);
    repaint |= drawn;
  });
  viewport()->update(QRectF(visible.left(), repaint.top(), visible.width(), repaint.height())
                         .intersected(visible)
                         .translated(-offset)
                         .toAlignedRect());
}

void TRichEdit::NoteReach(const QRectF& bounds, const QRectF& drawn) {
  FBulletReachAbove = std::max(FBulletReachAbove, bounds.top() - drawn.top());
  FBulletReachBelow = std::max(FBulletReachBelow, drawn.bottom() - bounds.bottom());
}

void TRichEdit::MoveBulletsToBaselines(QPainter& painter, const QRectF& area) {
  QTextDocument& doc = *document();
  QAbstractTextDocumentLayout* layout = doc.documentLayout();
  const QBrush background = viewport()->palette().brush(viewport()->backgroundRole());
  const QBrush rootBackground = doc.rootFrame()->frameFormat().background();

  // What Qt paints a bullet with: the palette, and the selections that may cover the paragraph's start.
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette = palette();
  for (const ExtraSelection& extra : extraSelections()) context.selections.append({extra.cursor, extra.format});
  if (textCursor().hasSelection()) {
    const QPalette::ColorGroup group = hasFocus() ? QPalette::Active : QPalette::Inactive;
    QTextCharFormat selected;
    selected.setBackground(palette().brush(group, QPalette::Highlight));
    selected.setForeground(palette().brush(group, QPalette::HighlightedText));
    context.selections.append({textCursor(), selected});
  }

  ForEachMovedBullet(*this, area, [&](const QRectF& bounds, const TBulletPlace& place, const QRectF& drawn) {
    NoteReach(bounds, drawn);
    const QRectF moved = place.Area.translated(0, place.Shift);

    // Clear the bullet where Qt put it. Where it hangs into the paragraphs below, Qt paints them there again: a
    // clip that starts below this paragraph leaves its bullet out.
    painter.fillRect(place.Area, background);
    if (rootBackground.style() != Qt::NoBrush) painter.fillRect(place.Area, rootBackground);
    const QRectF below = place.Area.intersected(
        QRectF(place.Area.left(), bounds.bottom(), place.Area.width(), place.Area.bottom() - bounds.bottom()));
    if (!below.isEmpty()) {
      painter.save();
      painter.setClipRect(below);
      context.clip = QRectF(below.left(), bounds.bottom() + 1, below.width(), std::max<qreal>(below.height(), 1));
      layout->draw(&painter, context);
      painter.restore();
    }
    // Then let Qt paint the bullet again, moved: a clip across the middle of the first line draws this paragraph
    // alone.
    painter.save();
    painter.setClipRect(moved);
    painter.translate(0, place.Shift);
    context.clip = QRectF(place.Area.left(), place.Line.center().y(), place.Area.width(), 1);
    layout->draw(&painter, context);
    painter.restore();
  });
}

bool TRichEdit::CanUndo() const { return document()->isUndoAvailable(); }

void TRichEdit::Undo() { undo(); }

void TRichEdit::CutToClipboard() { cut(); }

void TRichEdit::CopyToClipboard() { copy(); }

void TRichEdit::PasteFromClipboard() { paste(); }

void TRichEdit::ClearSelection() {
  if (isReadOnly()) return;
  QTextCursor cursor = textCursor();
  cursor.removeSelectedText();
  setTextCursor(cursor);
}

bool ClipboardHasText() {
  const QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard != nullptr ? clipboard->mimeData() : nullptr;
  return data != nullptr && data->hasText();
}

std::unique_ptr<QMimeData> PastableCopy(const QMimeData* source, bool richText) {
  if (source == nullptr) return nullptr;
  const QString markdown = QStringLiteral("text/markdown");
  const QString html = QStringLiteral("text/html");
  const QString qtRichText = QStringLiteral("application/x-qrichtext");
  // What QMimeData::text gives: the first of these that holds anything, and else the addresses of a list of them.
  const QStringList text{QStringLiteral("text/plain;charset=utf-8"), QStringLiteral("text/plain"),
                         QStringLiteral("text/uri-list")};

  const QStringList offered = source->formats();  // the only question about formats
  auto copy = std::make_unique<QMimeData>();
  bool content = false;  // whether a format that can be inserted holds anything
  bool textRead = false;
  for (qsizetype i = 0; i < offered.size(); ++i) {
    const QString& format = offered[i];
    if (text.contains(format) && !textRead) {
      const QString plain = source->text();
      if (!plain.isNull()) copy->setText(plain);
      content |= !plain.isEmpty();
      textRead = true;
    } else if (richText && format == html) {
      const QString markup = source->html();
      copy->setHtml(markup);
      content |= !markup.isEmpty();
    } else if ((format == markdown && i == 0) || (richText && (format == qtRichText || format == kRichEditCopy))) {
      const QByteArray bytes = source->data(format);
      copy->setData(format, bytes);
      content |= !bytes.isEmpty();
    }
  }
  return content ? std::move(copy) : nullptr;
}

// ----------------------------------------------------------------- TMemo --

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {}

void TMemo::insertFromMimeData(const QMimeData* data) {
  // As in the rich edit, a memo that does not take typing asks the data nothing; and as Qt's own, an insert into a
  // memo takes neither markup nor Qt's old rich-text format.
  if (!(textInteractionFlags() & Qt::TextEditable)) return;
  if (const std::unique_ptr<QMimeData> copy = PastableCopy(data, false)) QPlainTextEdit::insertFromMimeData(copy.get());
}

// ------------------------------------------------------- TFontDialogForm --

namespace {

// The largest point size that the dialog gives the text: the top of the range that Qt's chooser allows in its size
// box (1 to 512). The box lets typing and pasting go on up to 999, and text set into it may hold any number; the
// chooser then gives such a size as it is, though the box marks it as not acceptable.
constexpr int kLargestPointSize = 512;

// Whether text in the size box is a valid size: a whole number of points from 1 to the largest size. Blanks around
// the number count for nothing, for the chooser as well.
bool IsValidSize(const QString& text) {
  bool number = false;
  const int size = text.toInt(&number);
  return number && size >= 1 && size <= kLargestPointSize;
}

struct TNamedColor {
  const char* name;
  QRgb rgb;
};

// The sixteen colours that font dialogs traditionally offer.
constexpr TNamedColor kStandardColors[] = {
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Black"), qRgb(0, 0, 0)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Maroon"), qRgb(128, 0, 0)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Green"), qRgb(0, 128, 0)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Olive"), qRgb(128, 128, 0)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Navy"), qRgb(0, 0, 128)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Purple"), qRgb(128, 0, 128)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Teal"), qRgb(0, 128, 128)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Gray"), qRgb(128, 128, 128)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Silver"), qRgb(192, 192, 192)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Red"), qRgb(255, 0, 0)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Lime"), qRgb(0, 255, 0)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Yellow"), qRgb(255, 255, 0)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Blue"), qRgb(0, 0, 255)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Fuchsia"), qRgb(255, 0, 255)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "Aqua"), qRgb(0, 255, 255)},
    {QT_TRANSLATE_NOOP("vexolin::TFontDialogForm", "White"), qRgb(255, 255, 255)},
};

// The style of the family that is as bold and as italic as font, of the nearest weight. Where the family has no
// such style, the weight comes first: "Bold" for bold italic text where the family has no "Bold Italic", "Bold
// Italic" for bold upright text where it has italic styles only. Of styles that differ in width only, such as
// "Bold" and "Condensed Bold", the shorter name is the plain one.
QString NearestStyle(const QString& family, const QFont& font) {
  using TDistance = std::tuple<bool, bool, int, qsizetype>;
  QString best;
  TDistance least;
  for (const QString& style : QFontDatabase::styles(family)) {
    const QFont candidate = QFontDatabase::font(family, style, 12);
    const TDistance distance{candidate.bold() != font.bold(), candidate.italic() != font.italic(),
                             std::abs(candidate.weight() - font.weight()), style.size()};
    if (best.isNull() || distance < least) {
      best = style;
      least = distance;
    }
  }
  return best;
}

// Qt's font dialog as a part of TFontDialogForm. What would close it as a dialog of its own closes the form
// instead, and the chooser stays: Enter in its lists (which Qt's chooser takes as its own OK), Enter in its size
// box (which it leaves to buttons it does not show here) and Escape.
class TFontChooser : public QFontDialog {
public:
  using QFontDialog::QFontDialog;

  void done(int result) override {
    if (auto* form = qobject_cast<QDialog*>(parentWidget())) form->done(result);
  }

protected:
  void keyPressEvent(QKeyEvent* event) override {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (enter && plain)
      accept();
    else
      QFontDialog::keyPressEvent(event);
  }
};

QIcon Swatch(const QColor& color) {
  QPixmap pixmap(16, 12);
  pixmap.fill(color);
  return QIcon(pixmap);
}

}  // namespace

TFontDialogForm::TFontDialogForm(const QFont& font, const QColor& color, QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Font"));

  // Qt's font dialog, embedded as a plain widget without its own buttons.
  FFontChooser = new TFontChooser(this);
  FFontChooser->setWindowFlags(Qt::Widget);
  FFontChooser->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
  // Of the chooser's line edits only the size box takes typing; those of the family and the style are read-only.
  for (QLineEdit* box : FFontChooser->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
    if (!box->isReadOnly()) FSizeBox = box;
  FFontChooser->setCurrentFont(font);
  if (PlainFamilyName(FFontChooser->currentFont().family()).compare(font.family(), Qt::CaseInsensitive) != 0) {
    // Qt shows a family that is not installed as the application's default family, whose styles may lack the
    // font's weight and slant; the family that the text is drawn in is what the user sees of it.
    QFont drawn = font;
    drawn.setFamily(QFontInfo(font).family());
    FFontChooser->setCurrentFont(drawn);
  }
  FGivenFont = font;
  FWantedStyle = font;
  if (FSizeBox != nullptr) FSizeText = FSizeBox->text();
  ShowStyleOf(font);
  FChosenFont = FFontChooser->currentFont();
  connect(FFontChooser, &QFontDialog::currentFontChanged, this, &TFontDialogForm::ChooserChanged);
  // A click on the entry that a list of the chooser shows already changes nothing there, and picks it all the same.
  const QList<QListView*> lists = FFontChooser->findChildren<QListView*>(Qt::FindDirectChildrenOnly);
  qsizetype list = 0;
  for (const TFontAttribute attribute : {faFamily, faStyle, faSize})  // the lists in the order Qt builds them
    if (list < lists.size())
      connect(lists[list++], &QAbstractItemView::clicked, this, [this, attribute] { FPicked.Include(attribute); });
  if (FSizeBox != nullptr) {
    // Where the chooser shows another family, style or writing system, it writes its size box anew without a
    // signal, and not only before it tells of its new font; so the box gets its text back when the chooser is done.
    // The chooser hears of a change in the box itself before the form does.
    connect(FSizeBox, &QLineEdit::textChanged, this, [this](const QString& text) { FSizeText = text; });
    const auto keep = [this] { KeepSizeText(FSizeText); };
    for (qsizetype i = 0; i < std::min<qsizetype>(lists.size(), 2); ++i)  // families and styles
      connect(lists[i]->selectionModel(), &QItemSelectionModel::currentChanged, this, keep);
    for (QComboBox* systems : FFontChooser->findChildren<QComboBox*>(Qt::FindDirectChildrenOnly))
      connect(systems, &QComboBox::activated, this, keep);
  }

  FColorList = new QComboBox(this);
  const QColor rgb = color.toRgb();
  int current = -1;
  for (const TNamedColor& entry : kStandardColors) {
    const QColor standard = QColor::fromRgb(entry.rgb);
    if (standard == rgb) current = FColorList->count();
    FColorList->addItem(Swatch(standard), tr(entry.name), standard);
  }
  if (current < 0) {
    current = FColorList->count();
    FColorList->addItem(Swatch(rgb), tr("Custom"), rgb);
  }
  FColorList->setCurrentIndex(current);
  connect(FColorList, &QComboBox::activated, this, [this] { FPicked.Include(faColor); });

  auto* colorLabel = new QLabel(tr("&Colour:"), this);
  colorLabel->setBuddy(FColorList);
  auto* colorRow = new QHBoxLayout;
  colorRow->addWidget(colorLabel);
  colorRow->addWidget(FColorList);
  colorRow->addStretch(1);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  // Enter outside the chooser, in the colour list for one, confirms the dialog as well.
  buttons->button(QDialogButtonBox::Ok)->setDefault(true);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FFontChooser);
  layout->addLayout(colorRow);
  layout->addWidget(buttons);
}

void TFontDialogForm::ChooserChanged() {
  const QFont chosen = FFontChooser->currentFont();
  if (chosen.family() != FChosenFont.family()) {
    // Qt would keep the style of the family before, by its name: when the user walks through the list, that of
    // any family on the way.
    ShowStyleOf(FWantedStyle);
    FPicked.Include(faFamily);
  } else if (QFontDatabase::styleString(chosen) != QFontDatabase::styleString(FChosenFont)) {
    FPicked.Include(faStyle);
    FWantedStyle = chosen;
  }
  if (chosen.pointSize() != FChosenFont.pointSize()) FPicked.Include(faSize);
  if (chosen.underline() != FChosenFont.underline()) FPicked.Include(faUnderline);
  if (chosen.strikeOut() != FChosenFont.strikeOut()) FPicked.Include(faStrikeOut);
  FChosenFont = FFontChooser->currentFont();
}

QFont TFontDialogForm::Selected(const QFont& chosen) const {
  QFont font = FGivenFont;
  if (FPicked.Contains(faFamily)) font.setFamily(PlainFamilyName(chosen.family()));
  if (FPicked.Contains(faFamily) || FPicked.Contains(faStyle)) {
    font.setStyleName(chosen.styleName());
    font.setWeight(chosen.weight());
    font.setStyle(chosen.style());
  }
  if (FPicked.Contains(faSize) && HoldsValidSize()) font.setPointSize(chosen.pointSize());
  font.setUnderline(chosen.underline());
  font.setStrikeOut(chosen.strikeOut());
  return font;
}

QFont TFontDialogForm::SelectedFont() const { return Selected(FFontChooser->currentFont()); }

TFontAttributes TFontDialogForm::PickedAttributes() const {
  TFontAttributes picked = FPicked;
  if (!HoldsValidSize()) picked.Exclude(faSize);
  return picked;
}

bool TFontDialogForm::HoldsValidSize() const { return FSizeBox == nullptr || IsValidSize(FSizeBox->text()); }

void TFontDialogForm::KeepSizeText(const QString& text) {
  if (FSizeBox == nullptr || FSizeBox->text() == text || IsValidSize(text)) return;
  // The chooser takes the text back for the number it had taken it for, and its font stays as it is.
  const QSignalBlocker quiet(FFontChooser);
  FSizeBox->setText(text);
}

void TFontDialogForm::ShowStyleOf(const QFont& font) {
  // Qt keeps the style by its name, and else shows the family's first style, which may well be italic.
  QFont shown = FFontChooser->currentFont();
  shown.setStyleName(NearestStyle(shown.family(), font));
  // The chooser writes the size of the font it is given into its size box, also as the entry of its size list that
  // it picks: where the box holds no valid size, that is the platform's default size, which the user never chose.
  // The box keeps what the user left there.
  const QString sizeText = FSizeText;
  const QSignalBlocker quiet(FFontChooser);
  FFontChooser->setCurrentFont(shown);
  KeepSizeText(sizeText);
}

QColor TFontDialogForm::SelectedColor() const { return FColorList->currentData().value<QColor>(); }

QString PlainFamilyName(const QString& family) {
  if (!family.endsWith(u']')) return family;
  const QString plain = family.left(family.lastIndexOf(u'[')).trimmed();
  return plain.isEmpty() ? family : plain;
}

// ----------------------------------------------------------- TFontDialog --

bool TFontDialog::Execute() {
  QWidget* parent = FParentWindow != nullptr ? FParentWindow.data() : QApplication::activeWindow();
  TFontDialogForm form(FFont, FColor, parent);
  if (!Run(form)) return false;
  FFont = form.SelectedFont();
  FColor = form.SelectedColor();
  FPicked = form.PickedAttributes();
  return true;
}

bool TFontDialog::Run(TFontDialogForm& form) { return form.exec() == QDialog::Accepted; }

}  // namespace vexolin
