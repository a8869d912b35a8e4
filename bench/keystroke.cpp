// The cost of one keystroke in a long bulleted list of the rich edit, with every bullet moved onto its line's
// baseline (24-point paragraph marks on 8-point text) and with none moved (marks as large as the text), side by
// side: the two edits are shown at once and take their keystrokes in turn. A keystroke is timed from the key
// press until the repaints it asked for are painted; its rows are those from the first to the last row of the
// viewport that it repainted.
//
//   vexolin_keystroke [--lines N] [--keys K]
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

#include "zrControls.h"

using vexolin::TRichEdit;

namespace {

// Collects what paint events of the viewport cover.
class TPaintCounter : public QObject {
public:
  QRegion Painted;

protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
    return false;
  }
};

struct TEdit {
  TRichEdit Edit;
  TPaintCounter Counter;
  std::vector<double> Milliseconds;
  std::vector<int> Rows;

  TEdit(int lines, int markPoints, int left) {
    Edit.setWindowTitle(markPoints == 8 ? "none moved" : "every bullet moved");
    Edit.setGeometry(left, 0, 400, 600);
    QFont font = Edit.font();
    font.setPointSize(8);
    Edit.document()->setDefaultFont(font);
    QString text;
    for (int i = 0; i < lines; ++i) text += QString("Line %1 of the list, with a few words more\n").arg(i + 1);
    text.chop(1);
    Edit.setPlainText(text);
    Edit.selectAll();
    Edit.SetParaNumbering(TRichEdit::nsBullet);
    QTextCursor all(Edit.document());
    all.select(QTextCursor::Document);
    QTextCharFormat mark;
    mark.setFontPointSize(markPoints);
    all.mergeBlockCharFormat(mark);
    Edit.viewport()->installEventFilter(&Counter);
    Edit.show();
    Edit.document()->documentLayout()->documentSize();  // the whole text laid out, as after a while on screen
  }

  // Types a letter into the line of the view that keystroke goes to: one of twenty lines in the middle of the view,
  // in turn, so that no line grows long enough to wrap.
  void Type(int keystroke) {
    Edit.Select(Edit.document()->findBlockByNumber(10 + keystroke % 20).position() + 5, 0);
    QCoreApplication::processEvents();
    Counter.Painted = QRegion();
    QElapsedTimer timer;
    timer.start();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&Edit, &key);
    QCoreApplication::processEvents();  // the repaints the keystroke asked for
    Milliseconds.push_back(timer.nsecsElapsed() / 1e6);
    Rows.push_back(Counter.Painted.boundingRect().height());
  }

  void Report() const {
    std::vector<double> sorted = Milliseconds;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> rows = Rows;
    std::sort(rows.begin(), rows.end());
    std::printf("%-20s median %.3f ms  p10 %.3f ms  p90 %.3f ms  rows repainted (median) %d of %d\n",
                Edit.windowTitle().toUtf8().constData(), sorted[sorted.size() / 2], sorted[sorted.size() / 10],
                sorted[sorted.size() * 9 / 10], rows[rows.size() / 2], Edit.viewport()->height());
  }
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  int lines = 3000;
  int keys = 300;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--lines") == 0) lines = std::atoi(argv[i + 1]);
    if (std::strcmp(argv[i], "--keys") == 0) keys = std::atoi(argv[i + 1]);
  }
  TEdit moved(lines, 24, 0);
  TEdit none(lines, 8, 420);
  for (int pass = 0; pass < 5; ++pass) QCoreApplication::processEvents();
  for (int i = 0; i < keys; ++i) {
    moved.Type(i);
    none.Type(i);
  }
  std::printf("%d lines, %d keystrokes each, platform %s\n", lines, keys,
              QGuiApplication::platformName().toUtf8().constData());
  moved.Report();
  none.Report();
  return 0;
}
