#include "ui/config/form_eeprom.h"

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
#include "config/full_register_map.h"
#include "link/link_state.h"
#include "protocol/register_access.h"
#include "ui/common/gui_wait.h"
#include "ui/common/help_launcher.h"
#include "ui/common/prompter.h"
#include "ui/config/config_window_parts.h"
#include "ui/config/eeprom_texts.h"
#include "ui/config/register_form_builder.h"

namespace kestra::ui::config {
namespace {

using kestra::config::FullRegisterMap;
using kestra::config::RegisterEngine;
using kestra::config::UpdateResult;
using kestra::config::ValueProblem;

// The common and machine tabs hold the most option groups, the advanced tab
// the most edits and the widest option group (eight baud rates).
constexpr TabArrangement kArrangement[] = {
    {.blockColumns = 4, .editColumns = 4},
    {.blockColumns = 3, .editColumns = 3},
    {.blockColumns = 5, .editColumns = 4},
};

constexpr ConfigWindowLayout kLayout{
    .width = 720,
    .height = 587,
    .arrangement = kArrangement,
    // The width the tab pages give their contents (the client width less the
    // margins of the frame, the page control and a scroll bar held in reserve).
    .tabContentWidth = 688,
    .buttonMargins = QMargins(12, 4, 12, 4),
    .statusPanelWidths = {150, 160, 50},
};

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

TFormEeprom::TFormEeprom(protocol::ExchangeChannel channel, QWidget* parent)
    : QDialog(parent),
      channel_(std::move(channel)),
      settings_(RegisterEngine::InitialSettings(FullRegisterMap())),
      engine_(kestra::config::FullEngine(settings_)) {
  BuildConfigWindow(*this, FullRegisterMap(), kLayout, controls_, statusPanels_);
}

TFormEeprom::~TFormEeprom() = default;

ConfigRecord TFormEeprom::Record() {
  return {*controls_, settings_, engine_};
}

QWidget* TFormEeprom::SettingControl(const char* name) const {
  return controls_->Control(name);
}

QLabel* TFormEeprom::SettingLabel(const char* name) const {
  return controls_->LabelOf(name);
}

QString TFormEeprom::StatusPanelText(int panel) const {
  if (panel < 0 || panel >= static_cast<int>(statusPanels_.size())) return {};
  return statusPanels_[panel]->text();
}

void TFormEeprom::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TFormEeprom::FormShow() {
  statusPanels_[0]->setText(PortNameText());
  // A parallel port cannot carry the printer's answers.
  if (link::LinkState().PortKind == link::kPortParallel) readPrinterButton->setEnabled(false);
}

void TFormEeprom::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    OpenHelpFile();
    return;
  }
  QDialog::keyPressEvent(event);
}

void TFormEeprom::Message(const char* text) {
  ActivePrompter().ShowPlain(Q(texts::kCaption), Q(text));
}

void TFormEeprom::ReportProblems(const char* heading, const std::vector<ValueProblem>& problems) {
  // Like every reply a box shows, a value is shown only up to its first NUL.
  ui::config::ReportProblems(Q(texts::kCaption), heading, problems, ReplyEnd::kFirstNul);
}

void TFormEeprom::ShowProgress(const char* format, int done, int total) {
  statusPanels_[1]->setText(Q(format).arg(done).arg(total));
  // The channel's next wait paints it; nothing else needs to run here.
}

template <typename Run>
auto TFormEeprom::Exclusively(Run&& run) {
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

void TFormEeprom::ShowFail(int kind) {
  if (kind == 1) {
    Message(texts::kReadFailed);
    readPrinterButton->setEnabled(true);
  } else if (kind == 2) {
    Message(texts::kUpdateFailed);
    updateButton->setEnabled(true);
  }
}

bool TFormEeprom::CloseCommedCheck(int close) {
  return protocol::CloseCommedCheck(channel_, close);
}

void TFormEeprom::btnExitClick() {
  close();
}

void TFormEeprom::btnReadPrintClick() {
  if (busy_) return;
  if (!link::LinkState().PortOpen) {
    Message(texts::kPortNotOpen);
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
  if (!outcome.complete) {
    ShowFail(1);
  } else {
    Message(texts::kReadDone);
    readPrinterButton->setEnabled(true);
    updateButton->setEnabled(true);
    writeFileButton->setEnabled(true);
  }
  ReportProblems(texts::kUnreadableHeading, outcome.unreadable);
}

void TFormEeprom::btnSetPrintClick() {
  if (busy_) return;
  controls_->CopyToRecord(settings_);
  // The sequence checks every word before anything goes out (a refusal does
  // not even switch the printer's command check).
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
      Message(texts::kUpdateDone);
      updateButton->setEnabled(true);
      break;
    case UpdateResult::kRefused:
      ReportProblems(texts::kRefusedHeading, outcome.refused);
      updateButton->setEnabled(true);
      break;
    case UpdateResult::kWordFailed:
    case UpdateResult::kEndCommandFailed:
      ShowFail(2);
      break;
  }
}

void TFormEeprom::btnReadFileClick() {
  if (busy_) return;
  if (!link::LinkState().PortOpen) {
    Message(texts::kPortNotOpen);
    return;
  }
  const std::optional<kestra::config::LoadOutcome> outcome =
      LoadChosenFile(Q(texts::kCaption), Q(texts::kIniFilter), Record());
  if (!outcome || !outcome->loaded) return;
  updateButton->setEnabled(true);
  writeFileButton->setEnabled(true);
  ReportProblems(texts::kUnreadableHeading, outcome->unreadable);
}

void TFormEeprom::btnWrintFileClick() {
  if (busy_) return;
  SaveToChosenFile(Q(texts::kCaption), Q(texts::kIniFilter), Record());
}

}  // namespace kestra::ui::config
