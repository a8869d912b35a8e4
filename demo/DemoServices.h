// What the demo window needs of the desktop, each behind a small interface so
// that tests can put recording stand-ins in its place: opening a file with
// the desktop's default application, opening a file in a plain-text editor,
// showing an error, and saving the rich edit's content as RTF.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QTextDocument;
class QWidget;

namespace vexolin {

class IDemoShell {
public:
  virtual ~IDemoShell() = default;
  // Opens the file with the application the desktop registers for its type
  // (a browser for ".html"). Failures are not reported.
  virtual void OpenDocument(const QString& fileName) = 0;
  // Starts a plain-text editor on the file (no file: an empty document), in
  // the working directory given. Failures are not reported.
  virtual void OpenInTextEditor(const QString& fileName, const QString& workingDirectory) = 0;
};

class IErrorDisplay {
public:
  virtual ~IErrorDisplay() = default;
  // Shows an error message; returns when the user has seen it.
  virtual void ShowError(QWidget* parent, const QString& title, const QString& message) = 0;
};

class IRichTextSaver {
public:
  virtual ~IRichTextSaver() = default;
  // Writes the document as RTF to the file, replacing it. Raises Exception
  // when the file cannot be written.
  virtual void SaveAsRtf(const QTextDocument& document, const QString& fileName) = 0;
};

// ------------------------------------------------- the desktop's versions

class TDesktopShell : public IDemoShell {
public:
  void OpenDocument(const QString& fileName) override;
  void OpenInTextEditor(const QString& fileName, const QString& workingDirectory) override;

  // Plain-text editors in the order in which they are tried. Word processors
  // are left out on purpose: they would open an RTF file as a document, not
  // as its text.
  static QStringList TextEditors();
  // The first of TextEditors found on the search path; empty when none is.
  static QString FindTextEditor();
};

class TMessageBoxErrorDisplay : public IErrorDisplay {
public:
  void ShowError(QWidget* parent, const QString& title, const QString& message) override;
};

class TRtfFileSaver : public IRichTextSaver {
public:
  void SaveAsRtf(const QTextDocument& document, const QString& fileName) override;
};

// The three together; a member left empty gets the desktop's version.
struct TDemoServices {
  std::shared_ptr<IDemoShell> Shell;
  std::shared_ptr<IErrorDisplay> Errors;
  std::shared_ptr<IRichTextSaver> RtfSaver;
};

}  // namespace vexolin
