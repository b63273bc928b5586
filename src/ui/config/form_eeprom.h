// The full configuration dialog: the printer's configuration words as named
// settings on three tabs, read from the printer, written back, and loaded
// from and saved to an INI file.
//
// The controls are built from the full register map (register_form_builder.h)
// and bound to one settings record per opening; the register engine, the read
// and update sequences and the file format live in the Qt-free core
// (src/config). This window only copies its widgets into the record before a
// core call and the record back afterwards, and words the outcome.
//
// The exchanges run on the main thread through the channel the opener hands
// in (the main window's: its link, its drain, waits that keep the window
// painting and drop input). For the whole of a read or an update the window
// drops user input between the exchanges too, so no button can start a second
// run, and the second status panel counts the words.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "config/register_engine.h"
#include "config/settings.h"
#include "protocol/exchange.h"

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace kestra::ui::config {

class RegisterControls;
struct ConfigRecord;

class TFormEeprom : public QDialog {
  Q_OBJECT

 public:
  // Messages and file dialogs go through the prompter in force.
  explicit TFormEeprom(protocol::ExchangeChannel channel, QWidget* parent = nullptr);
  ~TFormEeprom() override;

  // kind 1: the read failed; kind 2: the update failed; other kinds nothing.
  void ShowFail(int kind);
  // The printer's command-check switch (1 before an update, 0 after).
  bool CloseCommedCheck(int close);
  void btnExitClick();

  // The handlers of the four buttons.
  void btnReadPrintClick();
  void btnSetPrintClick();
  void btnReadFileClick();
  void btnWrintFileClick();

  // A control by its name in the register map (tests and the legacy hooks).
  QWidget* SettingControl(const char* name) const;
  QLabel* SettingLabel(const char* name) const;
  QString StatusPanelText(int panel) const;

  QFrame* Panel1 = nullptr;
  QTabWidget* PageControl1 = nullptr;
  QPushButton* readPrinterButton = nullptr;  // btnReadPrint
  QPushButton* updateButton = nullptr;       // btnSetPrint
  QPushButton* readFileButton = nullptr;     // btnReadFile
  QPushButton* writeFileButton = nullptr;    // btnWrintFile
  QStatusBar* StatusBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void FormShow();
  void Message(const char* text);
  // One box listing values that were not numbers, or settings refused.
  void ReportProblems(const char* heading,
                      const std::vector<kestra::config::ValueProblem>& problems);
  void ShowProgress(const char* format, int done, int total);
  // The controls, the record and the engine, for the file helpers.
  ConfigRecord Record();
  // Runs a read or an update with the window's input dropped throughout.
  template <typename Run>
  auto Exclusively(Run&& run);

  protocol::ExchangeChannel channel_;
  kestra::config::Settings settings_;
  kestra::config::RegisterEngine engine_;
  std::unique_ptr<RegisterControls> controls_;
  std::array<QLabel*, 3> statusPanels_{};
  // A read or an update is running.
  bool busy_ = false;
};

}  // namespace kestra::ui::config
