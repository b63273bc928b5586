#include "ui/config/form_eeprom.h"

#include <QKeyEvent>
#include <utility>

#include "config/full_register_map.h"
#include "ui/common/help_launcher.h"
#include "ui/config/eeprom_texts.h"

namespace kestra::ui::config {
namespace {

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

}  // namespace

TFormEeprom::TFormEeprom(protocol::ExchangeChannel channel, kestra::config::PrinterSession& printer,
                         QWidget* parent)
    : ConfigWindow(std::move(channel), printer, kestra::config::FullRegisterMap(),
                   &kestra::config::FullEngine, kLayout,
                   // Like every reply a box shows, a value is shown only up to
                   // its first NUL.
                   OwnTexts{.shownReplies = ReplyEnd::kFirstNul,
                            .updateDone = texts::kUpdateDone,
                            .openFilter = texts::kIniFilter,
                            .saveFilter = texts::kIniFilter},
                   parent) {
  setObjectName(QStringLiteral("FormEeprom"));
}

bool TFormEeprom::LinkCarriesReads(std::int32_t portKind) const {
  // A parallel port cannot carry the printer's answers.
  return portKind != link::kPortParallel;
}

void TFormEeprom::keyPressEvent(QKeyEvent* event) {
  if (IsHelpKey(*event)) {
    OpenHelpFile();
    return;
  }
  ConfigWindow::keyPressEvent(event);
}

void TFormEeprom::btnExitClick() {
  close();
}

}  // namespace kestra::ui::config
