// The printer's command bytes, built in one place.
//
// A command is a control byte, STX (0x02) or SOH (0x01), followed by ASCII
// letters and parameters. Nothing is appended: no checksum and no terminator
// beyond the bytes each command carries itself (two of them end in CR or
// CR LF). Every builder returns the whole command as a byte string of the fixed
// length the printer expects, so a caller hands it to WriteData in one piece.
//
// Parameters are character fields of fixed width. A caller that passes a
// shorter field (an edit box with three digits, a file value such as "400")
// gets it padded with '0' on the left, which keeps the numeric value of the
// hex and decimal fields the printer reads. A longer one is never cut (it
// would become another number): FixedWidthField refuses it as a fault of
// the caller.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/link_check.h"

namespace kestra::protocol {

inline constexpr char kStx = '\x02';
inline constexpr char kSoh = '\x01';

// Widths of the parameter fields.
inline constexpr std::size_t kRegisterAddressChars = 2;
inline constexpr std::size_t kRegisterValueChars = 4;
inline constexpr std::size_t kChallengeChars = 12;
inline constexpr std::size_t kDeviceNumberChars = 12;
inline constexpr int kAmountSlotCount = 24;

// The link test belongs to the data path (VerifyConnection); it is listed
// here with the rest of the catalogue.
using link::kLinkTestAnswer;
using link::LinkTestCmd;

std::string ResetCmd();
std::string VersionCmd();
std::string SelfTestCmd();
std::string FontListCmd();
std::string GraphicsListCmd();
std::string ClearFontsCmd();
std::string UpgradeCmd();

// STX 'K' 'e' + two address characters, sent exactly as given ("2e" stays
// lower case: some words are read in lower case and written in upper case).
std::string RegisterReadCmd(std::string_view address);
// STX 'K' 'E' + two address characters + four value characters.
std::string RegisterWriteCmd(std::string_view address, std::string_view value);

std::string CommandCheckPrefixCmd();
// The last character is '1' only when flag is 1, '0' for anything else.
std::string CommandCheckCmd(int flag);
std::string ConfigUpdateEndCmd();

// STX '#' 'S' + the 12-character challenge (see DeviceAuthSettings).
std::string AuthenticateCmd(std::string_view challenge);
std::string AmountQueryCmd();
// STX '#' 'T' "00" + slot as two upper-case hex digits + "0000"; slot 12 gives
// the characters 000C0000. Only the low 8 bits of slot are used.
std::string AmountClearCmd(int slot);
std::string DeviceNumberReadCmd();
// STX '#' 'M' 'N' 'Q' 'Z' + the 12 device-number characters.
std::string DeviceNumberWriteCmd(std::string_view number);
std::string FirmwareQueryCmd();

// A fixed-width character field: text padded on the left with '0' up to
// width characters. Nothing is ever cut: a text longer than width is a fault
// of the caller and throws std::logic_error.
std::string FixedWidthField(std::string_view text, std::size_t width);

}  // namespace kestra::protocol
