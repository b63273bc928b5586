// What a virtual printer says about itself: the texts of its query replies,
// the device-test values it starts with, and the authentication values it
// answers to. Defaults describe an ordinary printer of this command language.
// A version text beginning with "VKTA" makes the tool treat it as a printer of
// the older configuration scheme (the legacy dialog).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "protocol/commands.h"
#include "protocol/device_auth_settings.h"

namespace kestra::model {

struct PrinterProfile {
  std::string versionText = "KESTRA KP-420 V3.27";
  std::string fontListText =
      "Resident fonts: 000 001 002 003 004 005 006 007 008 009\r\nDownloaded fonts: none\r\n";
  std::string graphicsListText = "Stored graphics: none\r\n";
  std::string firmwareText = "KFW-3.27.0";
  // Twelve decimal digits, answered as they stand (no line end, so that the
  // text read back can be written again unchanged).
  std::string deviceNumber = "202400000001";
  // The amount counter of each slot; the query answers all of them.
  std::array<std::uint32_t, protocol::kAmountSlotCount> amounts = InitialAmounts();
  // The same environment settings the device-test dialog reads, so a default
  // virtual printer passes the dialog's authentication.
  protocol::DeviceAuthSettings auth = protocol::LoadDeviceAuthSettings();
  // After the upgrade command the printer takes everything as the firmware
  // image until the line has been quiet this long after the image began.
  int firmwareIdleMs = 2000;
  // A fault: a configuration word whose writes the printer accepts on the
  // line but never stores (a worn-out memory cell, a firmware that locks the
  // word), so that a read-back finds the old value. -1 for none.
  int ignoredWriteAddress = -1;

  static std::array<std::uint32_t, protocol::kAmountSlotCount> InitialAmounts() {
    std::array<std::uint32_t, protocol::kAmountSlotCount> amounts{};
    for (std::size_t slot = 0; slot < amounts.size(); ++slot) {
      amounts[slot] = static_cast<std::uint32_t>((slot + 1) * 100);
    }
    return amounts;
  }
};

}  // namespace kestra::model
