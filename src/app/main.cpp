// Start-up: one application, one main window, the event loop until exit.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestra条码打印机调测软件"));
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Kestra条码打印机调测软件"));
  window.resize(717, 517);
  window.show();
  return QApplication::exec();
}
