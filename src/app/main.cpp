// Start-up: one application, one main window, the event loop until the main
// window has closed.
//
// No help file is attached to the application: F1 and "帮助系统" open
// "Lumora.chm" beside the program themselves. No link is open at start.
//
// With --demo the virtual printer starts inside the program and COM1 means
// its pseudo-terminal, so the tool can be tried without a printer.
#include <QApplication>
#include <QMainWindow>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>

#include "sim/virtual_printer.h"

namespace {

bool HasArgument(int argc, char* argv[], const char* wanted) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], wanted) == 0) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  std::unique_ptr<kestra::sim::VirtualPrinter> demoPrinter;
  if (HasArgument(argc, argv, "--demo")) {
    demoPrinter = std::make_unique<kestra::sim::VirtualPrinter>();
    if (demoPrinter->Running()) {
      setenv("KESTRA_COM1", demoPrinter->DevicePath().c_str(), 1);
      std::cerr << "Virtual printer on " << demoPrinter->DevicePath() << " (COM1)\n";
    } else {
      std::cerr << "Virtual printer not started: " << demoPrinter->Error() << "\n";
    }
  }

  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Kestra条码打印机调测软件"));

  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Kestra条码打印机调测软件"));
  window.resize(717, 517);
  window.show();
  return QApplication::exec();
}
