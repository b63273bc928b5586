#include "ui/config/eep_rom_type3.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "config/config_file.h"
#include "config/config_sequences.h"
#include "config/legacy_register_map.h"
#include "link/link_state.h"
#include "protocol/register_access.h"
#include "ui/common/gui_wait.h"
#include "ui/common/prompter.h"
#include "ui/config/config_window_parts.h"
#include "ui/config/legacy_texts.h"
#include "ui/config/register_form_builder.h"

namespace kestra::ui::config {
namespace {

using kestra::config::LegacyRegisterMap;
using kestra::config::RegisterEngine;
using kestra::config::UpdateResult;
using kestra::config::ValueProblem;

// The common tab has the most option groups, the machine tab the most edits.
constexpr TabArrangement kArrangement[] = {
    {.blockColumns = 4, .editColumns = 3},
    {.blockColumns = 4, .editColumns = 3},
    {.blockColumns = 4, .editColumns = 3},
};

constexpr ConfigWindowLayout kLayout{
    .width = 720,
    .height = 450,
    .arrangement = kArrangement,
    .tabContentWidth = 680,
    .buttonMargins = QMargins(12, 6, 12, 8),
    .statusPanelWidths = {150, 165, 350},
};

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

}  // namespace

TEepRomType3::TEepRomType3(protocol::ExchangeChannel channel, QWidget* parent)
    : QDialog(parent),
      channel_(std::move(channel)),
      settings_(RegisterEngine::InitialSettings(LegacyRegisterMap())),
      engine_(kestra::config::LegacyEngine(settings_)) {
  setObjectName(QStringLiteral("EepRomType3"));
  BuildConfigWindow(*this, LegacyRegisterMap(), kLayout, controls_, statusPanels_);
}

TEepRomType3::~TEepRomType3() = default;

ConfigRecord TEepRomType3::Record() {
  return {*controls_, settings_, engine_};
}

QWidget* TEepRomType3::SettingControl(const char* name) const {
  return controls_->Control(name);
}

QLabel* TEepRomType3::SettingLabel(const char* name) const {
  return controls_->LabelOf(name);
}

QString TEepRomType3::StatusPanelText(int panel) const {
  if (panel < 0 || panel >= static_cast<int>(statusPanels_.size())) return {};
  return statusPanels_[panel]->text();
}

void TEepRomType3::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (!event->spontaneous()) FormShow();
}

void TEepRomType3::FormShow() {
  statusPanels_[0]->setText(PortNameText());
  // These printers answer register reads on their serial port only; a file
  // can still be loaded and written to them over any link.
  if (link::LinkState().PortKind != link::kPortSerial) readPrinterButton->setEnabled(false);
}

void TEepRomType3::Message(const char* text) {
  ActivePrompter().ShowPlain(Q(texts::kCaption), Q(text));
}

void TEepRomType3::ReportProblems(const char* heading, const std::vector<ValueProblem>& problems) {
  ui::config::ReportProblems(Q(texts::kCaption), heading, problems, ReplyEnd::kWhole);
}

void TEepRomType3::ShowProgress(const char* format, int done, int total) {
  statusPanels_[1]->setText(Q(format).arg(done).arg(total));
}

void TEepRomType3::ShowFail(int kind) {
  if (kind == 1) {
    Message(texts::kReadFailed);
    readPrinterButton->setEnabled(true);
  } else if (kind == 2) {
    Message(texts::kUpdateFailed);
    updateButton->setEnabled(true);
  }
}

bool TEepRomType3::CloseCommedCheck(int close) {
  return protocol::CloseCommedCheck(channel_, close);
}

void TEepRomType3::btnReadPrintClick() {
  if (busy_) return;
  if (!link::LinkState().PortOpen) {
    Message(texts::kPortNotOpen);
    return;
  }
  readPrinterButton->setEnabled(false);
  controls_->CopyToRecord(settings_);
  kestra::config::ReadOutcome outcome;
  {
    busy_ = true;
    UserInputBlock block;
    outcome = kestra::config::ReadAllWords(channel_, engine_, [this](int done, int total) {
      controls_->ShowRecord(settings_);
      ShowProgress(texts::kReadProgress, done, total);
    });
    busy_ = false;
  }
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

void TEepRomType3::btnSetPrintClick() {
  if (busy_) return;
  controls_->CopyToRecord(settings_);
  updateButton->setEnabled(false);
  kestra::config::UpdateOutcome outcome;
  {
    busy_ = true;
    UserInputBlock block;
    // The legacy map's frame: CloseCommedCheck(1) before the words and again
    // after them; a failed word stops before the second one.
    outcome = kestra::config::UpdateAllWords(channel_, engine_, [this](int done, int total) {
      ShowProgress(texts::kWriteProgress, done, total);
    });
    busy_ = false;
  }
  controls_->ShowRecord(settings_);
  statusPanels_[1]->clear();
  switch (outcome.result) {
    case UpdateResult::kDone:
      Message(legacy_texts::kUpdateDone);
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

void TEepRomType3::btnReadFileClick() {
  if (busy_) return;
  if (!link::LinkState().PortOpen) {
    Message(texts::kPortNotOpen);
    return;
  }
  const std::optional<kestra::config::LoadOutcome> outcome =
      LoadChosenFile(Q(texts::kCaption), Q(legacy_texts::kOpenFilter), Record());
  if (!outcome || !outcome->loaded) return;
  updateButton->setEnabled(true);
  writeFileButton->setEnabled(true);
  ReportProblems(texts::kUnreadableHeading, outcome->unreadable);
}

void TEepRomType3::btnWrintFileClick() {
  if (busy_) return;
  SaveToChosenFile(Q(texts::kCaption), Q(legacy_texts::kSaveFilter), Record());
}

}  // namespace kestra::ui::config
