// The window both configuration dialogs are: the printer's configuration
// words as named settings on three tabs, read from the printer, written back,
// and loaded from and saved to an INI file.
//
// The controls are built from a register map (register_form_builder.h) and
// bound to one settings record per opening; the register engine, the read
// and update sequences and the file format live in the Qt-free core
// (src/config). This window only copies its widgets into the record before a
// core call and the record back afterwards, and words the outcome.
//
// The exchanges run on the main thread through the channel the opener hands
// in (the main window's: its link, its drain, waits that keep the window
// painting and drop input). For the whole of a read or an update the window
// drops user input between the exchanges too, so no button can start a second
// run, and the second status panel counts the words.
//
// TFormEeprom and TEepRomType3 pass in their map, sizes and texts and say
// which links can carry a read.
#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "config/printer_session.h"
#include "config/register_engine.h"
#include "config/settings.h"
#include "link/link.h"
#include "protocol/exchange.h"
#include "ui/config/config_window_parts.h"

class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QTabWidget;

namespace kestra::ui::config {

class RegisterControls;

class ConfigWindow : public QDialog {
 public:
  ~ConfigWindow() override;

  // kind 1: the read failed; kind 2: the update failed; other kinds nothing.
  void ShowFail(int kind);
  // The printer's command-check switch.
  bool CloseCommedCheck(int close);

  // The handlers of the four buttons.
  void btnReadPrintClick();
  void btnSetPrintClick();
  void btnReadFileClick();
  void btnWrintFileClick();

  // A control by its name in the register map (tests and the legacy hooks).
  QWidget* SettingControl(const char* name) const;
  QLabel* SettingLabel(const char* name) const;
  QString StatusPanelText(int panel) const;

  QFrame* pageFrame = nullptr;               // Panel1
  QTabWidget* settingTabs = nullptr;         // PageControl1
  QPushButton* readPrinterButton = nullptr;  // btnReadPrint
  QPushButton* updateButton = nullptr;       // btnSetPrint
  QPushButton* readFileButton = nullptr;     // btnReadFile
  QPushButton* writeFileButton = nullptr;    // btnWrintFile
  QStatusBar* statusBar = nullptr;           // StatusBar1

 protected:
  // What one dialog words or shows its own way.
  struct OwnTexts {
    ReplyEnd shownReplies;   // how much of a printer reply a box shows
    const char* updateDone;  // after a complete update
    const char* openFilter;  // the file dialogs' filters
    const char* saveFilter;
  };
  using EngineFactory = kestra::config::RegisterEngine (*)(kestra::config::Settings&,
                                                           kestra::config::PrinterSession&);

  // Messages and file dialogs go through the prompter in force. printer is
  // the memory of the printer's hidden bits that the opener keeps for its
  // link; it outlives the window.
  ConfigWindow(protocol::ExchangeChannel channel, kestra::config::PrinterSession& printer,
               const kestra::config::RegisterMap& map, EngineFactory makeEngine,
               const ConfigWindowLayout& layout, const OwnTexts& ownTexts, QWidget* parent);

  void showEvent(QShowEvent* event) override;
  // Esc does nothing: the window closes only by its close box, so one key
  // cannot throw away a finished read and every edit.
  void keyPressEvent(QKeyEvent* event) override;
  // Whether the link can carry the printer's answers to a read.
  virtual bool LinkCarriesReads(std::int32_t portKind) const = 0;

 private:
  void FormShow();
  void Message(const QString& text);
  void ReportProblems(const char* heading,
                      const std::vector<kestra::config::ValueProblem>& problems);
  void ShowProgress(const char* format, int done, int total);
  // After a read or update that stopped: when the link's device went away,
  // closes the window (the main window says so) and is true.
  bool LeftForLostDevice();
  ConfigRecord Record();
  // Runs a read or an update with the window's input dropped throughout.
  template <typename Run>
  auto Exclusively(Run&& run);

  protocol::ExchangeChannel channel_;
  OwnTexts ownTexts_;
  kestra::config::Settings settings_;
  kestra::config::RegisterEngine engine_;
  std::unique_ptr<RegisterControls> controls_;
  std::array<QLabel*, 3> statusPanels_{};
  // A read or an update is running.
  bool busy_ = false;
};

}  // namespace kestra::ui::config
