// The visual pieces the context menu stands on, built on Qt 6 Widgets:
//   TPopupMenu  - a popup menu that records the control it was invoked for and fires OnPopup before it shows;
//   TRichEdit   - a QTextEdit with the selection and paragraph semantics a rich-edit control has;
//   TMemo       - a QPlainTextEdit whose paste and drop take the same guard as the rich edit's;
//   IFontDialog - a font dialog that carries the text colour with the font; TFontDialog is the Qt one.
#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextFormat>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "VxEnumSet.h"

class QAbstractTextDocumentLayout;
class QComboBox;
class QFontDialog;
class QLineEdit;
class QMimeData;
class QPainter;

namespace vexolin {

// ------------------------------------------------------------ TPopupMenu --

// A popup menu that a control shows on its context-menu request. The control records itself as the popup
// component before it calls Popup, so that the menu's commands know whom to act on.
class TPopupMenu : public QMenu {
  Q_OBJECT

public:
  explicit TPopupMenu(QWidget* owner = nullptr);

  // The control for which the menu is being invoked; set by that control before every popup.
  QWidget* GetPopupComponent() const { return FPopupComponent.data(); }
  void SetPopupComponent(QWidget* component) { FPopupComponent = component; }

  // Fired with the menu as sender whenever the menu is about to be shown through Popup.
  using TNotifyEvent = std::function<void(QObject* sender)>;
  const TNotifyEvent& GetOnPopup() const { return FOnPopup; }
  void SetOnPopup(TNotifyEvent handler) { FOnPopup = std::move(handler); }

  // A menu that is being edited in a designer builds nothing when it is loaded.
  bool GetDesigning() const { return FDesigning; }
  void SetDesigning(bool value) { FDesigning = value; }

  // Notification that the menu has been read from its form; a menu created in code is told by its host.
  virtual void Loaded() {}
  // Fires OnPopup and shows the menu at (X, Y) in screen coordinates. Does not wait for the user.
  virtual void Popup(int X, int Y);

protected:
  void DoPopup();

private:
  QPointer<QWidget> FPopupComponent;
  TNotifyEvent FOnPopup;
  bool FDesigning = false;
};

// ------------------------------------------------------------- TRichEdit --

// The character attributes that a font dialog sets: family, point size, style (weight and slant), underline,
// strike-out and colour.
enum TFontAttribute : std::uint8_t { faFamily, faSize, faStyle, faUnderline, faStrikeOut, faColor };
using TFontAttributes = TEnumSet<TFontAttribute>;

// A QTextEdit with the rich-edit behaviour the context menu relies on:
//  - the selection's character attributes are read from its FIRST character (Qt's own cursor format of a
//    selection is that of the last one) and written to the whole selection; with no selection they are the
//    insertion point's attributes;
//  - paragraph attributes are read from the first paragraph that the selection covers and written to exactly
//    the paragraphs it covers: a selection that ends at the very start of a paragraph does not cover that one;
//  - positions and lengths count characters (UTF-16 units), one per paragraph break.
class TRichEdit : public QTextEdit {
  Q_OBJECT

public:
  enum TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
  using TFontStyles = TEnumSet<TFontStyle>;
  enum TAlignment : std::uint8_t { taLeftJustify, taRightJustify, taCenter, taJustify };
  enum TNumberingStyle : std::uint8_t { nsNone, nsBullet };

  explicit TRichEdit(QWidget* parent = nullptr);

  // The menu shown on a context-menu request; not owned. Without one the edit shows Qt's standard menu.
  TPopupMenu* GetPopupMenu() const { return FPopupMenu.data(); }
  void SetPopupMenu(TPopupMenu* menu) { FPopupMenu = menu; }

  // Selection, in characters. Setting the start collapses the selection there; setting the length extends
  // it from the start. Both clamp to the text.
  int GetSelStart() const;
  void SetSelStart(int value);
  int GetSelLength() const;
  void SetSelLength(int value);
  void Select(int start, int length);
  int GetTextLen() const;

  // Character attributes of the selection.
  TFontStyles GetSelStyle() const;
  void SetSelStyle(TFontStyles value);
  QColor GetSelColor() const;
  void SetSelColor(const QColor& value);
  // Family, point size and the four styles; writing applies all of them.
  QFont GetSelFont() const;
  void SetSelFont(const QFont& value);
  // Font and colour together, as one step to undo: of family, point size, the four styles and colour, those in
  // which font and color differ from wasFont and wasColor, and those that picked names (the style: weight and
  // slant), go to the whole selection; every character keeps the others as it has them. Nothing changes where
  // nothing differs and nothing is picked.
  void ChangeSelAttributes(const QFont& wasFont, const QColor& wasColor, const QFont& font, const QColor& color,
                           TFontAttributes picked = {});

  // Paragraph attributes of the selection.
  TAlignment GetParaAlignment() const;
  void SetParaAlignment(TAlignment value);
  TNumberingStyle GetParaNumbering() const;
  void SetParaNumbering(TNumberingStyle value);

  // Editing commands. The clipboard commands and Clear respect read-only like the keyboard does.
  bool CanUndo() const;
  void Undo();
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  // Deletes the selected text (the edit's "Delete" command); the clipboard is left alone.
  void ClearSelection();
  // QTextEdit's selectAll() is the select-all command.

protected:
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Copy, cut and drags: Qt's data, with markup in which every character has its own formatting, whatever its
  // paragraph mark has, and a paragraph copied from its start with its mark has its own paragraph formatting;
  // marked as a rich edit's copy, so that its paragraphs are never taken for lines of plain text.
  QMimeData* createMimeDataFromSelection() const override;
  // Paste, the paste keys and drops, which insert from PastableCopy, and nothing where that is null: text copied from
  // within one paragraph goes into the paragraph at the caret with its character formatting only; paragraphs copied
  // with their marks go in before the paragraph at whose start the caret stands, with their bullets, and what the
  // copy took along behind its last mark joins that paragraph as its start; lines of plain text (not a rich edit's
  // copy) pasted into a bullet become bullets of its list; anything else is inserted as Qt inserts it.
  void insertFromMimeData(const QMimeData* source) override;
  // Qt's painting, with every bullet moved onto the baseline of the line it marks, up or down: Qt places it by
  // the size of the paragraph mark, not by the line's text.
  void paintEvent(QPaintEvent* event) override;

private:
  QTextCharFormat FirstSelectedCharFormat() const;
  QFont ResolvedFont(const QTextCharFormat& format) const;
  // First and last paragraph that the selection covers.
  std::pair<QTextBlock, QTextBlock> CoveredBlocks() const;
  void ForEachCoveredBlock(const std::function<void(QTextCursor&, const QTextBlock&)>& change);
  // Pastes the plain text of source, when it has lines, into the bullet at the caret: each line a bullet of that
  // list. False, with nothing done, where that is not the case.
  bool PasteLinesIntoList(const QMimeData& source);
  void MoveBulletsToBaselines(QPainter& painter, const QRectF& area);
  // The position of the viewport in the document.
  QPoint ScrollOffset() const;
  // Follows the document's layout, whose changes may move bullets.
  void WatchLayout();
  // After a change of the layout: repaints, beside what changed, where a moved bullet was drawn and where it is
  // drawn now, which may stick out of its paragraph.
  void RepaintMovedBullets(const QRectF& changed);
  // Notes how far a bullet drawn at drawn sticks out of its paragraph's bounds.
  void NoteReach(const QRectF& bounds, const QRectF& drawn);

  QPointer<TPopupMenu> FPopupMenu;
  QPointer<QAbstractTextDocumentLayout> FWatchedLayout;
  QMetaObject::Connection FLayoutUpdates;
  // How far moved bullets have been seen to stick out of their paragraphs, above and below.
  qreal FBulletReachAbove = 0;
  qreal FBulletReachBelow = 0;
};

// True when the clipboard holds data that can be pasted as text.
bool ClipboardHasText();

// What every paste and drop into the text controls here inserts from: a copy of source in the formats that such an
// insert can use, read from source once, in the order source gives them: the text; with richText, the markup, Qt's
// old rich-text format and a rich edit's own mark; and markdown where it is the first format, as Qt's text controls
// take it only then. Null for no data, and where none of those formats holds anything.
// Data from another program's clipboard or drag asks that program again at every question, and one that quits in
// between answers the next question with nothing: a first answer with formats and a later one with none crashes Qt
// 6.4's text controls, which read the first format without looking whether there is one. The copy answers the same
// every time, and it holds only the formats that can be inserted, not every format the program offers, which may be
// many and slow to hand over.
std::unique_ptr<QMimeData> PastableCopy(const QMimeData* source, bool richText);

// ----------------------------------------------------------------- TMemo --

// A plain-text edit (a memo) whose paste, paste keys and drops insert from PastableCopy, and nothing where that is
// null; otherwise QPlainTextEdit.
class TMemo : public QPlainTextEdit {
  Q_OBJECT

public:
  explicit TMemo(QWidget* parent = nullptr);

protected:
  void insertFromMimeData(const QMimeData* source) override;
};

// True for the list styles that mark their paragraphs with a bullet (disc, circle, square), not a number.
bool IsBulletStyle(QTextListFormat::Style style);

// ----------------------------------------------------------- IFontDialog --

// A font dialog: the font and colour it starts with, and after a confirmed Execute the ones the user chose.
class IFontDialog {
public:
  virtual ~IFontDialog() = default;
  virtual QFont GetFont() const = 0;
  virtual void SetFont(const QFont& value) = 0;
  virtual QColor GetColor() const = 0;
  virtual void SetColor(const QColor& value) = 0;
  // Runs the dialog modally; true when the user confirmed it.
  virtual bool Execute() = 0;
  // The attributes that the user set in the last confirmed Execute, also those set to the value they had. A dialog
  // that does not tell gives none: then only what differs from the font and colour it was given counts.
  virtual TFontAttributes GetPicked() const { return {}; }
};

// A family name as the text's readers know it: Qt lists a family that several foundries provide with the
// foundry in brackets, "Nimbus Roman [urw]", which is the family "Nimbus Roman".
QString PlainFamilyName(const QString& family);

// The window of TFontDialog: Qt's font chooser with a colour list below it and OK / Cancel buttons. Enter anywhere
// in it confirms it as OK does, Escape cancels it; the chooser itself never closes.
// The chooser shows a family that is not installed as the family that its text is drawn in, or else as the one Qt
// falls back to, whose styles may lack the font's weight or slant; so the form changes only what the user changes
// in the chooser. A size that the size box of the chooser does not hold as a valid one (nothing, 0, a negative
// number, what is not a whole number, more than the largest size) the form does not give: every character keeps
// its own size then.
class TFontDialogForm : public QDialog {
  Q_OBJECT

public:
  TFontDialogForm(const QFont& font, const QColor& color, QWidget* parent = nullptr);

  // The font the form started with, with the chooser's family (by its plain name) once the user picked one, its
  // weight and slant once the user picked a family or a style, its size once the user chose one that the size box
  // holds as a valid size, and underline and strike-out as the chooser shows them.
  QFont SelectedFont() const;
  QColor SelectedColor() const;
  // What the user set: a family, style or size picked in the chooser's lists, also the one shown, a size typed,
  // underline or strike-out switched, a colour chosen from the list, also the one shown; the size only while the
  // size box holds a valid one.
  TFontAttributes PickedAttributes() const;
  QFontDialog* FontChooser() const { return FFontChooser; }
  QComboBox* ColorList() const { return FColorList; }
  // The chooser's size box, the one of its line edits that takes typing; none where Qt's chooser has no such box.
  QLineEdit* SizeBox() const { return FSizeBox; }

private:
  // Records what the user changed in the chooser. A family that the user reaches, by a click, by typing or with
  // the arrow keys, comes with the weight and slant of the style the user picked last, or else of the font the form
  // started with, where it has them; else with the style that keeps the weight first.
  void ChooserChanged();
  // What SelectedFont gives while the chooser shows chosen.
  QFont Selected(const QFont& chosen) const;
  // Makes the chooser show the style of its family that is nearest to the weight and slant of font. A size box that
  // holds no valid size keeps what it holds.
  void ShowStyleOf(const QFont& font);
  // Whether the size box holds a valid size: a whole number of points from 1 to the largest size. Qt's chooser
  // takes nothing, 0, a negative number or what is not a number for the platform's default size, and a number
  // beyond its range as it is.
  bool HoldsValidSize() const;
  // Where text, what the user left in the size box, is no valid size, puts it back there: the chooser writes the
  // number it took that for (0, or the platform's default size) when it shows another family, style or writing
  // system.
  void KeepSizeText(const QString& text);

  QFontDialog* FFontChooser;
  QLineEdit* FSizeBox = nullptr;
  QString FSizeText;  // what the user, or a program, last put into the size box
  QComboBox* FColorList;
  QFont FGivenFont;    // the font the form started with
  QFont FChosenFont;   // the chooser's font as of its last change
  QFont FWantedStyle;  // the weight and slant a family comes with: the given font's, or the last picked style's
  TFontAttributes FPicked;
};

// The Qt font dialog. Execute shows a TFontDialogForm over the parent window (the active window when none
// is set) and takes the chosen font and colour when the user confirms.
class TFontDialog : public IFontDialog {
public:
  TFontDialog() = default;

  QFont GetFont() const override { return FFont; }
  void SetFont(const QFont& value) override { FFont = value; }
  QColor GetColor() const override { return FColor; }
  void SetColor(const QColor& value) override { FColor = value; }
  bool Execute() override;
  TFontAttributes GetPicked() const override { return FPicked; }

  QWidget* GetParentWindow() const { return FParentWindow.data(); }
  void SetParentWindow(QWidget* value) { FParentWindow = value; }

protected:
  // Runs the form modally; true when the user confirmed it.
  virtual bool Run(TFontDialogForm& form);

private:
  QFont FFont;
  QColor FColor{Qt::black};
  TFontAttributes FPicked;
  QPointer<QWidget> FParentWindow;
};

}  // namespace vexolin
