// The pieces of the configuration window (config_window.h) that both dialogs,
// TFormEeprom and TEepRomType3, get alike: the window's frame, the tab pages,
// the row of four buttons, the status bar, the boxes that word a list of bad
// values or a file that could not be read or written, and the file runs. Each
// dialog keeps its own sizes, filters and messages and passes them in.
#pragma once

#include <QHBoxLayout>
#include <QMargins>
#include <QObject>
#include <QPushButton>
#include <QSize>
#include <QString>
#include <QTabWidget>
#include <QVBoxLayout>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config_file.h"
#include "config/register_engine.h"
#include "config/settings.h"
#include "link/link.h"
#include "ui/common/translate.h"
#include "ui/config/eeprom_texts.h"
#include "ui/config/register_form_builder.h"

class QDialog;
class QFrame;
class QLabel;
class QStatusBar;

namespace kestra::ui::config {

// One of the windows' own words (eeprom_texts.h, legacy_texts.h, marked in
// the "Config" context) in the interface's language.
QString ConfigText(const char* text);

// Where a printer reply shown in a box ends: some windows show every byte it
// holds, others only what comes before its first NUL byte.
enum class ReplyEnd { kWhole, kFirstNul };

// A printer reply may end in CR LF and may hold any byte; shown readable.
QString ShownValue(std::string_view value, ReplyEnd end);

// The file name as the file system wants it.
std::string LocalPath(const QString& path);

// Caption, frame buttons, fixed client size and the dialogs' 12-pixel Arial.
void SetUpConfigWindow(QDialog& dialog, const QString& caption, int width, int height);

// The framed tab pages filling the window above the buttons.
struct PageFrame {
  QFrame* panel = nullptr;      // Panel1
  QTabWidget* pages = nullptr;  // PageControl1
};
PageFrame AddPageFrame(QDialog& dialog, QVBoxLayout& layout);

// The window at its nominal size where every tab fits into it; where the
// fonts make a tab taller (a desktop whose Chinese font has taller lines),
// the window grows until that tab shows whole, so no tab ever scrolls.
void FitConfigWindowToTabs(QDialog& dialog, QTabWidget& pages, QSize nominal);

// The four buttons: reading from the printer and from a file start enabled,
// updating and writing a file wait for something to send.
struct ConfigButtons {
  QPushButton* readPrinter = nullptr;  // btnReadPrint
  QPushButton* update = nullptr;       // btnSetPrint
  QPushButton* readFile = nullptr;     // btnReadFile
  QPushButton* writeFile = nullptr;    // btnWrintFile
};

// One captioned button that never takes the Enter key as a default.
QPushButton* MakeConfigButton(QDialog& dialog, const char* name, const char* caption, bool enabled);

// The centred row of the four buttons, each wired to its dialog's handler.
template <typename Dialog>
ConfigButtons AddConfigButtons(Dialog& dialog, QVBoxLayout& layout, const QMargins& margins) {
  auto* row = new QHBoxLayout;
  row->setContentsMargins(margins);
  row->setSpacing(24);
  const auto add = [&](const char* name, const char* caption, void (Dialog::*handler)(),
                       bool enabled) {
    QPushButton* button = MakeConfigButton(dialog, name, caption, enabled);
    QObject::connect(button, &QPushButton::clicked, &dialog, handler);
    row->addWidget(button);
    return button;
  };
  row->addStretch(1);
  ConfigButtons buttons;
  buttons.readPrinter = add("btnReadPrint", texts::kReadPrinter, &Dialog::btnReadPrintClick, true);
  buttons.update = add("btnSetPrint", texts::kUpdatePrinter, &Dialog::btnSetPrintClick, false);
  buttons.readFile = add("btnReadFile", texts::kReadFile, &Dialog::btnReadFileClick, true);
  buttons.writeFile = add("btnWrintFile", texts::kWriteFile, &Dialog::btnWrintFileClick, false);
  row->addStretch(1);
  layout.addLayout(row);
  return buttons;
}

// The status bar of three panels, the last one reaching to the window's
// edge; the first shows the idle port name.
QStatusBar* AddStatusBar(QDialog& dialog, QVBoxLayout& layout,
                         const std::array<int, 3>& panelWidths, std::array<QLabel*, 3>& panels);

// The first panel's text once the window shows: the serial port's name on a
// serial link, the link's name on any other.
QString PortNameText(const link::LinkStatus& state);

// What sets one configuration window apart from the other.
struct ConfigWindowLayout {
  int width;
  int height;
  std::span<const TabArrangement> arrangement;
  int tabContentWidth;
  QMargins buttonMargins;
  std::array<int, 3> statusPanelWidths;
};

// Builds a dialog's whole window: the frame with the map's tabs above, the
// four buttons, the status bar below; the first tab is the one shown.
template <typename Dialog>
void BuildConfigWindow(Dialog& dialog, const kestra::config::RegisterMap& map,
                       const ConfigWindowLayout& layout,
                       std::unique_ptr<RegisterControls>& controls,
                       std::array<QLabel*, 3>& statusPanels) {
  SetUpConfigWindow(dialog, Tr("Config", texts::kCaption), layout.width, layout.height);

  auto* column = new QVBoxLayout(&dialog);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  const PageFrame frame = AddPageFrame(dialog, *column);
  dialog.pageFrame = frame.panel;
  dialog.settingTabs = frame.pages;
  controls = std::make_unique<RegisterControls>(map, *frame.pages, layout.arrangement,
                                                layout.tabContentWidth);

  const ConfigButtons buttons = AddConfigButtons(dialog, *column, layout.buttonMargins);
  dialog.readPrinterButton = buttons.readPrinter;
  dialog.updateButton = buttons.update;
  dialog.readFileButton = buttons.readFile;
  dialog.writeFileButton = buttons.writeFile;

  dialog.statusBar = AddStatusBar(dialog, *column, layout.statusPanelWidths, statusPanels);
  FitConfigWindowToTabs(dialog, *frame.pages, QSize(layout.width, layout.height));

  // FormCreate: the first tab is the one shown.
  frame.pages->setCurrentIndex(0);
}

// One box listing values that were not numbers, or settings refused.
void ReportProblems(const QString& caption, const char* heading,
                    const std::vector<kestra::config::ValueProblem>& problems, ReplyEnd end);

// A configuration file that could not be read or written, and why.
void ReportFileError(const QString& caption, const char* failed, const std::string& error);

// What the window's controls show, the record and the engine over it.
struct ConfigRecord {
  RegisterControls& controls;
  kestra::config::Settings& settings;
  kestra::config::RegisterEngine& engine;
};

// Asks for a configuration file and loads it through the record into the
// controls, giving the entries whose value could not be used. Nothing when
// the user cancelled or the file could not be read (reported here).
std::optional<std::vector<kestra::config::ValueProblem>> LoadChosenFile(const QString& caption,
                                                                        const QString& filter,
                                                                        const ConfigRecord& record);

// Asks for a file name and saves the controls' settings to it; a file that
// could not be written is reported, and so is a printer rate the file cannot
// hold, with the rate writing the file back will set instead.
void SaveToChosenFile(const QString& caption, const QString& filter, const ConfigRecord& record);

}  // namespace kestra::ui::config
