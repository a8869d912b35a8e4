// The desktop services of the demo that can run without a desktop: finding
// and starting a plain-text editor, and saving a document as RTF.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>

#include "DemoServices.h"
#include "VxException.h"

using namespace vexolin;

namespace {

// Puts only dir on the search path while it lives.
class SearchPath {
public:
  // The old value is read before the new one is set; the destructor puts it back even when an
  // assertion ends the test early.
  explicit SearchPath(const QString& dir) : old_(qgetenv("PATH")) { qputenv("PATH", dir.toLocal8Bit()); }
  ~SearchPath() { qputenv("PATH", old_); }

private:
  QByteArray old_;
};

void WriteScript(const QString& fileName, const QByteArray& body) {
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("#!/bin/sh\n" + body);
  file.close();
  // Owner execute permission lets the PATH search find the script, and the shebang line makes
  // /bin/sh run its body.
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

}  // namespace

TEST(DemoServices, TheListHoldsPlainTextEditorsOnly) {
  const QStringList editors = TDesktopShell::TextEditors();
  EXPECT_FALSE(editors.isEmpty());
  for (const char* wordProcessor : {"libreoffice", "soffice", "abiword", "lowriter", "wordpad"})
    EXPECT_FALSE(editors.contains(QLatin1String(wordProcessor))) << wordProcessor;
}

TEST(DemoServices, TheFirstEditorFoundIsStartedWithTheFileAsOneArgument) {
  QTemporaryDir bin;
  ASSERT_TRUE(bin.isValid());
  const QString record = bin.filePath(QStringLiteral("arguments.txt"));
  // Two editors of the list; the one listed first wins.
  const QString first = TDesktopShell::TextEditors().at(0);
  // At least two editors must be listed, or at(1) fails.
  const QString second = TDesktopShell::TextEditors().at(1);
  // This script records nothing, so if it were chosen instead of the first one, no record would
  // appear and the wait below would time out.
  WriteScript(bin.filePath(second), "exit 0\n");
  // The record is written to a .tmp file and then moved into place, so the polling loop never
  // reads a half-written file.
  WriteScript(bin.filePath(first),
              "out=\"${0%/*}/arguments.txt\"\n"
              "pwd > \"$out.tmp\"\n"
              "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> \"$out.tmp\"; done\n"
              "/bin/mv \"$out.tmp\" \"$out\"\n");
  SearchPath path(bin.path());
  EXPECT_EQ(TDesktopShell::FindTextEditor(), bin.filePath(first));

  // A name that a shell would take apart.
  const QString fileName = bin.filePath(QStringLiteral("my file; echo x $(id).rtf"));
  TDesktopShell().OpenInTextEditor(fileName, bin.path());
  QElapsedTimer timer;
  timer.start();
  while (!QFile::exists(record) && timer.elapsed() < 10000) QThread::msleep(10);
  QFile file(record);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
  // One line for the working directory and one for the single argument.
  ASSERT_EQ(lines.size(), 2);
  // Both sides are made canonical so that a symbolic link in either path does not matter.
  EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(bin.path()).canonicalPath());
  EXPECT_EQ(lines[1], QLatin1Char('[') + fileName + QLatin1Char(']'));
}

TEST(DemoServices, NoEditorFoundStartsNothing) {
  QTemporaryDir empty;
  SearchPath path(empty.path());
  EXPECT_EQ(TDesktopShell::FindTextEditor(), QString());
  // With no editor found, the call must simply return, without throwing.
  TDesktopShell().OpenInTextEditor(QStringLiteral("/nonexistent.rtf"), empty.path());
}

TEST(DemoServices, SavingAsRtf) {
  QTemporaryDir dir;
  QTextDocument document;
  document.setPlainText(QStringLiteral("Hello"));
  const QString fileName = dir.filePath(QStringLiteral("tmp.txt"));
  // The .txt extension is ignored: RTF is written whatever the file's name.
  TRtfFileSaver().SaveAsRtf(document, fileName);
  QFile file(fileName);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray rtf = file.readAll();
  EXPECT_TRUE(rtf.startsWith("{\\rtf1")) << rtf.data();
  EXPECT_TRUE(rtf.contains(" Hello}")) << rtf.data();
  // The folder does not exist, so the file cannot be created and Exception is thrown.
  EXPECT_THROW(TRtfFileSaver().SaveAsRtf(document, dir.filePath(QStringLiteral("missing/tmp.txt"))), Exception);
}
