/*
 * Desktop versions of the demo's services. A file goes to the desktop's registered application
 * through Qt's desktop services. The text editor is the first name in TextEditors found on the
 * search path, started as a detached process. Errors appear in a modal critical message box, and
 * documents are saved as the RTF writer's text.
 */
#include "DemoServices.h"

#include <QDesktopServices>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <filesystem>

#include "RtfWriter.h"
#include "VxStrings.h"

namespace vexolin {

void TDesktopShell::OpenDocument(const QString& fileName) {
  QDesktopServices::openUrl(QUrl::fromLocalFile(fileName));
}

QStringList TDesktopShell::TextEditors() {
  return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),     QStringLiteral("kwrite"),
          QStringLiteral("kate"),              QStringLiteral("mousepad"),  QStringLiteral("xed"),
          QStringLiteral("pluma"),             QStringLiteral("featherpad"), QStringLiteral("leafpad"),
          QStringLiteral("l3afpad"),           QStringLiteral("geany"),     QStringLiteral("xedit")};
}

QString TDesktopShell::FindTextEditor() {
  // Names are tried in list order and the first executable found wins, so an earlier entry is
  // preferred when several are installed.
  for (const QString& name : TextEditors()) {
    const QString path = QStandardPaths::findExecutable(name);
    if (!path.isEmpty()) return path;
  }
  return {};
}

void TDesktopShell::OpenInTextEditor(const QString& fileName, const QString& workingDirectory) {
  const QString editor = FindTextEditor();
  // With no editor on the search path the request is dropped without any report, as the interface
  // allows.
  if (editor.isEmpty()) return;
  // The file is one argument of its own: no shell sees the name.
  QStringList arguments;
  // No argument for an empty name, so the editor starts with an empty document.
  if (!fileName.isEmpty()) arguments << fileName;
  QProcess::startDetached(editor, arguments, workingDirectory);
}

void TMessageBoxErrorDisplay::ShowError(QWidget* parent, const QString& title, const QString& message) {
  QMessageBox::critical(parent, title, message);
}

// Saved the way every file of the program is saved.
void TRtfFileSaver::SaveAsRtf(const QTextDocument& document, const QString& fileName) {
  // The whole RTF text, with CR LF line ends, is handed to SaveTextToFile; the name is converted
  // through UTF-16 so that names outside ASCII reach the path whole.
  SaveTextToFile(std::filesystem::path(fileName.toStdU16String()), TRtfWriter::Write(document));
}

}  // namespace vexolin
