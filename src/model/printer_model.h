// The printer behind the virtual line: reads the command language from a byte
// stream and keeps the state the commands change. No I/O and no threads: the
// line in front of it feeds it what arrives and sends back what Feed returns,
// a pseudo-terminal (sim/virtual_printer.h) or a port inside the program
// (model/in_process_port.h).
//
// How the stream is cut into commands. STX (0x02) or SOH (0x01) always starts
// a new command; one left unfinished by it is recorded as Other. Most commands
// the tool sends have a fixed length known from their first letters (STX 'K'
// 'e' is 5 bytes, STX '#' 'M' is 18, ...). Every other command, such as the
// label language's STX "f150" or STX "L", runs to the end of its line (CR, LF
// or CR LF). Bytes outside commands are plain text.
//
// Label jobs. STX 'L' opens a label format; its lines follow as plain text,
// "Qnnnn" sets the copy count (default 1) and a line "E" prints: the copies
// are added to the 32-bit label counter held in configuration words 0x0A (low
// half) and 0x0B (high half), as the configuration dialog reads it.
//
// Downloads. Files sent by the download dialog arrive as plain text (and any
// commands inside them are obeyed, as a printer would). After the upgrade
// command the printer stops parsing and keeps every byte as the firmware
// image, until the line has been quiet for firmwareIdleMs after the image
// began; then it parses again.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/printer_profile.h"
#include "model/register_defaults.h"

namespace kestra::model {

enum class CommandKind {
  kReset,
  kLinkTest,
  kVersion,
  kSelfTest,
  kFontList,
  kGraphicsList,
  kClearFonts,
  kUpgrade,
  kRegisterRead,
  kRegisterWrite,
  kCommandCheckPrefix,
  kCommandCheck,
  kConfigUpdateEnd,
  kAuthenticate,
  kAmountQuery,
  kAmountClear,
  kDeviceNumberRead,
  kDeviceNumberWrite,
  kFirmwareQuery,
  kLabelStart,
  kLabelPrint,  // the "E" line that ends a label format
  kOther,       // unknown or unfinished: recorded, ignored
};

const char* CommandKindName(CommandKind kind);

struct SimCommand {
  CommandKind kind;
  std::string bytes;  // as received, control byte and any line end included
};

class PrinterModel {
 public:
  explicit PrinterModel(PrinterProfile profile = {});

  // Takes the bytes that arrived at nowMs (any monotonic milliseconds) and
  // returns what the printer answers to them, in order; empty for none.
  std::string Feed(std::string_view bytes, std::int64_t nowMs);

  std::uint16_t Word(int address) const { return words_.at(static_cast<std::size_t>(address)); }
  void SetWord(int address, std::uint16_t value) {
    words_.at(static_cast<std::size_t>(address)) = value;
  }
  std::uint32_t LabelCounter() const;

  const std::vector<SimCommand>& Commands() const { return commands_; }
  const std::string& PlainText() const { return plainText_; }
  const std::string& FirmwareImage() const { return firmwareImage_; }
  const PrinterProfile& Profile() const { return profile_; }
  PrinterProfile& Profile() { return profile_; }
  bool InFirmwareMode() const { return firmwareMode_; }

 private:
  void Take(char byte, std::string& reply);
  void TakeText(char byte);
  void TakeLabelLine();
  void DecideShape();
  void FinishCommand(CommandKind kind, std::string& reply);
  CommandKind Classify() const;
  void Execute(CommandKind kind, std::string& reply);
  void AddLabels(std::uint32_t copies);

  PrinterProfile profile_;
  ConfigWords words_;
  std::vector<SimCommand> commands_;
  std::string plainText_;
  std::string firmwareImage_;

  std::string pending_;          // the command being received, empty when none
  std::size_t fixedLength_ = 0;  // its full length once known, 0 while unknown
  bool lineCommand_ = false;     // it runs to the end of the line
  bool swallowLf_ = false;       // a CR ended the last line; its LF belongs to it

  bool labelMode_ = false;
  std::string labelLine_;
  std::uint32_t labelCopies_ = 1;

  bool firmwareMode_ = false;
  bool firmwareStarted_ = false;
  std::int64_t lastFirmwareByteMs_ = 0;
};

}  // namespace kestra::model
