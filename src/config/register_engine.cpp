/*
 * Runs a register map over one settings record. Decoding turns a printer reply or a file value
 * into control states (index, checked, text) according to the word's encoding, and building turns
 * those states back into the text to send or save. Bit-field words go through the map's bit rules.
 * Their unowned bits live in the caller's preserved words: a decode overwrites the member with the
 * whole word, and a build masks it and merges it back. Counter halves wait in heldCounterWords_
 * until the counter's showAfterAddress word is decoded, so both halves must arrive before that
 * word. Values that cannot be taken are queued and handed over by TakeProblems.
 */
#include "config/register_engine.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

#include "config/value_text.h"
#include "protocol/register_word.h"

namespace kestra::config {

namespace {

// The printer's single-bit helpers cover bits 0 to 7, which is all a
// bit-field word of the older maps uses; the newer word 0x78 also has controls
// on bits 8 and 9, which are tested and set directly.
bool BitSet(std::uint16_t word, int bit) {
  // For bits 0 to 7 the protocol's bit test is used; a higher bit is shifted out directly, so bit
  // 9 of 0x0200 gives 1.
  if (bit <= 7) return protocol::WordBitTest(word, bit, 0) != 0;
  return (word >> bit) & 1u;
}

// Mirror of BitSet: a clear flag gives 0, and above bit 7 a set flag gives only that bit, so bit 8
// yields 0x0100.
std::uint16_t BitMask(bool flag, int bit) {
  if (bit <= 7) return protocol::WordBitMask(flag ? 1 : 0, bit, 0);
  return flag ? static_cast<std::uint16_t>(1u << bit) : 0;
}

// Matches exact text against the record's current item list, not the designed one, so an inserted
// optional rate shifts the later indices; -1 when the item is absent.
int ItemIndex(const ControlState& state, std::string_view item) {
  for (std::size_t i = 0; i < state.items.size(); ++i) {
    if (state.items[i] == item) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

// Only the low byte is printed, as two upper-case hex digits: 29 gives "0x1D", and 0x11D gives
// "0x1D" as well.
std::string AddressText(int address) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%02X", static_cast<unsigned>(address & 0xFF));
  return text;
}

// Only references are kept, so the map, the settings and the preserved words must all outlive the
// engine.
RegisterEngine::RegisterEngine(const RegisterMap& map, Settings& settings,
                               PreservedWords& preserved)
    : map_(map), settings_(settings), preserved_(preserved) {}

// Only option groups take initialIndex; every other kind starts at -1, so an edit or a check box
// has no selected item.
Settings RegisterEngine::InitialSettings(const RegisterMap& map) {
  Settings settings;
  for (const ControlRow& row : map.controls) {
    ControlState& state = settings[row.name];
    state.items.assign(row.items.begin(), row.items.end());
    state.index = row.kind == ControlKind::kOptionGroup ? row.initialIndex : -1;
    state.checked = row.initiallyChecked;
    state.enabled = row.initiallyEnabled;
  }
  return settings;
}

// ----- decoding ------------------------------------------------------------

void RegisterEngine::DecodeWord(int address, std::string_view text) {
  // An address the map does not list is ignored: no problem is recorded and no counter is shown.
  const WordRow* row = map_.FindWord(address);
  if (row == nullptr) return;
  switch (row->encoding) {
    case Encoding::kText:
    case Encoding::kMarker:
      // Text and marker words are stored as given, without any check; they are validated only
      // before an update, by CheckBeforeUpdate.
      settings_[row->control].text = std::string(text);
      break;
    case Encoding::kBits:
      // A bit-field word that does not parse leaves its controls and its preserved member as they
      // were.
      if (const auto value = ParseHexWord(text)) {
        DecodeBits(address, *value);
      } else {
        Report(WordCaption(address), WordWhere(address), text);
      }
      break;
    case Encoding::kBaudCode: {
      // Printer aliases are checked before the rate codes, so an alias takes precedence over a
      // rate with the same code; an alias with an empty item deselects the group and remembers the
      // code for UnofferedBaudCode.
      for (const BaudAlias& alias : map_.baud.printerAliases) {
        if (alias.code != text) continue;
        if (alias.item.empty()) unofferedBaudCode_ = std::string(text);
        // This return, like a matched exact code below, skips ShowCountersAfter for this word.
        return SelectBaudItem(alias.item);
      }
      for (const BaudRow& rate : map_.baud.rates) {
        if (rate.printerCode == text) return SelectBaudItem(rate.item);
      }
      // Another code, lower-case digits included, leaves the rate as it was.
      if (!IsHexText(text)) Report(WordCaption(address), WordWhere(address), text);
      break;
    }
    case Encoding::kExactCode: {
      // The position of the matching code becomes the item index: with codes "0000" and "0001",
      // the reply "0001" selects item 1.
      for (std::size_t i = 0; i < row->codes.size(); ++i) {
        if (row->codes[i] == text) {
          settings_[row->control].index = static_cast<int>(i);
          return;
        }
      }
      if (!IsHexText(text)) Report(WordCaption(address), WordWhere(address), text);
      break;
    }
    case Encoding::kSwitch:
      if (const auto value = ParseHexWord(text)) {
        // Any non-zero number selects item 1, so "0002" and "FFFF" both select it.
        settings_[row->control].index = *value != 0 ? 1 : 0;
      } else {
        Report(WordCaption(address), WordWhere(address), text);
      }
      break;
    case Encoding::kCounterPart:
      // The half is stored even when it does not parse (as empty). This discards a half read
      // earlier at that address, so the counter waits until the word is read again.
      heldCounterWords_[address] = ParseHexWord(text);
      if (!heldCounterWords_[address]) Report(WordCaption(address), WordWhere(address), text);
      break;
  }
  // Reached by every encoding except the early returns above, so a text, bit-field, switch or
  // counter word can act as a counter's showAfterAddress.
  ShowCountersAfter(address);
}

void RegisterEngine::DecodeBits(int address, std::uint16_t value) {
  // The preserved member takes the whole word, owned bits included; BuildBits later reduces it to
  // the keep-mask.
  if (map_.FindPreserved(address) != nullptr) preserved_.byAddress[address] = value;
  // Several rules may share one word, and each reads its own bits from the same value.
  for (const BitRule& rule : map_.bitRules) {
    if (rule.address != address) continue;
    ControlState& state = settings_[rule.control];
    const bool set = BitSet(value, rule.lowBit);
    switch (rule.kind) {
      case BitRuleKind::kIndex:
      case BitRuleKind::kIndexOne:
      case BitRuleKind::kReadOnly:
        state.index = set ? 1 : 0;
        break;
      case BitRuleKind::kTicked:
        state.checked = set;
        break;
      case BitRuleKind::kInverted:
        state.checked = !set;
        break;
      case BitRuleKind::kField: {
        // Extracts bitCount bits starting at lowBit: with lowBit 2, bitCount 2 and value 0x000C,
        // the field is 3, and decode[3] gives the item index.
        const unsigned field = (value >> rule.lowBit) & ((1u << rule.bitCount) - 1u);
        // A field value beyond the decode table, or one mapped to kLeaveSelection, keeps the
        // current selection.
        if (field < rule.decode.size() && rule.decode[field] != kLeaveSelection) {
          state.index = rule.decode[field];
        }
        break;
      }
    }
  }
}

// Only counters whose showAfterAddress equals the word just decoded are considered.
void RegisterEngine::ShowCountersAfter(int address) {
  for (const CounterRow& counter : map_.counters) {
    if (counter.showAfterAddress != address) continue;
    auto& low = heldCounterWords_[counter.lowAddress];
    auto& high = heldCounterWords_[counter.highAddress];
    // If either half is missing, the counter waits; any half already present stays held for a
    // later call.
    if (!low || !high) continue;
    // The high word supplies the upper 16 bits: low 0x0010 with high 0x0001 gives 65552.
    const std::uint32_t value = static_cast<std::uint32_t>(*low) + (std::uint32_t{*high} << 16);
    std::string shown;
    switch (counter.kind) {
      case CounterKind::kLabel:
        shown = CounterText(value, counter.shownDigits);
        break;
      case CounterKind::kDistance: {
        std::uint32_t divisor = 1;
        if (map_.distanceDivisor) {
          const DistanceDivisor& rule = *map_.distanceDivisor;
          // The divisor follows the resolution control's current text, so the resolution word has
          // to be decoded before this counter is shown for the division to match the head.
          divisor = settings_[rule.resolutionControl].text == rule.matchText ? rule.matchDivisor
                                                                             : rule.otherDivisor;
        }
        shown = CounterText(value / divisor, counter.shownDigits);
        break;
      }
      case CounterKind::kRecord:
        // A record never written since the factory reads as erased flash.
        shown =
            (*low == 0xFFFF && *high == 0xFFFF) ? "0000" : CounterText(value, counter.shownDigits);
        break;
    }
    settings_[counter.control].text = shown;
    // Both halves are cleared once shown, so the next display needs both words read again and
    // never combines a stale half with a new one.
    low.reset();
    high.reset();
  }
}

// An empty item deselects the group; this is how baud aliases that offer no rate are applied.
void RegisterEngine::SelectBaudItem(std::string_view item) {
  ControlState& state = settings_[map_.baud.control];
  if (item.empty()) {
    state.index = -1;
    return;
  }
  // A rate the group does not list now (56000 on a printer without it)
  // leaves the selection as it was.
  const int index = ItemIndex(state, item);
  if (index >= 0) state.index = index;
}

// ----- building ------------------------------------------------------------

std::optional<std::string> RegisterEngine::BuildWord(int address) {
  const WordRow* row = map_.FindWord(address);
  // Unknown and read-only words never produce text.
  if (row == nullptr || row->direction == Direction::kReadOnly) return std::nullopt;
  switch (row->encoding) {
    case Encoding::kText:
    case Encoding::kMarker: {
      const ControlRow* control = map_.FindControl(row->control);
      const ControlState& state = settings_[row->control];
      // A disabled control of the extended group produces no word, so its text is neither checked
      // nor sent.
      if (control != nullptr && control->extendedGroup && !state.enabled) return std::nullopt;
      // A free edit (a name, an ID) may hold any text; the printer keeps its
      // first four characters.
      if (control != nullptr && control->kind == ControlKind::kFreeEdit) {
        // substr returns a shorter text whole, so "AB" is sent as "AB".
        return state.text.substr(0, 4);
      }
      // CheckBeforeUpdate refuses a word text that WordTextToSend cannot take.
      return WordTextToSend(state.text).value_or(state.text);
    }
    case Encoding::kBits:
      return Hex4(BuildBits(address));
    case Encoding::kBaudCode: {
      const ControlState& state = settings_[row->control];
      // No selection (-1), or an index outside the current item list, writes nothing.
      if (state.index < 0 || state.index >= static_cast<int>(state.items.size())) {
        return std::nullopt;
      }
      // The rate is found by item text, not by index, so inserting the optional item does not
      // shift the codes.
      for (const BaudRow& rate : map_.baud.rates) {
        if (rate.item == state.items[static_cast<std::size_t>(state.index)]) {
          return std::string(rate.printerCode);
        }
      }
      return std::nullopt;
    }
    case Encoding::kExactCode: {
      const int index = settings_[row->control].index;
      if (index < 0 || index >= static_cast<int>(row->codes.size())) return std::nullopt;
      return std::string(row->codes[static_cast<std::size_t>(index)]);
    }
    case Encoding::kSwitch:
      // Bit 0 of the item index: an unselected group (-1) switches on.
      return Hex4(static_cast<std::uint16_t>(settings_[row->control].index & 1));
    case Encoding::kCounterPart:
      return BuildCounterPart(address);
  }
  return std::nullopt;
}

// The owned bits are assembled from this word's rules first; the keep-masked preserved bits are
// ORed in last.
std::uint16_t RegisterEngine::BuildBits(int address) {
  std::uint16_t bits = 0;
  for (const BitRule& rule : map_.bitRules) {
    if (rule.address != address) continue;
    const ControlState& state = settings_[rule.control];
    switch (rule.kind) {
      case BitRuleKind::kIndex:
        // kIndex sets the bit for any index other than 0, including -1 (nothing selected), while
        // kIndexOne sets it only for item 1.
        bits |= BitMask(state.index != 0, rule.lowBit);
        break;
      case BitRuleKind::kIndexOne:
        bits |= BitMask(state.index == 1, rule.lowBit);
        break;
      case BitRuleKind::kTicked:
        bits |= BitMask(state.checked, rule.lowBit);
        break;
      case BitRuleKind::kInverted:
        bits |= BitMask(!state.checked, rule.lowBit);
        break;
      case BitRuleKind::kReadOnly:
        break;
      case BitRuleKind::kField:
        // An index outside the build table contributes nothing, so the field builds as 0.
        if (state.index >= 0 && state.index < static_cast<int>(rule.build.size())) {
          bits |= static_cast<std::uint16_t>(rule.build[static_cast<std::size_t>(state.index)]
                                             << rule.lowBit);
        }
        break;
    }
  }
  if (const PreservedRow* preserved = map_.FindPreserved(address)) {
    std::uint16_t& member = preserved_.byAddress[address];
    // The member itself is masked in place, so after a build it holds only the kept bits until the
    // next read or load. For example, a member of 0xFFFF with keepMask 0xFF00 becomes 0xFF00 and
    // is ORed into the owned bits.
    member &= preserved->keepMask;
    bits |= member;
  }
  return bits;
}

std::optional<std::string> RegisterEngine::BuildCounterPart(int address) const {
  const CounterRow* counter = map_.FindCounterOf(address);
  // Only label counters are written back; distance and record counters give nothing.
  if (counter == nullptr || counter->kind != CounterKind::kLabel) return std::nullopt;
  const ControlState* state = settings_.Find(counter->control);
  // A control missing from the record is treated as empty text. CheckBeforeUpdate refuses a label
  // counter that is not decimal.
  const auto value = ParseDecimal64(state != nullptr ? state->text : std::string());
  if (!value) return std::nullopt;
  // The low 32 bits as eight hex digits: the low word goes to the low address.
  const auto low32 = static_cast<std::uint32_t>(*value);
  const std::uint16_t part = address == counter->lowAddress
                                 ? static_cast<std::uint16_t>(low32 & 0xFFFFu)
                                 : static_cast<std::uint16_t>(low32 >> 16);
  return Hex4(part);
}

void RegisterEngine::FillEmptyMarker(int address) {
  const WordRow* row = map_.FindWord(address);
  // Only marker words are filled; any other address is ignored.
  if (row == nullptr || row->encoding != Encoding::kMarker) return;
  ControlState& state = settings_[row->control];
  if (state.text.empty()) state.text = std::string(map_.markerFill);
}

// Walks the update order that the update itself writes, so refusals come in sending order. Each
// address, and each counter, is checked once even when it is listed twice.
std::vector<ValueProblem> RegisterEngine::CheckBeforeUpdate() const {
  std::vector<ValueProblem> refused;
  std::vector<const CounterRow*> countersChecked;
  std::vector<int> seen;
  for (int address : map_.updateOrder) {
    if (std::find(seen.begin(), seen.end(), address) != seen.end()) continue;
    seen.push_back(address);
    const WordRow* row = map_.FindWord(address);
    if (row == nullptr || row->direction == Direction::kReadOnly) continue;
    // A counter's two halves share one check, reported under the counter's caption and its
    // combined address text rather than the word's.
    if (row->encoding == Encoding::kCounterPart) {
      const CounterRow* counter = map_.FindCounterOf(address);
      if (counter == nullptr || std::find(countersChecked.begin(), countersChecked.end(),
                                          counter) != countersChecked.end()) {
        continue;
      }
      countersChecked.push_back(counter);
      const ControlState* state = settings_.Find(counter->control);
      const std::string text = state != nullptr ? state->text : std::string();
      if (!ParseDecimal64(text)) {
        refused.push_back({std::string(counter->caption), std::string(counter->addressText), text});
      }
      continue;
    }
    // Bit-field, code, switch and baud words are built from selections, not from typed text, so
    // they are not checked here.
    if (row->encoding != Encoding::kText && row->encoding != Encoding::kMarker) continue;
    const ControlRow* control = map_.FindControl(row->control);
    const ControlState* state = settings_.Find(row->control);
    const std::string text = state != nullptr ? state->text : std::string();
    // A control missing from the record counts as enabled, so its empty text is checked.
    const bool enabled = state == nullptr || state->enabled;
    if (control != nullptr && control->extendedGroup && !enabled) continue;
    const bool free = control != nullptr && control->kind == ControlKind::kFreeEdit;
    bool bad = false;
    if (row->encoding == Encoding::kMarker) {
      // An empty marker is filled.
      bad = !text.empty() && (!IsHexText(text) || !WordTextToSend(text));
    } else if (free) {
      bad = text.empty();
    } else {
      // More than four digits are fine while the number fits a word.
      bad = !IsHexText(text) || !WordTextToSend(text);
    }
    if (bad) refused.push_back({WordCaption(address), WordWhere(address), text});
  }
  return refused;
}

// ----- the optional baud item and the extended group -----------------------

bool RegisterEngine::DeviceWordListsOptionalItem(std::string_view deviceWord) const {
  if (!map_.optionalBaudItem) return false;
  // substr clamps, so a device word shorter than two characters is compared whole and can only
  // match a listed prefix of the same length.
  const std::string_view prefix = deviceWord.substr(0, 2);
  for (std::string_view listed : map_.optionalBaudItem->prefixes) {
    if (prefix == listed) return true;
  }
  return false;
}

void RegisterEngine::SetOptionalItemListed(bool listed) {
  if (!map_.optionalBaudItem) return;
  const OptionalBaudItem& optional = *map_.optionalBaudItem;
  ControlState& state = settings_[map_.baud.control];
  const int at = ItemIndex(state, optional.item);
  // Insertion and removal happen only when the list needs the change, so repeated calls leave it
  // as it is; the insert position is clamped to the list's end.
  if (listed && at < 0) {
    const auto position =
        std::min<std::size_t>(static_cast<std::size_t>(optional.insertAt), state.items.size());
    state.items.insert(state.items.begin() + static_cast<std::ptrdiff_t>(position),
                       std::string(optional.item));
  } else if (!listed && at >= 0) {
    state.items.erase(state.items.begin() + at);
  }
  // The selected index number stays, limited to the last item.
  const int last = static_cast<int>(state.items.size()) - 1;
  // With eight items and index 7 selected, removing the item leaves index 7 past the end, so it is
  // limited to 6.
  if (state.index > last) state.index = last;
}

bool RegisterEngine::OptionalItemListed() const {
  const ControlState* state = settings_.Find(map_.baud.control);
  // False for a map without an optional item and for a record without the baud control.
  return map_.optionalBaudItem && state != nullptr &&
         ItemIndex(*state, map_.optionalBaudItem->item) >= 0;
}

void RegisterEngine::SetExtendedGroupEnabled(bool enabled) {
  for (const ControlRow& row : map_.controls) {
    // Only extendedGroup controls change; every other control keeps its enabled state.
    if (row.extendedGroup) settings_[row.name].enabled = enabled;
  }
}

// ----- file forms ----------------------------------------------------------

void RegisterEngine::DecodeCodeFromFile(int address, std::string_view value,
                                        std::string_view where) {
  // Unlike DecodeWord's exact-code case, a problem here is located by the file entry passed in as
  // where.
  const WordRow* row = map_.FindWord(address);
  if (row == nullptr) return;
  for (std::size_t i = 0; i < row->codes.size(); ++i) {
    if (row->codes[i] == value) {
      settings_[row->control].index = static_cast<int>(i);
      return;
    }
  }
  // Hex text that matches no code is ignored silently; only non-hex text is reported.
  if (!IsHexText(value)) Report(WordCaption(address), std::string(where), value);
}

std::optional<std::string_view> RegisterEngine::BaudItemOfFileValue(std::string_view value) const {
  // An empty value selects nothing, and DecodeBaudFromFile does not report it either.
  if (value.empty()) return std::nullopt;
  // Only the upper-cased last character counts, so "0005", "5" and "0x5" all select the same item.
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(value.back())));
  // Aliases are checked first, so an alias character takes precedence over a rate whose file code
  // ends in the same character; an alias with an empty item yields an empty text.
  for (const BaudAlias& alias : map_.baud.fileAliases) {
    if (alias.code.size() == 1 && alias.code[0] == last) return alias.item;
  }
  for (const BaudRow& rate : map_.baud.rates) {
    if (!rate.fileCode.empty() && rate.fileCode.back() == last) return rate.item;
  }
  return std::nullopt;
}

void RegisterEngine::DecodeBaudFromFile(std::string_view value, std::string_view where) {
  if (const std::optional<std::string_view> item = BaudItemOfFileValue(value)) {
    // The whole file value, not just its last character, is remembered as the unoffered code.
    if (item->empty()) unofferedBaudCode_ = std::string(value);
    return SelectBaudItem(*item);
  }
  // A value ending in a hex digit that matches nothing is ignored. Otherwise the problem is named
  // by the baud word's caption, or by the control's name when the map has no baud word.
  if (!value.empty() && !IsHexDigit(value.back())) {
    const WordRow* row = map_.FindWord(map_.baud.address);
    Report(row != nullptr ? std::string(row->caption) : std::string(map_.baud.control),
           std::string(where), value);
  }
}

std::optional<std::string> RegisterEngine::UnofferedBaudCode() const {
  const ControlState* state = settings_.Find(map_.baud.control);
  // The remembered code is reported only while nothing is selected; a later selection hides it
  // without clearing it.
  if (state != nullptr && state->index >= 0 &&
      state->index < static_cast<int>(state->items.size())) {
    return std::nullopt;
  }
  return unofferedBaudCode_;
}

std::optional<std::string> RegisterEngine::BaudFileCode() const {
  const ControlState* state = settings_.Find(map_.baud.control);
  if (state == nullptr || state->index < 0 ||
      state->index >= static_cast<int>(state->items.size())) {
    return std::nullopt;
  }
  for (const BaudRow& rate : map_.baud.rates) {
    // The same item-text lookup as BuildWord's baud case, returning the file code instead of the
    // printer code.
    if (rate.item == state->items[static_cast<std::size_t>(state->index)]) {
      return std::string(rate.fileCode);
    }
  }
  return std::nullopt;
}

void RegisterEngine::LoadCounterText(std::string_view control, std::string_view value,
                                     std::string_view where) {
  const CounterRow* counter = nullptr;
  for (const CounterRow& row : map_.counters) {
    // When several counters name the same control, the last one listed is used.
    if (row.control == control) counter = &row;
  }
  bool usable = ParseDecimal64(value).has_value();
  // The shown-only counters may be empty: a file without the extended block
  // gives them no value.
  if (!usable && value.empty() && counter != nullptr && counter->kind != CounterKind::kLabel) {
    usable = true;
  }
  if (!usable) {
    Report(counter != nullptr ? std::string(counter->caption) : std::string(control),
           std::string(where), value);
    return;
  }
  // The text is stored exactly as given, without any zero padding.
  settings_[control].text = std::string(value);
}

void RegisterEngine::DecodeWordFromFile(int address, std::string_view value,
                                        std::string_view where) {
  // A file word goes only through DecodeBits, so no counter is shown, and a problem is located by
  // the file entry.
  if (const auto word = ParseHexWord(value)) {
    DecodeBits(address, *word);
  } else {
    Report(WordCaption(address), std::string(where), value);
  }
}

// ----- problems ------------------------------------------------------------

std::vector<ValueProblem> RegisterEngine::TakeProblems() {
  // Hands the list over and leaves it empty, so each problem is reported once.
  return std::exchange(problems_, {});
}

void RegisterEngine::Report(std::string setting, std::string where, std::string_view value) {
  problems_.push_back({std::move(setting), std::move(where), std::string(value)});
}

std::string RegisterEngine::WordWhere(int address) const {
  return AddressText(address);
}

std::string RegisterEngine::WordCaption(int address) const {
  const WordRow* row = map_.FindWord(address);
  // An unmapped word is named by its address text; a mapped word without a caption gives empty
  // text.
  return row != nullptr ? std::string(row->caption) : AddressText(address);
}

}  // namespace kestra::config
