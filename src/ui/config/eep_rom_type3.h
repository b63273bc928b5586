// The legacy configuration dialog, for printers whose version reply names the
// older "VKTA" command language: their 43 configuration words on three tabs,
// read from the printer, written back, loaded from and saved to an INI file.
//
// Like the full dialog it is a thin window over the Qt-free core: the controls
// are built from the legacy register map by the shared builder
// (register_form_builder.h) and bound to one settings record per opening; the
// same register engine, read and update sequences and file format run it with
// the legacy map and its process-wide preserved words (LegacyConfigWords).
//
// It differs from the full dialog in what these printers need: reading from
// the printer is offered on serial links only, the command check is switched
// on again after the update (the printer applies the words on its next
// reset), and there is no exit button and no help key.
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

class TEepRomType3 : public QDialog {
  Q_OBJECT

 public:
  // Messages and file dialogs go through the prompter in force.
  explicit TEepRomType3(protocol::ExchangeChannel channel, QWidget* parent = nullptr);
  ~TEepRomType3() override;

  // kind 1: the read failed; kind 2: the update failed; other kinds nothing.
  void ShowFail(int kind);
  // The printer's command-check switch; this dialog passes 1 before and
  // after an update.
  bool CloseCommedCheck(int close);

  void btnReadPrintClick();
  void btnSetPrintClick();
  void btnReadFileClick();
  void btnWrintFileClick();

  // A control by its name in the register map (tests).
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

 private:
  void FormShow();
  void Message(const char* text);
  void ReportProblems(const char* heading,
                      const std::vector<kestra::config::ValueProblem>& problems);
  void ShowProgress(const char* format, int done, int total);
  // The controls, the record and the engine, for the file helpers.
  ConfigRecord Record();

  protocol::ExchangeChannel channel_;
  kestra::config::Settings settings_;
  kestra::config::RegisterEngine engine_;
  std::unique_ptr<RegisterControls> controls_;
  std::array<QLabel*, 3> statusPanels_{};
  // A read or an update is running.
  bool busy_ = false;
};

}  // namespace kestra::ui::config
