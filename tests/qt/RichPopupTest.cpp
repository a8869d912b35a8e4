#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QBackingStore>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "zrRichPopup.h"

using namespace vexolin;

namespace {

// Positions of the items in the menu.
enum Item {
  Undo, UndoSep, Cut, Copy, Paste, Delete, SelectAll, EditSep, Font, FontSep, Bold, Underlined, Italic,
  StyleSep, AlignLeft, Centered, AlignRight, AlignSep, Bullet, Hyperlink, ItemCount
};

struct FakeFontDialog : IFontDialog {
  QFont font;
  QColor color;
  bool confirm = true;
  int runs = 0;
  QFont shownFont;
  QColor shownColor;
  std::function<void(FakeFontDialog&)> user;  // what the "user" picks

  QFont GetFont() const override { return font; }
  void SetFont(const QFont& value) override { font = value; }
  QColor GetColor() const override { return color; }
  void SetColor(const QColor& value) override { color = value; }
  bool Execute() override {
    ++runs;
    shownFont = font;
    shownColor = color;
    if (user) user(*this);
    return confirm;
  }
};

// Format of the character at pos.
QTextCharFormat CharAt(const TRichEdit& edit, int pos) {
  QTextCursor cursor(edit.document());
  cursor.setPosition(pos + 1);
  return cursor.charFormat();
}

// The character attributes that the font dialog sets, as one text: family, size, weight, slant, underline,
// strike-out and colour ("-" where the format has none of its own).
std::string Attributes(const QTextCharFormat& format) {
  const QBrush brush = format.foreground();
  return testing::PrintToString(std::make_tuple(
      format.fontFamilies().toStringList().join(u',').toStdString(), format.fontPointSize(), format.fontWeight(),
      format.fontItalic(), format.fontUnderline(), format.fontStrikeOut(),
      brush.style() == Qt::NoBrush ? std::string("-") : brush.color().name().toStdString()));
}

bool BoldAt(const TRichEdit& edit, int pos) { return CharAt(edit, pos).fontWeight() > QFont::Medium; }

QTextBlock Paragraph(const TRichEdit& edit, int index) { return edit.document()->findBlockByNumber(index); }

Qt::Alignment AlignmentOf(const TRichEdit& edit, int paragraph) {
  return Paragraph(edit, paragraph).blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

class RichPopup : public ::testing::Test {
protected:
  void SetUp() override {
    QGuiApplication::clipboard()->clear();
    edit.resize(420, 220);
    menu.Loaded();
    edit.SetPopupMenu(&menu);
  }
  void TearDown() override { menu.hide(); }

  QAction* item(Item i) const { return menu.actions().at(i); }

  // Right-click into the rich edit, as the user does.
  void RightClick(TRichEdit& target) {
    menu.hide();
    const QPoint local(20, 20);
    QContextMenuEvent event(QContextMenuEvent::Mouse, local, target.viewport()->mapToGlobal(local));
    QApplication::sendEvent(target.viewport(), &event);
  }
  void RightClick() { RightClick(edit); }

  void Click(Item i) { item(i)->trigger(); }

  TRichEdit edit;
  TZRRichPopUpMenu menu;
};

}  // namespace

// ------------------------------------------------------------- building --

TEST(RichPopupItems, CaptionsInBothLanguages) {
  struct Case {
    TLanguage language;
    std::vector<const char*> captions;  // UTF-8
  };
  const Case cases[] = {
      {roEnglish,
       {"Undo", "-", "Cut", "Copy", "Paste", "Delete", "Select all", "-", "Font...", "-", "Bold", "Underlined",
        "Italic", "-", "Align left", "Centered", "Align Right", "-", "Bullet", "Hyperlink"}},
      {roGerman,
       {"Rückgängig", "-", "Ausschneiden", "Kopieren", "Einfügen", "Löschen", "Alles markieren", "-",
        "Schriftart...", "-", "Fett", "Unterstrichen", "Kursiv", "-", "Linksbündig", "Zentriert",
        "Rechtsbündig", "-", "Aufzählung", "Hyperlink"}},
  };
  for (const Case& c : cases) {
    TZRRichPopUpMenu menu;
    EXPECT_TRUE(menu.actions().isEmpty()) << "a new menu has no items";
    EXPECT_EQ(menu.GetLanguage(), roEnglish);
    menu.SetLanguage(c.language);
    menu.Loaded();
    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), ItemCount);
    for (int i = 0; i < ItemCount; ++i) {
      const QString expected = QString::fromUtf8(c.captions[i]);
      // "-" is a separator line, which Qt draws plainly only when it carries no text.
      EXPECT_EQ(items[i]->isSeparator(), expected == u"-") << "item " << i + 1;
      EXPECT_EQ(items[i]->text(), expected == u"-" ? QString() : expected) << "item " << i + 1;
      EXPECT_EQ(items[i]->parent(), &menu) << "the menu owns its items";
    }
  }
  // The umlauts are the single precomposed characters.
  TZRRichPopUpMenu german;
  german.SetLanguage(roGerman);
  german.Loaded();
  EXPECT_EQ(german.actions()[Undo]->text(), QString::fromUtf16(u"R\u00fcckg\u00e4ngig"));
  EXPECT_EQ(german.actions()[Delete]->text(), QString::fromUtf16(u"L\u00f6schen"));
}

TEST(RichPopupItems, LanguageCountsOnlyWhenLoaded) {
  TZRRichPopUpMenu menu;
  menu.Loaded();
  menu.SetLanguage(roGerman);
  EXPECT_EQ(menu.actions()[Cut]->text(), QString("Cut"));
}

TEST(RichPopupItems, DesignModeBuildsNothing) {
  TZRRichPopUpMenu menu;
  menu.SetDesigning(true);
  menu.Loaded();
  EXPECT_TRUE(menu.actions().isEmpty());
  EXPECT_EQ(menu.GetFontDialog(), nullptr);
  menu.SetDesigning(false);
  menu.Loaded();
  EXPECT_EQ(menu.actions().size(), ItemCount);
}

TEST(RichPopupItems, StateRightAfterLoaded) {
  TZRRichPopUpMenu menu;
  menu.Loaded();
  const QList<QAction*> items = menu.actions();
  for (int i = 0; i < ItemCount; ++i) {
    EXPECT_TRUE(items[i]->isEnabled()) << "item " << i + 1;
    EXPECT_EQ(items[i]->isChecked(), i == AlignLeft) << "item " << i + 1;
  }
  EXPECT_NE(menu.GetFontDialog(), nullptr) << "the menu made a dialog of its own";
}

TEST(RichPopupItems, PreassignedFontDialogIsKept) {
  FakeFontDialog mine;
  TZRRichPopUpMenu menu;
  menu.SetFontDialog(&mine);
  menu.Loaded();
  EXPECT_EQ(menu.GetFontDialog(), &mine);
}

TEST(RichPopupItems, DialogAssignedAfterLoadedReplacesTheReference) {
  FakeFontDialog mine;
  TZRRichPopUpMenu menu;
  menu.Loaded();
  IFontDialog* own = menu.GetFontDialog();
  ASSERT_NE(own, nullptr);
  menu.SetFontDialog(&mine);
  EXPECT_EQ(menu.GetFontDialog(), &mine);
  menu.Loaded();  // a second set of items; the assigned dialog stays
  EXPECT_EQ(menu.actions().size(), 2 * ItemCount);
  EXPECT_EQ(menu.GetFontDialog(), &mine);
}

// -------------------------------------------------------------- popping --

TEST_F(RichPopup, ContextMenuRequestShowsTheMenuForThatRichEdit) {
  TRichEdit other;
  other.SetPopupMenu(&menu);
  std::vector<QObject*> senders;
  menu.SetOnPopup([&](QObject* sender) { senders.push_back(sender); });

  RightClick();
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.GetPopupComponent(), &edit);
  EXPECT_EQ(menu.GetRichEdit(), &edit);
  // Once before the items are updated, once more on the way to showing them.
  EXPECT_EQ(senders, (std::vector<QObject*>{&menu, &menu}));

  RightClick(other);
  EXPECT_EQ(menu.GetRichEdit(), &other);
}

TEST_F(RichPopup, RichEditWithoutMenuKeepsQtsOwnMenuPath) {
  TRichEdit plain;
  EXPECT_EQ(plain.GetPopupMenu(), nullptr);
  edit.SetPopupMenu(nullptr);
  RightClick();
  EXPECT_FALSE(menu.isVisible());
  EXPECT_EQ(menu.GetRichEdit(), nullptr);
}

TEST_F(RichPopup, EnablingFollowsTheSelection) {
  struct Case {
    const char* text;
    int selStart, selLength;
    bool cutCopyDelete, selectAll;
  };
  const Case cases[] = {
      {"", 0, 0, false, false},             // empty control
      {"Hello world", 3, 0, false, true},   // caret only
      {"Hello world", 0, 5, true, true},    // part
      {"Hello world", 0, 11, true, false},  // everything
      {"one\ntwo\nthree", 2, 6, true, true},
      {"one\ntwo\nthree", 0, 13, true, false},  // all paragraphs, breaks counted once each
  };
  for (const Case& c : cases) {
    edit.setPlainText(c.text);
    edit.Select(c.selStart, c.selLength);
    RightClick();
    SCOPED_TRACE(c.text);
    SCOPED_TRACE(c.selLength);
    EXPECT_EQ(item(Cut)->isEnabled(), c.cutCopyDelete);
    EXPECT_EQ(item(Copy)->isEnabled(), c.cutCopyDelete);
    EXPECT_EQ(item(Delete)->isEnabled(), c.cutCopyDelete);
    EXPECT_EQ(item(SelectAll)->isEnabled(), c.selectAll);
    for (Item always : {Font, Bold, Underlined, Italic, AlignLeft, Centered, AlignRight, Bullet, Hyperlink})
      EXPECT_TRUE(item(always)->isEnabled()) << always;
  }
  edit.setPlainText("one\ntwo\nthree");
  RightClick();
  Click(SelectAll);
  EXPECT_EQ(edit.GetSelLength(), edit.GetTextLen());
  RightClick();
  EXPECT_FALSE(item(SelectAll)->isEnabled());
}

TEST_F(RichPopup, UndoEnabledOnlyWithSomethingToUndo) {
  edit.setPlainText("abc");
  RightClick();
  EXPECT_FALSE(item(Undo)->isEnabled());
  edit.SetSelStart(3);
  edit.insertPlainText("def");
  RightClick();
  EXPECT_TRUE(item(Undo)->isEnabled());
  Click(Undo);
  EXPECT_EQ(edit.toPlainText(), QString("abc"));
}

TEST_F(RichPopup, PasteEnabledWhenTheClipboardHoldsText) {
  edit.setPlainText("abc");
  RightClick();
  EXPECT_FALSE(item(Paste)->isEnabled());
  QGuiApplication::clipboard()->setText("XY");
  RightClick();
  EXPECT_TRUE(item(Paste)->isEnabled());
  edit.Select(1, 1);
  Click(Paste);
  EXPECT_EQ(edit.toPlainText(), QString("aXYc"));
}

// Text copied from within one paragraph goes into the paragraph at the caret with its character formatting,
// also when it comes from a bullet, whose copy Qt hands over as a list fragment. Whole paragraphs and plain
// text paste as Qt pastes them.
TEST_F(RichPopup, PasteFromWithinOneParagraphGoesInline) {
  enum class How { Menu, CtrlV, ShiftInsert };
  struct Case {
    const char* name;
    int fromParagraph, fromOffset, length;  // what is copied; length 0: plain text from elsewhere
    int toParagraph, toOffset;
    How how;
    bool inlined;
  };
  const Case cases[] = {
      {"a bold word of a bullet into the heading", 1, 3, 6, 0, 9, How::Menu, true},
      {"the same by Ctrl+V", 1, 3, 6, 0, 9, How::CtrlV, true},
      {"the same by Shift+Insert", 1, 3, 6, 0, 9, How::ShiftInsert, true},
      {"the start of a bullet into the other bullet", 1, 0, 9, 2, 4, How::Menu, true},
      {"a word of the heading into a bullet", 0, 0, 8, 1, 3, How::Menu, true},
      {"across two bullets", 1, 10, 20, 0, 9, How::Menu, false},
      {"a whole bullet with its break", 1, 0, 25, 0, 9, How::CtrlV, false},
      {"plain text", 0, 0, 0, 0, 9, How::Menu, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The demo's sample: a centred heading, then two bullets; "change" in the first one is bold.
    edit.setPlainText("RichEdit to (X)HTML conversion\nTo change the text style\nTo add a hyperlink");
    edit.Select(0, 0);
    edit.SetParaAlignment(TRichEdit::taCenter);
    edit.Select(Paragraph(edit, 1).position(), 30);
    edit.SetParaNumbering(TRichEdit::nsBullet);
    edit.Select(Paragraph(edit, 1).position() + 3, 6);
    edit.SetSelStyle(TRichEdit::TFontStyles{TRichEdit::fsBold});

    const int from = Paragraph(edit, c.fromParagraph).position() + c.fromOffset;
    QString copied = QStringLiteral("pasted");
    std::vector<QTextCharFormat> formats;
    if (c.length > 0) {
      edit.Select(from, c.length);
      copied = edit.textCursor().selectedText();
      for (int i = 0; i < c.length; ++i) formats.push_back(CharAt(edit, from + i));
      RightClick();
      Click(Copy);
    } else {
      QGuiApplication::clipboard()->setText(copied);
    }
    const QTextBlock target = Paragraph(edit, c.toParagraph);
    const QString targetText = target.text();
    const Qt::Alignment targetAlignment = AlignmentOf(edit, c.toParagraph);
    const bool targetBulleted = target.textList() != nullptr;
    const int at = target.position() + c.toOffset;
    const int behindWeight = CharAt(edit, at).fontWeight();
    edit.Select(at, 0);

    // What Qt's own edit makes of the same paste.
    QTextEdit reference;
    reference.setDocument(edit.document()->clone(&reference));
    QTextCursor referenceCursor(reference.document());
    referenceCursor.setPosition(at);
    reference.setTextCursor(referenceCursor);
    reference.paste();

    switch (c.how) {
      case How::Menu:
        RightClick();
        Click(Paste);
        break;
      case How::CtrlV:
      case How::ShiftInsert: {
        QKeyEvent key(QEvent::KeyPress, c.how == How::CtrlV ? Qt::Key_V : Qt::Key_Insert,
                      c.how == How::CtrlV ? Qt::ControlModifier : Qt::ShiftModifier);
        QApplication::sendEvent(&edit, &key);
        break;
      }
    }

    if (!c.inlined) {
      EXPECT_EQ(edit.toHtml(), reference.toHtml());
      continue;
    }
    ASSERT_EQ(edit.document()->blockCount(), 3) << "no paragraph is split";
    EXPECT_EQ(Paragraph(edit, c.toParagraph).text(), QString(targetText).insert(c.toOffset, copied));
    EXPECT_EQ(AlignmentOf(edit, c.toParagraph), targetAlignment);
    EXPECT_EQ(Paragraph(edit, c.toParagraph).textList() != nullptr, targetBulleted);
    EXPECT_EQ(Paragraph(edit, 0).textList(), nullptr);
    EXPECT_NE(Paragraph(edit, 1).textList(), nullptr);
    EXPECT_EQ(Paragraph(edit, 1).textList(), Paragraph(edit, 2).textList());
    for (int i = 0; i < c.length; ++i) {
      const QTextCharFormat pasted = CharAt(edit, at + i);
      EXPECT_EQ(pasted.fontWeight(), formats[i].fontWeight()) << i;
      EXPECT_EQ(pasted.fontUnderline(), formats[i].fontUnderline()) << i;
    }
    EXPECT_EQ(CharAt(edit, at + c.length).fontWeight(), behindWeight) << "the text behind keeps its formatting";
    EXPECT_EQ(edit.GetSelStart(), at + c.length) << "the caret stands behind the pasted text";
    edit.Undo();
    EXPECT_EQ(Paragraph(edit, c.toParagraph).text(), targetText) << "one step to undo";
  }
}

// Paragraphs copied with their marks and pasted at the start of a paragraph go in before it, exactly as they
// were copied: with their bullets, in the list they come next to, without an empty paragraph. What the copy
// takes along behind its last mark joins the paragraph at the caret, as its start. The paragraph pasted into
// keeps its own formatting, and the paste is one step to undo.
TEST_F(RichPopup, ParagraphsPastedAtTheStartOfAParagraphGoInBeforeIt) {
  enum class How { Menu, CtrlV };
  struct Case {
    const char* name;
    int fromParagraph, fromOffset, count;  // the copy starts there and takes count paragraph marks along ...
    int tail;                              // ... and that many characters behind the last; -1: up to the end
    int toParagraph;                       // pasted at its start
    How how;
    std::vector<const char*> result;  // "* " marks a bullet
    std::function<void(TRichEdit&)> prepare = nullptr;  // changes the sample before the copy
    std::vector<int> centred = {};  // when given, the paragraphs that are centred afterwards, and no other
  };
  const char* const heading = "RichEdit to (X)HTML conversion";
  const char* const change = "* To change the text style";
  const char* const add = "* To add a hyperlink";
  const char* const read = "* To read the documentation";
  const Case cases[] = {
      {"a bullet before the next one", 1, 0, 1, 0, 2, How::Menu, {heading, change, change, add, read, "Thanks"}},
      {"the same by Ctrl+V", 1, 0, 1, 0, 2, How::CtrlV, {heading, change, change, add, read, "Thanks"}},
      {"a bullet before the first one", 2, 0, 1, 0, 1, How::Menu, {heading, add, change, add, read, "Thanks"}},
      {"a bullet before the heading", 3, 0, 1, 0, 0, How::CtrlV, {read, heading, change, add, read, "Thanks"}},
      {"two bullets before a plain paragraph", 1, 0, 2, 0, 4, How::Menu,
       {heading, change, add, read, change, add, "Thanks"}},
      {"the heading before a bullet", 0, 0, 1, 0, 2, How::CtrlV, {heading, change, heading, add, read, "Thanks"}},
      {"a bullet and the start of the next one", 1, 0, 1, 3, 3, How::Menu,
       {heading, change, add, change, "* To To read the documentation", "Thanks"}},
      {"the same by Ctrl+V", 1, 0, 1, 3, 3, How::CtrlV,
       {heading, change, add, change, "* To To read the documentation", "Thanks"}},
      {"from a bullet to the end", 3, 0, 1, -1, 2, How::Menu,
       {heading, change, read, "* ThanksTo add a hyperlink", read, "Thanks"}},
      {"two bullets and the start of a plain paragraph before the heading", 2, 0, 2, 3, 0, How::CtrlV,
       {add, read, "ThaRichEdit to (X)HTML conversion", change, add, read, "Thanks"}},
      {"from within the heading into a bullet", 0, 9, 1, 2, 4, How::Menu,
       {heading, change, add, read, "to (X)HTML conversion", "ToThanks"}},
      {"a centred paragraph before a plain one", 3, 0, 1, 0, 4, How::CtrlV,
       {heading, change, add, "To read the documentation", "To read the documentation", "Thanks"},
       [](TRichEdit& edit) {
         edit.Select(Paragraph(edit, 3).position(), 0);
         edit.SetParaNumbering(TRichEdit::nsNone);
         edit.SetParaAlignment(TRichEdit::taCenter);
       },
       {0, 3, 4}},
      {"a plain paragraph before a bullet", 3, 0, 1, 0, 1, How::CtrlV,
       {heading, "To read the documentation", change, add, "To read the documentation", "Thanks"},
       [](TRichEdit& edit) {
         edit.Select(Paragraph(edit, 3).position(), 0);
         edit.SetParaNumbering(TRichEdit::nsNone);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The demo's sample with one more bullet and a plain paragraph at the end; "change" is bold.
    edit.setPlainText(QString(heading) +
                      "\nTo change the text style\nTo add a hyperlink\nTo read the documentation\nThanks");
    edit.Select(0, 0);
    edit.SetParaAlignment(TRichEdit::taCenter);
    edit.Select(Paragraph(edit, 1).position(), Paragraph(edit, 4).position() - Paragraph(edit, 1).position());
    edit.SetParaNumbering(TRichEdit::nsBullet);
    edit.Select(Paragraph(edit, 1).position() + 3, 6);
    edit.SetSelStyle(TRichEdit::TFontStyles{TRichEdit::fsBold});
    if (c.prepare) c.prepare(edit);
    const QString before = edit.toHtml();

    const int from = Paragraph(edit, c.fromParagraph).position() + c.fromOffset;
    const QTextBlock tail = Paragraph(edit, c.fromParagraph + c.count);
    const int tailLength = c.tail < 0 ? tail.length() - 1 : c.tail;
    edit.Select(from, tail.position() + tailLength - from);
    RightClick();
    Click(Copy);

    edit.Select(Paragraph(edit, c.toParagraph).position(), 0);
    if (c.how == How::Menu) {
      RightClick();
      Click(Paste);
    } else {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
      QApplication::sendEvent(&edit, &key);
    }

    ASSERT_EQ(edit.document()->blockCount(), static_cast<int>(c.result.size()));
    for (int p = 0; p < edit.document()->blockCount(); ++p) {
      const QTextBlock block = Paragraph(edit, p);
      const QString expected = QString::fromUtf8(c.result[p]);
      const bool bullet = expected.startsWith(u"* ");
      EXPECT_EQ(block.text(), bullet ? expected.mid(2) : expected) << "paragraph " << p;
      EXPECT_EQ(block.textList() != nullptr, bullet) << "paragraph " << p;
      if (bullet && block.previous().textList() != nullptr) {
        EXPECT_EQ(block.textList(), block.previous().textList()) << "one list, paragraph " << p;
      }
      for (int i = 0; i < block.length() - 1; ++i)
        EXPECT_EQ(BoldAt(edit, block.position() + i), expected == change && i >= 3 && i < 9)
            << "paragraph " << p << ", character " << i;
      if (!c.centred.empty()) {
        const bool centred = std::find(c.centred.begin(), c.centred.end(), p) != c.centred.end();
        EXPECT_EQ(AlignmentOf(edit, p), centred ? Qt::AlignHCenter : Qt::AlignLeft) << "paragraph " << p;
      }
    }
    const int heldHeading = c.toParagraph == 0 ? c.count : 0;
    EXPECT_EQ(AlignmentOf(edit, heldHeading), Qt::AlignHCenter) << "the heading keeps its own formatting";
    EXPECT_EQ(edit.GetSelStart(), Paragraph(edit, c.toParagraph + c.count).position() + tailLength)
        << "the caret stands behind the pasted text";
    edit.Undo();
    EXPECT_EQ(edit.toHtml(), before) << "one step to undo";
  }
}

// A line formatted with its mark (Home, Shift+Down) gives the mark of the next line that formatting. Bullets copied
// with their marks and pasted keep each character's own size, weight and colour: the pasted next line is formatted
// as it was, not as its mark is, whether it comes whole with its mark or into the paragraph at the caret.
TEST(RichEditPaste, PastedBulletsKeepTheirCharactersOwnFormatWhateverTheirMarks) {
  struct Case {
    const char* name;
    std::function<void(QTextCharFormat&)> format;  // given to the first bullet and its mark
    int count;                                     // of paragraph marks copied from the first bullet's start
  };
  const Case cases[] = {
      {"a larger size, two bullets with their marks", [](QTextCharFormat& f) { f.setFontPointSize(14); }, 2},
      {"a larger size, up to the end", [](QTextCharFormat& f) { f.setFontPointSize(14); }, 1},
      {"bold", [](QTextCharFormat& f) { f.setFontWeight(QFont::Bold); }, 2},
      {"a colour", [](QTextCharFormat& f) { f.setForeground(QColor(255, 0, 0)); }, 2},
      {"italic and underlined", [](QTextCharFormat& f) { f.setFontItalic(true); f.setFontUnderline(true); }, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRichEdit edit;
    QFont font = edit.font();
    font.setPointSize(8);
    edit.document()->setDefaultFont(font);
    edit.setPlainText("Heading\nTo change the text style\nTo add a hyperlink\nTo read the documentation");
    edit.Select(Paragraph(edit, 1).position(), Paragraph(edit, 3).position());
    edit.SetParaNumbering(TRichEdit::nsBullet);
    edit.Select(Paragraph(edit, 1).position(), Paragraph(edit, 2).position() - Paragraph(edit, 1).position());
    QTextCharFormat format;
    c.format(format);
    edit.mergeCurrentCharFormat(format);
    ASSERT_EQ(Paragraph(edit, 2).charFormat().properties(), format.properties()) << "the second bullet's mark";
    // What the second bullet shows: its resolved font and colour.
    const auto shown = [&](int pos) {
      edit.Select(pos, 1);
      const QFont f = edit.GetSelFont();
      return testing::PrintToString(std::make_tuple(f.pointSizeF(), f.weight(), f.italic(), f.underline(),
                                                    edit.GetSelColor().name().toStdString()));
    };
    const std::string second = shown(Paragraph(edit, 2).position());
    const QString secondText = Paragraph(edit, 2).text();

    const int from = Paragraph(edit, 1).position();
    const int to = c.count == 2 ? Paragraph(edit, 3).position() : edit.GetTextLen();
    edit.Select(from, to - from);
    edit.CopyToClipboard();
    const int at = Paragraph(edit, 3).position();
    edit.Select(at, 0);
    edit.PasteFromClipboard();

    // The pasted second bullet is the paragraph behind the pasted first one.
    const QTextBlock pasted = Paragraph(edit, 4);
    ASSERT_TRUE(pasted.text().startsWith(secondText)) << pasted.text().toStdString();
    for (int i = 0; i < secondText.size(); ++i) EXPECT_EQ(shown(pasted.position() + i), second) << i;
    EXPECT_EQ(shown(Paragraph(edit, 3).position()), shown(Paragraph(edit, 1).position()))
        << "the first bullet keeps its own format too";
  }
}

namespace {

// Data in the formats given, in their order, that notes every question put to it: another program's data, whose
// every question goes to that program.
class TRecordedData : public QMimeData {
public:
  explicit TRecordedData(std::vector<std::pair<QString, QByteArray>> offered) : FOffered(std::move(offered)) {}

  QStringList formats() const override {
    ++FormatQuestions;
    QStringList names;
    for (const auto& [name, bytes] : FOffered) names << name;
    return names;
  }

  mutable int FormatQuestions = 0;
  mutable QStringList Asked;  // the formats whose bytes were asked for

protected:
  QVariant retrieveData(const QString& format, QMetaType) const override {
    Asked << format;
    for (const auto& [name, bytes] : FOffered)
      if (name == format) return bytes;
    return {};
  }

private:
  std::vector<std::pair<QString, QByteArray>> FOffered;
};

using TOffered = std::vector<std::pair<QString, QByteArray>>;

// Puts data in the formats offered on the clipboard and pastes it at the end of edit, which holds "start " before;
// the data, which the clipboard owns, has noted the questions of the paste alone.
template <class TEdit>
const TRecordedData& PasteAtTheEnd(TEdit& edit, const TOffered& offered) {
  edit.setPlainText("start ");
  edit.moveCursor(QTextCursor::End);
  auto* data = new TRecordedData(offered);
  QGuiApplication::clipboard()->setMimeData(data);
  data->FormatQuestions = 0;
  data->Asked.clear();
  edit.paste();
  return *data;
}

}  // namespace

// Data from another program goes into the rich edit as into Qt's own rich-text edit, and into a memo as into Qt's
// own plain-text edit, whatever formats it comes in and in whatever order: Qt takes markdown only where it is the
// first format, and Qt's old rich-text format before markup.
TEST(RichEditPaste, DataFromElsewhereGoesInAsIntoQtsOwnEdits) {
  const QByteArray png = [] {
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
  }();
  const struct {
    const char* name;
    TOffered offered;
  } cases[] = {
      {"text", {{"text/plain", "plain words"}}},
      {"text in UTF-8", {{"text/plain;charset=utf-8", "gr\xc3\xbc\xc3\x9f e"}}},
      {"markup and text", {{"text/html", "<b>bold</b> and <i>italic</i>"}, {"text/plain", "bold and italic"}}},
      {"markdown first", {{"text/markdown", "**bold** and _italic_"}, {"text/plain", "**bold** and _italic_"}}},
      {"markdown second", {{"text/plain", "**bold** and _italic_"}, {"text/markdown", "**bold** and _italic_"}}},
      {"markdown behind a picture", {{"image/png", png}, {"text/markdown", "**bold**"}, {"text/plain", "**bold**"}}},
      {"Qt's old rich text", {{"application/x-qrichtext", "<b>old</b> style"}, {"text/plain", "old style"}}},
      {"addresses only", {{"text/uri-list", "file:///tmp/a%20b.rtf\r\n"}}},
      {"a picture and its caption", {{"image/png", png}, {"text/plain", "caption"}}},
      {"a picture only", {{"image/png", png}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TRichEdit rich;
    QTextEdit qtRich;
    PasteAtTheEnd(rich, c.offered);
    PasteAtTheEnd(qtRich, c.offered);
    EXPECT_EQ(rich.toHtml().toStdString(), qtRich.toHtml().toStdString());
    TMemo memo;
    QPlainTextEdit qtMemo;
    PasteAtTheEnd(memo, c.offered);
    PasteAtTheEnd(qtMemo, c.offered);
    EXPECT_EQ(memo.toPlainText().toStdString(), qtMemo.toPlainText().toStdString());
  }
  QGuiApplication::clipboard()->clear();
}

// A paste asks another program's data once for its formats, and then for the bytes of those formats only that it
// can insert: never for a picture, which may be large and slow to hand over, and a memo not for markup. An edit
// that does not take typing asks nothing.
TEST(RichEditPaste, APasteAsksTheDataOnceAndOnlyForWhatItCanInsert) {
  const TOffered offered{{"image/png", QByteArray(1 << 16, 'x')},
                         {"text/html", "<b>bold</b> words"},
                         {"text/plain", "bold words"},
                         {"application/x-vexolin-rich-edit", "1"}};
  const auto paste = [&](auto& edit) {
    const TRecordedData& data = PasteAtTheEnd(edit, offered);
    return std::make_pair(data.FormatQuestions, data.Asked);
  };
  const QStringList text{"text/plain;charset=utf-8", "text/plain"};
  {
    TRichEdit rich;
    const auto [formats, asked] = paste(rich);
    EXPECT_EQ(formats, 1);
    EXPECT_EQ(asked, QStringList{"text/html"} + text + QStringList{"application/x-vexolin-rich-edit"});
    EXPECT_EQ(rich.toPlainText(), QString("start bold words"));
    rich.setReadOnly(true);
    EXPECT_EQ(paste(rich), std::make_pair(0, QStringList()));
  }
  {
    TMemo memo;
    const auto [formats, asked] = paste(memo);
    EXPECT_EQ(formats, 1);
    EXPECT_EQ(asked, text);
    EXPECT_EQ(memo.toPlainText(), QString("start bold words"));
    memo.setReadOnly(true);
    EXPECT_EQ(paste(memo), std::make_pair(0, QStringList()));
  }
  QGuiApplication::clipboard()->clear();
}

TEST_F(RichPopup, CutCopyDeleteAndSelectAll) {
  edit.setPlainText("Hello world");
  QClipboard* clipboard = QGuiApplication::clipboard();
  edit.Select(0, 5);
  RightClick();
  Click(Copy);
  EXPECT_EQ(clipboard->text(), QString("Hello"));
  EXPECT_EQ(edit.toPlainText(), QString("Hello world"));
  Click(Cut);
  EXPECT_EQ(edit.toPlainText(), QString(" world"));
  edit.Select(0, 1);
  Click(Delete);
  EXPECT_EQ(edit.toPlainText(), QString("world"));
  EXPECT_EQ(clipboard->text(), QString("Hello")) << "Delete leaves the clipboard alone";
  Click(SelectAll);
  EXPECT_EQ(edit.GetSelStart(), 0);
  EXPECT_EQ(edit.GetSelLength(), 5);

  edit.setReadOnly(true);
  edit.Select(0, 2);
  Click(Delete);
  Click(Cut);
  EXPECT_EQ(edit.toPlainText(), QString("world")) << "a read-only edit keeps its text";
}

// --------------------------------------------------------- formatting --

TEST_F(RichPopup, EachStyleToggleWorksBothWays) {
  struct Case {
    Item item;
    std::function<bool(const QTextCharFormat&)> has;
  };
  const Case cases[] = {
      {Bold, [](const QTextCharFormat& f) { return f.fontWeight() > QFont::Medium; }},
      {Underlined, [](const QTextCharFormat& f) { return f.fontUnderline(); }},
      {Italic, [](const QTextCharFormat& f) { return f.fontItalic(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    edit.setPlainText("Hello world");
    edit.Select(0, 5);
    RightClick();
    EXPECT_FALSE(item(c.item)->isChecked());
    Click(c.item);
    for (int pos = 0; pos < 5; ++pos) EXPECT_TRUE(c.has(CharAt(edit, pos))) << pos;
    EXPECT_FALSE(c.has(CharAt(edit, 5))) << "only the selection changes";
    RightClick();
    EXPECT_TRUE(item(c.item)->isChecked());
    Click(c.item);
    for (int pos = 0; pos < 5; ++pos) EXPECT_FALSE(c.has(CharAt(edit, pos))) << pos;
    RightClick();
    EXPECT_FALSE(item(c.item)->isChecked());
  }
}

TEST_F(RichPopup, StylesWithoutSelectionApplyToWhatIsTypedNext) {
  edit.setPlainText("ab");
  edit.SetSelStart(2);
  RightClick();
  Click(Bold);
  edit.insertPlainText("cd");
  EXPECT_FALSE(BoldAt(edit, 1));
  EXPECT_TRUE(BoldAt(edit, 2));
  EXPECT_TRUE(BoldAt(edit, 3));
}

TEST_F(RichPopup, SelectionAttributesComeFromTheFirstCharacterAndGoToAll) {
  // Qt's own cursor format of a selection would report the last character.
  edit.setHtml("<b>ab</b>cd");
  edit.Select(0, 4);
  EXPECT_FALSE(edit.textCursor().charFormat().fontWeight() > QFont::Medium);
  EXPECT_TRUE(edit.GetSelStyle().Contains(TRichEdit::fsBold));
  RightClick();
  EXPECT_TRUE(item(Bold)->isChecked());
  Click(Bold);  // first character bold: bold goes from all four
  for (int pos = 0; pos < 4; ++pos) EXPECT_FALSE(BoldAt(edit, pos)) << pos;

  edit.setHtml("ab<b>cd</b>");
  edit.Select(0, 4);
  RightClick();
  EXPECT_FALSE(item(Bold)->isChecked());
  Click(Bold);  // first character plain: all four become bold
  for (int pos = 0; pos < 4; ++pos) EXPECT_TRUE(BoldAt(edit, pos)) << pos;

  // Writing the style set writes all four styles: the first character's italic spreads, too.
  edit.setHtml("<i>ab</i>cd");
  edit.Select(0, 4);
  Click(Underlined);
  for (int pos = 0; pos < 4; ++pos) {
    EXPECT_TRUE(CharAt(edit, pos).fontItalic()) << pos;
    EXPECT_TRUE(CharAt(edit, pos).fontUnderline()) << pos;
  }

  // A selection made backwards reads the same first character.
  edit.setHtml("<b>ab</b>cd");
  QTextCursor backwards = edit.textCursor();
  backwards.setPosition(4);
  backwards.setPosition(0, QTextCursor::KeepAnchor);
  edit.setTextCursor(backwards);
  EXPECT_TRUE(edit.GetSelStyle().Contains(TRichEdit::fsBold));
}

TEST_F(RichPopup, AlignmentsBehaveAsARadioGroup) {
  edit.setPlainText("one\ntwo");
  edit.SetSelStart(1);
  RightClick();
  EXPECT_TRUE(item(AlignLeft)->isChecked());
  struct Step {
    Item click;
    Qt::Alignment alignment;
  };
  const Step steps[] = {{Centered, Qt::AlignHCenter}, {AlignRight, Qt::AlignRight}, {AlignLeft, Qt::AlignLeft},
                        {AlignLeft, Qt::AlignLeft}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.click);
    Click(s.click);
    EXPECT_EQ(AlignmentOf(edit, 0), s.alignment);
    EXPECT_EQ(AlignmentOf(edit, 1), Qt::AlignLeft) << "the caret's paragraph only";
    for (Item i : {AlignLeft, Centered, AlignRight}) EXPECT_EQ(item(i)->isChecked(), i == s.click) << i;
    RightClick();
    for (Item i : {AlignLeft, Centered, AlignRight}) EXPECT_EQ(item(i)->isChecked(), i == s.click) << i;
  }
  // A justified paragraph marks none of the three.
  edit.setHtml("<p align=\"justify\">one</p>");
  RightClick();
  for (Item i : {AlignLeft, Centered, AlignRight}) EXPECT_FALSE(item(i)->isChecked()) << i;
}

TEST_F(RichPopup, BulletsOnAndOff) {
  edit.setPlainText("one\ntwo\nthree");
  edit.Select(1, 5);  // "ne\ntw": paragraphs one and two
  RightClick();
  EXPECT_FALSE(item(Bullet)->isChecked());
  Click(Bullet);
  ASSERT_NE(Paragraph(edit, 0).textList(), nullptr);
  EXPECT_EQ(Paragraph(edit, 0).textList(), Paragraph(edit, 1).textList()) << "one list";
  EXPECT_EQ(Paragraph(edit, 0).textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(Paragraph(edit, 2).textList(), nullptr);
  RightClick();
  EXPECT_TRUE(item(Bullet)->isChecked());
  Click(Bullet);
  for (int p = 0; p < 3; ++p) EXPECT_EQ(Paragraph(edit, p).textList(), nullptr) << p;
  RightClick();
  EXPECT_FALSE(item(Bullet)->isChecked());
  EXPECT_EQ(edit.toPlainText(), QString("one\ntwo\nthree"));
}

TEST_F(RichPopup, ParagraphCommandsTouchExactlyTheCoveredParagraphs) {
  struct Case {
    int selStart, selLength;
    std::vector<bool> covered;  // per paragraph of "one\ntwo\nthree"
  };
  const Case cases[] = {
      {0, 4, {true, false, false}},  // ends at the very start of "two": only "one"
      {0, 3, {true, false, false}},  // ends before the break
      {3, 1, {true, false, false}},  // only the break after "one"
      {0, 5, {true, true, false}},   // one character into "two"
      {4, 0, {false, true, false}},  // caret at the start of "two"
      {2, 6, {true, true, false}},   // ends at the start of "three"
      {2, 11, {true, true, true}},   // to the end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.selStart << "+" << c.selLength);
    edit.setPlainText("one\ntwo\nthree");
    edit.Select(c.selStart, c.selLength);
    RightClick();
    Click(AlignRight);
    Click(Bullet);
    for (int p = 0; p < 3; ++p) {
      EXPECT_EQ(AlignmentOf(edit, p) == Qt::AlignRight, c.covered[p]) << "paragraph " << p;
      EXPECT_EQ(Paragraph(edit, p).textList() != nullptr, c.covered[p]) << "paragraph " << p;
    }
  }
}

// A bullet stands on the baseline of the line it marks: a line that a larger run makes taller has its bullet
// as high above the baseline, and as large, as a plain line of the same list. A bullet whose paragraph mark is
// larger than the line's text stands on the baseline as it does on a line whose text has the mark's size, and
// leaves nothing behind in the paragraphs below.
TEST(RichEditBullets, BulletsStandOnTheBaselineOfTheirLine) {
  struct Case {
    const char* name;
    const char* text;  // of the second paragraph
    int offset, length, points;  // the run made larger
    int markPoints;  // the size of the second paragraph's mark; 0: the list's own
    TRichEdit::TAlignment alignment;
  };
  const Case cases[] = {
      {"a larger word", "To change the text style", 3, 6, 20, 0, TRichEdit::taLeftJustify},
      {"a larger first word", "To change the text style", 0, 2, 20, 0, TRichEdit::taLeftJustify},
      {"a slightly larger word", "To change the text style", 3, 6, 10, 0, TRichEdit::taLeftJustify},
      {"all text but the mark", "To change the text style", 0, 24, 16, 0, TRichEdit::taLeftJustify},
      {"centred", "To change the text style", 3, 6, 20, 0, TRichEdit::taCenter},
      {"nothing larger", "To change the text style", 0, 0, 8, 0, TRichEdit::taLeftJustify},
      {"the larger word on the second line", "To change the text style in this rich edit, and then some more LARGE",
       63, 5, 20, 0, TRichEdit::taLeftJustify},
      {"a mark larger than the text", "To change the text style", 0, 24, 14, 20, TRichEdit::taLeftJustify},
      {"a mark larger than the line", "To change the text style", 0, 0, 8, 20, TRichEdit::taLeftJustify},
      {"a mark larger than the line, centred", "To change the text style", 0, 0, 8, 20, TRichEdit::taCenter},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRichEdit edit;
    edit.resize(300, 200);
    QFont font = edit.font();
    font.setPointSize(8);
    edit.document()->setDefaultFont(font);
    edit.setPlainText(QString("Plain bullet\n") + c.text + "\nPlain bullet");
    edit.selectAll();
    edit.SetParaNumbering(TRichEdit::nsBullet);
    const int second = edit.document()->findBlockByNumber(1).position();
    edit.Select(second + c.offset, c.length);
    QFont larger = edit.GetSelFont();
    larger.setPointSize(c.points);
    if (c.length > 0) edit.SetSelFont(larger);
    edit.SetParaAlignment(c.alignment);
    if (c.markPoints > 0) {
      // The first paragraph, the one to compare with, gets the mark's size in its text and its own mark.
      QTextCharFormat size;
      size.setFontPointSize(c.markPoints);
      QTextCursor first(edit.document());
      first.mergeBlockCharFormat(size);
      first.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
      first.mergeCharFormat(size);
    }
    edit.Select(0, 0);
    edit.show();
    QTextDocument& document = *edit.document();
    const QRectF secondBounds = document.documentLayout()->blockBoundingRect(document.findBlockByNumber(1));
    const QImage unmarked = edit.viewport()->grab().toImage();
    QImage shot = unmarked;
    if (c.markPoints > 0) {
      // The mark of the second paragraph is the break before it.
      edit.Select(second - 1, 1);
      QFont mark = edit.GetSelFont();
      mark.setPointSize(c.markPoints);
      edit.SetSelFont(mark);
      edit.Select(0, 0);
      ASSERT_EQ(document.documentLayout()->blockBoundingRect(document.findBlockByNumber(1)), secondBounds);
      shot = edit.viewport()->grab().toImage();
    }

    // Rows of the bullet left of the first line's text, counted from that line's baseline; searched between the
    // baseline of the paragraph before and that of the first line.
    const auto bulletRows = [&](int paragraph) {
      const auto baselineOf = [&](const QTextBlock& block, int lineIndex) {
        const QTextLine line = block.layout()->lineAt(lineIndex);
        const QRectF bounds = document.documentLayout()->blockBoundingRect(block);
        return static_cast<int>(std::lround(bounds.top() + line.y() + line.ascent()));
      };
      const QTextBlock block = document.findBlockByNumber(paragraph);
      const QTextBlock before = block.previous();
      const int top = before.isValid() ? baselineOf(before, before.layout()->lineCount() - 1) + 1 : 0;
      const int baseline = baselineOf(block, 0);
      const int textLeft =
          static_cast<int>(block.layout()->position().x() + block.layout()->lineAt(0).naturalTextRect().left());
      std::vector<int> rows;
      for (int y = top; y <= baseline; ++y)
        for (int x = 0; x < textLeft - 1; ++x)
          if (qGray(shot.pixel(x, y)) < 192) {
            rows.push_back(y - baseline);
            break;
          }
      return rows;
    };
    const std::vector<int> plain = bulletRows(0);
    const std::vector<int> marked = bulletRows(1);
    ASSERT_GE(plain.size(), 2u) << "the plain line has its bullet";
    ASSERT_FALSE(marked.empty()) << "the line has its bullet";
    EXPECT_NEAR(marked.front(), plain.front(), 1);
    EXPECT_NEAR(marked.back(), plain.back(), 1);
    const int below = static_cast<int>(std::ceil(secondBounds.bottom()));
    EXPECT_TRUE(shot.copy(0, below, shot.width(), shot.height() - below) ==
                unmarked.copy(0, below, unmarked.width(), unmarked.height() - below))
        << "the paragraphs below look as they did";
  }
}

// An edit of the given size in 8-point text, without a caret that blinks.
void UseEightPointsWithoutCaret(TRichEdit& edit, int width, int height) {
  edit.resize(width, height);
  edit.setCursorWidth(0);
  QFont font = edit.font();
  font.setPointSize(8);
  edit.document()->setDefaultFont(font);
}

// What the window shows of the edit's viewport: the pixels that the paintings so far have left in the window's
// backing store, which a repaint changes only inside the region it was asked for.
QImage OnScreen(TRichEdit& edit) {
  for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();  // the repaints asked for so far
  const auto* window = static_cast<const QImage*>(edit.backingStore()->paintDevice());
  return window->copy(QRect(edit.viewport()->mapTo(&edit, QPoint(0, 0)), edit.viewport()->size()));
}

// A bullet that moves up onto its line's baseline sticks out above its paragraph. An edit of that paragraph that
// moves the bullet leaves on screen exactly what a painting of the whole edit shows: no part of the bullet where
// it stood before, all of it where it stands now.
TEST(RichEditBullets, AnEditRepaintsAMovedBulletWhereItWasAndWhereItIs) {
  struct Case {
    const char* name;
    TRichEdit::TAlignment alignment;  // of the line before the edit
    int markSize;                     // of the line's mark before the edit
    int textSize;                     // of the line's text before the edit
    std::function<void(TRichEdit&, int line)> change;
  };
  const auto type = [](TRichEdit& edit, int at, const char* text) {
    edit.Select(at, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QLatin1String(text));
    QApplication::sendEvent(&edit, &key);
  };
  // The size of the line's mark, the break before it, or of the line's text.
  const auto sizeMark = [](TRichEdit& edit, int line, int size) {
    edit.Select(line - 1, 1);
    QFont mark = edit.GetSelFont();
    mark.setPointSize(size);
    edit.SetSelFont(mark);
  };
  const auto sizeText = [](TRichEdit& edit, int line, int size) {
    edit.Select(line, edit.document()->findBlock(line).length() - 1);
    QFont text = edit.GetSelFont();
    text.setPointSize(size);
    edit.SetSelFont(text);
  };
  // A mark of 24 points on a line of 8: the line's bullet moves up onto the line's baseline.
  const Case cases[] = {
      {"centred", TRichEdit::taLeftJustify, 24, 8,
       [](TRichEdit& edit, int line) {
         edit.Select(line, 0);
         edit.SetParaAlignment(TRichEdit::taCenter);
       }},
      {"typed into, centred", TRichEdit::taCenter, 24, 8,
       [&](TRichEdit& edit, int line) { type(edit, line + 6, "xxxxxxxx"); }},
      {"typed into at its start, in the mark's size", TRichEdit::taLeftJustify, 24, 8,
       [&](TRichEdit& edit, int line) { type(edit, line, "x"); }},
      {"its text made larger", TRichEdit::taLeftJustify, 24, 8,
       [&](TRichEdit& edit, int line) { sizeText(edit, line, 16); }},
      {"its mark made large, the first bullet to move", TRichEdit::taLeftJustify, 8, 8,
       [&](TRichEdit& edit, int line) { sizeMark(edit, line, 24); }},
      {"its text made smaller than its mark, the first bullet to move", TRichEdit::taLeftJustify, 24, 24,
       [&](TRichEdit& edit, int line) { sizeText(edit, line, 8); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TRichEdit edit;
    UseEightPointsWithoutCaret(edit, 300, 200);
    edit.setPlainText("Plain bullet\nTo change the text style\nPlain bullet");
    edit.selectAll();
    edit.SetParaNumbering(TRichEdit::nsBullet);
    const int line = edit.document()->findBlockByNumber(1).position();
    edit.Select(line, 0);
    edit.SetParaAlignment(c.alignment);
    sizeMark(edit, line, c.markSize);
    sizeText(edit, line, c.textSize);
    edit.Select(0, 0);
    edit.show();
    const QImage before = OnScreen(edit);
    c.change(edit, line);
    const QImage after = OnScreen(edit);
    ASSERT_TRUE(after != before) << "the edit changed what is shown";
    edit.viewport()->repaint();
    EXPECT_TRUE(OnScreen(edit) == after) << "a painting of the whole edit changes nothing";
  }
}

// In a long list whose every bullet is moved up onto its line's baseline, the bullets stick out of their
// paragraphs into each other's. A keystroke repaints the line it changed and a band of bullets around it, each
// side less than twice the height of a mark's line, not the rest of the view; and it leaves on screen what a
// painting of the whole edit shows.
TEST(RichEditBullets, AKeystrokeRepaintsABandAroundTheLineNotTheView) {
  TRichEdit edit;
  UseEightPointsWithoutCaret(edit, 400, 600);
  QStringList lines;
  for (int i = 1; i <= 3000; ++i) lines << QString("Line %1 of the list").arg(i);
  edit.setPlainText(lines.join(u'\n'));
  edit.selectAll();
  edit.SetParaNumbering(TRichEdit::nsBullet);
  QTextCharFormat mark;
  mark.setFontPointSize(24);
  edit.textCursor().mergeBlockCharFormat(mark);  // every paragraph's mark: 24 points on 8-point text
  const QTextBlock changed = edit.document()->findBlockByNumber(20);
  edit.Select(changed.position() + 5, 0);
  edit.show();
  edit.document()->documentLayout()->documentSize();  // the whole text laid out, as after a while on screen
  const QImage before = OnScreen(edit);

  struct PaintedRegion : QObject {
    QRegion Painted;
    bool eventFilter(QObject*, QEvent* event) override {
      if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
      return false;
    }
  } painted;
  edit.viewport()->installEventFilter(&painted);
  QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
  QApplication::sendEvent(&edit, &key);
  const QImage after = OnScreen(edit);
  edit.viewport()->removeEventFilter(&painted);
  ASSERT_TRUE(after != before) << "the keystroke changed what is shown";

  const QRect band = painted.Painted.boundingRect();
  const QRect line = edit.cursorRect(QTextCursor(changed));
  QFont markFont = edit.document()->defaultFont();
  markFont.setPointSize(24);
  const int reach = 2 * QFontMetrics(markFont).lineSpacing();
  ASSERT_LT(line.bottom() + reach, edit.viewport()->height()) << "the view reaches well below the band";
  EXPECT_LE(band.top(), line.top());
  EXPECT_GE(band.bottom(), line.bottom());
  EXPECT_GE(band.top(), line.top() - reach) << "repainted: " << band.top() << ".." << band.bottom();
  EXPECT_LE(band.bottom(), line.bottom() + reach) << "repainted: " << band.top() << ".." << band.bottom();
  edit.viewport()->repaint();
  EXPECT_TRUE(OnScreen(edit) == after) << "a painting of the whole edit changes nothing";
}

TEST_F(RichPopup, HyperlinkStyleIsPureBlueAndUnderlined) {
  struct Case {
    const char* html;
  };
  const Case cases[] = {{"abcd"}, {"<u>abcd</u>"}, {"<b>abcd</b>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    edit.setHtml(c.html);
    edit.Select(0, 4);
    const bool bold = BoldAt(edit, 0);
    RightClick();
    Click(Hyperlink);
    const QString once = edit.toHtml();
    for (int pos = 0; pos < 4; ++pos) {
      const QTextCharFormat f = CharAt(edit, pos);
      EXPECT_EQ(f.foreground().color(), QColor(0, 0, 255)) << pos;
      EXPECT_TRUE(f.fontUnderline()) << pos;
      EXPECT_EQ(f.fontWeight() > QFont::Medium, bold) << "other styles stay";
    }
    EXPECT_EQ(edit.GetSelColor(), QColor(0, 0, 255));
    Click(Hyperlink);
    EXPECT_EQ(edit.toHtml(), once) << "a second click changes nothing";
    EXPECT_FALSE(item(Hyperlink)->isCheckable());
  }
}

// ------------------------------------------------------------ font dialog --

TEST_F(RichPopup, FontDialogStartsFromTheSelectionAndAppliesToAll) {
  FakeFontDialog dialog;
  menu.SetFontDialog(&dialog);
  edit.setHtml("<span style=\"font-family:'DejaVu Serif'; font-size:14pt; color:#800000\"><b>ab</b></span>cd");
  edit.Select(0, 4);
  RightClick();

  dialog.user = [](FakeFontDialog& d) {
    QFont chosen("DejaVu Sans Mono");
    chosen.setPointSize(20);
    chosen.setItalic(true);
    d.font = chosen;
    d.color = QColor(0, 128, 0);
  };
  Click(Font);
  EXPECT_EQ(dialog.runs, 1);
  EXPECT_EQ(dialog.shownFont.family(), QString("DejaVu Serif"));
  EXPECT_EQ(dialog.shownFont.pointSize(), 14);
  EXPECT_TRUE(dialog.shownFont.bold());
  EXPECT_EQ(dialog.shownColor, QColor(128, 0, 0));
  for (int pos = 0; pos < 4; ++pos) {
    const QFont font = CharAt(edit, pos).font();
    EXPECT_EQ(font.family(), QString("DejaVu Sans Mono")) << pos;
    EXPECT_EQ(font.pointSize(), 20) << pos;
    EXPECT_TRUE(font.italic()) << pos;
    EXPECT_FALSE(font.bold()) << pos;
    EXPECT_EQ(CharAt(edit, pos).foreground().color(), QColor(0, 128, 0)) << pos;
  }
  EXPECT_TRUE(edit.CanUndo());

  // Cancelled: nothing changes.
  const QString before = edit.toHtml();
  dialog.user = [](FakeFontDialog& d) { d.font = QFont("DejaVu Serif", 8); };
  dialog.confirm = false;
  Click(Font);
  EXPECT_EQ(dialog.runs, 2);
  EXPECT_EQ(edit.toHtml(), before);

  // Without a dialog "Font..." does nothing.
  menu.SetFontDialog(nullptr);
  Click(Font);
  EXPECT_EQ(dialog.runs, 2);
  EXPECT_EQ(edit.toHtml(), before);
}

// The dialog shows a family that is not installed as the family Qt falls back to, whose styles may lack the
// selection's bold or italic. Changing only the size or the colour keeps the selection's family name and styles.
TEST_F(RichPopup, FontDialogKeepsAFamilyThatIsNotInstalled) {
  const QString missing = QStringLiteral("Vexolin Missing Sans");
  ASSERT_FALSE(QFontDatabase::families().contains(missing));
  struct StyleCase {
    const char* name;
    TRichEdit::TFontStyles styles;
  };
  const StyleCase styleCases[] = {
      {"plain", {}},
      {"bold", {TRichEdit::fsBold}},
      {"italic", {TRichEdit::fsItalic}},
      {"bold italic", {TRichEdit::fsBold, TRichEdit::fsItalic}},
      {"underlined and struck out", {TRichEdit::fsUnderline, TRichEdit::fsStrikeOut}},
      {"all four", {TRichEdit::fsBold, TRichEdit::fsItalic, TRichEdit::fsUnderline, TRichEdit::fsStrikeOut}},
  };
  struct Case {
    const char* name;
    std::function<void(TFontDialogForm&)> user;
    int size;
    QColor color;
  };
  const Case cases[] = {
      {"size", [](TFontDialogForm& form) {
         QFont font = form.FontChooser()->currentFont();
         font.setPointSize(20);
         form.FontChooser()->setCurrentFont(font);
       }, 20, QColor(0, 0, 0)},
      {"colour", [](TFontDialogForm& form) { form.ColorList()->setCurrentIndex(9); }, 8, QColor(255, 0, 0)},
  };
  for (const StyleCase& s : styleCases)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(s.name);
      FakeFontDialog dialog;
      // The user works the real dialog window, which is not run modally here.
      dialog.user = [&c](FakeFontDialog& d) {
        TFontDialogForm form(d.font, d.color);
        c.user(form);
        d.font = form.SelectedFont();
        d.color = form.SelectedColor();
      };
      menu.SetFontDialog(&dialog);
      edit.setHtml("<span style=\"font-family:'Vexolin Missing Sans'; font-size:8pt; color:#000000\">abcd</span>");
      edit.Select(0, 4);
      edit.SetSelStyle(s.styles);
      RightClick();
      Click(Font);
      ASSERT_EQ(dialog.runs, 1);
      EXPECT_EQ(dialog.shownFont.family(), missing);
      for (int pos = 0; pos < 4; ++pos) {
        const QFont font = CharAt(edit, pos).font();
        EXPECT_EQ(font.family().toStdString(), missing.toStdString()) << pos;
        EXPECT_EQ(font.pointSize(), c.size) << pos;
        EXPECT_EQ(CharAt(edit, pos).foreground().color(), c.color) << pos;
        EXPECT_EQ(font.bold(), s.styles.Contains(TRichEdit::fsBold)) << pos;
        EXPECT_EQ(font.italic(), s.styles.Contains(TRichEdit::fsItalic)) << pos;
        EXPECT_EQ(font.underline(), s.styles.Contains(TRichEdit::fsUnderline)) << pos;
        EXPECT_EQ(font.strikeOut(), s.styles.Contains(TRichEdit::fsStrikeOut)) << pos;
      }
    }
}

namespace {

// The characters of the text but the paragraph breaks, each with the format it should have: its own, changed by
// change.
std::vector<std::pair<int, QTextCharFormat>> WantedFormats(const TRichEdit& edit,
                                                           const std::function<void(QTextCharFormat&)>& change) {
  std::vector<std::pair<int, QTextCharFormat>> wanted;
  for (int pos = 0; pos < edit.GetTextLen(); ++pos)
    if (edit.document()->characterAt(pos) != QChar::ParagraphSeparator) {
      wanted.emplace_back(pos, CharAt(edit, pos));
      change(wanted.back().second);
    }
  return wanted;
}

// Each character has the attributes that the font dialog sets as it should.
void ExpectAttributes(const TRichEdit& edit, const std::vector<std::pair<int, QTextCharFormat>>& wanted) {
  for (const auto& [pos, format] : wanted)
    EXPECT_EQ(Attributes(CharAt(edit, pos)), Attributes(format)) << "character " << pos;
}

}  // namespace

// On a selection of mixed formats the dialog starts from the first character. OK changes on every character only
// what the user changed in the dialog; each character keeps the rest of its own formatting. One step to undo.
TEST_F(RichPopup, FontDialogOnMixedFormatsChangesOnlyWhatTheUserChanged) {
  const QColor green(0, 128, 0);
  struct Case {
    const char* name;
    std::function<void(FakeFontDialog&)> user;     // what the user changes in what the dialog shows
    std::function<void(QTextCharFormat&)> change;  // what that makes of a character's own formatting
  };
  const Case cases[] = {
      {"size", [](FakeFontDialog& d) { d.font.setPointSize(20); }, [](QTextCharFormat& f) { f.setFontPointSize(20); }},
      {"family", [](FakeFontDialog& d) { d.font.setFamily("DejaVu Sans Mono"); },
       [](QTextCharFormat& f) { f.setFontFamilies(QStringList{"DejaVu Sans Mono"}); }},
      {"bold off", [](FakeFontDialog& d) { d.font.setBold(false); },
       [](QTextCharFormat& f) { f.setFontWeight(QFont::Normal); }},
      {"italic", [](FakeFontDialog& d) { d.font.setItalic(true); }, [](QTextCharFormat& f) { f.setFontItalic(true); }},
      {"underline", [](FakeFontDialog& d) { d.font.setUnderline(true); },
       [](QTextCharFormat& f) { f.setFontUnderline(true); }},
      {"strike-out", [](FakeFontDialog& d) { d.font.setStrikeOut(true); },
       [](QTextCharFormat& f) { f.setFontStrikeOut(true); }},
      {"colour", [green](FakeFontDialog& d) { d.color = green; },
       [green](QTextCharFormat& f) { f.setForeground(QBrush(green)); }},
      {"nothing", [](FakeFontDialog&) {}, [](QTextCharFormat&) {}},
      {"size in the dialog window",
       [](FakeFontDialog& d) {
         TFontDialogForm form(d.font, d.color);
         QFont font = form.FontChooser()->currentFont();
         font.setPointSize(20);
         form.FontChooser()->setCurrentFont(font);
         d.font = form.SelectedFont();
         d.color = form.SelectedColor();
       },
       [](QTextCharFormat& f) { f.setFontPointSize(20); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A bold heading in a family that is not installed, then a paragraph in another family and colour with
    // italic, struck-out and link text.
    edit.setHtml(
        "<p><span style=\"font-family:'Vexolin Missing Sans'; font-size:16pt; font-weight:700\">Heading</span></p>"
        "<p><span style=\"font-family:'DejaVu Serif'; font-size:10pt; color:#800000\">plain <i>italic</i> "
        "<s>struck</s> <span style=\"color:#0000ff; text-decoration:underline\">link</span></span></p>");
    const QString before = edit.toHtml();
    const std::vector<std::pair<int, QTextCharFormat>> wanted = WantedFormats(edit, c.change);
    FakeFontDialog dialog;
    dialog.user = c.user;
    menu.SetFontDialog(&dialog);
    edit.selectAll();
    RightClick();
    Click(Font);
    ASSERT_EQ(dialog.runs, 1);
    EXPECT_TRUE(dialog.shownFont.bold()) << "the dialog starts from the heading";
    EXPECT_EQ(dialog.shownFont.pointSize(), 16);

    ExpectAttributes(edit, wanted);
    edit.Undo();
    EXPECT_EQ(edit.toHtml(), before) << "one step to undo";
  }
}

TEST(FontDialogForm, ShowsAndReturnsFontAndColour) {
  // Qt's chooser can only select installed fonts: take two scalable ones of this machine that have bold.
  QStringList families;
  for (const QString& family : QFontDatabase::families())
    if (QFontDatabase::isSmoothlyScalable(family) && !QFontDatabase::isPrivateFamily(family) &&
        QFontDatabase::styles(family).contains("Bold"))
      families << family;
  if (families.size() < 2) GTEST_SKIP() << "needs two scalable fonts with a bold style";

  QFont font(families.first(), 13);
  font.setBold(true);
  TFontDialogForm standard(font, QColor(0, 0, 255));
  EXPECT_EQ(standard.SelectedFont().family(), families.first());
  EXPECT_EQ(standard.SelectedFont().pointSize(), 13);
  EXPECT_TRUE(standard.SelectedFont().bold());
  EXPECT_EQ(standard.SelectedColor(), QColor(0, 0, 255));
  EXPECT_EQ(standard.ColorList()->count(), 16);

  // A colour outside the standard sixteen is offered as an extra entry.
  TFontDialogForm custom(font, QColor(1, 2, 3));
  EXPECT_EQ(custom.ColorList()->count(), 17);
  EXPECT_EQ(custom.SelectedColor(), QColor(1, 2, 3));
  custom.ColorList()->setCurrentIndex(9);
  EXPECT_EQ(custom.SelectedColor(), QColor(255, 0, 0));
  custom.FontChooser()->setCurrentFont(QFont(families.last(), 9));
  EXPECT_EQ(custom.SelectedFont().family(), PlainFamilyName(families.last()));
  EXPECT_EQ(custom.SelectedFont().pointSize(), 9);
}

namespace {

// The chooser's three lists, in the order Qt builds them.
enum ChooserList { Families, Styles, Sizes };

QListView* View(const TFontDialogForm& form, ChooserList list) {
  return form.FontChooser()->findChildren<QListView*>(Qt::FindDirectChildrenOnly).at(list);
}

QStringList Entries(const TFontDialogForm& form, ChooserList list) {
  const QAbstractItemModel* model = View(form, list)->model();
  QStringList entries;
  for (int row = 0; row < model->rowCount(); ++row) entries << model->index(row, 0).data().toString();
  return entries;
}

// A click on an entry of one of the chooser's lists.
void Pick(const TFontDialogForm& form, ChooserList list, const QString& entry) {
  QListView* view = View(form, list);
  const int row = static_cast<int>(Entries(form, list).indexOf(entry));
  ASSERT_GE(row, 0) << entry.toStdString();
  view->setCurrentIndex(view->model()->index(row, 0));
}

// Whether a family has a style that is bold or not and italic or not, as the rich edit tells them apart.
bool HasStyle(const QString& family, bool bold, bool italic) {
  for (const QString& style : QFontDatabase::styles(family)) {
    const QFont font = QFontDatabase::font(family, style, 12);
    if (font.bold() == bold && font.italic() == italic) return true;
  }
  return false;
}

}  // namespace

// A family, picked in the dialog or shown when it opens, comes with the selection's weight and slant where it
// has them and else with the style that keeps the weight first. Qt keeps a style by its name and otherwise takes
// the family's first style, which may be italic.
TEST(FontDialogForm, AFamilyComesWithTheSelectionsWeightAndSlantOrKeepsTheWeight) {
  const QStringList families = Entries(TFontDialogForm(QFont(), Qt::black), Families);
  const bool trap = std::any_of(families.begin(), families.end(), [](const QString& family) {
    const QStringList styles = QFontDatabase::styles(family);
    return !styles.contains("Normal") && !styles.contains("Regular") && HasStyle(family, false, false);
  });
  if (!trap) GTEST_SKIP() << "needs a family with a regular style that is named neither Normal nor Regular";

  struct Wanted {
    const char* name;
    bool bold, italic;
  };
  const Wanted wanted[] = {{"regular", false, false}, {"bold", true, false}, {"italic", false, true},
                           {"bold italic", true, true}};
  // What a form shows and applies for family when the selection wants w: its weight and slant where the family
  // has them, else the weight first.
  const auto expectStyle = [](const QFont& font, const QString& family, const Wanted& w) {
    const bool bold = HasStyle(family, w.bold, false) || HasStyle(family, w.bold, true) ? w.bold : !w.bold;
    EXPECT_EQ(font.bold(), bold);
    EXPECT_EQ(font.italic(), HasStyle(family, bold, w.italic) ? w.italic : !w.italic);
  };
  for (const QString& family : families)
    for (const Wanted& w : wanted) {
      SCOPED_TRACE(w.name);
      SCOPED_TRACE(family.toStdString());
      QFont font(QStringLiteral("Vexolin Missing Sans"), 10);
      font.setBold(w.bold);
      font.setItalic(w.italic);
      TFontDialogForm picking(font, Qt::black);
      if (picking.FontChooser()->currentFont().family() != family) {
        Pick(picking, Families, family);
        const QFont selected = picking.SelectedFont();
        expectStyle(selected, family, w);
        EXPECT_EQ(picking.FontChooser()->currentFont().bold(), selected.bold()) << "the dialog shows what OK applies";
        EXPECT_EQ(picking.FontChooser()->currentFont().italic(), selected.italic());
      }

      font.setFamily(family);
      TFontDialogForm opening(font, Qt::black);
      const QFont shown = opening.FontChooser()->currentFont();
      expectStyle(shown, shown.family(), w);
    }
}

// A family comes with the selection's own weight and slant however the user reaches it: by clicking it, by typing
// its name into the family list or with the arrow keys; also on the way there through a family that lacks them.
TEST(FontDialogForm, AFamilyReachedAnyWayComesWithTheSelectionsStyle) {
  // A family without a bold upright style, and right behind it one with such a style and the same first letter:
  // typing the second's name from the entry before the first passes through the first.
  const QStringList families = Entries(TFontDialogForm(QFont(), Qt::black), Families);
  qsizetype behind = 0;
  for (qsizetype row = 1; row < families.size() && behind == 0; ++row)
    if (!HasStyle(families[row - 1], true, false) && HasStyle(families[row], true, false) &&
        families[row - 1].front().toLower() == families[row].front().toLower())
      behind = row;
  if (behind == 0) GTEST_SKIP() << "needs a family without bold next to one with bold, of the same first letter";
  const QString lacking = families[behind - 1];
  const QString target = families[behind];

  const auto press = [](QWidget* view, Qt::Key key, const QString& text = QString()) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(view, &event);
  };
  struct Case {
    const char* name;
    std::function<void(const TFontDialogForm&)> reach;
  };
  const Case cases[] = {
      {"click", [&](const TFontDialogForm& form) {
         Pick(form, Families, lacking);
         Pick(form, Families, target);
       }},
      {"arrow key", [&](const TFontDialogForm& form) {
         Pick(form, Families, lacking);
         press(View(form, Families), Qt::Key_Down);
       }},
      {"typing", [&](const TFontDialogForm& form) {
         Pick(form, Families, families[(behind + families.size() - 2) % families.size()]);
         for (const QChar letter : target)
           press(View(form, Families), static_cast<Qt::Key>(letter.toUpper().unicode()), QString(letter));
       }},
  };
  // Typed letters make one search however long the typing takes.
  const int interval = QApplication::keyboardInputInterval();
  QApplication::setKeyboardInputInterval(std::numeric_limits<int>::max());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFont font(QStringLiteral("Vexolin Missing Sans"), 10);
    font.setBold(true);
    TFontDialogForm form(font, Qt::black);
    QStringList passed;
    QObject::connect(form.FontChooser(), &QFontDialog::currentFontChanged,
                     [&passed](const QFont& shown) { passed << shown.family(); });
    c.reach(form);
    EXPECT_TRUE(passed.contains(lacking)) << passed.join(", ").toStdString();
    const QFont shown = form.FontChooser()->currentFont();
    EXPECT_EQ(shown.family(), target);
    EXPECT_TRUE(shown.bold()) << QFontDatabase::styleString(shown).toStdString();
    EXPECT_FALSE(shown.italic());
    const QFont selected = form.SelectedFont();
    EXPECT_EQ(selected.family(), PlainFamilyName(target));
    EXPECT_TRUE(selected.bold());
    EXPECT_FALSE(selected.italic());
  }
  QApplication::setKeyboardInputInterval(interval);
}

// A family that lacks the selection's style and has no upright style either comes with the style of the
// selection's weight, picked in the dialog or shown when it opens: bold upright text gets its bold italic.
TEST(FontDialogForm, AFamilyWithoutTheStyleOrAnUprightOneKeepsTheWeight) {
  struct Wanted {
    const char* name;
    bool bold, italic;
  };
  const Wanted wanted[] = {{"regular", false, false}, {"bold", true, false}, {"italic", false, true},
                           {"bold italic", true, true}};
  int shown = 0;
  for (const QString& family : Entries(TFontDialogForm(QFont(), Qt::black), Families))
    for (const Wanted& w : wanted) {
      if (HasStyle(family, w.bold, w.italic) || HasStyle(family, false, false) ||
          !HasStyle(family, w.bold, !w.italic))
        continue;
      SCOPED_TRACE(w.name);
      SCOPED_TRACE(family.toStdString());
      ++shown;
      QFont font(QStringLiteral("Vexolin Missing Sans"), 10);
      font.setBold(w.bold);
      font.setItalic(w.italic);
      TFontDialogForm picking(font, Qt::black);
      Pick(picking, Families, family);
      EXPECT_EQ(picking.FontChooser()->currentFont().bold(), w.bold);
      EXPECT_EQ(picking.SelectedFont().bold(), w.bold);
      EXPECT_EQ(picking.SelectedFont().italic(), !w.italic);

      font.setFamily(family);
      const TFontDialogForm opening(font, Qt::black);
      EXPECT_EQ(opening.FontChooser()->currentFont().bold(), w.bold);
      EXPECT_EQ(opening.SelectedFont().bold(), w.bold);
    }
  if (shown == 0) GTEST_SKIP() << "needs a family without upright styles that has styles of two weights";
}

// Enter anywhere in the dialog confirms it as OK does, and Escape cancels it. The chooser never closes on its own:
// it stays in the dialog, and what it holds is what OK applies.
TEST(FontDialogForm, EnterConfirmsTheWholeDialogAndTheChooserStays) {
  const auto sizeBox = [](const TFontDialogForm& form) -> QWidget* { return form.SizeBox(); };
  const auto list = [](ChooserList which) {
    return [which](const TFontDialogForm& form) -> QWidget* { return View(form, which); };
  };
  struct Case {
    const char* name;
    std::function<QWidget*(const TFontDialogForm&)> where;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    QDialog::DialogCode result;
  };
  const Case cases[] = {
      {"Return in the family list", list(Families), Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
      {"keypad Enter in the family list", list(Families), Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
      {"Return in the style list", list(Styles), Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
      {"Return in the size list", list(Sizes), Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
      {"Return in the size box", sizeBox, Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
      {"keypad Enter in the size box", sizeBox, Qt::Key_Enter, Qt::KeypadModifier, QDialog::Accepted},
      {"Return in the colour list", [](const TFontDialogForm& form) -> QWidget* { return form.ColorList(); },
       Qt::Key_Return, Qt::NoModifier, QDialog::Accepted},
      {"Escape in the family list", list(Families), Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
      {"Escape in the size box", sizeBox, Qt::Key_Escape, Qt::NoModifier, QDialog::Rejected},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFont font(QStringLiteral("Vexolin Missing Sans"), 10);
    font.setBold(true);
    TFontDialogForm form(font, Qt::black);
    Pick(form, Sizes, "20");
    form.show();
    QWidget* target = c.where(form);
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers);
    QApplication::sendEvent(target, &press);
    EXPECT_FALSE(form.isVisible()) << "the dialog is closed";
    EXPECT_EQ(form.result(), c.result);
    EXPECT_FALSE(form.FontChooser()->isHidden()) << "the chooser stays in the dialog";
    EXPECT_EQ(form.SelectedFont().pointSize(), 20);
    EXPECT_TRUE(form.SelectedFont().bold());
  }
}

// Picking a style or a size applies it; what is picked last counts, also when it is the style shown at first.
TEST(FontDialogForm, WhatTheUserPicksApplies) {
  QFont font(QStringLiteral("Vexolin Missing Sans"), 10);
  font.setBold(true);
  font.setUnderline(true);
  const TFontDialogForm probe(font, Qt::black);
  const QString fallback = probe.FontChooser()->currentFont().family();
  const QString shownStyle = QFontDatabase::styleString(probe.FontChooser()->currentFont());
  QString otherStyle;
  for (const QString& style : Entries(probe, Styles)) {
    const QFont other = QFontDatabase::font(fallback, style, 10);
    if (other.bold() != probe.FontChooser()->currentFont().bold() ||
        other.italic() != probe.FontChooser()->currentFont().italic())
      otherStyle = style;
  }
  if (otherStyle.isEmpty()) GTEST_SKIP() << "the fallback family has a single style";
  const QFont other = QFontDatabase::font(fallback, otherStyle, 10);
  const QFont shown = QFontDatabase::font(fallback, shownStyle, 10);

  struct Case {
    const char* name;
    std::vector<std::pair<ChooserList, QString>> picks;
    bool bold, italic;
    int size;
  };
  const Case cases[] = {
      {"another style", {{Styles, otherStyle}}, other.bold(), other.italic(), 10},
      {"another style and back", {{Styles, otherStyle}, {Styles, shownStyle}}, shown.bold(), shown.italic(), 10},
      {"a size", {{Sizes, "20"}}, true, false, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TFontDialogForm form(font, Qt::black);
    for (const auto& [list, entry] : c.picks) Pick(form, list, entry);
    const QFont selected = form.SelectedFont();
    EXPECT_EQ(selected.family(), font.family());
    EXPECT_EQ(selected.bold(), c.bold);
    EXPECT_EQ(selected.italic(), c.italic);
    EXPECT_EQ(selected.pointSize(), c.size);
    EXPECT_TRUE(selected.underline());
  }
}

// Qt names a family that several foundries provide with the foundry in brackets; the rich edit gets the family
// name that the text's readers know.
TEST(FontDialogForm, PlainFamilyName) {
  struct Case {
    const char* name;
    const char* plain;
  };
  const Case cases[] = {
      {"Nimbus Roman [urw]", "Nimbus Roman"}, {"Nimbus Sans [URW ]", "Nimbus Sans"},
      {"DejaVu Sans", "DejaVu Sans"},         {"Odd [name] here", "Odd [name] here"},
      {"[urw]", "[urw]"},                     {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PlainFamilyName(c.name).toStdString(), c.plain) << c.name;
}

TEST_F(RichPopup, FontDialogWritesThePlainFamilyName) {
  QString picked;
  for (const QString& family : Entries(TFontDialogForm(QFont(), Qt::black), Families))
    if (family.endsWith(u']')) picked = family;
  // The README's test command installs fonts-urw-base35, whose families come from two foundries.
  if (picked.isEmpty()) GTEST_SKIP() << "no family here comes from several foundries, so Qt names none with one";
  const QString plain = picked.left(picked.lastIndexOf(u'[')).trimmed();

  FakeFontDialog dialog;
  dialog.user = [&picked](FakeFontDialog& d) {
    TFontDialogForm form(d.font, d.color);
    Pick(form, Families, picked);
    d.font = form.SelectedFont();
  };
  menu.SetFontDialog(&dialog);
  edit.setPlainText("abcd");
  edit.Select(0, 4);
  RightClick();
  Click(Font);
  for (int pos = 0; pos < 4; ++pos) EXPECT_EQ(CharAt(edit, pos).fontFamilies().toStringList(), QStringList{plain});
  EXPECT_FALSE(edit.toHtml().contains(u'[')) << edit.toHtml().toStdString();
}

namespace {

// The menu's own kind of font dialog, whose form the "user" works while it is shown, not run modally; then OK.
struct FormFontDialog : TFontDialog {
  std::function<void(TFontDialogForm&)> user;

protected:
  bool Run(TFontDialogForm& form) override {
    form.show();
    if (user) user(form);
    return true;
  }
};

// A click on an entry of one of the chooser's lists, with the mouse, also on the entry that the list shows.
void ClickEntry(const TFontDialogForm& form, ChooserList list, const QString& entry) {
  QListView* view = View(form, list);
  const QModelIndex index = view->model()->index(static_cast<int>(Entries(form, list).indexOf(entry)), 0);
  ASSERT_TRUE(index.isValid()) << entry.toStdString();
  view->scrollTo(index);
  const QPoint at = view->visualRect(index).center();
  for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
  }
}

// The chooser's check box of an effect, by its caption.
QCheckBox* Effect(const TFontDialogForm& form, const QString& caption) {
  for (QCheckBox* box : form.FontChooser()->findChildren<QCheckBox*>())
    if (box->text().remove(u'&') == caption) return box;
  return nullptr;
}

// The entry that one of the chooser's lists shows as chosen.
QString Shown(const TFontDialogForm& form, ChooserList list) { return View(form, list)->currentIndex().data().toString(); }

}  // namespace

// On a selection of mixed formats, a value that the user picks in the dialog goes to every character also when it
// is the value that the dialog showed, the first character's; what the user did not touch, every character keeps.
TEST_F(RichPopup, FontDialogAppliesWhatTheUserPicksAlsoWhenTheFirstCharacterHasIt) {
  const auto press = [](QWidget* target, Qt::Key key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  };
  const auto toggle = [](const char* caption) {
    return [caption](TFontDialogForm& form) {
      QCheckBox* box = Effect(form, caption);
      ASSERT_NE(box, nullptr) << caption;
      box->click();
      box->click();
    };
  };
  struct Case {
    const char* name;
    std::function<void(TFontDialogForm&)> user;    // picks, in the end, what the dialog showed
    std::function<void(QTextCharFormat&)> change;  // what that makes of a character's own formatting
  };
  const Case cases[] = {
      {"the family shown, clicked", [](TFontDialogForm& form) { ClickEntry(form, Families, Shown(form, Families)); },
       [](QTextCharFormat& f) { f.setFontFamilies(QStringList{"DejaVu Serif"}); }},
      {"the size shown, clicked", [](TFontDialogForm& form) { ClickEntry(form, Sizes, "12"); },
       [](QTextCharFormat& f) { f.setFontPointSize(12); }},
      {"another size, then the size shown",
       [](TFontDialogForm& form) {
         ClickEntry(form, Sizes, "14");
         ClickEntry(form, Sizes, "12");
       },
       [](QTextCharFormat& f) { f.setFontPointSize(12); }},
      {"the style shown, clicked", [](TFontDialogForm& form) { ClickEntry(form, Styles, Shown(form, Styles)); },
       [](QTextCharFormat& f) {
         f.setFontWeight(QFont::Bold);
         f.setFontItalic(false);
       }},
      {"another style, then the style shown",
       [](TFontDialogForm& form) {
         const QString shown = Shown(form, Styles);
         ClickEntry(form, Styles, "Italic");
         ClickEntry(form, Styles, shown);
       },
       [](QTextCharFormat& f) {
         f.setFontWeight(QFont::Bold);
         f.setFontItalic(false);
       }},
      {"underline on and off", toggle("Underline"), [](QTextCharFormat& f) { f.setFontUnderline(false); }},
      {"strike-out on and off", toggle("Strikeout"), [](QTextCharFormat& f) { f.setFontStrikeOut(false); }},
      {"another colour, then the colour shown",
       [&press](TFontDialogForm& form) {
         press(form.ColorList(), Qt::Key_Down);
         press(form.ColorList(), Qt::Key_Up);
       },
       [](QTextCharFormat& f) { f.setForeground(QBrush(QColor(0, 0, 0))); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A black bold 12-point heading, then paragraphs that differ from it in every attribute the dialog sets.
    edit.setHtml(
        "<p><span style=\"font-family:'DejaVu Serif'; font-size:12pt; font-weight:700; color:#000000\">Heading</span>"
        "</p><p><span style=\"font-family:'DejaVu Sans Mono'; font-size:24pt; font-style:italic; color:#0000ff; "
        "text-decoration:underline line-through\">large</span></p>"
        "<p><span style=\"font-family:'DejaVu Sans'; font-size:8pt; color:#800000; text-decoration:underline\">"
        "small <s>struck</s></span></p>");
    const QString before = edit.toHtml();
    const std::vector<std::pair<int, QTextCharFormat>> wanted = WantedFormats(edit, c.change);
    FormFontDialog dialog;
    QFont shown;
    QColor shownColor;
    dialog.user = [&](TFontDialogForm& form) {
      shown = form.FontChooser()->currentFont();
      shownColor = form.SelectedColor();
      c.user(form);
    };
    menu.SetFontDialog(&dialog);
    edit.selectAll();
    RightClick();
    Click(Font);
    EXPECT_EQ(PlainFamilyName(shown.family()), QString("DejaVu Serif")) << "the dialog shows the heading";
    EXPECT_EQ(shown.pointSize(), 12);
    EXPECT_TRUE(shown.bold());
    EXPECT_EQ(shownColor, QColor(0, 0, 0));

    ExpectAttributes(edit, wanted);
    edit.Undo();
    EXPECT_EQ(edit.toHtml(), before) << "one step to undo";
  }

  // Looked at and confirmed without touching anything: no edit.
  FormFontDialog dialog;
  dialog.user = [](TFontDialogForm& form) { EXPECT_TRUE(form.PickedAttributes().Empty()); };
  menu.SetFontDialog(&dialog);
  edit.selectAll();
  RightClick();
  Click(Font);
  EXPECT_FALSE(edit.CanUndo());
}

// A run in a family that is not installed: the dialog shows its weight and slant in the style list, in the family
// that the text is drawn in, and OK without a change leaves the run as it is.
TEST_F(RichPopup, FontDialogShowsTheStyleOfAFamilyThatIsNotInstalled) {
  const QString missing = QStringLiteral("Vexolin Missing Sans");
  ASSERT_FALSE(QFontDatabase::families().contains(missing));
  struct Case {
    const char* name;
    const char* css;
    bool bold, italic;
  };
  const Case cases[] = {
      {"bold", "font-weight:700", true, false},
      {"bold italic", "font-weight:700; font-style:italic", true, true},
      {"italic", "font-style:italic", false, true},
      {"regular", "font-weight:400", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edit.setHtml(QString("<p><span style=\"font-family:'%1'; font-size:12pt; %2\">Heading</span></p><p>text</p>")
                     .arg(missing, c.css));
    const QString before = edit.toHtml();
    FormFontDialog dialog;
    QString family, style;
    QStringList boxes;  // the texts above the lists
    dialog.user = [&](TFontDialogForm& form) {
      family = Shown(form, Families);
      style = Shown(form, Styles);
      for (const QLineEdit* box : form.FontChooser()->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        boxes << box->text();
    };
    menu.SetFontDialog(&dialog);
    edit.Select(0, 7);
    RightClick();
    Click(Font);
    const QFont shown = QFontDatabase::font(family, style, 12);
    EXPECT_EQ(shown.bold(), c.bold) << family.toStdString() << " " << style.toStdString();
    EXPECT_EQ(shown.italic(), c.italic) << family.toStdString() << " " << style.toStdString();
    EXPECT_TRUE(boxes.contains(style)) << "the style box above the list shows it too";
    EXPECT_EQ(edit.toHtml(), before);
    const QFont font = CharAt(edit, 0).font();
    EXPECT_EQ(font.family(), missing);
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
  }
}

namespace {

// A key pressed and released in target, typing text.
void KeyClick(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString& text = QString()) {
  for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers, text);
    QApplication::sendEvent(target, &event);
  }
}

// The user selects all of the size box, deletes it and types text into it, key by key.
void TypeSize(const TFontDialogForm& form, const QString& text) {
  QLineEdit* box = form.SizeBox();
  ASSERT_NE(box, nullptr);
  KeyClick(box, Qt::Key_A, Qt::ControlModifier);
  KeyClick(box, Qt::Key_Backspace, Qt::NoModifier);
  for (const QChar letter : text)
    KeyClick(box, static_cast<Qt::Key>(letter.toUpper().unicode()), Qt::NoModifier, QString(letter));
}

}  // namespace

// The size box of the dialog holding no size that the text can take (nothing, 0, a negative number, what is not
// a number, blanks, more than the chooser's largest size of 512 points), however it came there: OK leaves every
// selected character's size as it was, and applies what else the user chose. A valid size typed there applies to
// every selected character.
TEST_F(RichPopup, FontDialogKeepsTheSizesWhereTheSizeBoxHoldsNoValidSize) {
  const auto typed = [](const char* text) { return [text](TFontDialogForm& form) { TypeSize(form, text); }; };
  // Text set into the box does not pass its validator, which may refuse what typing would bring in; pasted text does.
  const auto set = [](const char* text) {
    return [text](TFontDialogForm& form) {
      ASSERT_NE(form.SizeBox(), nullptr);
      form.SizeBox()->setText(text);
    };
  };
  const auto pasted = [](const char* text) {
    return [text](TFontDialogForm& form) {
      QGuiApplication::clipboard()->setText(text);
      QLineEdit* box = form.SizeBox();
      ASSERT_NE(box, nullptr);
      KeyClick(box, Qt::Key_A, Qt::ControlModifier);
      KeyClick(box, Qt::Key_V, Qt::ControlModifier);
    };
  };
  const auto keep = [](QTextCharFormat&) {};
  const auto size = [](int points) { return [points](QTextCharFormat& f) { f.setFontPointSize(points); }; };
  struct Case {
    const char* name;
    std::function<void(TFontDialogForm&)> user;
    const char* box;                               // what the size box holds then; null: whatever Qt makes of it
    std::function<void(QTextCharFormat&)> change;  // what that makes of a selected character's own formatting
  };
  const Case cases[] = {
      {"cleared", typed(""), "", keep},
      {"0 typed", typed("0"), "0", keep},
      {"a minus typed, which the box refuses", typed("-"), "", keep},
      {"letters typed, which the box refuses", typed("abc"), "", keep},
      {"blanks typed, which the box refuses", typed("   "), "", keep},
      {"513 typed", typed("513"), "513", keep},
      {"-5 set", set("-5"), "-5", keep},
      {"letters set", set("abc"), "abc", keep},
      {"blanks set", set("   "), "   ", keep},
      {"5000 set", set("5000"), "5000", keep},
      {"0 pasted", pasted("0"), "0", keep},
      {"cleared, then another family",
       [](TFontDialogForm& form) {
         TypeSize(form, "");
         ClickEntry(form, Families, "DejaVu Sans Mono");
       },
       "", [](QTextCharFormat& f) { f.setFontFamilies(QStringList{"DejaVu Sans Mono"}); }},
      {"letters set, then another family and back",
       [](TFontDialogForm& form) {
         form.SizeBox()->setText("abc");
         ClickEntry(form, Families, "DejaVu Sans Mono");
         ClickEntry(form, Families, "DejaVu Serif");
       },
       "abc", keep},
      {"cleared, then another style",
       [](TFontDialogForm& form) {
         TypeSize(form, "");
         ClickEntry(form, Styles, "Bold");
       },
       "", [](QTextCharFormat& f) {
         f.setFontWeight(QFont::Bold);
         f.setFontItalic(false);
       }},
      {"cleared, then another writing system",
       [](TFontDialogForm& form) {
         TypeSize(form, "");
         const QList<QComboBox*> systems = form.FontChooser()->findChildren<QComboBox*>();
         ASSERT_EQ(systems.size(), 1);
         KeyClick(systems[0], Qt::Key_Down, Qt::NoModifier);  // "Any" to "Latin", which has the family shown
       },
       "", keep},
      {"cleared, then a colour",
       [](TFontDialogForm& form) {
         TypeSize(form, "");
         KeyClick(form.ColorList(), Qt::Key_Down, Qt::NoModifier);
       },
       "", [](QTextCharFormat& f) { f.setForeground(QBrush(QColor(128, 0, 0))); }},
      {"20 typed", typed("20"), "20", size(20)},
      {"512 typed", typed("512"), "512", size(512)},
  };
  struct Selection {
    const char* name;
    int start, length;
  };
  // 24-point "large", then 12-point "small".
  const Selection selections[] = {{"one size", 0, 5}, {"two sizes", 0, 10}};
  for (const Selection& s : selections)
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      SCOPED_TRACE(s.name);
      edit.setHtml(
          "<p><span style=\"font-family:'DejaVu Serif'; font-size:24pt; color:#000000\">large</span>"
          "<span style=\"font-family:'DejaVu Serif'; font-size:12pt; color:#000000\">small</span></p>");
      std::vector<std::pair<int, QTextCharFormat>> wanted = WantedFormats(edit, [](QTextCharFormat&) {});
      for (auto& [pos, format] : wanted)
        if (pos >= s.start && pos < s.start + s.length) c.change(format);
      FormFontDialog dialog;
      dialog.user = [&c](TFontDialogForm& form) {
        c.user(form);
        if (c.box != nullptr) {
          EXPECT_EQ(form.SizeBox()->text().toStdString(), c.box);
        }
      };
      menu.SetFontDialog(&dialog);
      edit.Select(s.start, s.length);
      RightClick();
      Click(Font);
      ExpectAttributes(edit, wanted);
    }
}

// ------------------------------------------------------------- misuse --

TEST_F(RichPopup, WithoutARichEditTheMenuOffersNothing) {
  menu.SetPopupComponent(nullptr);
  menu.Popup(10, 10);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_EQ(menu.GetRichEdit(), nullptr);
  for (Item i : {Undo, Cut, Copy, Paste, Delete, SelectAll, Font, Bold, Underlined, Italic, AlignLeft, Centered,
                 AlignRight, Bullet, Hyperlink}) {
    EXPECT_FALSE(item(i)->isEnabled()) << i;
    EXPECT_FALSE(item(i)->isChecked()) << i;
    item(i)->trigger();  // does nothing, and does not crash
  }
  // Shown for a rich edit again, everything comes back.
  edit.setPlainText("abc");
  RightClick();
  EXPECT_TRUE(item(Font)->isEnabled());
  EXPECT_TRUE(item(Hyperlink)->isEnabled());
  EXPECT_TRUE(item(AlignLeft)->isChecked());
}

TEST(RichPopupMisuse, PopupBeforeLoadedAndARichEditThatIsGone) {
  TZRRichPopUpMenu menu;
  auto edit = std::make_unique<TRichEdit>();
  menu.SetPopupComponent(edit.get());
  menu.Popup(0, 0);  // no items yet
  EXPECT_EQ(menu.GetRichEdit(), edit.get());
  menu.hide();
  menu.Loaded();
  menu.Popup(0, 0);
  edit.reset();
  EXPECT_EQ(menu.GetRichEdit(), nullptr);
  for (QAction* item : menu.actions()) item->trigger();
  menu.hide();
}

TEST(RichPopupMisuse, ToggleFontStyleWithoutRichEdit) { ToggleFontStyle(nullptr, TRichEdit::fsBold); }

// ---------------------------------------------------------- screenshot --

// Renders a rich edit with its menu open into build/richpopup-menu.png, for a person to look at.
TEST(RichPopupScreenshot, RichEditWithMenuOpen) {
  QWidget window;
  window.setWindowTitle("Rich edit");
  window.resize(520, 300);
  TRichEdit edit(&window);
  edit.setGeometry(0, 0, 520, 300);
  edit.setHtml(
      "<p><b>RichEdit</b> to (X)HTML conversion</p>"
      "<p align=\"center\">To change the text style in this RichEdit, right-click to open the context menu.</p>"
      "<ul><li>To add a hyperlink for \"VexolinXHTML\", read the documentation ;-)</li></ul>");
  TZRRichPopUpMenu menu;
  menu.SetLanguage(roGerman);
  menu.Loaded();
  edit.SetPopupMenu(&menu);
  window.show();
  QGuiApplication::clipboard()->setText("something");
  edit.Select(0, 8);  // the bold "RichEdit" of the first, left-aligned paragraph

  const QPoint local(150, 30);
  QContextMenuEvent event(QContextMenuEvent::Mouse, local, edit.viewport()->mapToGlobal(local));
  QApplication::sendEvent(edit.viewport(), &event);
  ASSERT_TRUE(menu.isVisible());
  QApplication::processEvents();

  const QPixmap windowShot = window.grab();
  const QPixmap menuShot = menu.grab();
  const QPoint menuAt = menu.pos() - window.mapToGlobal(QPoint(0, 0));
  QImage shot(std::max(windowShot.width(), menuAt.x() + menuShot.width()),
              std::max(windowShot.height(), menuAt.y() + menuShot.height()), QImage::Format_RGB32);
  shot.fill(Qt::darkGray);
  {
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, windowShot);
    painter.drawPixmap(menuAt, menuShot);
  }
  // Saved where the build folder may be written: not by another user, nor for a copy of the program elsewhere.
  const QFileInfo build(QStringLiteral(VEXOLIN_SCREENSHOTS));
  const QString path = QString(VEXOLIN_SCREENSHOTS) + "/richpopup-menu.png";
  if (build.isDir() && build.isWritable()) {
    EXPECT_TRUE(shot.save(path)) << path.toStdString();
  }

  // What the picture should show: bold checked, left aligned, no bullet, everything enabled.
  const QList<QAction*> items = menu.actions();
  EXPECT_TRUE(items[Bold]->isChecked());
  EXPECT_TRUE(items[AlignLeft]->isChecked());
  EXPECT_FALSE(items[Bullet]->isChecked());
  EXPECT_FALSE(items[Undo]->isEnabled());
  menu.hide();
}
