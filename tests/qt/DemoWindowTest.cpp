// The demo window on the offscreen platform, with recording stand-ins for the
// desktop: nothing opens a browser, an editor or a message box.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileIconProvider>
#include <QFileSystemModel>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QMimeDatabase>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QThread>
#include <QTimer>
#include <QTreeView>
#include <QUrl>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

#include "VexolinXHTML.h"
#include "umain.h"
#include "zrRichPopup.h"

using namespace vexolin;

namespace {

struct RecordingShell : IDemoShell {
  QStringList Opened;
  QList<QPair<QString, QString>> Edited;  // file, working directory
  void OpenDocument(const QString& fileName) override { Opened << fileName; }
  void OpenInTextEditor(const QString& fileName, const QString& workingDirectory) override {
    Edited.append({fileName, workingDirectory});
  }
};

struct RecordingErrors : IErrorDisplay {
  QList<QPair<QString, QString>> Shown;  // title, message
  void ShowError(QWidget*, const QString& title, const QString& message) override { Shown.append({title, message}); }
};

// Saves a fixed RTF text in place of the rich edit's content.
struct FixedRtfSaver : IRichTextSaver {
  explicit FixedRtfSaver(QByteArray rtf) : Rtf(std::move(rtf)) {}
  void SaveAsRtf(const QTextDocument&, const QString& fileName) override {
    QFile file(fileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(Rtf);
  }
  QByteArray Rtf;
};

bool WaitFor(const std::function<bool()>& condition) {
  QElapsedTimer timer;
  timer.start();
  while (!condition() && timer.elapsed() < 10000) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(5);
  }
  return condition();
}

void Press(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QKeyEvent event(QEvent::KeyPress, key, modifiers);
  QApplication::sendEvent(target, &event);
}

QByteArray ReadAll(const QString& fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void WriteFile(const QString& fileName, const QByteArray& bytes) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(bytes);
}

// Ends the test program with a message when it is still running after the
// time given: a fault that hangs the event loop reports itself instead of
// waiting for the test runner to kill the program.
class Watchdog {
public:
  Watchdog(std::chrono::seconds limit, std::string message)
      : thread_([this, limit, message = std::move(message)] {
          std::unique_lock lock(mutex_);
          if (!finished_.wait_for(lock, limit, [this] { return done_; })) {
            std::fprintf(stderr, "\nWatchdog: %s\n", message.c_str());
            std::fflush(stderr);
            std::abort();
          }
        }) {}
  ~Watchdog() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    finished_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

private:
  std::mutex mutex_;
  std::condition_variable finished_;
  bool done_ = false;
  std::thread thread_;  // last: it starts once the rest is there
};

const char* const kSampleRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl ;\\red0\\green0\\blue255;}"
    "\\pard\\b\\f0\\fs24 Report\\b0\\par\n"
    "Plain \\i text\\i0  here\\par\n"
    "}";

class DemoWindow : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    oldDirectory_ = QDir::currentPath();
    // The window starts at the current directory; the rich-edit road writes
    // its scratch file there.
    QDir::setCurrent(dir_.path());
    shell_ = std::make_shared<RecordingShell>();
    errors_ = std::make_shared<RecordingErrors>();
    window_ = std::make_unique<TfrmMain>(TDemoServices{shell_, errors_, nullptr});
    window_->show();
    output_ = dir_.filePath(QStringLiteral("out.html"));
  }

  void TearDown() override {
    window_.reset();
    QDir::setCurrent(oldDirectory_);
  }

  template <class T>
  T* Child(const char* name) const {
    T* child = window_->findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  QTextDocument* Sample() const { return Child<QTextEdit>("RichEdit2")->document(); }
  // The rich edit, on its page.
  TRichEdit* RichEditPage() const {
    Child<QTabWidget>("PageControl1")->setCurrentIndex(1);
    return Child<TRichEdit>("RichEdit2");
  }
  void UseOutput() { Child<QLineEdit>("ediHTMLFile")->setText(output_); }

  // The icon providers of the folder list's model and of the file list's, by list.
  std::vector<std::pair<const char*, const QAbstractFileIconProvider*>> ListIconProviders() const {
    using TList = std::pair<const char*, const QAbstractItemView*>;
    std::vector<std::pair<const char*, const QAbstractFileIconProvider*>> found;
    for (const TList& list : {TList{"folder list", Child<QTreeView>("DirectoryListBox1")},
                              TList{"file list", Child<QListView>("FileListBox1")}}) {
      const auto* model = qobject_cast<const QFileSystemModel*>(list.second->model());
      EXPECT_NE(model, nullptr) << list.first;
      if (model == nullptr) continue;
      EXPECT_NE(model->iconProvider(), nullptr) << list.first;
      if (model->iconProvider() != nullptr) found.emplace_back(list.first, model->iconProvider());
    }
    return found;
  }

  // Selects the file in the file list once the list has loaded it.
  bool SelectFile(const QString& name) {
    auto* list = Child<QListView>("FileListBox1");
    QModelIndex found;
    WaitFor([&] {
      const QModelIndex root = list->rootIndex();
      for (int row = 0; row < list->model()->rowCount(root); ++row) {
        const QModelIndex index = list->model()->index(row, 0, root);
        if (index.data().toString() == name) found = index;
      }
      return found.isValid();
    });
    if (!found.isValid()) return false;
    list->setCurrentIndex(found);
    list->selectionModel()->select(found, QItemSelectionModel::ClearAndSelect);
    return true;
  }

  QTemporaryDir dir_;
  QString oldDirectory_;
  QString output_;
  std::shared_ptr<RecordingShell> shell_;
  std::shared_ptr<RecordingErrors> errors_;
  std::unique_ptr<TfrmMain> window_;
};

}  // namespace

// ------------------------------------------------------------- start state

TEST_F(DemoWindow, StartState) {
  EXPECT_EQ(window_->windowTitle(), QStringLiteral("VexolinXHTML 4.7 Demo"));
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QStringLiteral("VexolinXHTML 4.7 Demo"));
  EXPECT_EQ(Child<QStatusBar>("StatusBar1")->findChild<QLabel*>()->text(), QStringLiteral("0%"));
  EXPECT_FALSE(Child<QStatusBar>("StatusBar1")->isSizeGripEnabled());

  auto* pages = Child<QTabWidget>("PageControl1");
  ASSERT_EQ(pages->count(), 4);
  EXPECT_EQ(pages->currentIndex(), 0);
  const QStringList captions = {"Convert RTF files to XHTML", "RichEdit to XHTML", "Settings", "About..."};
  const char* const names[] = {"TabSheet1", "tbsRichEdit", "TabSheet4", "TabSheet5"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(pages->tabText(i), captions[i]);
    EXPECT_EQ(pages->widget(i)->objectName(), QLatin1String(names[i]));
  }
  auto* settings = Child<QTabWidget>("PageControl2");
  ASSERT_EQ(settings->count(), 5);
  EXPECT_EQ(settings->currentIndex(), 0);
  const QStringList settingCaptions = {"General", "Fonts", "Hyperlinks", "Pictures", "HTML wrapper"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(settings->tabText(i), settingCaptions[i]);

  auto* formats = Child<QListWidget>("cbxof");
  const QStringList typeNames = {"HTML 4.01 Strict", "HTML 4.01 Transitional", "XHTML 1.0 Strict",
                                 "XHTML 1.0 Transitional", "XHTML Basic 1.0", "XHTML Mobile 1.0",
                                 "XHTML 1.1", "XHTML 2.0"};
  ASSERT_EQ(formats->count(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(formats->item(i)->text(), typeNames[i]);
  EXPECT_EQ(formats->currentItem()->text(), QStringLiteral("HTML 4.01 Transitional"));

  EXPECT_EQ(Child<QLineEdit>("ediHTMLFile")->text(),
            QCoreApplication::applicationDirPath() + QStringLiteral("/VexolinXHTMLTest.html"));
  EXPECT_TRUE(Child<QWidget>("pnlHyper")->isHidden());
  EXPECT_FALSE(Child<QWidget>("Panel7")->isHidden());

  // Controls filled from the component's defaults, and those of the layout.
  EXPECT_EQ(Child<QLineEdit>("ediTitle")->text(), QStringLiteral("Untitled document"));
  EXPECT_EQ(Child<QLineEdit>("ediStyle")->text(), QString());
  for (const char* name : {"cbxHyper", "cbxPictures", "cbxSpaces", "CbxConvertEmptyParagraphs", "cbxMetaDate",
                           "CbxConvertToPlainText", "cbxDebugMode", "cbxOpenInNewBrowser", "cbxReplaceEMailLinks",
                           "cbxUseHyperlinkList"})
    EXPECT_FALSE(Child<QCheckBox>(name)->isChecked()) << name;
  EXPECT_TRUE(Child<QCheckBox>("cbxMetaGenerator")->isChecked());
  EXPECT_TRUE(Child<QCheckBox>("cbxAddOuterHTML")->isChecked());
  EXPECT_EQ(Child<QLineEdit>("ediAuthor")->text(), QStringLiteral("Orvo Pennick"));
  EXPECT_EQ(Child<QLineEdit>("ediDescription")->text(), QStringLiteral("document description ..."));
  EXPECT_EQ(Child<QLineEdit>("ediKeywords")->text(), QStringLiteral("RTF, XHTML, convert"));
  EXPECT_EQ(Child<QPlainTextEdit>("MemCss")->toPlainText(),
            QStringLiteral("BODY, P {\n  margin-bottom:0px;margin-top:0px;\n }"));
  EXPECT_EQ(Child<QPlainTextEdit>("memHyperlinkList")->toPlainText(),
            QStringLiteral("VexolinXHTML=") + QLatin1String(TfrmMain::kHomePage));
  auto* fonts = Child<QTableWidget>("VleFonts");
  ASSERT_EQ(fonts->rowCount(), 4);
  EXPECT_EQ(fonts->item(0, 0)->text(), QStringLiteral("Arial"));
  EXPECT_EQ(fonts->item(0, 1)->text(), QStringLiteral("Arial,Helvetica,sans-serif"));
  EXPECT_EQ(fonts->item(3, 0)->text(), QStringLiteral("Times"));
  EXPECT_EQ(fonts->horizontalHeaderItem(0)->text(), QStringLiteral("Font name starts with"));
  EXPECT_EQ(fonts->horizontalHeaderItem(1)->text(), QStringLiteral("Replace by"));
  auto* adapters = Child<QGroupBox>("rgrAdapter");
  EXPECT_EQ(adapters->title(), QStringLiteral("PictureAdapter class"));
  const auto radios = adapters->findChildren<QRadioButton*>();
  ASSERT_EQ(radios.size(), 2);
  EXPECT_EQ(radios[0]->text(), QStringLiteral("NullPictureAdapter"));
  EXPECT_FALSE(radios[0]->isChecked());
  EXPECT_EQ(radios[1]->text(), QStringLiteral("WMFAdapter"));
  EXPECT_TRUE(radios[1]->isChecked());
  EXPECT_EQ(Child<QCheckBox>("cbxSpaces")->text(), QStringLiteral("Convert multiple spaces to &&nbsp;"));
  EXPECT_FALSE(window_->GetConverter().GetConvertUsingPrettyIndents());

  // The rich edit's context menu, built and given a font dialog.
  auto* menu = dynamic_cast<TZRRichPopUpMenu*>(Child<TRichEdit>("RichEdit2")->GetPopupMenu());
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->actions().size(), 20);
  EXPECT_NE(menu->GetFontDialog(), nullptr);
  EXPECT_EQ(menu->parent(), window_.get());
}

TEST_F(DemoWindow, SampleTextFormatting) {
  QTextDocument* document = Sample();
  ASSERT_EQ(document->blockCount(), 3);
  const QTextBlock first = document->begin();
  const QTextBlock second = first.next();
  const QTextBlock third = second.next();
  EXPECT_EQ(first.text(), QStringLiteral("RichEdit to (X)HTML conversion"));
  EXPECT_EQ(second.text(),
            QStringLiteral("To change the text style in this RichEdit, right-click to open the context menu."));
  EXPECT_EQ(third.text(), QStringLiteral("To add a hyperlink for \"VexolinXHTML\", read the documentation ;-)"));

  // Paragraph 1: no bullet, 12-point bold.
  EXPECT_EQ(first.textList(), nullptr);
  for (auto it = first.begin(); !it.atEnd(); ++it) {
    const QTextCharFormat format = it.fragment().charFormat();
    EXPECT_DOUBLE_EQ(format.fontPointSize(), 12.0);
    EXPECT_EQ(format.fontWeight(), QFont::Bold);
    EXPECT_FALSE(format.fontUnderline());
  }
  // Paragraphs 2 and 3: one bullet list, in the rich edit's 8-point font.
  ASSERT_NE(second.textList(), nullptr);
  EXPECT_EQ(second.textList(), third.textList());
  EXPECT_EQ(second.textList()->format().style(), QTextListFormat::ListDisc);
  EXPECT_EQ(document->defaultFont().family(), QStringLiteral("Tahoma"));
  EXPECT_EQ(document->defaultFont().pointSize(), 8);

  // The product name, and only it, is blue and underlined.
  const int name = third.text().indexOf(QStringLiteral("VexolinXHTML"));
  for (auto it = third.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const int offset = fragment.position() - third.position();
    const bool inName = offset >= name && offset < name + 12;
    const QTextCharFormat format = fragment.charFormat();
    EXPECT_EQ(format.fontUnderline(), inName) << fragment.text().toStdString();
    if (inName) {
      EXPECT_EQ(format.foreground().color(), QColor(0, 0, 255));
      EXPECT_EQ(fragment.text(), QStringLiteral("VexolinXHTML"));
      EXPECT_NE(format.fontWeight(), QFont::Bold);
    }
  }
  EXPECT_EQ(Child<QTextEdit>("RichEdit2")->textCursor().position(), 0);
  EXPECT_FALSE(Child<QTextEdit>("RichEdit2")->textCursor().hasSelection());
}

TEST_F(DemoWindow, PanelsFollowTheirCheckBoxes) {
  Child<QCheckBox>("cbxHyper")->setChecked(true);
  EXPECT_FALSE(Child<QWidget>("pnlHyper")->isHidden());
  Child<QCheckBox>("cbxHyper")->setChecked(false);
  EXPECT_TRUE(Child<QWidget>("pnlHyper")->isHidden());
  Child<QCheckBox>("cbxAddOuterHTML")->setChecked(false);
  EXPECT_TRUE(Child<QWidget>("Panel7")->isHidden());
  Child<QCheckBox>("cbxAddOuterHTML")->setChecked(true);
  EXPECT_FALSE(Child<QWidget>("Panel7")->isHidden());
}

// ------------------------------------------------------------- settings

TEST_F(DemoWindow, EveryConversionCopiesTheSettings) {
  UseOutput();
  // Hidden controls count as well: the hyperlink options stay hidden.
  Child<QCheckBox>("cbxUseHyperlinkList")->setChecked(true);
  Child<QCheckBox>("cbxReplaceEMailLinks")->setChecked(true);
  Child<QPlainTextEdit>("memHyperlinkList")->setPlainText(QStringLiteral("a=http://a.example/\nb=http://b.example/"));
  Child<QCheckBox>("cbxSpaces")->setChecked(true);
  Child<QCheckBox>("cbxMetaDate")->setChecked(true);
  Child<QCheckBox>("cbxMetaGenerator")->setChecked(false);
  Child<QLineEdit>("ediTitle")->setText(QStringLiteral("Gr\u00FC\u00DFe"));
  Child<QLineEdit>("ediStyle")->setText(QStringLiteral("site.css"));
  Child<QListWidget>("cbxof")->setCurrentRow(2);
  Child<QTableWidget>("VleFonts")->item(0, 1)->setText(QStringLiteral("Helvetica"));
  Child<QCheckBox>("CbxConvertEmptyParagraphs")->setChecked(true);
  window_->ConvertRichEdit();
  ASSERT_TRUE(errors_->Shown.isEmpty()) << errors_->Shown.value(0).second.toStdString();

  const TZRVexolinXHTML& c = window_->GetConverter();
  EXPECT_EQ(c.GetHyperlinkOptions(), (THyperlinkOptions{hoReplaceEMailLinks, hoUseHyperlinkList}));
  EXPECT_EQ(c.GetHyperlinkList(), (TStringList{"a=http://a.example/", "b=http://b.example/"}));
  EXPECT_TRUE(c.GetConvertSpaces());
  EXPECT_EQ(c.GetMetaOptions(), TMetaOptions{moMetaDate});
  EXPECT_EQ(c.GetDocumentTitle(), "Gr\xFC\xDF" "e");
  EXPECT_EQ(c.GetStyleSheetLink(), "site.css");
  // The third entry is XHTML 1.0 Strict, whatever the ordinal 2 of the type.
  EXPECT_EQ(c.GetDocumentType(), dtXHTML_10_Strict);
  EXPECT_EQ(c.GetReplaceFonts()[0], "Arial=Helvetica");
  EXPECT_EQ(c.GetReplaceFonts().Count(), 4);
  EXPECT_EQ(c.GetStyleSheetInclude(), (TStringList{"BODY, P {", "  margin-bottom:0px;margin-top:0px;", " }"}));
  EXPECT_TRUE(c.GetConvertEmptyParagraphs());
  EXPECT_FALSE(c.GetConvertToPlainText());
  EXPECT_TRUE(c.GetAddOuterHTML());
  EXPECT_EQ(c.GetMetaAuthor(), "Orvo Pennick");
  EXPECT_NE(c.GetPictureAdapter(), nullptr);

  const struct {
    int row;
    TDocumentType type;
  } entries[] = {{0, dtHTML_401_Strict},       {1, dtHTML_401_Transitional}, {3, dtXHTML_10_Transitional},
                 {4, dtXHTML_Basic_10},        {5, dtXHTML_MP_10},           {6, dtXHTML_11},
                 {7, dtXHTML_20}};
  for (const auto& e : entries) {
    Child<QListWidget>("cbxof")->setCurrentRow(e.row);
    window_->ConvertRichEdit();
    EXPECT_EQ(window_->GetConverter().GetDocumentType(), e.type) << e.row;
  }
}

TEST_F(DemoWindow, EachConversionGetsANewPictureAdapter) {
  UseOutput();
  window_->ConvertRichEdit();
  const std::shared_ptr<IVxPictureAdapter> first = window_->GetConverter().GetPictureAdapter();
  window_->ConvertRichEdit();
  EXPECT_NE(window_->GetConverter().GetPictureAdapter(), first);
  // The demo's copy is the last reference once the component let go.
  EXPECT_EQ(first.use_count(), 1);
}

TEST_F(DemoWindow, DuplicateFontKeysAreRefused) {
  auto* fonts = Child<QTableWidget>("VleFonts");
  fonts->item(1, 0)->setText(QStringLiteral("arial"));
  ASSERT_EQ(errors_->Shown.size(), 1);
  EXPECT_EQ(errors_->Shown[0].second, QStringLiteral("A key with the name \"arial\" is already in the list."));
  EXPECT_EQ(fonts->item(1, 0)->text(), QStringLiteral("Courier"));
}

TEST_F(DemoWindow, FontRowsCanBeAddedAndDeleted) {
  UseOutput();
  auto* fonts = Child<QTableWidget>("VleFonts");
  QAction* insertRow = nullptr;
  QAction* deleteRow = nullptr;
  for (QAction* action : fonts->actions()) {
    if (action->text() == QStringLiteral("Insert row")) insertRow = action;
    if (action->text() == QStringLiteral("Delete row")) deleteRow = action;
  }
  ASSERT_TRUE(insertRow && deleteRow);
  fonts->setCurrentCell(3, 0);
  insertRow->trigger();
  ASSERT_EQ(fonts->rowCount(), 5);
  EXPECT_EQ(fonts->currentRow(), 4);
  fonts->item(4, 0)->setText(QStringLiteral("Verdana"));
  fonts->item(4, 1)->setText(QStringLiteral("Verdana,sans-serif"));
  fonts->setCurrentCell(1, 0);
  deleteRow->trigger();
  window_->ConvertRichEdit();
  EXPECT_EQ(window_->GetConverter().GetReplaceFonts(),
            (TStringList{"Arial=Arial,Helvetica,sans-serif", "Symbol=Symbol", "Times=Times,serif",
                         "Verdana=Verdana,sans-serif"}));
  EXPECT_TRUE(errors_->Shown.isEmpty());
}

// ---------------------------------------------------------------- failures

TEST_F(DemoWindow, DebugModeShowsItsMessageAndWritesNothing) {
  UseOutput();
  Child<QCheckBox>("cbxDebugMode")->setChecked(true);
  window_->ConvertRichEdit();
  window_->startConversion();
  ASSERT_EQ(errors_->Shown.size(), 2);
  for (const auto& shown : errors_->Shown) {
    EXPECT_EQ(shown.first, QStringLiteral("VexolinXHTML 4.7 Demo"));
    EXPECT_EQ(shown.second, QStringLiteral("Please compile with symbol VX_DEBUG first."));
  }
  EXPECT_TRUE(shell_->Opened.isEmpty());
  EXPECT_FALSE(QFile::exists(output_));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("tmp.txt"))));

  Child<QCheckBox>("cbxDebugMode")->setChecked(false);
  window_->ConvertRichEdit();
  EXPECT_EQ(errors_->Shown.size(), 2);
  EXPECT_EQ(shell_->Opened, QStringList{output_});
  EXPECT_TRUE(QFile::exists(output_));
}

TEST_F(DemoWindow, FileRoadWithoutASelectedFileShowsTheFileError) {
  UseOutput();
  window_->startConversion();
  ASSERT_EQ(errors_->Shown.size(), 1);
  // The message ends in a quotation mark, below the full stop: none is added.
  EXPECT_EQ(errors_->Shown[0].second, QStringLiteral("Cannot open file \"\""));
  EXPECT_TRUE(shell_->Opened.isEmpty());
  EXPECT_FALSE(QFile::exists(output_));
}

TEST_F(DemoWindow, AnOutputFileThatCannotBeWrittenIsShownAndNotOpened) {
  Child<QLineEdit>("ediHTMLFile")->setText(dir_.filePath(QStringLiteral("missing/out.html")));
  window_->ConvertRichEdit();
  ASSERT_EQ(errors_->Shown.size(), 1);
  EXPECT_EQ(errors_->Shown[0].second,
            QStringLiteral("Cannot create file \"") + dir_.filePath(QStringLiteral("missing/out.html")) + "\"");
  EXPECT_TRUE(shell_->Opened.isEmpty());
  // The scratch file has been written by then.
  EXPECT_TRUE(QFile::exists(dir_.filePath(QStringLiteral("tmp.txt"))));
}

// ------------------------------------------------------------------ roads

TEST_F(DemoWindow, RichEditRoadWritesTheScratchFileAndTheOutput) {
  UseOutput();
  window_->ConvertRichEdit();
  ASSERT_TRUE(errors_->Shown.isEmpty()) << errors_->Shown.value(0).second.toStdString();
  const QByteArray rtf = ReadAll(dir_.filePath(QStringLiteral("tmp.txt")));
  EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
  EXPECT_TRUE(rtf.contains("\\red0\\green0\\blue255;"));
  EXPECT_EQ(shell_->Opened, QStringList{output_});

  // A whole HTML 4.01 Transitional document, saved line by line.
  const QByteArray html = ReadAll(output_);
  EXPECT_TRUE(html.startsWith("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"")) << html.data();
  EXPECT_TRUE(html.endsWith("</html>\r\n")) << html.data();
  EXPECT_TRUE(html.contains("<meta name=\"author\" content=\"Orvo Pennick\">")) << html.data();
  EXPECT_TRUE(html.contains("      BODY, P {\r\n")) << html.data();
  // The sample text: the heading in 12-point bold, two bullets, the product
  // name blue and underlined but no link, since ConvertHyperlinks is off.
  EXPECT_TRUE(html.contains("font-size:12pt;\"><b>RichEdit to (X)HTML conversion</b></span></p>")) << html.data();
  EXPECT_TRUE(html.contains("<ul>\r\n      <li>\r\n")) << html.data();
  EXPECT_EQ(html.count("<li>"), 2);
  EXPECT_TRUE(html.contains("color:#0000ff;font-size:8pt;\"><u>VexolinXHTML</u></span>")) << html.data();
  EXPECT_FALSE(html.contains("<a href")) << html.data();

  // With ConvertHyperlinks the product name becomes a link to itself ...
  Child<QCheckBox>("cbxHyper")->setChecked(true);
  window_->ConvertRichEdit();
  const QByteArray linked = ReadAll(output_);
  EXPECT_TRUE(linked.contains("<a href=\"VexolinXHTML\">VexolinXHTML</a>")) << linked.data();
  EXPECT_FALSE(linked.contains("<u>VexolinXHTML</u>")) << linked.data();
  // ... and with the hyperlink list to the home page.
  Child<QCheckBox>("cbxUseHyperlinkList")->setChecked(true);
  window_->ConvertRichEdit();
  EXPECT_TRUE(ReadAll(output_).contains(QByteArray("<a href=\"") + TfrmMain::kHomePage + "\">VexolinXHTML</a>"));
  EXPECT_TRUE(errors_->Shown.isEmpty());
  EXPECT_EQ(shell_->Opened.size(), 3);
}

// A bullet line copied from its start, with its mark (Home, Shift+Down), on
// to the end of the text (Home, Shift+Ctrl+End) or into the next line (Home,
// Shift+Down, Shift+Right), and pasted at the start of the next bullet: the
// markup has one list of three items, and no empty paragraph splits it.
TEST_F(DemoWindow, BulletLinesPastedAtTheStartOfAnotherStayInTheList) {
  const QTextBlock sample = Sample()->begin().next();
  const QString change = sample.text();
  const QString add = sample.next().text();
  const struct {
    const char* name;
    std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys;  // after Home
    QString copied;
    QString third;  // the text of the third bullet afterwards
  } cases[] = {
      {"a whole bullet", {{Qt::Key_Down, Qt::ShiftModifier}}, change + QChar::ParagraphSeparator, add},
      {"to the end of the text",
       {{Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier}},
       change + QChar::ParagraphSeparator + add,
       add + add},
      {"into the next line",
       {{Qt::Key_Down, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}},
       change + QChar::ParagraphSeparator + add.left(2),
       add.left(2) + add},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window_.reset();
    window_ = std::make_unique<TfrmMain>(TDemoServices{shell_, errors_, nullptr});
    window_->show();
    UseOutput();
    auto* edit = RichEditPage();
    const QTextBlock second = Sample()->begin().next();
    edit->Select(second.position() + 5, 0);
    Press(edit, Qt::Key_Home);
    for (const auto& [key, modifiers] : c.keys) Press(edit, key, modifiers);
    ASSERT_EQ(edit->GetSelStart(), second.position());
    ASSERT_EQ(edit->textCursor().selectedText(), c.copied);
    Press(edit, Qt::Key_C, Qt::ControlModifier);
    edit->Select(Sample()->begin().next().next().position(), 0);
    Press(edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Sample()->blockCount(), 4);
    EXPECT_EQ(Sample()->lastBlock().text(), c.third);

    window_->ConvertRichEdit();
    ASSERT_TRUE(errors_->Shown.isEmpty()) << errors_->Shown.value(0).second.toStdString();
    const QByteArray html = ReadAll(output_);
    EXPECT_EQ(html.count("<ul>"), 1) << html.data();
    EXPECT_EQ(html.count("<li>"), 3) << html.data();
    EXPECT_EQ(html.count("<p>"), 1) << "the heading only\n" << html.data();
    EXPECT_EQ(html.count("To change the text style"), 2) << html.data();
  }
}

// The first bullet made 14-point with its mark (Home, Shift+Down, a size for the selection), the two bullets copied
// with their marks (Home, Shift+Ctrl+End) and pasted at the start of the second bullet: the pasted second bullet
// keeps its own 8 points in the edit and in the saved RTF, where the mark before it has 14.
TEST_F(DemoWindow, APastedLineKeepsItsOwnSizeWhateverTheMarkBeforeIt) {
  UseOutput();
  auto* edit = RichEditPage();
  const QTextBlock first = Sample()->begin().next();
  const QString second = first.next().text();
  edit->Select(first.position() + 5, 0);
  Press(edit, Qt::Key_Home);
  Press(edit, Qt::Key_Down, Qt::ShiftModifier);
  ASSERT_EQ(edit->GetSelLength(), first.length());
  QTextCharFormat size;
  size.setFontPointSize(14);
  edit->mergeCurrentCharFormat(size);
  ASSERT_EQ(first.next().charFormat().fontPointSize(), 14) << "the second bullet's mark";

  edit->Select(first.position() + 5, 0);
  Press(edit, Qt::Key_Home);
  Press(edit, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
  Press(edit, Qt::Key_C, Qt::ControlModifier);
  edit->Select(first.next().position() + 5, 0);
  Press(edit, Qt::Key_Home);
  Press(edit, Qt::Key_V, Qt::ControlModifier);

  ASSERT_EQ(Sample()->blockCount(), 4);
  const QTextBlock pasted = Sample()->lastBlock();
  ASSERT_EQ(pasted.text(), second + second);
  for (int i = 0; i < pasted.length() - 1; ++i) {
    QTextCursor at(pasted);
    at.setPosition(pasted.position() + i + 1);
    EXPECT_EQ(at.charFormat().font().resolve(Sample()->defaultFont()).pointSizeF(), 8) << i;
  }

  window_->ConvertRichEdit();
  ASSERT_TRUE(errors_->Shown.isEmpty()) << errors_->Shown.value(0).second.toStdString();
  const QByteArray rtf = ReadAll(dir_.filePath(QStringLiteral("tmp.txt")));
  const qsizetype line = rtf.indexOf("To add a hyperlink");
  ASSERT_GE(line, 0) << rtf.data();
  const qsizetype lineSize = rtf.lastIndexOf("\\fs", line);
  ASSERT_GE(lineSize, 0) << rtf.data();
  EXPECT_EQ(rtf.mid(lineSize, 6), QByteArray("\\fs16 ")) << rtf.data();
}

// Lines of plain text, copied from the plain-text memo or from another program, pasted into the middle or at the
// start of the second bullet: each line is an item of the sample's list, the bullet's own text keeps its bullet, and
// the paste is one step to undo.
TEST_F(DemoWindow, LinesOfPlainTextPastedIntoABulletBecomeItemsOfItsList) {
  const QStringList css{QStringLiteral("BODY, P {"), QStringLiteral("  margin-bottom:0px;margin-top:0px;"),
                        QStringLiteral(" }")};
  const QStringList other{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")};
  const struct {
    const char* name;
    bool memo;  // else the clipboard has the lines as plain text, with CR LF
    int offset;  // in the second bullet
    QStringList lines;
  } cases[] = {
      {"from the memo into the middle", true, 6, css},
      {"from the memo at the start", true, 0, css},
      {"from another program into the middle", false, 6, other},
      {"from another program at the start", false, 0, other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    window_.reset();
    window_ = std::make_unique<TfrmMain>(TDemoServices{shell_, errors_, nullptr});
    window_->show();
    auto* edit = RichEditPage();
    if (c.memo) {
      auto* memo = Child<QPlainTextEdit>("MemCss");
      memo->selectAll();
      memo->copy();
    } else {
      QGuiApplication::clipboard()->setText(c.lines.join(QStringLiteral("\r\n")));
    }
    const QString before = edit->toHtml();
    const QTextBlock second = Sample()->begin().next().next();
    const QString text = second.text();
    edit->Select(second.position() + c.offset, 0);
    Press(edit, Qt::Key_V, Qt::ControlModifier);

    const QStringList expected{Sample()->begin().text(), Sample()->begin().next().text(),
                               text.left(c.offset) + c.lines[0], c.lines[1], c.lines[2] + text.mid(c.offset)};
    ASSERT_EQ(Sample()->blockCount(), expected.size());
    const QTextList* list = Sample()->begin().next().textList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Sample()->begin().textList(), nullptr) << "the heading";
    for (int p = 0; p < expected.size(); ++p) {
      const QTextBlock block = Sample()->findBlockByNumber(p);
      EXPECT_EQ(block.text(), expected[p]) << "paragraph " << p;
      if (p > 0) {
        EXPECT_EQ(block.textList(), list) << "paragraph " << p;
      }
    }
    EXPECT_EQ(edit->GetSelStart(), Sample()->lastBlock().position() + c.lines[2].size())
        << "the caret stands behind the pasted text";
    edit->Undo();
    EXPECT_EQ(edit->toHtml(), before) << "one step to undo";
  }
}

namespace {

// Data of another program's clipboard or drag, as X11 hands it over: every question, the formats as well as the
// bytes of one of them, is put to that program again, and the bytes are asked for after the formats once more.
// The program answers a given number of questions (all of them when that is negative), then quits, and every later
// question has no answer: it offers no format then.
class TOwnedData : public QMimeData {
public:
  explicit TOwnedData(QString text) : FText(std::move(text)) {}
  void SetAnswers(int answers) { FAnswers = answers; }

  QStringList formats() const override {
    if (FAnswers == 0) return {};
    if (FAnswers > 0) --FAnswers;
    return {QStringLiteral("text/plain")};
  }

protected:
  QVariant retrieveData(const QString& format, QMetaType) const override {
    return formats().contains(format) ? QVariant(FText) : QVariant();
  }

private:
  QString FText;
  mutable int FAnswers = -1;
};

// Whether after is before with word inserted once, anywhere.
bool InsertedOnce(const QString& before, const QString& after, const QString& word) {
  if (after.size() != before.size() + word.size()) return false;
  for (qsizetype at = 0; at <= before.size(); ++at)
    if (after.left(at) == before.left(at) && after.mid(at, word.size()) == word &&
        after.mid(at + word.size()) == before.mid(at))
      return true;
  return false;
}

}  // namespace

// A clipboard that no program owns hands over data without any format: an X11 session without a clipboard manager,
// or after the program that copied has quit. A program that quits while it is asked answers the first questions
// and then none. Qt's text controls crash on such data. Every editable text box of the window takes it by every way
// in and inserts nothing: its text and its undo history stay as they were. Text on the clipboard, also from a
// program that answers every question, still goes in by each way, once. (Offscreen there is no selection to paste
// with a middle-click; under X11 the middle-click gets the same data from the selection.)
TEST_F(DemoWindow, DataWithoutFormatsIsNeitherPastedNorDropped) {
  // Each page, and the hyperlink panel, shown, so that the boxes on them take input as they do for the user.
  Child<QCheckBox>("cbxHyper")->setChecked(true);
  const auto reveal = [](QWidget* box) {
    for (QWidget* child = box; child->parentWidget() != nullptr; child = child->parentWidget())
      if (auto* pages = qobject_cast<QStackedWidget*>(child->parentWidget())) pages->setCurrentWidget(child);
  };
  // What a paste may change: the text with its formatting, and how far it can be undone (a line edit only tells
  // whether it can be).
  const auto state = [](QWidget* box) -> std::pair<QString, int> {
    if (auto* edit = qobject_cast<QTextEdit*>(box)) return {edit->toHtml(), edit->document()->availableUndoSteps()};
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box))
      return {memo->toPlainText(), memo->document()->availableUndoSteps()};
    auto* line = qobject_cast<QLineEdit*>(box);
    return {line->text(), line->isUndoAvailable() ? 1 : 0};
  };
  const auto text = [](QWidget* box) {
    if (auto* edit = qobject_cast<QTextEdit*>(box)) return edit->toPlainText();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(box)) return memo->toPlainText();
    return qobject_cast<QLineEdit*>(box)->text();
  };
  // Mouse and drag events go to a scroll area's viewport.
  const auto surface = [](QWidget* box) {
    auto* area = qobject_cast<QAbstractScrollArea*>(box);
    return area != nullptr ? area->viewport() : box;
  };
  const auto drop = [&](QWidget* box, const QMimeData& data) {
    QWidget* target = surface(box);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &move);
    QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &dropped);
  };
  QClipboard* clipboard = QGuiApplication::clipboard();
  struct WayIn {
    const char* name;
    std::function<void(QWidget* box, const QMimeData& dropped)> take;
    bool needsSelection = false;
  };
  const WayIn ways[] = {
      {"Ctrl+V", [](QWidget* box, const QMimeData&) { Press(box, Qt::Key_V, Qt::ControlModifier); }},
      {"Shift+Insert", [](QWidget* box, const QMimeData&) { Press(box, Qt::Key_Insert, Qt::ShiftModifier); }},
      {"the Paste command",
       [](QWidget* box, const QMimeData&) {
         if (auto* rich = qobject_cast<TRichEdit*>(box))
           rich->PasteFromClipboard();  // what the context menu's Paste runs
         else
           QMetaObject::invokeMethod(box, "paste");  // what the standard context menus' Paste runs
       }},
      {"a middle-click",
       [&](QWidget* box, const QMimeData&) {
         QWidget* target = surface(box);
         const QPointF at = target->rect().center();
         const QPointF global = target->mapToGlobal(at);
         QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::MiddleButton, Qt::MiddleButton, Qt::NoModifier);
         QApplication::sendEvent(target, &press);
         QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::MiddleButton, Qt::NoButton, Qt::NoModifier);
         QApplication::sendEvent(target, &release);
       },
       true},
      {"a drop", drop},
  };

  // Every editable text box of the window, and the four that matter most among them.
  QList<QWidget*> boxes;
  for (QWidget* widget : window_->findChildren<QWidget*>()) {
    const auto* edit = qobject_cast<QTextEdit*>(widget);
    const auto* memo = qobject_cast<QPlainTextEdit*>(widget);
    const auto* line = qobject_cast<QLineEdit*>(widget);
    if ((edit && !edit->isReadOnly()) || (memo && !memo->isReadOnly()) || (line && !line->isReadOnly()))
      boxes << widget;
  }
  QStringList names;
  for (QWidget* box : boxes) names << box->objectName();
  for (const char* name : {"RichEdit2", "MemCss", "memHyperlinkList", "memLog", "ediHTMLFile", "ediTitle"})
    ASSERT_TRUE(names.contains(QLatin1String(name))) << name << " in " << names.join(u' ').toStdString();

  // The data: in this process, with the text given or without any format; or of a program that answers as many
  // questions as given, with the text given.
  struct Data {
    const char* name;
    QString text;
    std::optional<int> answers;  // none: data of this process
    bool goesIn;                 // else nothing changes
  };
  const QString word = QStringLiteral("pasted");
  const Data datas[] = {
      {"without any format", QString(), std::nullopt, false},
      {"of a program that answers once", word, 1, false},
      {"of a program that answers twice", word, 2, false},
      {"with text", word, std::nullopt, true},
      {"with text, of a program that answers every time", word, -1, true},
  };
  const auto made = [](const Data& data) -> std::unique_ptr<QMimeData> {
    if (data.answers.has_value()) {
      auto owned = std::make_unique<TOwnedData>(data.text);
      owned->SetAnswers(*data.answers);
      return owned;
    }
    auto own = std::make_unique<QMimeData>();
    if (!data.text.isNull()) own->setText(data.text);
    return own;
  };
  // The clipboard, and the selection where there is one, hold such data until the next; the program whose data it
  // is starts to answer when the data is taken in.
  const auto offer = [&](const Data& data) {
    std::vector<TOwnedData*> owned;
    for (const QClipboard::Mode mode : {QClipboard::Clipboard, QClipboard::Selection}) {
      if (mode == QClipboard::Selection && !clipboard->supportsSelection()) continue;
      std::unique_ptr<QMimeData> held = made(data);
      if (auto* program = dynamic_cast<TOwnedData*>(held.get())) {
        program->SetAnswers(0);
        owned.push_back(program);
      }
      clipboard->setMimeData(held.release(), mode);
    }
    return [owned, answers = data.answers.value_or(-1)] {
      for (TOwnedData* program : owned) program->SetAnswers(answers);
    };
  };
  for (QWidget* box : boxes) {
    reveal(box);
    for (const WayIn& way : ways) {
      SCOPED_TRACE(box->objectName().toStdString() + " by " + way.name);
      for (const Data& data : datas) {
        if (data.goesIn && way.needsSelection && !clipboard->supportsSelection()) continue;
        SCOPED_TRACE(data.name);
        const auto answer = offer(data);
        const std::unique_ptr<QMimeData> dropped = made(data);
        const auto before = state(box);
        const QString beforeText = text(box);
        answer();
        way.take(box, *dropped);
        QCoreApplication::processEvents();
        const bool once = InsertedOnce(beforeText, text(box), word);
        if (data.goesIn) {
          EXPECT_TRUE(once) << "text still goes in, once: " << beforeText.toStdString() << " -> "
                            << text(box).toStdString();
          continue;
        }
        // A line edit asks for the text right after the formats, which a program that answers twice still gives.
        if (qobject_cast<QLineEdit*>(box) != nullptr && data.answers.value_or(0) > 1 && once) continue;
        EXPECT_EQ(state(box), before);
      }
    }
  }
  clipboard->clear();
  if (clipboard->supportsSelection()) clipboard->clear(QClipboard::Selection);
}

// The demo formats its sample after loading it; that formatting is the start of the undo history, so that undo
// past the user's own typing leaves the sample as it is shown.
TEST_F(DemoWindow, UndoStopsAtTheFormattedSample) {
  auto* edit = RichEditPage();
  const QString shown = edit->toHtml();
  EXPECT_FALSE(edit->CanUndo());
  edit->Select(Sample()->lastBlock().position() + 3, 0);
  for (const QChar c : QStringLiteral("word ")) {
    QKeyEvent event(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
    QApplication::sendEvent(edit, &event);
  }
  ASSERT_TRUE(edit->CanUndo());
  ASSERT_NE(edit->toHtml(), shown);
  edit->Undo();
  edit->Undo();
  EXPECT_EQ(edit->toHtml(), shown);
  EXPECT_FALSE(edit->CanUndo());
}

TEST_F(DemoWindow, PlainTextAndBodyOnly) {
  UseOutput();
  Child<QCheckBox>("CbxConvertToPlainText")->setChecked(true);
  window_->ConvertRichEdit();
  EXPECT_EQ(ReadAll(output_),
            "RichEdit to (X)HTML conversion\r\n"
            "To change the text style in this RichEdit, right-click to open the context menu.\r\n"
            "To add a hyperlink for \"VexolinXHTML\", read the documentation ;-)\r\n");
  Child<QCheckBox>("CbxConvertToPlainText")->setChecked(false);
  Child<QCheckBox>("cbxAddOuterHTML")->setChecked(false);
  window_->ConvertRichEdit();
  const QByteArray body = ReadAll(output_);
  EXPECT_TRUE(body.startsWith("    <p>\r\n")) << body.data();
  EXPECT_FALSE(body.contains("<html")) << body.data();
}

TEST_F(DemoWindow, FileRoadConvertsTheSelectedFile) {
  UseOutput();
  WriteFile(dir_.filePath(QStringLiteral("report.rtf")), kSampleRtf);
  WriteFile(dir_.filePath(QStringLiteral("notes.txt")), "not listed");
  ASSERT_TRUE(SelectFile(QStringLiteral("report.rtf")));
  // The list shows "*.rtf" only.
  auto* list = Child<QListView>("FileListBox1");
  EXPECT_EQ(list->model()->rowCount(list->rootIndex()), 1);
  EXPECT_EQ(window_->SelectedFileName(), dir_.filePath(QStringLiteral("report.rtf")));
  Child<QListWidget>("cbxof")->setCurrentRow(2);  // XHTML 1.0 Strict
  window_->startConversion();
  ASSERT_TRUE(errors_->Shown.isEmpty()) << errors_->Shown.value(0).second.toStdString();
  EXPECT_EQ(shell_->Opened, QStringList{output_});
  const QByteArray html = ReadAll(output_);
  EXPECT_TRUE(html.startsWith("<?xml version=\"1.0\"")) << html.data();
  EXPECT_TRUE(html.contains("XHTML 1.0 Strict")) << html.data();
  EXPECT_TRUE(html.contains("font-weight:bold;font-family:Arial,Helvetica,sans-serif;")) << html.data();
  EXPECT_TRUE(html.contains(">Report</span></p>")) << html.data();
  EXPECT_TRUE(html.contains("font-style:italic;")) << html.data();
  EXPECT_TRUE(html.endsWith("</html>\r\n")) << html.data();
  // Nothing of the file road goes through the scratch file.
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("tmp.txt"))));
}

TEST_F(DemoWindow, FileRoadWithPicturesWritesThemBesideTheOutput) {
  UseOutput();
  WriteFile(dir_.filePath(QStringLiteral("pictures.rtf")),
            "{\\rtf1\\ansi x{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100}"
            "{\\pict\\pngblip\\picwgoal30\\pichgoal30 8950}\\par}");
  ASSERT_TRUE(SelectFile(QStringLiteral("pictures.rtf")));
  Child<QCheckBox>("cbxPictures")->setChecked(true);
  window_->startConversion();
  ASSERT_TRUE(errors_->Shown.isEmpty()) << errors_->Shown.value(0).second.toStdString();
  const QByteArray html = ReadAll(output_);
  EXPECT_TRUE(html.contains("<img src=\"out_1.wmf\" height=\"50\" width=\"100\" border=\"0\"/>")) << html.data();
  EXPECT_TRUE(html.contains("<img src=\"out_2.png\" height=\"2\" width=\"2\" border=\"0\"/>")) << html.data();
  EXPECT_EQ(ReadAll(dir_.filePath(QStringLiteral("out_1.wmf"))).size(), 22 + 2);
  EXPECT_EQ(ReadAll(dir_.filePath(QStringLiteral("out_2.png"))).size(), 22);

  // With the null adapter the markup names the files, and none is written.
  QDir(dir_.path()).remove(QStringLiteral("out_1.wmf"));
  QDir(dir_.path()).remove(QStringLiteral("out_2.png"));
  Child<QGroupBox>("rgrAdapter")->findChildren<QRadioButton*>()[0]->setChecked(true);
  window_->startConversion();
  EXPECT_TRUE(ReadAll(output_).contains("<img src=\"out_1.wmf\" height=\"50\" width=\"100\" alt=\"out_1.wmf\" />"));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("out_1.wmf"))));
}

TEST_F(DemoWindow, OpenWithNotepad) {
  window_->OpenwithNotepad1Click();
  WriteFile(dir_.filePath(QStringLiteral("report.rtf")), kSampleRtf);
  ASSERT_TRUE(SelectFile(QStringLiteral("report.rtf")));
  window_->OpenwithNotepad1Click();
  ASSERT_EQ(shell_->Edited.size(), 2);
  // No file selected: the editor starts on an empty document.
  EXPECT_EQ(shell_->Edited[0].first, QString());
  EXPECT_EQ(shell_->Edited[1].first, dir_.filePath(QStringLiteral("report.rtf")));
  EXPECT_EQ(shell_->Edited[1].second, QDir(dir_.path()).absolutePath());
}

// The selection belongs to the folder it was made in: choosing another
// folder in the folder list drops it, so that neither the editor nor the file
// road gets a file of the old folder under the new one's name.
TEST_F(DemoWindow, ChoosingAnotherFolderDropsTheSelectedFile) {
  UseOutput();
  WriteFile(dir_.filePath(QStringLiteral("report.rtf")), kSampleRtf);
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  const QString home = QDir(dir_.path()).absolutePath();
  const QString sub = QDir(dir_.filePath(QStringLiteral("sub"))).absolutePath();
  auto* folders = Child<QTreeView>("DirectoryListBox1");
  auto* files = Child<QListView>("FileListBox1");
  const auto choose = [&](const QString& folder) {
    folders->setCurrentIndex(qobject_cast<QFileSystemModel*>(folders->model())->index(folder));
    ASSERT_EQ(window_->GetDirectory(), folder);
  };
  ASSERT_TRUE(SelectFile(QStringLiteral("report.rtf")));
  choose(sub);
  EXPECT_TRUE(files->selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(window_->SelectedFileName(), QString());
  window_->OpenwithNotepad1Click();
  ASSERT_EQ(shell_->Edited.size(), 1);
  EXPECT_EQ(shell_->Edited[0].first, QString());  // an empty document
  EXPECT_EQ(shell_->Edited[0].second, sub);
  window_->startConversion();
  ASSERT_EQ(errors_->Shown.size(), 1);
  EXPECT_EQ(errors_->Shown[0].second, QStringLiteral("Cannot open file \"\""));
  EXPECT_TRUE(shell_->Opened.isEmpty());
  // Back in the first folder the old selection does not come back either.
  choose(home);
  EXPECT_TRUE(files->selectionModel()->selectedIndexes().isEmpty());
  EXPECT_EQ(window_->SelectedFileName(), QString());
  // Choosing the folder that is shown already keeps the selection.
  ASSERT_TRUE(SelectFile(QStringLiteral("report.rtf")));
  window_->SetDirectory(home);
  EXPECT_EQ(window_->SelectedFileName(), dir_.filePath(QStringLiteral("report.rtf")));
}

// The file list shows the folder's "*.rtf" files and nothing else, whatever
// folders were visited before: a subfolder chosen and left again, one below
// it, or one whose name matches the mask, is no row of the list, so that the
// first row is still the first file.
TEST_F(DemoWindow, VisitedSubfoldersStayOutOfTheFileList) {
  UseOutput();
  const QDir home(QDir(dir_.path()).absolutePath());
  for (const char* name : {"a.rtf", "b.rtf"}) WriteFile(home.filePath(QLatin1String(name)), kSampleRtf);
  for (const char* folder : {"sub/inner", "folder.rtf"}) ASSERT_TRUE(home.mkpath(QLatin1String(folder)));
  auto* folders = Child<QTreeView>("DirectoryListBox1");
  auto* files = Child<QListView>("FileListBox1");
  const auto listed = [&] {
    QStringList names;
    for (int row = 0; row < files->model()->rowCount(files->rootIndex()); ++row)
      names << files->model()->index(row, 0, files->rootIndex()).data().toString();
    names.sort();
    return names.join(u' ').toStdString();
  };
  ASSERT_TRUE(WaitFor([&] { return listed() == "a.rtf b.rtf"; }));
  const struct {
    const char* name;
    const char* visited;  // below the scratch folder
    bool inTheTree;       // chosen in the folder list, else set by the program
  } visits[] = {
      {"a subfolder chosen in the folder list", "sub", true},
      {"a folder whose name matches the mask", "folder.rtf", true},
      {"a folder two levels down", "sub/inner", false},
  };
  for (const auto& visit : visits) {
    SCOPED_TRACE(visit.name);
    const QString visited = home.filePath(QLatin1String(visit.visited));
    if (visit.inTheTree)
      folders->setCurrentIndex(qobject_cast<QFileSystemModel*>(folders->model())->index(visited));
    else
      window_->SetDirectory(visited);
    ASSERT_EQ(window_->GetDirectory(), visited);
    ASSERT_TRUE(WaitFor([&] { return files->model()->rowCount(files->rootIndex()) == 0; }));
    folders->setCurrentIndex(qobject_cast<QFileSystemModel*>(folders->model())->index(home.path()));
    ASSERT_EQ(window_->GetDirectory(), home.path());
    ASSERT_TRUE(WaitFor([&] {
      const std::string names = listed();
      return names.find("a.rtf") != std::string::npos && names.find("b.rtf") != std::string::npos;
    }));
    EXPECT_EQ(listed(), "a.rtf b.rtf");
    // The first row is the first file: the file road converts it.
    files->setCurrentIndex(files->model()->index(0, 0, files->rootIndex()));
    EXPECT_EQ(window_->SelectedFileName(), home.filePath(QStringLiteral("a.rtf")));
  }
}

// A selected file that another program deletes takes the selection with it,
// wherever it stands in the list: nothing is selected afterwards, so that
// neither the editor nor the file road gets a neighbour the user never picked.
TEST_F(DemoWindow, ADeletedSelectedFileLeavesNothingSelected) {
  UseOutput();
  for (const char* name : {"a.rtf", "b.rtf", "c.rtf", "d.rtf"})
    WriteFile(dir_.filePath(QLatin1String(name)), kSampleRtf);
  auto* files = Child<QListView>("FileListBox1");
  const auto listed = [&] { return files->model()->rowCount(files->rootIndex()); };
  ASSERT_TRUE(SelectFile(QStringLiteral("b.rtf")));
  ASSERT_TRUE(WaitFor([&] { return listed() == 4; }));
  // Another file going keeps the selection.
  ASSERT_TRUE(QFile::remove(dir_.filePath(QStringLiteral("d.rtf"))));
  ASSERT_TRUE(WaitFor([&] { return listed() == 3; }));
  EXPECT_EQ(window_->SelectedFileName(), dir_.filePath(QStringLiteral("b.rtf")));

  // In the middle of the list, at its end, and the last file of the folder.
  int left = 3;
  for (const char* name : {"b.rtf", "c.rtf", "a.rtf"}) {
    const QString file = QLatin1String(name);
    ASSERT_TRUE(SelectFile(file));
    ASSERT_TRUE(QFile::remove(dir_.filePath(file)));
    --left;
    ASSERT_TRUE(WaitFor([&] { return listed() == left; })) << name;
    EXPECT_TRUE(files->selectionModel()->selectedIndexes().isEmpty()) << name;
    EXPECT_EQ(window_->SelectedFileName(), QString()) << name;
    window_->OpenwithNotepad1Click();
    ASSERT_FALSE(shell_->Edited.isEmpty());
    EXPECT_EQ(shell_->Edited.last().first, QString()) << name;  // an empty document
  }
  window_->startConversion();
  ASSERT_EQ(errors_->Shown.size(), 1);
  EXPECT_EQ(errors_->Shown[0].second, QStringLiteral("Cannot open file \"\""));
  EXPECT_TRUE(shell_->Opened.isEmpty());
}

// A relative output file name is written in the current folder; the shell
// gets the absolute name of that file, whose file address a browser opens.
TEST_F(DemoWindow, ARelativeOutputFileIsOpenedByItsAbsoluteName) {
  WriteFile(dir_.filePath(QStringLiteral("report.rtf")), kSampleRtf);
  ASSERT_TRUE(SelectFile(QStringLiteral("report.rtf")));
  const QString written = QDir(dir_.path()).absoluteFilePath(QStringLiteral("relout.html"));
  const struct {
    const char* road;
    std::function<void()> convert;
  } roads[] = {{"file road", [&] { window_->startConversion(); }},
               {"rich-edit road", [&] { window_->ConvertRichEdit(); }}};
  for (const auto& road : roads) {
    QFile::remove(written);
    shell_->Opened.clear();
    Child<QLineEdit>("ediHTMLFile")->setText(QStringLiteral("relout.html"));
    road.convert();
    ASSERT_TRUE(errors_->Shown.isEmpty()) << road.road << errors_->Shown.value(0).second.toStdString();
    EXPECT_TRUE(QFile::exists(written)) << road.road;
    ASSERT_EQ(shell_->Opened.size(), 1) << road.road;
    EXPECT_EQ(shell_->Opened[0], written) << road.road;
    const QUrl url = QUrl::fromLocalFile(shell_->Opened[0]);
    EXPECT_TRUE(url.isLocalFile()) << road.road;
    EXPECT_EQ(url.toLocalFile(), written) << road.road;
    // The edit keeps the name as it was typed.
    EXPECT_EQ(Child<QLineEdit>("ediHTMLFile")->text(), QStringLiteral("relout.html")) << road.road;
  }
}

// A conversion that fails inside a picture never ends it. The picture file is
// closed all the same when the conversion ends, on both roads, and holds the
// bytes written up to the failure while the adapter lives on.
TEST_F(DemoWindow, APictureFileIsClosedWhenAConversionFailsInsideIt) {
  const QByteArray rtf = "{\\rtf1\\ansi x{\\pict\\wmetafile8\\picwgoal1500\\pichgoal750 0100zz}\\par}";
  window_.reset();
  window_ = std::make_unique<TfrmMain>(TDemoServices{shell_, errors_, std::make_shared<FixedRtfSaver>(rtf)});
  window_->show();
  UseOutput();
  Child<QCheckBox>("cbxPictures")->setChecked(true);
  WriteFile(dir_.filePath(QStringLiteral("broken.rtf")), rtf);
  ASSERT_TRUE(SelectFile(QStringLiteral("broken.rtf")));
  const struct {
    const char* road;
    std::function<void()> convert;
    const char* picture;  // the output file's name on the file road, "picture" in the text conversion
  } roads[] = {{"file road", [&] { window_->startConversion(); }, "out_1.wmf"},
               {"rich-edit road", [&] { window_->ConvertRichEdit(); }, "picture1.wmf"}};
  for (const auto& road : roads) {
    road.convert();
    EXPECT_TRUE(errors_->Shown.isEmpty()) << road.road;
    const std::shared_ptr<IVxPictureAdapter> adapter = window_->GetConverter().GetPictureAdapter();
    ASSERT_NE(adapter, nullptr) << road.road;
    EXPECT_EQ(adapter->GetStream(), nullptr) << road.road;
    EXPECT_EQ(ReadAll(dir_.filePath(QLatin1String(road.picture))).size(), 22 + 2) << road.road;
  }
  EXPECT_EQ(shell_->Opened.size(), 2);
}

TEST_F(DemoWindow, ChoosingAFolderMakesItCurrent) {
  UseOutput();
  EXPECT_EQ(window_->GetDirectory(), QDir(dir_.path()).absolutePath());
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  const QString sub = dir_.filePath(QStringLiteral("sub"));
  window_->SetDirectory(sub);
  EXPECT_EQ(QDir::currentPath(), QDir(sub).absolutePath());
  EXPECT_EQ(Child<QTreeView>("DirectoryListBox1")->currentIndex().data().toString(), QStringLiteral("sub"));
  window_->ConvertRichEdit();
  EXPECT_TRUE(QFile::exists(QDir(sub).filePath(QStringLiteral("tmp.txt"))));
  EXPECT_FALSE(QFile::exists(dir_.filePath(QStringLiteral("tmp.txt"))));
}

// ------------------------------------------------------------ file types

namespace {

// provider gives the files and folders at paths the icons that a file model's own provider gives them.
void ExpectIconsOfQtsOwnProvider(const QAbstractFileIconProvider& provider, const QStringList& paths) {
  const QFileSystemModel plain;
  for (const QString& path : paths) {
    const QIcon own = plain.iconProvider()->icon(QFileInfo(path));
    EXPECT_EQ(provider.icon(QFileInfo(path)).isNull(), own.isNull()) << path.toStdString();
    EXPECT_EQ(provider.icon(QFileInfo(path)).name(), own.name()) << path.toStdString();
  }
}

}  // namespace

// Both lists tell a file's type by its name and kind, never by its content:
// showing a folder opens none of its files, whose read may wait for good
// (/proc/kmsg) or take long. A file named like no known type that starts
// like a PDF is no PDF to the models of either list, those of the first
// folder and those of a folder chosen later, which gets a file model of its
// own; a file named like a PDF is one.
TEST_F(DemoWindow, TheListsTellFileTypesWithoutReadingTheFiles) {
  const QString unnamed = dir_.filePath(QStringLiteral("document"));
  const QString named = dir_.filePath(QStringLiteral("empty.pdf"));
  WriteFile(unnamed, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n");
  WriteFile(named, {});
  ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("sub")));
  const std::string pdf = QMimeDatabase().mimeTypeForName(QStringLiteral("application/pdf")).comment().toStdString();
  ASSERT_FALSE(pdf.empty());
  // The default providers read the file and find a PDF: what the lists must
  // not do can be seen here.
  ASSERT_EQ(QFileIconProvider().type(QFileInfo(unnamed)).toStdString(), pdf);
  ASSERT_EQ(QFileSystemModel().iconProvider()->type(QFileInfo(unnamed)).toStdString(), pdf);

  for (const char* folder : {"the first folder", "a folder chosen later"}) {
    SCOPED_TRACE(folder);
    const auto providers = ListIconProviders();
    EXPECT_EQ(providers.size(), 2u);
    for (const auto& [list, provider] : providers) {
      SCOPED_TRACE(list);
      EXPECT_NE(provider->type(QFileInfo(unnamed)).toStdString(), pdf);
      EXPECT_EQ(provider->type(QFileInfo(named)).toStdString(), pdf);
      // Icons where the name tells the type (none without an icon theme).
      ExpectIconsOfQtsOwnProvider(*provider, {dir_.path(), named});
    }
    window_->SetDirectory(dir_.filePath(QStringLiteral("sub")));
  }
}

namespace {

// The colour of the middle of icon at 16 pixels, "none" for a null icon: the test's theme draws each icon in a
// colour of its own.
std::string ColourOf(const QIcon& icon) {
  if (icon.isNull()) return "none";
  return icon.pixmap(16, 16).toImage().pixelColor(8, 8).name().toStdString();
}

// An icon theme of the test's own, in a folder of its own, and the application's icon settings as they were when
// it goes.
class TScratchIconTheme {
public:
  // Icons of 16 pixels, each name filled with its colour.
  TScratchIconTheme(const QString& folder, const QString& name, const std::vector<std::pair<QString, QColor>>& icons)
      : FName(QIcon::themeName()),
        FSearchPaths(QIcon::themeSearchPaths()),
        FFallbackName(QIcon::fallbackThemeName()),
        FFallbackPaths(QIcon::fallbackSearchPaths()) {
    const QString theme = folder + u'/' + name;
    EXPECT_TRUE(QDir().mkpath(theme + QStringLiteral("/16x16/mimetypes")));
    WriteFile(theme + QStringLiteral("/index.theme"),
              "[Icon Theme]\nName=" + name.toUtf8() +
                  "\nComment=Icons of a test\nDirectories=16x16/mimetypes\n\n"
                  "[16x16/mimetypes]\nSize=16\nContext=MimeTypes\nType=Fixed\n");
    for (const auto& [icon, colour] : icons) {
      QImage image(16, 16, QImage::Format_ARGB32);
      image.fill(colour);
      EXPECT_TRUE(image.save(theme + QStringLiteral("/16x16/mimetypes/") + icon + QStringLiteral(".png")));
    }
    // Only this theme: no other theme of the machine, nor the loose icons of its fallback folders.
    QIcon::setThemeSearchPaths({folder});
    QIcon::setFallbackSearchPaths({});
    QIcon::setFallbackThemeName(name);
    QIcon::setThemeName(name);
  }
  ~TScratchIconTheme() {
    QIcon::setThemeSearchPaths(FSearchPaths);
    QIcon::setFallbackSearchPaths(FFallbackPaths);
    QIcon::setFallbackThemeName(FFallbackName);
    QIcon::setThemeName(FName);
  }
  TScratchIconTheme(const TScratchIconTheme&) = delete;
  TScratchIconTheme& operator=(const TScratchIconTheme&) = delete;

private:
  QString FName;
  QStringList FSearchPaths;
  QString FFallbackName;
  QStringList FFallbackPaths;
};

}  // namespace

// Under an icon theme, a file's icon in the lists is the theme's icon for the file's type, else its icon for the
// type's generic icon name, else the lists' icon for a file (Qt's "text-x-generic"), as the desktops' own file icons
// are chosen. Without a theme the icons are those of the models' own provider.
TEST_F(DemoWindow, TheListsShowTheThemesIconForAFilesTypeElseForItsGenericName) {
  const QMimeDatabase types;
  const QMimeType rtf = types.mimeTypeForName(QStringLiteral("application/rtf"));
  const QMimeType text = types.mimeTypeForName(QStringLiteral("text/plain"));
  const QMimeType png = types.mimeTypeForName(QStringLiteral("image/png"));
  const QString fileIcon = QStringLiteral("text-x-generic");
  ASSERT_NE(rtf.genericIconName(), fileIcon);
  const QColor own(200, 0, 0), generic(0, 160, 0), file(0, 0, 200);
  const std::string ownColour = own.name().toStdString(), genericColour = generic.name().toStdString(),
                    fileColour = file.name().toStdString();

  // Each case in a folder of its own, listed anew under its theme: a model keeps the icons it has shown.
  const struct {
    const char* name;
    std::vector<std::pair<QString, QColor>> icons;
    std::string rtfShows;
  } cases[] = {
      {"the type's own icon", {{rtf.iconName(), own}, {rtf.genericIconName(), generic}, {fileIcon, file}}, ownColour},
      {"only the generic one", {{rtf.genericIconName(), generic}, {fileIcon, file}}, genericColour},
      {"neither", {{fileIcon, file}}, fileColour},
  };
  int folders = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString folder = dir_.filePath(QStringLiteral("case%1").arg(++folders));
    ASSERT_TRUE(QDir().mkpath(folder));
    WriteFile(folder + QStringLiteral("/letter.rtf"), "{\\rtf1 letter\\par}");
    const TScratchIconTheme theme(dir_.filePath(QStringLiteral("icons%1").arg(folders)), QStringLiteral("scratch"),
                                  c.icons);
    window_->SetDirectory(folder);
    auto* list = Child<QListView>("FileListBox1");
    const auto* model = qobject_cast<const QFileSystemModel*>(list->model());
    ASSERT_NE(model, nullptr);
    QModelIndex letter;
    ASSERT_TRUE(WaitFor([&] {
      letter = model->index(folder + QStringLiteral("/letter.rtf"));
      return letter.isValid() && letter.parent() == list->rootIndex();
    }));
    EXPECT_EQ(ColourOf(qvariant_cast<QIcon>(model->data(letter, Qt::DecorationRole))), c.rtfShows)
        << "what the file list shows";
  }

  // Each list's provider, under a theme that has an icon for a type's own name, one for a generic name, and the
  // icon for a file: text/plain takes its own, though the theme has its generic one; image/png has neither.
  WriteFile(dir_.filePath(QStringLiteral("notes.txt")), "notes");
  WriteFile(dir_.filePath(QStringLiteral("picture.png")), {});
  WriteFile(dir_.filePath(QStringLiteral("letter.rtf")), "{\\rtf1 letter\\par}");
  const struct {
    const char* file;
    std::string shows;  // "none": the lists show their icon for a file
  } files[] = {{"notes.txt", ownColour}, {"letter.rtf", genericColour}, {"picture.png", "none"}};
  {
    const TScratchIconTheme theme(
        dir_.filePath(QStringLiteral("icons")), QStringLiteral("scratch"),
        {{text.iconName(), own}, {text.genericIconName(), file}, {rtf.genericIconName(), generic}});
    ASSERT_EQ(text.genericIconName(), fileIcon);
    ASSERT_FALSE(QIcon::hasThemeIcon(png.iconName()) || QIcon::hasThemeIcon(png.genericIconName()));
    for (const auto& [list, provider] : ListIconProviders()) {
      SCOPED_TRACE(list);
      for (const auto& f : files)
        EXPECT_EQ(ColourOf(provider->icon(QFileInfo(dir_.filePath(QLatin1String(f.file))))), f.shows) << f.file;
      EXPECT_EQ(ColourOf(provider->icon(QAbstractFileIconProvider::File)), fileColour) << "the icon for a file";
    }
  }
  // Without a theme, as the model's own provider.
  QStringList paths;
  for (const auto& f : files) paths << dir_.filePath(QLatin1String(f.file));
  for (const auto& [list, provider] : ListIconProviders()) {
    SCOPED_TRACE(list);
    ExpectIconsOfQtsOwnProvider(*provider, paths);
  }
}

// A window whose folder is /proc, also open in the folder list, keeps
// answering. Reading /proc/kmsg waits until the kernel logs something, and
// only root may read it, so for others nothing would wait.
TEST_F(DemoWindow, AFolderHoldingAFileWhoseReadWaitsKeepsTheWindowAnswering) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may read /proc/kmsg, whose read waits";
  const Watchdog watchdog(std::chrono::seconds(60),
                          "the demo window stopped answering with its folder at /proc: listing the folder "
                          "reads its files, and /proc/kmsg waits");
  auto* folders = Child<QTreeView>("DirectoryListBox1");
  auto* model = qobject_cast<QFileSystemModel*>(folders->model());
  ASSERT_NE(model, nullptr);
  QStringList loaded;
  QObject::connect(model, &QFileSystemModel::directoryLoaded, model,
                   [&loaded](const QString& path) { loaded << path; });
  window_->SetDirectory(QStringLiteral("/proc"));
  ASSERT_EQ(window_->GetDirectory(), QStringLiteral("/proc"));
  EXPECT_EQ(QDir::currentPath(), QStringLiteral("/proc"));
  const QModelIndex proc = model->index(QStringLiteral("/proc"));
  folders->expand(proc);
  ASSERT_TRUE(folders->isExpanded(proc));
  ASSERT_TRUE(WaitFor([&] { return loaded.contains(QStringLiteral("/proc")) && model->rowCount(proc) > 0; }));
  // The lists keep taking in what they read while a timer goes on firing.
  int ticks = 0;
  QTimer timer;
  timer.setInterval(100);
  QObject::connect(&timer, &QTimer::timeout, [&ticks] { ++ticks; });
  timer.start();
  EXPECT_TRUE(WaitFor([&] { return ticks >= 20; }));
  EXPECT_EQ(QDir::currentPath(), QStringLiteral("/proc"));
}

// ------------------------------------------------------------- folder list

namespace {

// Thirty folders f00 ... f29 in the scratch folder, each holding one folder;
// the program sets f15, and the folder list has read the folders around it
// and shows f15 with two folders on either side. Other programs may add and
// remove folders beside the scratch folder's parents, which moves the rows:
// the tests check the list's scroll position, which such changes keep.
class DemoFolderList : public DemoWindow {
protected:
  void SetUp() override {
    DemoWindow::SetUp();
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(QDir(dir_.path()).mkpath(Folder(i) + QStringLiteral("/inner")));
    tree_ = Child<QTreeView>("DirectoryListBox1");
    model_ = qobject_cast<QFileSystemModel*>(tree_->model());
    ASSERT_NE(model_, nullptr);
    // The rows of f00 ... f29 stand one step deeper than the scratch folder, whose depth the system's temporary
    // folder decides: narrower steps keep them inside the list's width however deep that folder is.
    const int depth = static_cast<int>(QDir(dir_.path()).absolutePath().count(u'/')) + 2;
    tree_->setIndentation(std::min(tree_->indentation(), tree_->viewport()->width() / 2 / depth));
    QObject::connect(model_, &QFileSystemModel::directoryLoaded, model_,
                     [this](const QString& path) { loaded_ << path; });
    window_->SetDirectory(Folder(15));
    const QModelIndex home = model_->index(QDir(dir_.path()).absolutePath());
    ASSERT_TRUE(WaitFor([&] { return model_->rowCount(home) == 30 && InView(Index(13)) && InView(Index(17)); }));
  }

  QString Folder(int i) const {
    return QDir(dir_.path()).absoluteFilePath(QStringLiteral("f%1").arg(i, 2, 10, QLatin1Char('0')));
  }
  QModelIndex Index(int i) const { return model_->index(Folder(i)); }
  bool InView(const QModelIndex& index) const {
    return index.isValid() && tree_->viewport()->rect().contains(tree_->visualRect(index));
  }
  int Top() const { return tree_->verticalScrollBar()->value(); }

  // Waits until the list has read the subfolder of folder i, and for what
  // the reading leaves queued.
  bool SubfolderRead(int i) {
    const bool read =
        WaitFor([&] { return loaded_.contains(Folder(i)) && model_->rowCount(Index(i)) == 1; });
    for (int pass = 0; pass < 3; ++pass) QCoreApplication::processEvents();
    return read;
  }

  QTreeView* tree_ = nullptr;
  QFileSystemModel* model_ = nullptr;
  QStringList loaded_;
};

void Send(QWidget* widget, QEvent&& event) { QApplication::sendEvent(widget, &event); }

}  // namespace

// A folder the user chose is in view already: the list stays where it is
// while the folder's subfolders arrive.
TEST_F(DemoFolderList, AFolderChosenWithTheKeysIsNotScrolledToAgain) {
  Send(tree_, QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
  ASSERT_EQ(window_->GetDirectory(), Folder(16));
  const int top = Top();
  Send(tree_, QKeyEvent(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier));
  ASSERT_TRUE(tree_->isExpanded(Index(16)));
  ASSERT_TRUE(SubfolderRead(16));
  EXPECT_EQ(Top(), top);
}

// Pressing an expander takes the list over from the program: the list stays
// where it is while the subfolders arrive, so that the row stays under the
// pointer and a second press a moment later lands on the row meant.
TEST_F(DemoFolderList, PressingAnExpanderKeepsTheListWhereItIs) {
  const QModelIndex above = Index(13);
  const QRect row = tree_->visualRect(above);
  const QPoint expander(row.left() - tree_->indentation() / 2, row.center().y());
  const QPoint global = tree_->viewport()->mapToGlobal(expander);
  const int top = Top();
  Send(tree_->viewport(),
       QMouseEvent(QEvent::MouseButtonPress, expander, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  Send(tree_->viewport(),
       QMouseEvent(QEvent::MouseButtonRelease, expander, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  ASSERT_TRUE(tree_->isExpanded(above));
  ASSERT_TRUE(SubfolderRead(13));
  EXPECT_EQ(Top(), top);
  // Expanding a folder chooses none.
  EXPECT_EQ(window_->GetDirectory(), Folder(15));
}

// ------------------------------------------------------------- screenshots

// Each main page and each settings page as a PNG under the build folder, for
// a person to look at; the test only checks that something was drawn.
TEST_F(DemoWindow, Screenshots) {
  // Saved where the build folder may be written: not by another user, nor for a copy of the program elsewhere.
  const QFileInfo build(QStringLiteral(VEXOLIN_SCREENSHOTS));
  const QString folder = QStringLiteral(VEXOLIN_SCREENSHOTS "/screenshots/demo");
  const bool save = build.isDir() && build.isWritable() && QDir().mkpath(folder);
  auto* pages = Child<QTabWidget>("PageControl1");
  auto* settings = Child<QTabWidget>("PageControl2");
  const auto shoot = [&](const QString& name) {
    QCoreApplication::processEvents();
    const QImage image = window_->grab().toImage();
    EXPECT_FALSE(image.isNull());
    if (save) {
      EXPECT_TRUE(image.save(QDir(folder).filePath(name + QStringLiteral(".png"))));
    }
  };
  WriteFile(dir_.filePath(QStringLiteral("letter.rtf")), kSampleRtf);
  WriteFile(dir_.filePath(QStringLiteral("report.rtf")), kSampleRtf);
  EXPECT_TRUE(SelectFile(QStringLiteral("report.rtf")));
  // The folder list shows the current folder once the model has read it.
  auto* folders = Child<QTreeView>("DirectoryListBox1");
  WaitFor([&] { return folders->viewport()->rect().intersects(folders->visualRect(folders->currentIndex())); });
  // Rows keep arriving for a moment after the first answer; let them settle.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  const char* const pageNames[] = {"1-files", "2-richedit", "3-settings", "4-about"};
  for (int i = 0; i < pages->count(); ++i) {
    pages->setCurrentIndex(i);
    if (i != 2) shoot(QLatin1String(pageNames[i]));
  }
  pages->setCurrentIndex(2);
  const char* const settingNames[] = {"general", "fonts", "hyperlinks", "pictures", "wrapper"};
  for (int i = 0; i < settings->count(); ++i) {
    settings->setCurrentIndex(i);
    shoot(QStringLiteral("3-settings-") + QLatin1String(settingNames[i]));
  }
  Child<QCheckBox>("cbxHyper")->setChecked(true);
  settings->setCurrentIndex(2);
  shoot(QStringLiteral("3-settings-hyperlinks-shown"));
}
