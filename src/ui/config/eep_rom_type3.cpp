#include "ui/config/eep_rom_type3.h"

#include <utility>

#include "config/legacy_register_map.h"
#include "link/link.h"
#include "ui/config/legacy_texts.h"

namespace kestra::ui::config {
namespace {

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

}  // namespace

TEepRomType3::TEepRomType3(protocol::ExchangeChannel channel,
                           kestra::config::PrinterSession& printer, QWidget* parent)
    : ConfigWindow(std::move(channel), printer, kestra::config::LegacyRegisterMap(),
                   &kestra::config::LegacyEngine, kLayout,
                   OwnTexts{.shownReplies = ReplyEnd::kWhole,
                            .updateDone = legacy_texts::kUpdateDone,
                            .openFilter = legacy_texts::kOpenFilter,
                            .saveFilter = legacy_texts::kSaveFilter},
                   parent) {
  setObjectName(QStringLiteral("EepRomType3"));
}

bool TEepRomType3::LinkCarriesReads(std::int32_t portKind) const {
  // These printers answer register reads on their serial port, and so on a
  // network card, which carries what the serial port carries; not over
  // parallel or USB. A file can still be loaded and written over any link.
  return link::CarriesLikeSerial(portKind);
}

}  // namespace kestra::ui::config
