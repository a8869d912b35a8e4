// VexolinXHTMLDemo: the demo program of the conversion component. One
// window; it runs until the window closes.
#include <QApplication>

#include "umain.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  vexolin::TfrmMain window;
  vexolin::frmMain = &window;
  window.show();
  return application.exec();
}
