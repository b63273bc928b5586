// The configuration dialog under test: the scripted prompter in force, a
// scripted register printer as its channel, and the process-wide memory of
// the configuration words reset around every test.
#pragma once

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>
#include <string>

#include "config/register_engine.h"
#include "link/link_state.h"
#include "ui/config/form_eeprom.h"
#include "ui/config/option_group.h"
#include "ui/config/register_printer_script.h"
#include "ui/support/scripted_prompter.h"

namespace kestra::ui::config::testing {

class EepromTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMemory();
    link::LinkState().PortKind = link::kPortSerial;
    link::LinkState().PortOpen = true;
    link::LinkState().SerialPortName = "/dev/ttyS0";
    ASSERT_TRUE(folder.isValid());
  }
  void TearDown() override {
    dialog.reset();
    ResetMemory();
  }
  static void ResetMemory() {
    link::ResetLinkState();
    kestra::config::FullConfigWords() = {};
    kestra::config::BaudList56000() = false;
  }

  TFormEeprom& Show() {
    dialog = std::make_unique<TFormEeprom>(printer.Channel());
    dialog->show();
    return *dialog;
  }

  QLineEdit* Edit(const char* name) const {
    return qobject_cast<QLineEdit*>(dialog->SettingControl(name));
  }
  OptionGroup* Group(const char* name) const {
    return qobject_cast<OptionGroup*>(dialog->SettingControl(name));
  }
  QCheckBox* Check(const char* name) const {
    return qobject_cast<QCheckBox*>(dialog->SettingControl(name));
  }

  // The enabled states of btnReadPrint, btnSetPrint, btnReadFile, btnWrintFile.
  std::string Buttons() const {
    std::string states;
    for (const QPushButton* button : {dialog->readPrinterButton, dialog->updateButton,
                                      dialog->readFileButton, dialog->writeFileButton}) {
      states += button->isEnabled() ? '1' : '0';
    }
    return states;
  }

  QString Path(const char* name) const { return folder.filePath(QString::fromUtf8(name)); }

  ui::testing::ScriptedPrompter prompter;
  RegisterPrinterScript printer;
  QTemporaryDir folder;
  std::unique_ptr<TFormEeprom> dialog;
};

}  // namespace kestra::ui::config::testing
