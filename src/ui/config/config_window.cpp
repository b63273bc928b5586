#include "ui/config/config_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "config/config_file.h"
#include "config/config_sequences.h"
#include "link/link.h"
#include "protocol/register_access.h"
#include "ui/common/gui_wait.h"
#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/config/config_window_parts.h"
#include "ui/config/eeprom_texts.h"
#include "ui/config/register_form_builder.h"

namespace kestra::ui::config {
namespace {

using kestra::config::RegisterEngine;
using kestra::config::UpdateResult;
using kestra::config::ValueProblem;

}  // namespace

ConfigWindow::ConfigWindow(protocol::ExchangeChannel channel,
                           kestra::config::PrinterSession& printer,
                           const kestra::config::RegisterMap& map, EngineFactory makeEngine,
                           const ConfigWindowLayout& layout, const OwnTexts& ownTexts,
                           QWidget* parent)
    : QDialog(parent),
      channel_(std::move(channel)),
      ownTexts_(ownTexts),
      settings_(RegisterEngine::InitialSettings(map)),
      engine_(makeEngine(settings_, printer)) {
  BuildConfigWindow(*this, map, layout, controls_, statusPanels_);
}

ConfigWindow::~ConfigWindow() = default;

ConfigRecord ConfigWindow::Record() {
  return {*controls_, settings_, engine_};
}

QWidget* ConfigWindow::SettingControl(const char* name) const {
  return controls_->Control(name);
}

QLabel* ConfigWindow::SettingLabel(const char* name) const {
  return controls_->LabelOf(name);
}

QString ConfigWindow::StatusPanelText(int panel) const {
  if (panel < 0 || panel >= static_cast<int>(statusPanels_.size())) return {};
  return statusPanels_[panel]->text();
}

void ConfigWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void ConfigWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape) return;
  QDialog::keyPressEvent(event);
}

void ConfigWindow::FormShow() {
  const link::LinkStatus state = channel_.io.link->Status();
  statusPanels_[0]->setText(PortNameText(state));
  if (!LinkCarriesReads(state.kind)) readPrinterButton->setEnabled(false);
}

void ConfigWindow::Message(const QString& text) {
  ActivePrompter().ShowPlain(ConfigText(texts::kCaption), text);
}

void ConfigWindow::ReportProblems(const char* heading, const std::vector<ValueProblem>& problems) {
  ui::config::ReportProblems(ConfigText(texts::kCaption), heading, problems,
                             ownTexts_.shownReplies);
}

void ConfigWindow::ShowProgress(const char* format, int done, int total) {
  statusPanels_[1]->setText(ConfigText(format).arg(done).arg(total));
  // The channel's next wait paints it; nothing else needs to run here.
}

template <typename Run>
auto ConfigWindow::Exclusively(Run&& run) {
  // The channel drops input during each exchange; between two exchanges no
  // click or key may get through either, and no handler may start anew.
  struct Running {
    bool& busy;
    explicit Running(bool& flag) : busy(flag) { busy = true; }
    ~Running() { busy = false; }
  } running(busy_);
  UserInputBlock block;
  return run();
}

void ConfigWindow::ShowFail(int kind) {
  if (kind == 1) {
    Message(ConfigText(texts::kReadFailed));
    readPrinterButton->setEnabled(true);
  } else if (kind == 2) {
    Message(ConfigText(texts::kUpdateFailed));
    updateButton->setEnabled(true);
  }
}

bool ConfigWindow::LeftForLostDevice() {
  // The device went away under the words: no word can be read or written
  // again on this link, so the window closes and the main window says the
  // port was lost, once, instead of a failure and a list of every word.
  if (!channel_.io.link->DeviceLost()) return false;
  reject();
  return true;
}

bool ConfigWindow::CloseCommedCheck(int close) {
  return protocol::CloseCommedCheck(channel_, close);
}

void ConfigWindow::btnReadPrintClick() {
  if (busy_) return;
  if (!channel_.io.link->IsOpen()) {
    Message(Tr("Common", texts::kPortNotOpen));
    return;
  }
  readPrinterButton->setEnabled(false);
  controls_->CopyToRecord(settings_);
  const kestra::config::ReadOutcome outcome = Exclusively([this] {
    return kestra::config::ReadAllWords(channel_, engine_, [this](int done, int total) {
      controls_->ShowRecord(settings_);
      ShowProgress(texts::kReadProgress, done, total);
    });
  });
  controls_->ShowRecord(settings_);
  statusPanels_[1]->clear();
  if (!outcome.complete && LeftForLostDevice()) return;
  if (!outcome.complete) {
    ShowFail(1);
  } else {
    Message(ConfigText(texts::kReadDone));
    readPrinterButton->setEnabled(true);
    updateButton->setEnabled(true);
    writeFileButton->setEnabled(true);
  }
  ReportProblems(texts::kUnreadableHeading, outcome.unreadable);
}

void ConfigWindow::btnSetPrintClick() {
  if (busy_) return;
  controls_->CopyToRecord(settings_);
  // The sequence checks every word before anything goes out (a refusal does
  // not even switch the printer's command check). The map's frame says which
  // command-check switches go around the words: the legacy map's switches it
  // on again after them, and a failed word stops before that.
  updateButton->setEnabled(false);
  const kestra::config::UpdateOutcome outcome = Exclusively([this] {
    return kestra::config::UpdateAllWords(channel_, engine_, [this](int done, int total) {
      ShowProgress(texts::kWriteProgress, done, total);
    });
  });
  // Empty markers were filled before they were sent.
  controls_->ShowRecord(settings_);
  statusPanels_[1]->clear();
  switch (outcome.result) {
    case UpdateResult::kDone:
      Message(ConfigText(ownTexts_.updateDone));
      updateButton->setEnabled(true);
      break;
    case UpdateResult::kRefused:
      ReportProblems(texts::kRefusedHeading, outcome.refused);
      updateButton->setEnabled(true);
      break;
    case UpdateResult::kWordFailed:
    case UpdateResult::kEndCommandFailed:
      if (LeftForLostDevice()) return;
      ShowFail(2);
      break;
  }
}

void ConfigWindow::btnReadFileClick() {
  if (busy_) return;
  if (!channel_.io.link->IsOpen()) {
    Message(Tr("Common", texts::kPortNotOpen));
    return;
  }
  const std::optional<std::vector<kestra::config::ValueProblem>> unreadable =
      LoadChosenFile(ConfigText(texts::kCaption), ConfigText(ownTexts_.openFilter), Record());
  if (!unreadable) return;
  updateButton->setEnabled(true);
  writeFileButton->setEnabled(true);
  ReportProblems(texts::kUnreadableHeading, *unreadable);
}

void ConfigWindow::btnWrintFileClick() {
  if (busy_) return;
  SaveToChosenFile(ConfigText(texts::kCaption), ConfigText(ownTexts_.saveFilter), Record());
}

}  // namespace kestra::ui::config
