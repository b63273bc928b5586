// The one engine that runs a register map over a settings record.
//
// It decodes a word, as the printer returned it or a file holds it, into the
// controls the map names, and builds a word back from them. Bit-field words
// keep the bits no control owns in a preserved member that outlives the
// dialog (the printer's session, printer_session.h), because the printer uses
// those bits for things this tool does not show and a read-modify-write must
// not clear them. Counters span two words and are decoded from both.
//
// Nothing here guesses: a word that needs a number and is not one (bit-field
// words, counters, code, switch and baud words) leaves its controls as they
// were and is recorded as a ValueProblem for the caller to report at the end.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/register_map.h"
#include "config/settings.h"

namespace kestra::config {

// The bit-field words as last read or loaded, by address.
struct PreservedWords {
  std::array<std::uint16_t, kWordCount> byAddress{};
};

// A setting that could not be taken or used: what the window calls it, its
// address ("0x1D", "0x0A,0x0B"; an INI key in [section] for file entries) and
// the text that was refused.
struct ValueProblem {
  std::string setting;
  std::string where;
  std::string value;

  bool operator==(const ValueProblem&) const = default;
};

class RegisterEngine {
 public:
  // The engine works on settings and on the preserved words it is given,
  // which outlive it (one printer's, see printer_session.h). Whether the baud
  // group lists the optional rate is its item list, which belongs to one
  // record; nothing needs the decision after the record goes.
  RegisterEngine(const RegisterMap& map, Settings& settings, PreservedWords& preserved);

  // The design values of every control of the map: what a fresh dialog shows.
  static Settings InitialSettings(const RegisterMap& map);

  const RegisterMap& Map() const { return map_; }
  Settings& Record() { return settings_; }
  const Settings& Record() const { return settings_; }

  // Puts a word into its controls. A counter part is held until the counter's
  // last word arrives (see CounterRow::showAfterAddress); a text word also
  // shows the counters that wait for it.
  void DecodeWord(int address, std::string_view text);

  // The text to send or save for a word, or nothing when the word is not
  // written (nothing selected, an item outside its codes, a disabled edit of
  // the extended group, a read-only word). Building a bit-field word reduces
  // its preserved member to its keep-mask. A word edit or marker longer than
  // four digits is given by its number (WordTextToSend); a free edit gives its
  // first four characters. The update fills an empty marker first
  // (FillEmptyMarker).
  std::optional<std::string> BuildWord(int address);

  // Sets an empty marker edit to the map's fill text ("55AA").
  void FillEmptyMarker(int address);

  // The settings the update would refuse to send, by caption and address:
  // an empty word it would write, a word edit or marker holding a character
  // that is not a hex digit or a number above FFFF (more than four digits
  // are taken by their number, see WordTextToSend), a label counter that is
  // not a decimal number of at most 64 bits. Free edits are refused only when
  // empty.
  std::vector<ValueProblem> CheckBeforeUpdate() const;

  // Whether the optional baud item ("56000") belongs to a printer with this
  // USB device word.
  bool DeviceWordListsOptionalItem(std::string_view deviceWord) const;
  // Inserts or removes the optional item, keeping the selected index number
  // (limited to the last item). A map without an optional item is left as it
  // is.
  void SetOptionalItemListed(bool listed);
  // Whether the group lists the optional item now.
  bool OptionalItemListed() const;

  // The extended group's controls, all at once.
  void SetExtendedGroupEnabled(bool enabled);

  // The file forms of the code and baud words (their rules differ from the
  // printer's: only exact codes, and the last character of the baud value).
  void DecodeCodeFromFile(int address, std::string_view value, std::string_view where);
  void DecodeBaudFromFile(std::string_view value, std::string_view where);
  // What a file's baud value selects: a rate's item text, an empty text for
  // a code that offers no rate, nothing when the selection stays as it is.
  std::optional<std::string_view> BaudItemOfFileValue(std::string_view value) const;
  // The selected rate's file code, or nothing with no rate selected.
  std::optional<std::string> BaudFileCode() const;
  // With no rate selected: the printer's (or a file's) rate code that is none
  // of the offered rates ("0003"), which neither a file nor an update can
  // carry. Nothing while a rate is selected.
  std::optional<std::string> UnofferedBaudCode() const;
  // A counter text from a file: decimal digits, else a problem.
  void LoadCounterText(std::string_view control, std::string_view value, std::string_view where);
  // A bit-field word from a file: the whole value as a hex number.
  void DecodeWordFromFile(int address, std::string_view value, std::string_view where);

  // Problems met since the last TakeProblems, in the order met.
  std::vector<ValueProblem> TakeProblems();

 private:
  void DecodeBits(int address, std::uint16_t value);
  std::uint16_t BuildBits(int address);
  void ShowCountersAfter(int address);
  std::optional<std::string> BuildCounterPart(int address) const;
  void SelectBaudItem(std::string_view item);
  void Report(std::string setting, std::string where, std::string_view value);
  std::string WordWhere(int address) const;
  std::string WordCaption(int address) const;

  const RegisterMap& map_;
  Settings& settings_;
  PreservedWords& preserved_;
  // Counter words read but not yet shown, by address.
  std::array<std::optional<std::uint16_t>, kWordCount> heldCounterWords_{};
  std::vector<ValueProblem> problems_;
  // The last rate code met that selected no rate.
  std::string unofferedBaudCode_;
};

// "0x1D": how problem reports and refusals name a word.
std::string AddressText(int address);

}  // namespace kestra::config
