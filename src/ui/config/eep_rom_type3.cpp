#include "ui/config/eep_rom_type3.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <utility>

#include "codec/gbk_text.h"
#include "config/config_file.h"
#include "config/config_sequences.h"
#include "config/legacy_register_map.h"
#include "link/link_state.h"
#include "protocol/register_access.h"
#include "ui/common/gui_wait.h"
#include "ui/common/prompter.h"
#include "ui/config/legacy_texts.h"
#include "ui/config/register_form_builder.h"

namespace kestra::ui::config {
namespace {

using kestra::config::LegacyRegisterMap;
using kestra::config::RegisterEngine;
using kestra::config::UpdateResult;
using kestra::config::ValueProblem;

constexpr int kClientWidth = 720;
constexpr int kClientHeight = 450;
constexpr std::array<int, 3> kStatusPanelWidths = {150, 165, 350};
constexpr int kTabContentWidth = 680;

// The common tab has the most option groups, the machine tab the most edits.
constexpr TabArrangement kArrangement[] = {
    {.blockColumns = 4, .editColumns = 3},
    {.blockColumns = 4, .editColumns = 3},
    {.blockColumns = 4, .editColumns = 3},
};

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

// A printer reply may end in CR LF and may hold any byte; shown readable.
QString ShownValue(const std::string& value) {
  std::string trimmed = value;
  while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n')) {
    trimmed.pop_back();
  }
  return QString::fromStdString(codec::DecodeGbkForDisplay(trimmed));
}

std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

TEepRomType3::TEepRomType3(protocol::ExchangeChannel channel, QWidget* parent)
    : QDialog(parent),
      channel_(std::move(channel)),
      settings_(RegisterEngine::InitialSettings(LegacyRegisterMap())),
      engine_(kestra::config::LegacyEngine(settings_)) {
  setObjectName(QStringLiteral("EepRomType3"));
  setWindowTitle(Q(texts::kCaption));
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setFixedSize(kClientWidth, kClientHeight);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  setFont(font);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  auto* frameLayout = new QVBoxLayout(Panel1);
  frameLayout->setContentsMargins(6, 6, 6, 2);
  PageControl1 = new QTabWidget(Panel1);
  PageControl1->setObjectName(QStringLiteral("PageControl1"));
  frameLayout->addWidget(PageControl1);
  layout->addWidget(Panel1, 1);
  controls_ = std::make_unique<RegisterControls>(LegacyRegisterMap(), *PageControl1, kArrangement,
                                                 kTabContentWidth);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->setContentsMargins(12, 6, 12, 8);
  buttonRow->setSpacing(24);
  const auto addButton = [&](const char* name, const char* caption, void (TEepRomType3::*handler)(),
                             bool enabled) {
    auto* button = new QPushButton(Q(caption), this);
    button->setObjectName(QString::fromLatin1(name));
    button->setMinimumWidth(90);
    button->setAutoDefault(false);
    button->setEnabled(enabled);
    connect(button, &QPushButton::clicked, this, handler);
    buttonRow->addWidget(button);
    return button;
  };
  buttonRow->addStretch(1);
  readPrinterButton =
      addButton("btnReadPrint", texts::kReadPrinter, &TEepRomType3::btnReadPrintClick, true);
  updateButton =
      addButton("btnSetPrint", texts::kUpdatePrinter, &TEepRomType3::btnSetPrintClick, false);
  readFileButton =
      addButton("btnReadFile", texts::kReadFile, &TEepRomType3::btnReadFileClick, true);
  writeFileButton =
      addButton("btnWrintFile", texts::kWriteFile, &TEepRomType3::btnWrintFileClick, false);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  for (std::size_t panel = 0; panel < statusPanels_.size(); ++panel) {
    auto* label = new QLabel(StatusBar1);
    label->setMinimumWidth(kStatusPanelWidths[panel]);
    StatusBar1->addWidget(label, panel + 1 == statusPanels_.size() ? 1 : 0);
    statusPanels_[panel] = label;
  }
  statusPanels_[0]->setText(Q(texts::kPortNameIdle));
  layout->addWidget(StatusBar1);

  // FormCreate: the first tab is the one shown.
  PageControl1->setCurrentIndex(0);
}

TEepRomType3::~TEepRomType3() = default;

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
  const link::LinkStateRecord& state = link::LinkState();
  const bool serial = state.PortKind == link::kPortSerial;
  statusPanels_[0]->setText(Q(texts::kPortNameShown) +
                            QString::fromStdString(serial ? state.SerialPortName : state.LinkName));
  // These printers answer register reads on their serial port only; a file
  // can still be loaded and written to them over any link.
  if (!serial) readPrinterButton->setEnabled(false);
}

void TEepRomType3::Message(const char* text) {
  ActivePrompter().ShowPlain(Q(texts::kCaption), Q(text));
}

void TEepRomType3::ReportProblems(const char* heading, const std::vector<ValueProblem>& problems) {
  if (problems.empty()) return;
  QStringList lines{Q(heading)};
  for (const ValueProblem& problem : problems) {
    const QString value = ShownValue(problem.value);
    lines << Q(texts::kProblemLine)
                 .arg(QString::fromStdString(problem.setting),
                      QString::fromStdString(problem.where),
                      value.isEmpty() ? Q(texts::kEmptyValue) : value);
  }
  ActivePrompter().ShowWarning(Q(texts::kCaption), lines.join(QLatin1Char('\n')));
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
  const std::optional<FileChoice> choice =
      ActivePrompter().ChooseFileToOpen(FileChoiceRequest({}, Q(legacy_texts::kOpenFilter)));
  if (!choice) return;
  controls_->CopyToRecord(settings_);
  const kestra::config::LoadOutcome outcome =
      kestra::config::LoadConfigFile(LocalPath(choice->path), engine_);
  controls_->ShowRecord(settings_);
  if (!outcome.loaded) {
    ActivePrompter().ShowError(
        Q(texts::kCaption),
        Q(texts::kLoadFailed) + QLatin1Char('\n') + QString::fromLocal8Bit(outcome.error.c_str()));
    return;
  }
  updateButton->setEnabled(true);
  writeFileButton->setEnabled(true);
  ReportProblems(texts::kUnreadableHeading, outcome.unreadable);
}

void TEepRomType3::btnWrintFileClick() {
  if (busy_) return;
  const std::optional<FileChoice> choice =
      ActivePrompter().ChooseFileToSave(FileChoiceRequest({}, Q(legacy_texts::kSaveFilter)));
  if (!choice) return;
  controls_->CopyToRecord(settings_);
  const kestra::config::SaveOutcome outcome = kestra::config::SaveConfigFile(
      kestra::config::CompleteIniFileName(LocalPath(choice->path), choice->filterIndex), engine_);
  controls_->ShowRecord(settings_);
  if (!outcome.saved) {
    ActivePrompter().ShowError(
        Q(texts::kCaption),
        Q(texts::kSaveFailed) + QLatin1Char('\n') + QString::fromLocal8Bit(outcome.error.c_str()));
  }
}

}  // namespace kestra::ui::config
