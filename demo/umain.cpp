/*
 * The demo's main window. It builds four tabs: a file page, a rich-edit page, a settings page and
 * an about page. Conversion goes through one converter created in FormCreate, and ApplySettings
 * copies every settings control into it just before each conversion. On the file page the folder
 * tree sets the process's current directory, and the file list, given a new model for each folder,
 * shows its .rtf files; a double-click converts the selected file to the output name and hands the
 * result to the shell service. The rich-edit page saves the edit as RTF to a scratch file and
 * converts that text. Handlers run inside Guarded, so exceptions end up as error boxes.
 */
#include "umain.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QFileSystemModel>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

#include <filesystem>

#include "ExamplePictureAdapter.h"
#include "ExamplePictureSupport.h"
#include "NameIconProvider.h"
#include "VexolinXHTML.h"
#include "VxCodePages.h"
#include "VxException.h"
#include "VxHtmlTranslator.h"
#include "VxStrings.h"
#include "VxXhtmlTranslator.h"
#include "zrRichPopup.h"

namespace vexolin {

// Set by main to the one window; the destructor clears it only while it still points at that
// window.
TfrmMain* frmMain = nullptr;

const char* const TfrmMain::kHomePage = "https://vexolin.example.org/";
const char* const TfrmMain::kOutputFileName = "VexolinXHTMLTest.html";

namespace {

// Texts between the window and the component: the component's 8-bit
// strings are in the ANSI code page.
QString FromAnsi(const std::string& text) { return QString::fromStdU16String(AnsiToUtf16(text)); }
// The component takes 8-bit text in the ANSI code page, so every string passed to it goes through
// UTF-16 first.
std::string ToAnsi(const QString& text) { return Utf16ToAnsi(text.toStdU16String()); }
// Built from UTF-16, so no narrow encoding stands between the window's text and the file system
// path.
std::filesystem::path ToPath(const QString& text) { return std::filesystem::path(text.toStdU16String()); }

TStringList LinesOf(const QString& text) {
  TStringList lines;
  // The text is converted to ANSI first, then split by the component's own string list.
  lines.SetText(ToAnsi(text));
  return lines;
}

// The document type of each entry of the output format list, in list order.
constexpr TDocumentType kListedTypes[kDocumentTypeCount] = {
    dtHTML_401_Strict, dtHTML_401_Transitional, dtXHTML_10_Strict, dtXHTML_10_Transitional,
    dtXHTML_Basic_10,  dtXHTML_MP_10,           dtXHTML_11,        dtXHTML_20};

// The three strings become three paragraphs. FormShow relies on the second one starting with "To"
// and on "VexolinXHTML" appearing within the first 999 characters.
const char* const kSampleText[] = {
    "RichEdit to (X)HTML conversion",
    "To change the text style in this RichEdit, right-click to open the context menu.",
    "To add a hyperlink for \"VexolinXHTML\", read the documentation ;-)",
};

const char* const kAboutText =
    "VexolinXHTML converts RTF documents into HTML 4.01 and XHTML.\n"
    "\n"
    "The documentation of the component, with every property, event and option explained, "
    "can be found online at\n"
    "%1\n"
    "\n"
    "An edition of the component for another development platform is available as well; the home page "
    "tells where to get it.\n"
    "\n"
    "Limited warranty: the component and this program are provided \"as is\", without warranty of any kind, "
    "express or implied, including the warranties of merchantability and fitness for a particular purpose. "
    "In no event shall the authors be liable for any damages arising from the use of this software; the "
    "entire risk as to its quality and performance is with you.\n"
    "\n"
    "VexolinXHTML is a trademark of its owner. All other product names are trademarks or registered "
    "trademarks of their respective owners.";

// A child widget that groups others, named as in the window's layout.
QWidget* Panel(const char* name, QWidget* parent) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(QLatin1String(name));
  return panel;
}

// Fills `outer` with `inner` alone, inside a border of `border` pixels, and
// gives the layout of what `inner` holds, inside a border of `innerBorder`.
QVBoxLayout* FillWith(QWidget* outer, int border, QWidget* inner, int innerBorder) {
  // The outer layout holds only inner, and the returned layout is where the caller adds inner's
  // content.
  auto* outerLayout = new QVBoxLayout(outer);
  outerLayout->setContentsMargins(border, border, border, border);
  outerLayout->addWidget(inner);
  auto* innerLayout = new QVBoxLayout(inner);
  innerLayout->setContentsMargins(innerBorder, innerBorder, innerBorder, innerBorder);
  return innerLayout;
}

template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QLatin1String(name));
  return widget;
}

// Finds text case-sensitively within [from, from + range); -1 when it is not
// there, as the rich edit's text search answers.
int FindText(const QTextDocument& document, const QString& text, int from, int range) {
  // Case-sensitive, so the lowercase "to" in the first sample paragraph is skipped. For "To" from
  // 0 within 99, the first paragraph has 30 characters plus its separator, so the match starts at
  // 31, ends at 33 and 31 is returned.
  const QTextCursor found = document.find(text, from, QTextDocument::FindCaseSensitively);
  // A match that starts inside the range but ends past from + range also counts as not found.
  if (found.isNull() || found.selectionEnd() > from + range) return -1;
  return found.selectionStart();
}

// Runs an action on every mouse press in the widget whose events it filters,
// before the widget handles the press.
class TMousePressFilter : public QObject {
public:
  TMousePressFilter(QObject* parent, std::function<void()> action) : QObject(parent), FAction(std::move(action)) {}

  bool eventFilter(QObject*, QEvent* event) override {
    // Returning false lets the press reach the widget as well, so the filter only observes.
    if (event->type() == QEvent::MouseButtonPress) FAction();
    return false;
  }

private:
  std::function<void()> FAction;
};

}  // namespace

TfrmMain::TfrmMain(TDemoServices services, QWidget* parent) : QMainWindow(parent), FServices(std::move(services)) {
  // Any service left empty gets the desktop's version, so every later call can use the three
  // services without checking for null.
  if (!FServices.Shell) FServices.Shell = std::make_shared<TDesktopShell>();
  if (!FServices.Errors) FServices.Errors = std::make_shared<TMessageBoxErrorDisplay>();
  if (!FServices.RtfSaver) FServices.RtfSaver = std::make_shared<TRtfFileSaver>();
  setObjectName(QStringLiteral("frmMain"));
  // The controls must exist before FormCreate fills them from the converter's defaults.
  BuildLayout();
  // Guarded, so a failure while loading the defaults shows an error box instead of leaving the
  // constructor.
  Guarded([this] { FormCreate(); });
}

TfrmMain::~TfrmMain() {
  // The menu refers to the font dialog, which goes before the window's
  // children do.
  delete FRichPopup;
  // Another window may have taken the global since; only this window's own entry is cleared.
  if (frmMain == this) frmMain = nullptr;
}

// ------------------------------------------------------------------ layout

void TfrmMain::BuildLayout() {
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  setFont(font);
  resize(772, 564);
  // Centred on the primary screen's available area; without a screen the window keeps its default
  // position.
  if (const QScreen* screen = QGuiApplication::primaryScreen())
    move(screen->availableGeometry().center() - rect().center());

  // Order matters: the tabs below take entries 0 to 3 as their icons.
  ImageList1 = {style()->standardIcon(QStyle::SP_DirOpenIcon), style()->standardIcon(QStyle::SP_FileIcon),
                style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                style()->standardIcon(QStyle::SP_MessageBoxInformation)};
  FontDialog1 = std::make_unique<TFontDialog>();
  FontDialog1->SetParentWindow(this);

  Panel1 = Panel("Panel1", this);
  Panel2 = Panel("Panel2", Panel1);
  // A 3-pixel border around Panel2 and a 1-pixel border inside it around the tab control.
  auto* inner = FillWith(Panel1, 3, Panel2, 1);
  PageControl1 = Named(new QTabWidget(Panel2), "PageControl1");
  inner->addWidget(PageControl1);
  setCentralWidget(Panel1);

  PageControl1->addTab(BuildFilePage(), ImageList1[0], QStringLiteral("Convert RTF files to XHTML"));
  PageControl1->addTab(BuildRichEditPage(), ImageList1[1], QStringLiteral("RichEdit to XHTML"));
  PageControl1->addTab(BuildSettingsPage(), ImageList1[2], QStringLiteral("Settings"));
  PageControl1->addTab(BuildAboutPage(), ImageList1[3], QStringLiteral("About..."));

  StatusBar1 = Named(new QStatusBar(this), "StatusBar1");
  StatusBar1->setSizeGripEnabled(false);
  // The simple text panel: a label of its own, so that status tips of menus
  // never replace it.
  auto* simpleText = Named(new QLabel(StatusBar1), "SimpleText");
  StatusBar1->addWidget(simpleText, 1);
  setStatusBar(StatusBar1);

  // The panels follow their check boxes from the start.
  cbxHyperClick();
  cbxAddOuterHTMLClick();
}

QWidget* TfrmMain::BuildFilePage() {
  TabSheet1 = Named(new QWidget, "TabSheet1");
  auto* layout = new QVBoxLayout(TabSheet1);
  layout->setContentsMargins(0, 0, 0, 0);

  Splitter2 = Named(new QSplitter(Qt::Vertical, TabSheet1), "Splitter2");
  Splitter2->setChildrenCollapsible(false);
  layout->addWidget(Splitter2);

  Panel4 = Panel("Panel4", Splitter2);
  auto* band = new QHBoxLayout(Panel4);
  band->setContentsMargins(0, 0, 0, 0);
  Splitter1 = Named(new QSplitter(Qt::Horizontal, Panel4), "Splitter1");
  Splitter1->setChildrenCollapsible(false);
  band->addWidget(Splitter1);

  FDirectoryModel = new QFileSystemModel(this);
  // Listing a folder opens none of its files: see TNameIconProvider.
  new TNameIconProvider(FDirectoryModel);
  // Folders only, with drives and without the "." and ".." entries; files are shown by the second
  // list.
  FDirectoryModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
  // The root is the file-system root, so every folder can be reached in the tree.
  FDirectoryModel->setRootPath(QDir::rootPath());
  DirectoryListBox1 = Named(new QTreeView(Splitter1), "DirectoryListBox1");
  DirectoryListBox1->setModel(FDirectoryModel);
  // Every column after the first (the name) is hidden, leaving a plain tree of folder names.
  for (int column = 1; column < FDirectoryModel->columnCount(); ++column) DirectoryListBox1->hideColumn(column);
  DirectoryListBox1->setHeaderHidden(true);
  DirectoryListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

  // ChangeDirectory gives the list its model.
  FileListBox1 = Named(new QListView(Splitter1), "FileListBox1");
  FileListBox1->setSelectionMode(QAbstractItemView::SingleSelection);
  FileListBox1->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FileListBox1->setContextMenuPolicy(Qt::CustomContextMenu);
  Splitter1->setSizes({275, 470});

  PopupMenu1 = Named(new QMenu(this), "PopupMenu1");
  OpenwithNotepad1 = Named(PopupMenu1->addAction(QStringLiteral("Open with Notepad")), "OpenwithNotepad1");
  connect(OpenwithNotepad1, &QAction::triggered, this, [this] { OpenwithNotepad1Click(); });
  connect(FileListBox1, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { PopupMenu1->popup(FileListBox1->viewport()->mapToGlobal(pos)); });
  // The double-clicked row is already the selection, which startConversion reads through
  // SelectedFileName.
  connect(FileListBox1, &QAbstractItemView::doubleClicked, this, [this] { startConversion(); });

  Panel5 = Panel("Panel5", Splitter2);
  auto* rest = new QVBoxLayout(Panel5);
  rest->setContentsMargins(0, 0, 0, 0);
  memLog = Named(new TMemo(Panel5), "memLog");
  memLog->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memLog->setPlainText(QStringLiteral(
      "To convert a RTF file, double-click the file name. The XHTML file will be opened in the default \n"
      "browser."));
  rest->addWidget(memLog);
  Splitter2->setSizes({177, 300});
  Splitter2->setStretchFactor(0, 0);
  // Only the log grows when the page is resized; the band of lists keeps its height.
  Splitter2->setStretchFactor(1, 1);

  // Both lists start at the current directory.
  // The folder model reads and sorts folders in the background: a folder that
  // the program sets is scrolled into view whenever rows arrive, until the
  // user takes the list over by pressing in it, scrolling it or choosing a
  // folder there. A folder the user chose is in view already.
  const auto reveal = [this] {
    // Checked again when the call runs, since a press or scroll may have cleared the flag after
    // the call was queued.
    if (!FRevealDirectory) return;
    if (const QModelIndex index = FDirectoryModel->index(FDirectory); index.isValid())
      DirectoryListBox1->scrollTo(index, QAbstractItemView::PositionAtCenter);
  };
  const auto revealLater = [this, reveal] {
    // A zero-time single shot runs the scroll from the event loop, after the handlers of the
    // model's signal have finished.
    if (FRevealDirectory) QTimer::singleShot(0, this, reveal);
  };
  connect(FDirectoryModel, &QFileSystemModel::directoryLoaded, this, revealLater);
  connect(FDirectoryModel, &QAbstractItemModel::layoutChanged, this, revealLater);
  // Rows reach the tree through a finished folder load, a re-sort and plain insertions; each may
  // move the folder, so all three reveal it again.
  connect(FDirectoryModel, &QAbstractItemModel::rowsInserted, this, revealLater);
  // Any press counts, also one on an expander, which presses no row.
  DirectoryListBox1->viewport()->installEventFilter(
      new TMousePressFilter(DirectoryListBox1, [this] { FRevealDirectory = false; }));
  // Only user actions on the scroll bar trigger slider actions; the scrollTo calls of reveal set
  // the value directly and so never clear the flag.
  connect(DirectoryListBox1->verticalScrollBar(), &QAbstractSlider::actionTriggered, this,
          [this] { FRevealDirectory = false; });
  connect(DirectoryListBox1->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& index) {
            // SetDirectory moves the current row itself: that folder is set already.
            if (index.isValid() && FDirectoryModel->filePath(index) != FDirectory) {
              FRevealDirectory = false;
              // A folder that cannot be entered throws inside Guarded: the error box appears and
              // FDirectory keeps the old folder.
              Guarded([&] { ChangeDirectory(FDirectoryModel->filePath(index)); });
            }
          });
  // Runs last, when the tree, the file list and all the connections exist.
  SetDirectory(QDir::currentPath());
  return TabSheet1;
}

QWidget* TfrmMain::BuildRichEditPage() {
  tbsRichEdit = Named(new QWidget, "tbsRichEdit");
  auto* layout = new QVBoxLayout(tbsRichEdit);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel9 = Panel("Panel9", tbsRichEdit);
  Panel9->setFixedHeight(41);
  auto* band = new QHBoxLayout(Panel9);
  band->setContentsMargins(8, 8, 8, 8);
  Button1 = Named(new QPushButton(QStringLiteral("Convert"), Panel9), "Button1");
  band->addWidget(Button1);
  band->addStretch(1);
  // Runs ConvertRichEdit, which guards itself.
  connect(Button1, &QPushButton::clicked, this, [this] { ConvertRichEdit(); });
  layout->addWidget(Panel9);

  Panel10 = Panel("Panel10", tbsRichEdit);
  auto* rest = new QVBoxLayout(Panel10);
  rest->setContentsMargins(0, 0, 0, 0);
  RichEdit2 = Named(new TRichEdit(Panel10), "RichEdit2");
  RichEdit2->setFrameShape(QFrame::NoFrame);
  RichEdit2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  RichEdit2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Formatted text pasted into the edit keeps its formatting, which the RTF writer then carries
  // over.
  RichEdit2->setAcceptRichText(true);
  QFont font(QStringLiteral("Tahoma"));
  font.setPointSize(8);
  RichEdit2->setFont(font);
  // Also the document's default font, which the RTF writer resolves runs against and writes as
  // font 0.
  RichEdit2->document()->setDefaultFont(font);
  QStringList paragraphs;
  for (const char* paragraph : kSampleText) paragraphs << QString::fromLatin1(paragraph);
  // Joined with newlines, the three strings become three blocks.
  RichEdit2->setPlainText(paragraphs.join(QLatin1Char('\n')));
  rest->addWidget(RichEdit2);
  layout->addWidget(Panel10, 1);
  return tbsRichEdit;
}

QWidget* TfrmMain::BuildSettingsPage() {
  TabSheet4 = Named(new QWidget, "TabSheet4");
  Panel6 = Panel("Panel6", TabSheet4);
  auto* inner = FillWith(TabSheet4, 0, Panel6, 4);
  PageControl2 = Named(new QTabWidget(Panel6), "PageControl2");
  inner->addWidget(PageControl2);
  PageControl2->addTab(BuildGeneralPage(), QStringLiteral("General"));
  PageControl2->addTab(BuildFontsPage(), QStringLiteral("Fonts"));
  PageControl2->addTab(BuildHyperlinksPage(), QStringLiteral("Hyperlinks"));
  PageControl2->addTab(BuildPicturesPage(), QStringLiteral("Pictures"));
  PageControl2->addTab(BuildWrapperPage(), QStringLiteral("HTML wrapper"));
  return TabSheet4;
}

QWidget* TfrmMain::BuildGeneralPage() {
  TabSheet3 = Named(new QWidget, "TabSheet3");
  auto* page = new QVBoxLayout(TabSheet3);
  GridPanel1 = Panel("GridPanel1", TabSheet3);
  page->addWidget(GridPanel1);

  // Two columns of one sixth and five sixths; the list takes what the five
  // fixed rows below it leave over.
  auto* grid = new QGridLayout(GridPanel1);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setColumnStretch(0, 1);
  grid->setColumnStretch(1, 5);
  grid->setRowStretch(0, 1);
  // The five check box and field rows keep at least 31 pixels each; only row 0, the format list,
  // stretches.
  for (int row = 1; row <= 5; ++row) grid->setRowMinimumHeight(row, 31);

  const auto label = [&](const char* name, const char* caption, int row, Qt::Alignment vertical) {
    auto* l = Named(new QLabel(QLatin1String(caption), GridPanel1), name);
    grid->addWidget(l, row, 0, Qt::AlignRight | vertical);
    return l;
  };
  Label2 = label("Label2", "Output format:", 0, Qt::AlignTop);
  cbxof = Named(new QListWidget(GridPanel1), "cbxof");
  grid->addWidget(cbxof, 0, 1);
  Label2->setBuddy(cbxof);

  CbxConvertToPlainText = Named(new QCheckBox(QStringLiteral("ConvertToPlainText"), GridPanel1), "CbxConvertToPlainText");
  grid->addWidget(CbxConvertToPlainText, 1, 1);

  Label8 = label("Label8", "Output file name:", 2, Qt::AlignVCenter);
  ediHTMLFile = Named(new QLineEdit(GridPanel1), "ediHTMLFile");
  grid->addWidget(ediHTMLFile, 2, 1);
  Label8->setBuddy(ediHTMLFile);

  CbxConvertEmptyParagraphs = Named(
      new QCheckBox(QStringLiteral("ConvertEmptyParagraphs (caution! works only with TRANSITIONAL doctypes)"), GridPanel1),
      "CbxConvertEmptyParagraphs");
  grid->addWidget(CbxConvertEmptyParagraphs, 3, 1);
  // "&&" shows one ampersand.
  cbxSpaces = Named(new QCheckBox(QStringLiteral("Convert multiple spaces to &&nbsp;"), GridPanel1), "cbxSpaces");
  grid->addWidget(cbxSpaces, 4, 1);
  cbxDebugMode = Named(new QCheckBox(QStringLiteral("Debug Mode"), GridPanel1), "cbxDebugMode");
  grid->addWidget(cbxDebugMode, 5, 1);
  return TabSheet3;
}

QWidget* TfrmMain::BuildFontsPage() {
  TabSheet8 = Named(new QWidget, "TabSheet8");
  auto* layout = new QVBoxLayout(TabSheet8);
  Panel3 = Named(new QLabel(QStringLiteral("Editor for ReplaceFonts property"), TabSheet8), "Panel3");
  Panel3->setAlignment(Qt::AlignCenter);
  Panel3->setFrameShape(QFrame::StyledPanel);
  Panel3->setMinimumHeight(24);
  layout->addWidget(Panel3);

  VleFonts = Named(new QTableWidget(0, 2, TabSheet8), "VleFonts");
  VleFonts->setHorizontalHeaderLabels({QStringLiteral("Font name starts with"), QStringLiteral("Replace by")});
  VleFonts->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Interactive);
  VleFonts->horizontalHeader()->setStretchLastSection(true);
  VleFonts->setColumnWidth(0, 200);
  VleFonts->verticalHeader()->setVisible(false);
  VleFonts->setSelectionBehavior(QAbstractItemView::SelectRows);
  VleFonts->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows are added with Insert and deleted with Ctrl+Delete, or from the
  // editor's context menu.
  auto* insertRow = new QAction(QStringLiteral("Insert row"), VleFonts);
  insertRow->setShortcut(QKeySequence(Qt::Key_Insert));
  // Widget shortcuts, so Insert and Ctrl+Delete act only while the table has focus and never in
  // other controls.
  insertRow->setShortcutContext(Qt::WidgetShortcut);
  connect(insertRow, &QAction::triggered, this, [this] { Guarded([this] { VleFontsInsertRow(); }); });
  auto* deleteRow = new QAction(QStringLiteral("Delete row"), VleFonts);
  deleteRow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
  deleteRow->setShortcutContext(Qt::WidgetShortcut);
  connect(deleteRow, &QAction::triggered, this, [this] { Guarded([this] { VleFontsDeleteRow(); }); });
  VleFonts->addAction(insertRow);
  VleFonts->addAction(deleteRow);
  // The table's context menu shows exactly the two actions added to it.
  VleFonts->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(VleFonts, &QTableWidget::cellChanged, this,
          [this](int row, int column) { Guarded([&] { VleFontsChanged(row, column); }); });
  layout->addWidget(VleFonts, 1);
  return TabSheet8;
}

QWidget* TfrmMain::BuildHyperlinksPage() {
  TabSheet2 = Named(new QWidget, "TabSheet2");
  auto* layout = new QVBoxLayout(TabSheet2);
  cbxHyper = Named(new QCheckBox(QStringLiteral("ConvertHyperlinks"), TabSheet2), "cbxHyper");
  // Guarded like the other handlers; it only shows or hides the panel of link options.
  connect(cbxHyper, &QCheckBox::toggled, this, [this] { Guarded([this] { cbxHyperClick(); }); });
  layout->addWidget(cbxHyper);

  pnlHyper = Panel("pnlHyper", TabSheet2);
  auto* panel = new QVBoxLayout(pnlHyper);
  panel->setContentsMargins(0, 6, 0, 0);
  cbxOpenInNewBrowser = Named(new QCheckBox(QStringLiteral("OpenInNewBrowser"), pnlHyper), "cbxOpenInNewBrowser");
  cbxReplaceEMailLinks = Named(new QCheckBox(QStringLiteral("ReplaceEMailLinks"), pnlHyper), "cbxReplaceEMailLinks");
  cbxUseHyperlinkList = Named(new QCheckBox(QStringLiteral("UseHyperlinkList"), pnlHyper), "cbxUseHyperlinkList");
  Label11 = Named(new QLabel(QStringLiteral("HyperlinkList"), pnlHyper), "Label11");
  memHyperlinkList = Named(new TMemo(pnlHyper), "memHyperlinkList");
  memHyperlinkList->setLineWrapMode(QPlainTextEdit::NoWrap);
  memHyperlinkList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memHyperlinkList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Label11->setBuddy(memHyperlinkList);
  panel->addWidget(cbxOpenInNewBrowser);
  panel->addWidget(cbxReplaceEMailLinks);
  panel->addWidget(cbxUseHyperlinkList);
  panel->addSpacing(6);
  panel->addWidget(Label11);
  panel->addWidget(memHyperlinkList, 1);
  layout->addWidget(pnlHyper, 1);
  layout->addStretch(0);  // keeps the check box at the top while the panel is hidden
  return TabSheet2;
}

QWidget* TfrmMain::BuildPicturesPage() {
  TabSheet7 = Named(new QWidget, "TabSheet7");
  auto* layout = new QVBoxLayout(TabSheet7);
  cbxPictures = Named(new QCheckBox(QStringLiteral("ConvertPictures"), TabSheet7), "cbxPictures");
  layout->addWidget(cbxPictures);

  rgrAdapter = Named(new QGroupBox(QStringLiteral("PictureAdapter class"), TabSheet7), "rgrAdapter");
  auto* items = new QVBoxLayout(rgrAdapter);
  // Button ids 0 and 1 are the cases that ApplySettings switches on to choose the adapter.
  FAdapterItems = new QButtonGroup(rgrAdapter);
  const char* const captions[] = {"NullPictureAdapter", "WMFAdapter"};
  for (int i = 0; i < 2; ++i) {
    auto* item = new QRadioButton(QLatin1String(captions[i]), rgrAdapter);
    FAdapterItems->addButton(item, i);
    items->addWidget(item);
  }
  // The second adapter is chosen by default, so a conversion always has an adapter unless the user
  // clears it.
  FAdapterItems->button(1)->setChecked(true);
  rgrAdapter->setMaximumWidth(300);
  layout->addWidget(rgrAdapter);
  layout->addStretch(1);
  return TabSheet7;
}

QWidget* TfrmMain::BuildWrapperPage() {
  TabSheet6 = Named(new QWidget, "TabSheet6");
  auto* layout = new QVBoxLayout(TabSheet6);
  cbxAddOuterHTML = Named(
      new QCheckBox(QStringLiteral("AddOuterHTML (generate <html>...</html> and <body>...</body> tags)"), TabSheet6),
      "cbxAddOuterHTML");
  // Checked before the toggled signal is connected, so BuildLayout's explicit call is what first
  // shows Panel7.
  cbxAddOuterHTML->setChecked(true);
  connect(cbxAddOuterHTML, &QCheckBox::toggled, this, [this] { Guarded([this] { cbxAddOuterHTMLClick(); }); });
  layout->addWidget(cbxAddOuterHTML);

  Panel7 = Panel("Panel7", TabSheet6);
  auto* grid = new QGridLayout(Panel7);
  grid->setContentsMargins(0, 6, 0, 0);
  grid->setColumnStretch(1, 1);
  int row = 0;
  const auto field = [&](QLabel*& label, const char* labelName, const char* caption, QWidget* control) {
    label = Named(new QLabel(QLatin1String(caption), Panel7), labelName);
    label->setBuddy(control);
    // Multi-line plain-text controls get their label at the top of the row, single-line fields get
    // it centred.
    const bool tall = qobject_cast<QPlainTextEdit*>(control) != nullptr;
    grid->addWidget(label, row, 0, Qt::AlignRight | (tall ? Qt::AlignTop : Qt::AlignVCenter));
    grid->addWidget(control, row, 1);
    ++row;
  };
  ediTitle = Named(new QLineEdit(Panel7), "ediTitle");
  field(Label1, "Label1", "Document title", ediTitle);
  ediAuthor = Named(new QLineEdit(QStringLiteral("Orvo Pennick"), Panel7), "ediAuthor");
  field(Label5, "Label5", "META tag: author", ediAuthor);
  ediDescription = Named(new QLineEdit(QStringLiteral("document description ..."), Panel7), "ediDescription");
  field(Label6, "Label6", "META tag: description", ediDescription);
  ediKeywords = Named(new QLineEdit(QStringLiteral("RTF, XHTML, convert"), Panel7), "ediKeywords");
  field(Label7, "Label7", "META tag: keywords", ediKeywords);
  ediStyle = Named(new QLineEdit(Panel7), "ediStyle");
  field(Label4, "Label4", "Style sheet name", ediStyle);
  MemCss = Named(new TMemo(Panel7), "MemCss");
  MemCss->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  MemCss->setPlainText(QStringLiteral("BODY, P {\n  margin-bottom:0px;margin-top:0px;\n }"));
  field(Label3, "Label3", "Embedded CSS", MemCss);
  // After six fields row is 6, so row 5, the embedded CSS memo, takes the panel's spare height.
  grid->setRowStretch(row - 1, 1);

  Label9 = Named(new QLabel(QStringLiteral("Optional <meta> tags"), Panel7), "Label9");
  Label9->setTextFormat(Qt::PlainText);
  cbxMetaDate = Named(new QCheckBox(QStringLiteral("Meta Date (document generation date and time)"), Panel7),
                      "cbxMetaDate");
  grid->addWidget(Label9, row, 0, Qt::AlignRight | Qt::AlignVCenter);
  // Label9 sits beside the date check box only; the generator check box below it has no label.
  grid->addWidget(cbxMetaDate, row++, 1);
  cbxMetaGenerator = Named(new QCheckBox(QStringLiteral("Meta Generator (converter name and version)"), Panel7),
                           "cbxMetaGenerator");
  grid->addWidget(cbxMetaGenerator, row++, 1);
  layout->addWidget(Panel7, 1);
  layout->addStretch(0);  // keeps the check box at the top while the panel is hidden
  return TabSheet6;
}

QWidget* TfrmMain::BuildAboutPage() {
  TabSheet5 = Named(new QWidget, "TabSheet5");
  Panel8 = Panel("Panel8", TabSheet5);
  auto* inner = FillWith(TabSheet5, 0, Panel8, 4);
  memHome = Named(new TMemo(Panel8), "memHome");
  memHome->setReadOnly(true);
  // %1 becomes the home page address.
  memHome->setPlainText(QString::fromLatin1(kAboutText).arg(QLatin1String(kHomePage)));
  inner->addWidget(memHome);
  return TabSheet5;
}

// ---------------------------------------------------------------- handlers

void TfrmMain::FormCreate() {
  // Everything below reads its starting values from this converter's defaults.
  FConverter = std::make_unique<TZRVexolinXHTML>();

  // The popup is created after BuildLayout, so the font dialog it is given already exists.
  FRichPopup = new TZRRichPopUpMenu(this);
  FRichPopup->Loaded();
  FRichPopup->SetFontDialog(FontDialog1.get());
  RichEdit2->SetPopupMenu(FRichPopup);

  // The caption is also the application display name, which ShowException uses as the title of
  // every error box.
  const QString caption = QStringLiteral("VexolinXHTML ") + FromAnsi(FConverter->GetVersion()) + QStringLiteral(" Demo");
  setWindowTitle(caption);
  QGuiApplication::setApplicationDisplayName(caption);

  // The output goes next to the executable unless the user changes the name.
  ediHTMLFile->setText(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kOutputFileName)));
  ediTitle->setText(FromAnsi(FConverter->GetDocumentTitle()));
  ediStyle->setText(FromAnsi(FConverter->GetStyleSheetLink()));
  // A change of state fires toggled, so the link panel follows the converter's default.
  cbxHyper->setChecked(FConverter->GetConvertHyperlinks());
  cbxPictures->setChecked(FConverter->GetConvertPictures());
  cbxSpaces->setChecked(FConverter->GetConvertSpaces());
  cbxMetaDate->setChecked(FConverter->GetMetaOptions().Contains(moMetaDate));
  cbxMetaGenerator->setChecked(FConverter->GetMetaOptions().Contains(moMetaGenerator));
  // No control reflects this option and ApplySettings never sets it, so it stays off for every
  // conversion.
  FConverter->SetConvertUsingPrettyIndents(false);

  const TStringList& fonts = FConverter->GetReplaceFonts();
  // The flag keeps VleFontsChanged from checking keys while the table is being filled.
  FFillingFonts = true;
  VleFonts->setRowCount(0);
  for (int i = 0; i < fonts.Count(); ++i) {
    // Entries of the form "A=B" are split into key and replacement; an entry without "=" becomes a
    // key with an empty replacement.
    const bool keyed = fonts[i].find('=') != std::string::npos;
    VleFonts->insertRow(i);
    VleFonts->setItem(i, 0, new QTableWidgetItem(FromAnsi(keyed ? fonts.GetName(i) : fonts[i])));
    VleFonts->setItem(i, 1, new QTableWidgetItem(FromAnsi(keyed ? fonts.GetValueFromIndex(i) : std::string())));
    // The last accepted key, which VleFontsChanged restores when an edit would duplicate another
    // key.
    VleFonts->item(i, 0)->setData(Qt::UserRole, VleFonts->item(i, 0)->text());
  }
  FFillingFonts = false;

  CbxConvertEmptyParagraphs->setChecked(FConverter->GetConvertEmptyParagraphs());

  cbxof->clear();
  for (const std::string& name :
       {THTML401StrictTranslator::GetDocumentTypeName(), THTML401TransitionalTranslator::GetDocumentTypeName(),
        TXHTML10StrictTranslator::GetDocumentTypeName(), TXHTML10TransitionalTranslator::GetDocumentTypeName(),
        TXHTMLBasic10Translator::GetDocumentTypeName(), TXHTMLMobileProfile10Translator::GetDocumentTypeName(),
        TXHTML11Translator::GetDocumentTypeName(), TXHTML20Translator::GetDocumentTypeName()})
    cbxof->addItem(FromAnsi(name));
  // Row 1 is preselected, the second name in the list; row i stands for kListedTypes[i], so the
  // two lists must keep the same order.
  cbxof->setCurrentRow(1);

  memHyperlinkList->setPlainText(QStringLiteral("VexolinXHTML=") + QLatin1String(kHomePage));
  ShowStatus(QStringLiteral("0%"));
}

void TfrmMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // The window's show event, not the desktop's restoring of a minimised window.
  if (!event->spontaneous() && !FShown) {
    FShown = true;
    FormShow();
  }
}

void TfrmMain::FormShow() {
  Guarded([this] {
    PageControl1->setCurrentIndex(0);
    PageControl2->setCurrentIndex(0);
    // The current folder is scrolled into view before the window is first seen.
    if (const QModelIndex current = FDirectoryModel->index(FDirectory); current.isValid())
      DirectoryListBox1->scrollTo(current);

    TRichEdit& edit = *RichEdit2;
    const QTextDocument& document = *edit.document();
    // All paragraphs get bullets ...
    edit.selectAll();
    edit.SetSelLength(edit.GetSelLength() - 1);
    edit.SetParaNumbering(TRichEdit::nsBullet);

    // ... but the first, which becomes the 12-point bold heading. The
    // selection runs up to the start of the second paragraph, whose text
    // begins with "To".
    edit.SetSelStart(0);
    // Returns 31 for the sample text: the first paragraph's 30 characters plus its separator.
    const int second = FindText(document, QStringLiteral("To"), 0, 99);
    edit.SetSelLength(second);
    edit.SetParaNumbering(TRichEdit::nsNone);
    // The paragraph mark before the second paragraph opens that paragraph in
    // this document model, and its bullet is drawn in the mark's format: the
    // character formatting stops before the mark.
    edit.SetSelLength(second - 1);
    QFont heading = edit.GetSelFont();
    heading.setPointSize(12);
    edit.SetSelFont(heading);
    edit.SetSelStyle(TRichEdit::TFontStyles{TRichEdit::fsBold});

    // The product name in the style of a hyperlink: pure blue, underlined.
    edit.SetSelStart(FindText(document, QStringLiteral("VexolinXHTML"), 0, 999));
    // 12 is the length of "VexolinXHTML", so exactly the name is coloured and underlined.
    edit.SetSelLength(12);
    edit.SetSelColor(QColor(0, 0, 255));
    edit.SetSelStyle(TRichEdit::TFontStyles{TRichEdit::fsUnderline});

    // The selection collapses to the start, so no text is left highlighted.
    edit.Select(0, 0);
    // The formatted sample is where the user's history starts: undo never
    // takes its formatting away.
    edit.document()->clearUndoRedoStacks();
  });
}

void TfrmMain::startConversion() {
  Guarded([this] {
    // ApplySettings may throw, and then Guarded shows the error and no conversion starts.
    ApplySettings();
    // Empty when no file is selected in the list.
    const QString input = SelectedFileName();
    // The file conversion clears the adapter's output file name at its end,
    // which closes a picture that a failure left open.
    FConverter->ConvertFile(ToPath(input), ToPath(ediHTMLFile->text()));
    // Opens the output only when the conversion returned without an exception.
    OpenOutputFile();
  });
}

void TfrmMain::ConvertRichEdit() {
  Guarded([this] {
    ApplySettings();
    // A relative name: the file lands in the current directory, the folder
    // last chosen in the folder list.
    const QString scratch = QStringLiteral("tmp.txt");
    FServices.RtfSaver->SaveAsRtf(*RichEdit2->document(), scratch);
    TStringList lines;
    // The RTF is read back from the scratch file and its whole text is what the converter gets.
    lines.LoadFromFile(ToPath(scratch));
    const std::string markup = FConverter->Convert(lines.GetText());
    // A conversion that failed inside a picture never ended it.
    if (FPictureAdapter) FPictureAdapter->ClosePicture();
    lines.SetText(markup);
    // The same output name as the file conversion, resolved against the current directory.
    lines.SaveToFile(ToPath(ediHTMLFile->text()));
    OpenOutputFile();
  });
}

void TfrmMain::cbxHyperClick() { pnlHyper->setVisible(cbxHyper->isChecked()); }

void TfrmMain::cbxAddOuterHTMLClick() { Panel7->setVisible(cbxAddOuterHTML->isChecked()); }

void TfrmMain::OpenwithNotepad1Click() {
  // The editor starts in the folder being shown; with no file selected it opens with no file.
  Guarded([this] { FServices.Shell->OpenInTextEditor(SelectedFileName(), FDirectory); });
}

// ----------------------------------------------------------------- helpers

void TfrmMain::SetDirectory(const QString& path) {
  // May throw; the reveal flag then keeps its old value.
  ChangeDirectory(path);
  // Set after the change, so the model's incoming rows bring this folder into view.
  FRevealDirectory = true;
  const QModelIndex index = FDirectoryModel->index(FDirectory);
  if (index.isValid() && DirectoryListBox1->currentIndex() != index) {
    // Moving the current row emits currentChanged, whose handler skips it because the path already
    // equals FDirectory, so the reveal flag stays set.
    DirectoryListBox1->setCurrentIndex(index);
    DirectoryListBox1->scrollTo(index);
  }
}

void TfrmMain::ChangeDirectory(const QString& path) {
  // Made absolute, so the comparison with FDirectory and the model lookups all use the same form
  // of the name.
  const QString folder = QDir(path).absolutePath();
  // The process's current directory follows every choice; it is also where relative output names
  // and the scratch file land.
  if (!QDir::setCurrent(folder)) throw Exception("Cannot change to the folder \"" + ToAnsi(folder) + "\"");
  // The same folder again is not listed twice: the file list and its selection are kept.
  if (folder == FDirectory) return;
  FDirectory = folder;
  ListFiles(folder);
}

void TfrmMain::ListFiles(const QString& folder) {
  // A file model shows every folder that it was once asked for, its filter
  // notwithstanding, and setting its root asks for the root: a subfolder that
  // was listed once would stay a row of its parent. So each folder is listed
  // by a model of its own. Its selection starts empty: a file selected in the
  // folder shown so far is no file of the new one.
  auto* model = new QFileSystemModel(this);
  new TNameIconProvider(model);  // as the folder list's model
  model->setFilter(QDir::Files);
  model->setNameFilters({QStringLiteral("*.rtf")});
  // Files that fail the filter are hidden rather than shown greyed out.
  model->setNameFilterDisables(false);
  // A file that goes while it is the list's current one takes the selection
  // with it: the list would otherwise select a neighbour, a file the user
  // never picked. Connected before the list gets the model, so that this runs
  // before the list moves on.
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex& parent, int first, int last) {
            const QModelIndex current = FileListBox1->currentIndex();
            // Only a current row under the same parent and inside the removed range clears the
            // selection.
            if (current.isValid() && current.parent() == parent && current.row() >= first && current.row() <= last)
              FileListBox1->selectionModel()->clear();
          });
  // The model starts reading the folder before the view is attached to it.
  const QModelIndex root = model->setRootPath(folder);
  FileListBox1->setModel(model);
  FileListBox1->setRootIndex(root);
  // Deleted later, after the view has switched models, so no pending event of the old model
  // reaches a deleted object.
  if (FFileModel != nullptr) FFileModel->deleteLater();
  FFileModel = model;
}

QString TfrmMain::SelectedFileName() const {
  const QModelIndexList selected = FileListBox1->selectionModel()->selectedIndexes();
  if (selected.isEmpty()) return {};
  // The first selected entry is joined with the folder shown; the list allows only one selection.
  return QDir(FDirectory).filePath(FFileModel->fileName(selected.first()));
}

void TfrmMain::OpenOutputFile() {
  // Relative names resolve against the current directory, where the conversion wrote the file.
  FServices.Shell->OpenDocument(QDir::current().absoluteFilePath(ediHTMLFile->text()));
}

void TfrmMain::ShowStatus(const QString& text) {
  // The label is found by its object name. processEvents paints the new text right away, before
  // any long work that follows.
  StatusBar1->findChild<QLabel*>(QStringLiteral("SimpleText"))->setText(text);
  QCoreApplication::processEvents();
}

void TfrmMain::ApplySettings() {
  TZRVexolinXHTML& c = *FConverter;
  // Refused with an exception while checked: nothing below is copied then.
  c.SetDebugMode(cbxDebugMode->isChecked());
  c.SetConvertSpaces(cbxSpaces->isChecked());
  c.SetDocumentTitle(ToAnsi(ediTitle->text()));
  c.SetStyleSheetLink(ToAnsi(ediStyle->text()));
  c.SetConvertHyperlinks(cbxHyper->isChecked());
  c.SetConvertPictures(cbxPictures->isChecked());
  // One hyperlink entry per line of the memo, in the component's string list form.
  c.SetHyperlinkList(LinesOf(memHyperlinkList->toPlainText()));

  THyperlinkOptions hyperlinks;
  if (cbxOpenInNewBrowser->isChecked()) hyperlinks.Include(hoOpenInNewBrowser);
  if (cbxReplaceEMailLinks->isChecked()) hyperlinks.Include(hoReplaceEMailLinks);
  if (cbxUseHyperlinkList->isChecked()) hyperlinks.Include(hoUseHyperlinkList);
  c.SetHyperlinkOptions(hyperlinks);

  c.SetMetaAuthor(ToAnsi(ediAuthor->text()));
  c.SetMetaDescription(ToAnsi(ediDescription->text()));
  c.SetMetaKeywords(ToAnsi(ediKeywords->text()));
  // Starts from the converter's options, so only the generator and date flags change and any
  // others are kept.
  TMetaOptions meta = c.GetMetaOptions();
  meta.Set(moMetaGenerator, cbxMetaGenerator->isChecked());
  meta.Set(moMetaDate, cbxMetaDate->isChecked());
  c.SetMetaOptions(meta);

  // A new adapter for every conversion; the component releases the old one.
  switch (FAdapterItems->checkedId()) {
    case 0: FPictureAdapter = std::make_shared<TNullPictureAdapter>(); break;
    case 1: FPictureAdapter = std::make_shared<TWMFAdapter>(); break;
    default: break;  // no item chosen: the component keeps the adapter it has
  }
  // The adapter is also kept here, so ConvertRichEdit can close a picture that a failed conversion
  // left open.
  c.SetPictureAdapter(FPictureAdapter);
  // The type changes only while a row is current and selected; otherwise the converter keeps the
  // type it has.
  if (const int entry = cbxof->currentRow(); entry >= 0 && entry < kDocumentTypeCount &&
                                             cbxof->currentItem() && cbxof->currentItem()->isSelected())
    c.SetDocumentType(kListedTypes[entry]);
  c.SetAddOuterHTML(cbxAddOuterHTML->isChecked());

  TStringList fonts;
  for (int row = 0; row < VleFonts->rowCount(); ++row) {
    const QString key = VleFonts->item(row, 0) ? VleFonts->item(row, 0)->text() : QString();
    const QString value = VleFonts->item(row, 1) ? VleFonts->item(row, 1)->text() : QString();
    // Rows with both cells empty are skipped; a key with no replacement still gives "key=".
    if (key.isEmpty() && value.isEmpty()) continue;
    fonts.Add(ToAnsi(key + QLatin1Char('=') + value));
  }
  c.SetReplaceFonts(fonts);
  // The style sheet text is replaced by the memo's lines.
  c.GetStyleSheetInclude().Assign(LinesOf(MemCss->toPlainText()));
  c.SetConvertToPlainText(CbxConvertToPlainText->isChecked());
  c.SetConvertEmptyParagraphs(CbxConvertEmptyParagraphs->isChecked());
}

void TfrmMain::Guarded(const std::function<void()>& handler) {
  try {
    handler();
  } catch (const Exception& e) {
    ShowException(FromAnsi(e.what()));
  } catch (const std::exception& e) {
    ShowException(QString::fromLocal8Bit(e.what()));
  } catch (...) {
    ShowException(QStringLiteral("Unknown exception"));
  }
}

void TfrmMain::ShowException(const QString& message) {
  // The application's error box: a full stop is added unless the message
  // ends in one (or in a character below it, such as a closing parenthesis).
  QString text = message;
  // Example: "Cannot open file" ends in 'e', above '.', and gains a full stop; "failed (3)" ends
  // in ')', below '.', and stays as it is.
  if (!text.isEmpty() && text.back().unicode() > u'.') text += QLatin1Char('.');
  FServices.Errors->ShowError(this, QGuiApplication::applicationDisplayName(), text);
}

void TfrmMain::VleFontsChanged(int row, int column) {
  // Only edits of the key column are checked, and none while the program itself is filling or
  // restoring cells.
  if (FFillingFonts || column != 0) return;
  QTableWidgetItem* item = VleFonts->item(row, 0);
  if (!item) return;
  const QString key = item->text();
  for (int other = 0; other < VleFonts->rowCount(); ++other) {
    QTableWidgetItem* otherItem = VleFonts->item(other, 0);
    // An empty key is never compared, so several rows may have empty keys.
    if (other == row || !otherItem || key.isEmpty()) continue;
    // Example: with keys "A" and "B", changing "B" to "a" matches "A", so "B" is restored and the
    // error box names "a".
    if (otherItem->text().compare(key, Qt::CaseInsensitive) == 0) {
      // Keys are unique: the edit is taken back.
      FFillingFonts = true;
      item->setText(item->data(Qt::UserRole).toString());
      // Cleared before the throw, so a later edit is checked again.
      FFillingFonts = false;
      throw Exception("A key with the name \"" + ToAnsi(key) + "\" is already in the list");
    }
  }
  FFillingFonts = true;
  // The new key becomes the one that a later duplicate edit of this row falls back to.
  item->setData(Qt::UserRole, key);
  FFillingFonts = false;
}

void TfrmMain::VleFontsInsertRow() {
  // The new row goes after the current one, or at the end when no row is current.
  const int row = VleFonts->currentRow() < 0 ? VleFonts->rowCount() : VleFonts->currentRow() + 1;
  FFillingFonts = true;
  VleFonts->insertRow(row);
  VleFonts->setItem(row, 0, new QTableWidgetItem);
  VleFonts->setItem(row, 1, new QTableWidgetItem);
  // An empty accepted key: a duplicate typed into the new row falls back to empty.
  VleFonts->item(row, 0)->setData(Qt::UserRole, QString());
  FFillingFonts = false;
  VleFonts->setCurrentCell(row, 0);
  // The key cell is opened for editing at once.
  VleFonts->editItem(VleFonts->item(row, 0));
}

void TfrmMain::VleFontsDeleteRow() {
  // Without a current row nothing is deleted.
  if (const int row = VleFonts->currentRow(); row >= 0) VleFonts->removeRow(row);
}

}  // namespace vexolin
