#include "zrRichPopup.h"

#include <QActionGroup>

namespace vexolin {

namespace {

using THandler = void (TZRRichPopUpMenu::*)(QObject*);

// The German captions are written with escapes so that they do not depend on the source file's encoding:
// \u00fc = u umlaut, \u00e4 = a umlaut, \u00f6 = o umlaut.
struct TItemText {
  const char16_t* english;
  const char16_t* german;
};

constexpr TItemText kCaptions[] = {
    {u"Undo", u"R\u00fcckg\u00e4ngig"},
    {u"-", u"-"},
    {u"Cut", u"Ausschneiden"},
    {u"Copy", u"Kopieren"},
    {u"Paste", u"Einf\u00fcgen"},
    {u"Delete", u"L\u00f6schen"},
    {u"Select all", u"Alles markieren"},
    {u"-", u"-"},
    {u"Font...", u"Schriftart..."},
    {u"-", u"-"},
    {u"Bold", u"Fett"},
    {u"Underlined", u"Unterstrichen"},
    {u"Italic", u"Kursiv"},
    {u"-", u"-"},
    {u"Align left", u"Linksb\u00fcndig"},
    {u"Centered", u"Zentriert"},
    {u"Align Right", u"Rechtsb\u00fcndig"},
    {u"-", u"-"},
    {u"Bullet", u"Aufz\u00e4hlung"},
    {u"Hyperlink", u"Hyperlink"},
};

}  // namespace

TZRRichPopUpMenu::TZRRichPopUpMenu(QWidget* owner) : TPopupMenu(owner) {}

TZRRichPopUpMenu::~TZRRichPopUpMenu() = default;

void TZRRichPopUpMenu::Loaded() {
  TPopupMenu::Loaded();
  if (GetDesigning()) return;

  int next = 0;
  auto add = [this, &next](THandler handler) {
    const TItemText& text = kCaptions[next++];
    const QString caption = QString::fromUtf16(FLanguage == roGerman ? text.german : text.english);
    auto* item = new TMenuItem(this);
    // A caption of one hyphen makes a separator line. Qt would draw a separator's text beside the line as
    // a section title, so the separator keeps no text.
    if (caption == u"-")
      item->setSeparator(true);
    else
      item->setText(caption);
    if (handler != nullptr)
      connect(item, &QAction::triggered, this, [this, item, handler] { (this->*handler)(item); });
    addAction(item);
    return item;
  };
  auto addCheckable = [&add](THandler handler) {
    TMenuItem* item = add(handler);
    item->setCheckable(true);  // Qt draws a check mark only on checkable actions
    return item;
  };

  FUndoItem = add(&TZRRichPopUpMenu::UndoClick);
  add(nullptr);
  FCutItem = add(&TZRRichPopUpMenu::CutClick);
  FCopyItem = add(&TZRRichPopUpMenu::CopyClick);
  FPasteItem = add(&TZRRichPopUpMenu::PasteClick);
  FDeleteItem = add(&TZRRichPopUpMenu::DeleteClick);
  FSelectAllItem = add(&TZRRichPopUpMenu::SelectAllClick);
  FEditSeparator = add(nullptr);
  if (FFontDialog == nullptr) {
    FOwnFontDialog = std::make_unique<TFontDialog>();
    FFontDialog = FOwnFontDialog.get();
  }
  FFontItem = add(&TZRRichPopUpMenu::FontClick);
  FFontSeparator = add(nullptr);
  FBoldItem = addCheckable(&TZRRichPopUpMenu::BoldClick);
  FUnderlineItem = addCheckable(&TZRRichPopUpMenu::UnderlineClick);
  FItalicItem = addCheckable(&TZRRichPopUpMenu::ItalicClick);
  FStyleSeparator = add(nullptr);
  FAlignLeftItem = addCheckable(&TZRRichPopUpMenu::AlignLeftClick);
  FCenterItem = addCheckable(&TZRRichPopUpMenu::CenterClick);
  FAlignRightItem = addCheckable(&TZRRichPopUpMenu::AlignRightClick);
  FAlignSeparator = add(nullptr);
  FBulletItem = addCheckable(&TZRRichPopUpMenu::BulletClick);
  FHyperlinkItem = add(&TZRRichPopUpMenu::HyperlinkClick);

  // The alignments are radio items of one group: checking one unchecks the others.
  auto* alignments = new QActionGroup(this);
  alignments->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
  for (TMenuItem* item : {FAlignLeftItem, FCenterItem, FAlignRightItem}) alignments->addAction(item);
  FAlignLeftItem->setChecked(true);
}

void TZRRichPopUpMenu::Popup(int X, int Y) {
  DoPopup();
  UpdateItems();
  TPopupMenu::Popup(X, Y);  // fires OnPopup once more, as every popup does
}

void TZRRichPopUpMenu::UpdateItems() {
  FRichEdit = qobject_cast<TRichEdit*>(GetPopupComponent());
  if (FUndoItem == nullptr) return;  // Loaded has not run: there is nothing to update

  // Shown for anything but a rich edit, the menu offers nothing: every command needs one.
  TRichEdit* edit = FRichEdit.data();
  const bool hasEdit = edit != nullptr;
  const int selLength = hasEdit ? edit->GetSelLength() : 0;

  FUndoItem->setEnabled(hasEdit && edit->CanUndo());
  FCutItem->setEnabled(selLength > 0);
  FCopyItem->setEnabled(selLength > 0);
  FDeleteItem->setEnabled(selLength > 0);
  FPasteItem->setEnabled(hasEdit && ClipboardHasText());
  FSelectAllItem->setEnabled(hasEdit && edit->GetTextLen() > selLength);
  for (TMenuItem* item : {FFontItem, FBoldItem, FUnderlineItem, FItalicItem, FAlignLeftItem, FCenterItem,
                          FAlignRightItem, FBulletItem, FHyperlinkItem})
    item->setEnabled(hasEdit);

  const TRichEdit::TFontStyles styles = hasEdit ? edit->GetSelStyle() : TRichEdit::TFontStyles();
  FBoldItem->setChecked(styles.Contains(TRichEdit::fsBold));
  FUnderlineItem->setChecked(styles.Contains(TRichEdit::fsUnderline));
  FItalicItem->setChecked(styles.Contains(TRichEdit::fsItalic));

  // Justified paragraphs mark none of the three.
  const int alignment = hasEdit ? edit->GetParaAlignment() : -1;
  FAlignLeftItem->setChecked(alignment == TRichEdit::taLeftJustify);
  FCenterItem->setChecked(alignment == TRichEdit::taCenter);
  FAlignRightItem->setChecked(alignment == TRichEdit::taRightJustify);

  FBulletItem->setChecked(hasEdit && edit->GetParaNumbering() != TRichEdit::nsNone);
}

void TZRRichPopUpMenu::UndoClick(QObject*) {
  if (FRichEdit) FRichEdit->Undo();
}

void TZRRichPopUpMenu::CutClick(QObject*) {
  if (FRichEdit) FRichEdit->CutToClipboard();
}

void TZRRichPopUpMenu::CopyClick(QObject*) {
  if (FRichEdit) FRichEdit->CopyToClipboard();
}

void TZRRichPopUpMenu::PasteClick(QObject*) {
  if (FRichEdit) FRichEdit->PasteFromClipboard();
}

void TZRRichPopUpMenu::DeleteClick(QObject*) {
  if (FRichEdit) FRichEdit->ClearSelection();
}

void TZRRichPopUpMenu::SelectAllClick(QObject*) {
  if (FRichEdit) FRichEdit->selectAll();
}

void TZRRichPopUpMenu::FontClick(QObject*) {
  if (FFontDialog == nullptr || !FRichEdit) return;
  // The dialog shows the first character's attributes; what the user picks goes to every character, also a value
  // that the first one has, and what the user leaves as shown, every character of a selection of mixed formats keeps
  // as it has it.
  const QFont shownFont = FRichEdit->GetSelFont();
  const QColor shownColor = FRichEdit->GetSelColor();
  FFontDialog->SetFont(shownFont);
  FFontDialog->SetColor(shownColor);
  if (!FFontDialog->Execute()) return;
  // The dialog's event loop may have closed the rich edit.
  if (FRichEdit)
    FRichEdit->ChangeSelAttributes(shownFont, shownColor, FFontDialog->GetFont(), FFontDialog->GetColor(),
                                   FFontDialog->GetPicked());
}

// After a toggle the item's check mark shows the selection's new state (Qt flips it on every click anyway).
void TZRRichPopUpMenu::BoldClick(QObject*) {
  ToggleFontStyle(FRichEdit, TRichEdit::fsBold);
  if (FRichEdit) FBoldItem->setChecked(FRichEdit->GetSelStyle().Contains(TRichEdit::fsBold));
}

void TZRRichPopUpMenu::UnderlineClick(QObject*) {
  ToggleFontStyle(FRichEdit, TRichEdit::fsUnderline);
  if (FRichEdit) FUnderlineItem->setChecked(FRichEdit->GetSelStyle().Contains(TRichEdit::fsUnderline));
}

void TZRRichPopUpMenu::ItalicClick(QObject*) {
  ToggleFontStyle(FRichEdit, TRichEdit::fsItalic);
  if (FRichEdit) FItalicItem->setChecked(FRichEdit->GetSelStyle().Contains(TRichEdit::fsItalic));
}

void TZRRichPopUpMenu::AlignLeftClick(QObject*) {
  if (!FRichEdit) return;
  FRichEdit->SetParaAlignment(TRichEdit::taLeftJustify);
  FAlignLeftItem->setChecked(true);
}

void TZRRichPopUpMenu::CenterClick(QObject*) {
  if (!FRichEdit) return;
  FRichEdit->SetParaAlignment(TRichEdit::taCenter);
  FCenterItem->setChecked(true);
}

void TZRRichPopUpMenu::AlignRightClick(QObject*) {
  if (!FRichEdit) return;
  FRichEdit->SetParaAlignment(TRichEdit::taRightJustify);
  FAlignRightItem->setChecked(true);
}

void TZRRichPopUpMenu::BulletClick(QObject*) {
  if (!FRichEdit) return;
  const bool bullets = FRichEdit->GetParaNumbering() == TRichEdit::nsNone;
  FRichEdit->SetParaNumbering(bullets ? TRichEdit::nsBullet : TRichEdit::nsNone);
  FBulletItem->setChecked(bullets);
}

void TZRRichPopUpMenu::HyperlinkClick(QObject*) {
  if (!FRichEdit) return;
  FRichEdit->SetSelColor(QColor(0, 0, 255));
  TRichEdit::TFontStyles styles = FRichEdit->GetSelStyle();
  styles.Include(TRichEdit::fsUnderline);
  FRichEdit->SetSelStyle(styles);
}

void ToggleFontStyle(TRichEdit* richEdit, TRichEdit::TFontStyle style) {
  if (richEdit == nullptr) return;
  TRichEdit::TFontStyles styles = richEdit->GetSelStyle();
  styles.Set(style, !styles.Contains(style));
  richEdit->SetSelStyle(styles);
}

}  // namespace vexolin
