/*
 * Helpers shared by the configuration dialogs. They build the fixed-size window, its tab frame,
 * its buttons and its three-panel status bar, and they word values, problems and file errors
 * through the active Prompter. LoadChosenFile and SaveToChosenFile keep one order around the core
 * call: copy the widgets into the record's settings, call the config core with the record's
 * engine, then show the settings back in the widgets. After a successful save, the written file is
 * compared with the engine so the user hears of anything it would restore differently.
 */
#include "ui/config/config_window_parts.h"

#include <QDialog>
#include <QFile>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QScrollArea>
#include <QStatusBar>
#include <QStringList>
#include <QTabWidget>
#include <QVBoxLayout>

#include "base/result.h"
#include "codec/gbk_text.h"
#include "config/restore_check.h"
#include "link/link.h"
#include "ui/common/prompter.h"
#include "ui/common/translate.h"
#include "ui/config/register_form_builder.h"

namespace kestra::ui::config {

QString ConfigText(const char* text) {
  return Tr("Config", text);
}

// Example with kFirstNul: "AB\0junk\r\n" is cut at the NUL to "AB". With any other ReplyEnd the
// bytes after a NUL stay, and only trailing CR and LF bytes are removed.
QString ShownValue(std::string_view value, ReplyEnd end) {
  if (end == ReplyEnd::kFirstNul) value = value.substr(0, value.find('\0'));
  while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) {
    value.remove_suffix(1);
  }
  return QString::fromStdString(codec::DecodeGbkForDisplay(std::string(value)));
}

// The path is encoded in the local 8-bit file-name encoding, so the core's std::string paths name
// the same file.
std::string LocalPath(const QString& path) {
  return QFile::encodeName(path).toStdString();
}

void SetUpConfigWindow(QDialog& dialog, const QString& caption, int width, int height) {
  dialog.setWindowTitle(caption);
  // The window keeps a title, a system menu and a close box, but has no minimize or maximize
  // button. With the fixed size, the user cannot resize it.
  dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  dialog.setFixedSize(width, height);
  QFont font(QStringLiteral("Arial"));
  font.setPixelSize(12);
  dialog.setFont(font);
}

PageFrame AddPageFrame(QDialog& dialog, QVBoxLayout& layout) {
  PageFrame frame;
  frame.panel = new QFrame(&dialog);
  frame.panel->setObjectName(QStringLiteral("Panel1"));
  auto* frameLayout = new QVBoxLayout(frame.panel);
  frameLayout->setContentsMargins(6, 6, 6, 2);
  frame.pages = new QTabWidget(frame.panel);
  frame.pages->setObjectName(QStringLiteral("PageControl1"));
  frameLayout->addWidget(frame.pages);
  layout.addWidget(frame.panel, 1);
  return frame;
}

void FitConfigWindowToTabs(QDialog& dialog, QTabWidget& pages, QSize nominal) {
  // A tab's scroll area may not be shorter than what it holds, so the
  // window's own minimum height becomes the height of its tallest tab.
  for (int tab = 0; tab < pages.count(); ++tab) {
    // findChild searches recursively and takes the first scroll area under the tab. Tabs without
    // one, or whose scroll area holds nothing, are skipped.
    auto* scroll = pages.widget(tab)->findChild<QScrollArea*>();
    if (scroll == nullptr || scroll->widget() == nullptr) continue;
    scroll->setMinimumHeight(scroll->widget()->sizeHint().height());
  }
  // The limits of the earlier fixed size are cleared so the layout can work out its true minimum
  // before the final size is fixed.
  dialog.setMinimumSize(0, 0);
  dialog.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  dialog.layout()->activate();
  // Example: a nominal 600x400 with a layout minimum of 560x450 gives 600x450, since each side is
  // the larger of the two.
  dialog.setFixedSize(nominal.expandedTo(dialog.layout()->totalMinimumSize()));
}

QPushButton* MakeConfigButton(QDialog& dialog, const char* name, const char* caption,
                              bool enabled) {
  auto* button = new QPushButton(ConfigText(caption), &dialog);
  button->setObjectName(QString::fromLatin1(name));
  button->setMinimumWidth(90);
  // A button that is not auto-default does not become the one Enter presses merely by getting
  // focus.
  button->setAutoDefault(false);
  button->setEnabled(enabled);
  return button;
}

QStatusBar* AddStatusBar(QDialog& dialog, QVBoxLayout& layout,
                         const std::array<int, 3>& panelWidths, std::array<QLabel*, 3>& panels) {
  auto* statusBar = new QStatusBar(&dialog);
  statusBar->setObjectName(QStringLiteral("StatusBar1"));
  statusBar->setSizeGripEnabled(false);
  for (std::size_t panel = 0; panel < panels.size(); ++panel) {
    auto* label = new QLabel(statusBar);
    label->setMinimumWidth(panelWidths[panel]);
    // Only the last panel gets stretch 1 and takes the remaining width. The others keep their
    // minimum widths.
    statusBar->addWidget(label, panel + 1 == panels.size() ? 1 : 0);
    panels[panel] = label;
  }
  // Panel 0 shows the idle text until the window's FormShow puts the port name there.
  panels[0]->setText(ConfigText(texts::kPortNameIdle));
  layout.addWidget(statusBar);
  return statusBar;
}

QString PortNameText(const link::LinkStatus& state) {
  // A serial link is named by its serial port name, and every other kind by its link name.
  const bool serial = state.kind == link::kPortSerial;
  return ConfigText(texts::kPortNameShown)
      .arg(QString::fromStdString(serial ? state.serialPortName : state.linkName));
}

void ReportProblems(const QString& caption, const char* heading,
                    const std::vector<kestra::config::ValueProblem>& problems, ReplyEnd end) {
  if (problems.empty()) return;
  QStringList lines{ConfigText(heading)};
  for (const kestra::config::ValueProblem& problem : problems) {
    // An empty shown value is replaced below by the kEmptyValue text, so no line ends blank.
    const QString value = ShownValue(problem.value, end);
    // The setting is named by the register map's caption, which the core
    // keeps in Chinese; the window shows it in the interface's language.
    lines << ConfigText(texts::kProblemLine)
                 .arg(Tr("Registers", problem.setting.c_str()),
                      QString::fromStdString(problem.where),
                      value.isEmpty() ? ConfigText(texts::kEmptyValue) : value);
  }
  ActivePrompter().ShowWarning(caption, lines.join(QLatin1Char('\n')));
}

void ReportFileError(const QString& caption, const char* failed, const std::string& error) {
  // The core's error text is decoded with fromLocal8Bit and put on the line after the translated
  // failure text.
  ActivePrompter().ShowError(
      caption, ConfigText(failed) + QLatin1Char('\n') + QString::fromLocal8Bit(error.c_str()));
}

// Returns nullopt when the user cancels, or when the load fails after the error box has been
// shown. Otherwise it returns the unreadable values, which may be an empty list.
std::optional<std::vector<kestra::config::ValueProblem>> LoadChosenFile(
    const QString& caption, const QString& filter, const ConfigRecord& record) {
  const std::optional<FileChoice> choice =
      ActivePrompter().ChooseFileToOpen(FileChoiceRequest({}, filter));
  if (!choice) return std::nullopt;
  // The widgets are copied in before the load, and the settings are shown back afterwards even
  // when the load failed.
  record.controls.CopyToRecord(record.settings);
  const kestra::Result<std::vector<kestra::config::ValueProblem>> unreadable =
      kestra::config::LoadConfigFile(LocalPath(choice->path), record.engine);
  record.controls.ShowRecord(record.settings);
  if (!unreadable) {
    ReportFileError(caption, texts::kLoadFailed, unreadable.error());
    return std::nullopt;
  }
  return *unreadable;
}

namespace {

// The file holds no rate when the printer's code is none of the offered ones;
// say which rate writing it back will set instead, before it surprises.
QString RateNotSavedText(const std::string& code, const kestra::config::FileBaudRate& rate) {
  const QString shownCode = QString::fromStdString(code);
  // An empty rate gets the none-restored wording, with the file's entry or an empty string. A rate
  // with an entry names both, and a rate alone is named by itself.
  if (rate.rate.empty()) {
    return ConfigText(texts::kRateNotSavedNoneRestored)
        .arg(shownCode, QString::fromStdString(rate.entry.value_or(std::string())));
  }
  if (rate.entry) {
    return ConfigText(texts::kRateNotSavedOlderEntry)
        .arg(shownCode, QString::fromStdString(rate.rate), QString::fromStdString(*rate.entry));
  }
  return ConfigText(texts::kRateNotSaved).arg(shownCode, QString::fromStdString(rate.rate));
}

QString WordOrNotWritten(const std::string& word) {
  return word.empty() ? ConfigText(texts::kNotWritten) : QString::fromStdString(word);
}

// Everything the saved file would give back otherwise than it was saved, in
// one box: a line per word, then the rate; nothing when it gives back all.
void WarnWhatTheFileRestoresDifferently(const QString& caption, const std::string& path,
                                        kestra::config::RegisterEngine& engine) {
  QStringList lines;
  // A file that cannot be read back right after it was written has nothing
  // more to say than the save did.
  const kestra::Result<std::vector<kestra::config::RestoreDifference>> differences =
      kestra::config::CompareWithSavedFile(path, engine);
  // A failed read-back and an empty list of differences both add no lines. The rate check below
  // runs either way.
  if (differences && !differences->empty()) {
    lines << ConfigText(texts::kRestoreHeading);
    for (const kestra::config::RestoreDifference& difference : *differences) {
      lines << ConfigText(texts::kRestoreLine)
                   .arg(QString::fromStdString(difference.entry), WordOrNotWritten(difference.held),
                        WordOrNotWritten(difference.restored));
    }
  }
  // When the engine reports a code, a rate line follows any word lines, worded from what the saved
  // file itself gives back for the rate.
  if (const std::optional<std::string> code = engine.UnofferedBaudCode()) {
    lines << RateNotSavedText(*code, kestra::config::BaudRateOfFile(path, engine.Map()));
  }
  if (!lines.isEmpty()) ActivePrompter().ShowWarning(caption, lines.join(QLatin1Char('\n')));
}

}  // namespace

void SaveToChosenFile(const QString& caption, const QString& filter, const ConfigRecord& record) {
  const std::optional<FileChoice> choice =
      ActivePrompter().ChooseFileToSave(FileChoiceRequest({}, filter));
  if (!choice) return;
  record.controls.CopyToRecord(record.settings);
  // The file written, and then read back, is the one CompleteIniFileName returns from the chosen
  // path and filter index, not the dialog's raw path.
  const std::string path =
      kestra::config::CompleteIniFileName(LocalPath(choice->path), choice->filterIndex);
  const kestra::Result<void> saved = kestra::config::SaveConfigFile(path, record.engine);
  // Building the bit-field words for the file keeps only their owned bits
  // and the kept ones; nothing a widget shows changes, but stay in step.
  record.controls.ShowRecord(record.settings);
  // A failed save shows only the error and skips the read-back comparison.
  if (!saved) {
    ReportFileError(caption, texts::kSaveFailed, saved.error());
    return;
  }
  WarnWhatTheFileRestoresDifferently(caption, path, record.engine);
}

}  // namespace kestra::ui::config
