// The demo's main window: converts an RTF file chosen in a folder and file
// browser, or the content of a rich edit, with the conversion component, and
// opens the result with the desktop. The settings pages map one to one onto
// options of the component; they are copied into it before every conversion.
//
// The controls carry the names of the window's layout as their object names
// (cbxHyper, ediHTMLFile, RichEdit2, ...), so that they can be found by name.
#pragma once

#include <QList>
#include <QIcon>
#include <QMainWindow>

#include <functional>
#include <memory>

#include "DemoServices.h"

class QButtonGroup;
class QCheckBox;
class QFileSystemModel;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QMenu;
class QAction;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTreeView;

namespace vexolin {

class TZRVexolinXHTML;
class TPictureAdapter;
class TZRRichPopUpMenu;
class TRichEdit;
class TMemo;
class TFontDialog;

class TfrmMain : public QMainWindow {
  Q_OBJECT

public:
  // A service left empty in services gets the desktop's version.
  explicit TfrmMain(TDemoServices services = {}, QWidget* parent = nullptr);
  ~TfrmMain() override;

  // The product's home page, mapped to the product name in the hyperlink list.
  static const char* const kHomePage;
  // The name of the proposed output file, in the program's folder.
  static const char* const kOutputFileName;

  // ------------------------------------------------------------ handlers
  // Each handler shows an exception that reaches it with the error display
  // and returns; none lets an exception into the event loop.

  // Creates the component and the context menu and fills the controls.
  void FormCreate();
  // Shows the first pages and formats the sample text.
  void FormShow();
  // The file road: converts the file selected in the file list.
  void startConversion();
  // The rich-edit road: converts the content of the rich edit.
  void ConvertRichEdit();
  // pnlHyper is visible exactly while cbxHyper is checked.
  void cbxHyperClick();
  // Panel7 is visible exactly while cbxAddOuterHTML is checked.
  void cbxAddOuterHTMLClick();
  // Opens the selected file in a plain-text editor.
  void OpenwithNotepad1Click();

  // The folder shown in the folder list; choosing a folder there makes it
  // the process's current directory as well. Setting it scrolls the folder
  // list to it.
  QString GetDirectory() const { return FDirectory; }
  void SetDirectory(const QString& path);
  // The full path of the file selected in the file list; empty when none is.
  QString SelectedFileName() const;

  TZRVexolinXHTML& GetConverter() const { return *FConverter; }

protected:
  void showEvent(QShowEvent* event) override;

private:
  void BuildLayout();
  QWidget* BuildFilePage();
  QWidget* BuildRichEditPage();
  QWidget* BuildSettingsPage();
  QWidget* BuildGeneralPage();
  QWidget* BuildFontsPage();
  QWidget* BuildHyperlinksPage();
  QWidget* BuildPicturesPage();
  QWidget* BuildWrapperPage();
  QWidget* BuildAboutPage();

  // Makes the folder current and lists its files; the folder list is left
  // as it is.
  void ChangeDirectory(const QString& path);
  // Shows the folder's "*.rtf" files in the file list, nothing selected.
  void ListFiles(const QString& folder);
  void ShowStatus(const QString& text);
  void ApplySettings();
  // Hands the output file to the shell by its absolute name: a relative name
  // is the file of that name in the current directory, where it was written.
  void OpenOutputFile();
  void Guarded(const std::function<void()>& handler);
  void ShowException(const QString& message);

  // The value list editor of the font replacements.
  void VleFontsChanged(int row, int column);
  void VleFontsInsertRow();
  void VleFontsDeleteRow();

  TDemoServices FServices;
  std::unique_ptr<TZRVexolinXHTML> FConverter;
  // The picture adapter that ApplySettings gave the component last, kept to
  // close the picture file that a failed conversion leaves open.
  std::shared_ptr<TPictureAdapter> FPictureAdapter;
  TZRRichPopUpMenu* FRichPopup = nullptr;
  QString FDirectory;
  bool FRevealDirectory = false;
  bool FShown = false;
  bool FFillingFonts = false;

  // --------------------------------------------------------- the layout
  QWidget* Panel1 = nullptr;
  QWidget* Panel2 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QList<QIcon> ImageList1;
  std::unique_ptr<TFontDialog> FontDialog1;
  QMenu* PopupMenu1 = nullptr;
  QAction* OpenwithNotepad1 = nullptr;

  QWidget* TabSheet1 = nullptr;
  QSplitter* Splitter2 = nullptr;
  QWidget* Panel4 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QTreeView* DirectoryListBox1 = nullptr;
  QListView* FileListBox1 = nullptr;
  QFileSystemModel* FDirectoryModel = nullptr;
  QFileSystemModel* FFileModel = nullptr;
  QWidget* Panel5 = nullptr;
  TMemo* memLog = nullptr;

  QWidget* tbsRichEdit = nullptr;
  QWidget* Panel9 = nullptr;
  QPushButton* Button1 = nullptr;
  QWidget* Panel10 = nullptr;
  TRichEdit* RichEdit2 = nullptr;

  QWidget* TabSheet4 = nullptr;
  QWidget* Panel6 = nullptr;
  QTabWidget* PageControl2 = nullptr;

  QWidget* TabSheet3 = nullptr;
  QWidget* GridPanel1 = nullptr;
  QLabel* Label2 = nullptr;
  QListWidget* cbxof = nullptr;
  QCheckBox* CbxConvertToPlainText = nullptr;
  QLabel* Label8 = nullptr;
  QLineEdit* ediHTMLFile = nullptr;
  QCheckBox* CbxConvertEmptyParagraphs = nullptr;
  QCheckBox* cbxSpaces = nullptr;
  QCheckBox* cbxDebugMode = nullptr;

  QWidget* TabSheet8 = nullptr;
  QLabel* Panel3 = nullptr;
  QTableWidget* VleFonts = nullptr;

  QWidget* TabSheet2 = nullptr;
  QCheckBox* cbxHyper = nullptr;
  QWidget* pnlHyper = nullptr;
  QCheckBox* cbxOpenInNewBrowser = nullptr;
  QCheckBox* cbxReplaceEMailLinks = nullptr;
  QCheckBox* cbxUseHyperlinkList = nullptr;
  QLabel* Label11 = nullptr;
  TMemo* memHyperlinkList = nullptr;

  QWidget* TabSheet7 = nullptr;
  QCheckBox* cbxPictures = nullptr;
  QGroupBox* rgrAdapter = nullptr;
  QButtonGroup* FAdapterItems = nullptr;

  QWidget* TabSheet6 = nullptr;
  QCheckBox* cbxAddOuterHTML = nullptr;
  QWidget* Panel7 = nullptr;
  QLabel* Label1 = nullptr;
  QLineEdit* ediTitle = nullptr;
  QLabel* Label5 = nullptr;
  QLineEdit* ediAuthor = nullptr;
  QLabel* Label6 = nullptr;
  QLineEdit* ediDescription = nullptr;
  QLabel* Label7 = nullptr;
  QLineEdit* ediKeywords = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* ediStyle = nullptr;
  QLabel* Label3 = nullptr;
  TMemo* MemCss = nullptr;
  QLabel* Label9 = nullptr;
  QCheckBox* cbxMetaDate = nullptr;
  QCheckBox* cbxMetaGenerator = nullptr;

  QWidget* TabSheet5 = nullptr;
  QWidget* Panel8 = nullptr;
  TMemo* memHome = nullptr;
};

// The main window of the running program.
extern TfrmMain* frmMain;

}  // namespace vexolin
