// TZRRichPopUpMenu: a context menu for rich edits with the editing commands, a font dialog, bold, underline
// and italic toggles, paragraph alignment, bullets and a hyperlink style, captioned in English or German.
//
// A host creates the menu, calls Loaded once so that it builds its items, optionally hands it a font dialog
// and makes it the popup menu of one or more rich edits (TRichEdit::SetPopupMenu). Every popup brings the
// items up to date for the rich edit it was invoked on, and the commands act on that rich edit.
#pragma once

#include <QAction>
#include <QPointer>

#include <cstdint>
#include <memory>

#include "zrControls.h"

namespace vexolin {

enum TLanguage : std::uint8_t { roEnglish, roGerman };

using TMenuItem = QAction;

class TZRRichPopUpMenu : public TPopupMenu {
  Q_OBJECT

public:
  explicit TZRRichPopUpMenu(QWidget* owner = nullptr);
  ~TZRRichPopUpMenu() override;

  // The dialog that "Font..." shows. Not owned and not watched: a dialog assigned here must outlive the
  // menu or be unassigned first. Loaded creates one of the menu's own when none is assigned.
  IFontDialog* GetFontDialog() const { return FFontDialog; }
  void SetFontDialog(IFontDialog* value) { FFontDialog = value; }
  // The caption language; read only when Loaded runs.
  TLanguage GetLanguage() const { return FLanguage; }
  void SetLanguage(TLanguage value) { FLanguage = value; }

  // Builds the twenty items (nothing in design mode). A second call appends a second set.
  void Loaded() override;
  // Brings the items up to date for the popup component, then shows the menu at (X, Y).
  void Popup(int X, int Y) override;

  // The rich edit the commands act on: the one the menu was last shown for.
  TRichEdit* GetRichEdit() const { return FRichEdit.data(); }

private:
  void UpdateItems();
  void UndoClick(QObject* Sender);
  void CutClick(QObject* Sender);
  void CopyClick(QObject* Sender);
  void PasteClick(QObject* Sender);
  void DeleteClick(QObject* Sender);
  void SelectAllClick(QObject* Sender);
  void FontClick(QObject* Sender);
  void BoldClick(QObject* Sender);
  void UnderlineClick(QObject* Sender);
  void ItalicClick(QObject* Sender);
  void AlignLeftClick(QObject* Sender);
  void CenterClick(QObject* Sender);
  void AlignRightClick(QObject* Sender);
  void BulletClick(QObject* Sender);
  void HyperlinkClick(QObject* Sender);

  QPointer<TRichEdit> FRichEdit;
  IFontDialog* FFontDialog = nullptr;
  TLanguage FLanguage = roEnglish;
  TMenuItem* FUndoItem = nullptr;
  TMenuItem* FCutItem = nullptr;
  TMenuItem* FCopyItem = nullptr;
  TMenuItem* FPasteItem = nullptr;
  TMenuItem* FDeleteItem = nullptr;
  TMenuItem* FSelectAllItem = nullptr;
  TMenuItem* FEditSeparator = nullptr;
  TMenuItem* FFontItem = nullptr;
  TMenuItem* FFontSeparator = nullptr;
  TMenuItem* FAlignLeftItem = nullptr;
  TMenuItem* FCenterItem = nullptr;
  TMenuItem* FAlignRightItem = nullptr;
  TMenuItem* FAlignSeparator = nullptr;
  TMenuItem* FBoldItem = nullptr;
  TMenuItem* FUnderlineItem = nullptr;
  TMenuItem* FItalicItem = nullptr;
  TMenuItem* FStyleSeparator = nullptr;
  TMenuItem* FBulletItem = nullptr;
  TMenuItem* FHyperlinkItem = nullptr;
  // The dialog that Loaded created because none was assigned; it stays with the menu even when another
  // dialog is assigned later.
  std::unique_ptr<IFontDialog> FOwnFontDialog;
};

// Adds the style to the rich edit's selection when its first character lacks it, otherwise removes it.
// The whole selection then carries the first character's four styles with that one changed.
void ToggleFontStyle(TRichEdit* richEdit, TRichEdit::TFontStyle style);

}  // namespace vexolin
