#include "ui/config/form_eeprom.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "codec/gbk_text.h"
#include "config/config_file.h"
#include "config/config_sequences.h"
#include "config/full_register_map.h"
#include "link/link_state.h"
#include "protocol/register_access.h"
#include "ui/common/gui_wait.h"
#include "ui/common/help_launcher.h"
#include "ui/common/prompter.h"
#include "ui/config/eeprom_texts.h"
#include "ui/config/register_form_builder.h"

namespace kestra::ui::config {
namespace {

using kestra::config::FullRegisterMap;
using kestra::config::RegisterEngine;
using kestra::config::UpdateResult;
using kestra::config::ValueProblem;

constexpr int kClientWidth = 720;
constexpr int kClientHeight = 587;
constexpr std::array<int, 3> kStatusPanelWidths = {150, 160, 50};
// The width the tab pages give their contents (the client width less the
// margins of the frame, the page control and a scroll bar held in reserve).
constexpr int kTabContentWidth = 688;

// The common and machine tabs hold the most option groups, the advanced tab
// the most edits and the widest option group (eight baud rates).
constexpr TabArrangement kArrangement[] = {
    {.blockColumns = 4, .editColumns = 4},
    {.blockColumns = 3, .editColumns = 3},
    {.blockColumns = 5, .editColumns = 4},
};

QString Q(const char* text) {
  return QString::fromUtf8(text);
}

// A printer reply may end in CR LF and may hold any byte; shown readable, and
// like every reply a box shows, only up to its first NUL byte.
QString ShownValue(const std::string& value) {
  std::string trimmed = value.substr(0, value.find('\0'));
  while (!trimmed.empty() && (trimmed.back() == '\r' || trimmed.back() == '\n')) {
    trimmed.pop_back();
  }
  return QString::fromStdString(codec::DecodeGbkForDisplay(trimmed));
}

// The file name as the file system wants it.
std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

}  // namespace

TFormEeprom::TFormEeprom(protocol::ExchangeChannel channel, QWidget* parent)
    : QDialog(parent),
      channel_(std::move(channel)),
      settings_(RegisterEngine::InitialSettings(FullRegisterMap())),
      engine_(kestra::config::FullEngine(settings_)) {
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
  controls_ = std::make_unique<RegisterControls>(FullRegisterMap(), *PageControl1, kArrangement,
                                                 kTabContentWidth);

  auto* buttonRow = new QHBoxLayout;
  buttonRow->setContentsMargins(12, 4, 12, 4);
  buttonRow->setSpacing(24);
  const auto addButton = [&](const char* name, const char* caption, void (TFormEeprom::*handler)(),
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
      addButton("btnReadPrint", texts::kReadPrinter, &TFormEeprom::btnReadPrintClick, true);
  updateButton =
      addButton("btnSetPrint", texts::kUpdatePrinter, &TFormEeprom::btnSetPrintClick, false);
  readFileButton = addButton("btnReadFile", texts::kReadFile, &TFormEeprom::btnReadFileClick, true);
  writeFileButton =
      addButton("btnWrintFile", texts::kWriteFile, &TFormEeprom::btnWrintFileClick, false);
  buttonRow->addStretch(1);
  layout->addLayout(buttonRow);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
  StatusBar1->setSizeGripEnabled(false);
  for (std::size_t panel = 0; panel < statusPanels_.size(); ++panel) {
    auto* label = new QLabel(StatusBar1);
    label->setMinimumWidth(kStatusPanelWidths[panel]);
    // The last panel reaches to the window's edge.
    StatusBar1->addWidget(label, panel + 1 == statusPanels_.size() ? 1 : 0);
    statusPanels_[panel] = label;
  }
  statusPanels_[0]->setText(Q(texts::kPortNameIdle));
  layout->addWidget(StatusBar1);

  // FormCreate: the first tab is the one shown.
  PageControl1->setCurrentIndex(0);
}

TFormEeprom::~TFormEeprom() = default;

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
  const link::LinkStateRecord& state = link::LinkState();
  const bool serial = state.PortKind == link::kPortSerial;
  statusPanels_[0]->setText(Q(texts::kPortNameShown) +
                            QString::fromStdString(serial ? state.SerialPortName : state.LinkName));
  // A parallel port cannot carry the printer's answers.
  if (state.PortKind == link::kPortParallel) readPrinterButton->setEnabled(false);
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
  const std::optional<FileChoice> choice =
      ActivePrompter().ChooseFileToOpen(FileChoiceRequest({}, Q(texts::kIniFilter)));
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

void TFormEeprom::btnWrintFileClick() {
  if (busy_) return;
  const std::optional<FileChoice> choice =
      ActivePrompter().ChooseFileToSave(FileChoiceRequest({}, Q(texts::kIniFilter)));
  if (!choice) return;
  controls_->CopyToRecord(settings_);
  const kestra::config::SaveOutcome outcome = kestra::config::SaveConfigFile(
      kestra::config::CompleteIniFileName(LocalPath(choice->path), choice->filterIndex), engine_);
  // Building the bit-field words for the file keeps only their owned bits
  // and the kept ones; nothing a widget shows changes, but stay in step.
  controls_->ShowRecord(settings_);
  if (!outcome.saved) {
    ActivePrompter().ShowError(
        Q(texts::kCaption),
        Q(texts::kSaveFailed) + QLatin1Char('\n') + QString::fromLocal8Bit(outcome.error.c_str()));
  }
}

}  // namespace kestra::ui::config
