// A configuration dialog's register map, as data.
//
// The printer keeps its settings in 16-bit words at addresses 0x00 to 0x7F,
// carried as four hex digits. A dialog shows them as named controls; the map
// says, row by row, which control shows which word and how:
//  - ControlRow: every control a window builds (tab, caption, tooltip, kind,
//    option items, initial value, enabled/hidden, key filter, extended group);
//  - WordRow: every word the dialog touches (read and write address texts,
//    encoding, direction, the control it drives);
//  - BitRule: the controls packed into a bit-field word, bit by bit;
//  - PreservedRow: which bits of a bit-field word no control owns and are
//    kept from the value last read or loaded (the keep-mask);
//  - CounterRow: two words read as one 32-bit counter shown in decimal;
//  - BaudTable: the baud-rate codes of the printer and of the file;
//  - the read and update orders and the INI save and load orders.
// The register engine (register_engine.h) runs any such map; the full dialog's
// map is in full_register_map.h, the legacy dialog's becomes a second one.
//
// All rows are constexpr data with static storage; spans point into it.
//
// The texts a window shows (tab captions, captions, option items, the word
// captions a problem report names) are Chinese and marked for the
// "Registers" context (base/translatable.h); the configuration window shows
// them translated, the command line prints them as they are. Tooltips all
// name an address in one of a few forms, which the window translates as a
// form. Names, INI sections and keys and codes are never translated.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace kestra::config {

inline constexpr int kWordCount = 128;

// ----- controls ------------------------------------------------------------

enum class ControlKind {
  kWordEdit,     // a word's four hex digits, exactly as read, loaded or typed
  kFreeEdit,     // any text, no length limit
  kCounterEdit,  // a decimal counter, shown only
  kOptionGroup,  // one item of several; index -1 when none is selected
  kCheckBox,
};

// Which keys an edit lets through; the others are dropped with a beep.
enum class KeyFilter {
  kNone,
  kHexWord,  // backspace, 0-9, A-F, a-f
  kDecimal,  // backspace, 0-9
};

struct ControlRow {
  std::string_view name;  // the object name
  ControlKind kind;
  int tab;  // index into RegisterMap::tabs
  // An edit: the text of the label beside it ("\n" separates the two lines
  // of a two-line label). An option group or check box: its caption.
  std::string_view caption;
  // The tooltip of the label, group or box; empty when it has none.
  std::string_view tooltip;
  std::span<const std::string_view> items = {};  // option groups, as designed
  int initialIndex = -1;                         // option groups
  bool initiallyChecked = false;                 // check boxes
  bool initiallyEnabled = true;
  bool hidden = false;  // the control and its label are not shown
  bool readOnly = false;
  int maxLength = 0;  // edits; 0 means no limit
  KeyFilter keyFilter = KeyFilter::kNone;
  // Enabled and disabled together by a file load; a disabled word edit of the
  // group is left out of the printer update.
  bool extendedGroup = false;
  // The check boxes of the advanced tab stand together in a frame.
  bool inFrame = false;
  // Option groups: at most this many radio buttons side by side (fewer where
  // the window's column is too narrow for them); 0 for as many as fit.
  int columns = 0;
};

struct TabRow {
  std::string_view name;  // object name of the tab sheet
  std::string_view caption;
};

// ----- words ---------------------------------------------------------------

enum class Encoding {
  kText,         // the edit holds the word's text, passed on unchanged
  kMarker,       // a hidden text word; the update fills an empty one first
  kBits,         // bit fields: BitRule rows, PreservedRow keep-mask
  kBaudCode,     // the baud-rate option group: BaudTable
  kExactCode,    // whole-word option group: the reply must be one of codes
  kSwitch,       // whole-word option group: any non-zero value is item 1
  kCounterPart,  // one half of a counter: CounterRow
};

enum class Direction {
  kReadWrite,
  kReadOnly,  // read from the printer, never written back
};

struct WordRow {
  int address;
  std::string_view readAddress;   // address text as sent when reading
  std::string_view writeAddress;  // address text as sent when writing
  Encoding encoding;
  Direction direction = Direction::kReadWrite;
  // The control the word drives (text, marker, code, switch, baud words);
  // empty for bit-field words and counter parts.
  std::string_view control = {};
  // kExactCode and kSwitch: the word's text for item 0, 1, 2, ...
  std::span<const std::string_view> codes = {};
  // What an update refusal and a problem report call the word ("标签长度:").
  std::string_view caption = {};
};

enum class BitRuleKind {
  kIndex,     // item 1 when set, item 0 when clear; built set unless item 0
  kIndexOne,  // decoded as kIndex; built set only for item 1
  kTicked,    // ticked when set; built set when ticked
  kInverted,  // ticked when clear; built set when not ticked
  kReadOnly,  // decoded as kIndex; never built, the bit comes from the keep-mask
  kField,     // several bits: decode and build tables below
};

inline constexpr int kLeaveSelection = -2;

struct BitRule {
  int address;
  int lowBit;
  int bitCount;  // 1 for the single-bit kinds
  std::string_view control;
  BitRuleKind kind;
  // kField: the item index for each field value 0, 1, 2, 3 (kLeaveSelection
  // keeps the current selection).
  std::span<const int> decode = {};
  // kField: the field value for item 0, 1, 2, ...; any other index gives 0.
  std::span<const int> build = {};
};

// A bit-field word whose unowned bits survive a read-modify-write. Its
// member (named after its INI key) gets the whole word on every read and load
// and is reduced to member AND keepMask whenever the word is built.
struct PreservedRow {
  int address;
  std::string_view member;
  std::uint16_t keepMask;
};

enum class CounterKind {
  kLabel,     // decimal; written back as its two words
  kDistance,  // decimal count divided by the resolution's divisor; read only
  kRecord,    // decimal; both words "FFFF" show as "0000"; read only
};

struct CounterRow {
  std::string_view control;
  CounterKind kind;
  int lowAddress;
  int highAddress;
  // The counter is shown right after this word has been read.
  int showAfterAddress;
  std::string_view caption;
  std::string_view addressText;  // "0x0A,0x0B"
  // Zeros on the left up to this many digits (the full dialog shows 7 as
  // 0007; the legacy one shows the bare number).
  int shownDigits = 4;
};

// The distance counter's divisor: dots per metre of the fitted head.
struct DistanceDivisor {
  std::string_view resolutionControl;  // holds the reply of the resolution word
  std::string_view matchText;          // exactly this text ...
  std::uint32_t matchDivisor;          // ... divides by this
  std::uint32_t otherDivisor;          // anything else by this
};

// One baud rate of the option group.
struct BaudRow {
  std::string_view item;  // the item text ("9600")
  std::string_view printerCode;
  std::string_view fileCode;  // what a saved file holds
};

// A printer reply or a file character that selects something other than its
// own rate: a rate (item text), or nothing selected (empty item).
struct BaudAlias {
  std::string_view code;
  std::string_view item;
};

struct BaudTable {
  int address;  // the baud-rate word
  std::string_view control;
  std::span<const BaudRow> rates;
  std::span<const BaudAlias> printerAliases;  // "0000" -> "9600", "0001" -> none
  // File values: their last character, upper-cased, against the file codes'
  // last characters and these aliases.
  std::span<const BaudAlias> fileAliases;
};

// The rate that some printers lack: listed only when the USB device word says
// the printer has it.
struct OptionalBaudItem {
  std::string_view item;                       // "56000"
  int insertAt;                                // item index when listed
  std::string_view deviceControl;              // the edit with the USB device word
  int decideAfterAddress;                      // decided right after this read
  std::span<const std::string_view> prefixes;  // first two characters that list it
  std::string_view fileCharacter;              // a file baud character that lists it
};

// ----- INI file ------------------------------------------------------------

enum class IniValueKind {
  kControlText,  // an edit's text as it stands
  kBuiltWord,    // a bit-field word built from its controls
  kCode,         // an option group's code (kExactCode/kSwitch word)
  kBaud,         // the baud table's file code of the selected rate
};

struct IniSaveRow {
  std::string_view section;
  std::string_view key;
  IniValueKind kind;
  std::string_view control = {};  // kControlText
  int address = -1;               // kBuiltWord, kCode, kBaud
  // Written only while the extended group is enabled.
  bool extendedBlock = false;
};

enum class IniLoadKind {
  kControlText,     // into an edit unchanged (counters: checked as decimal)
  kWord,            // a hex number handed to DecodeWord
  kCode,            // exact code text of a kExactCode/kSwitch word
  kBaud,            // the baud step (with the optional item's decision)
  kFallback,        // replace a control's text when it equals a trigger text
  kExtendedSwitch,  // an entry whose emptiness disables the extended group
};

struct IniLoadRow {
  IniLoadKind kind;
  std::string_view section;
  std::string_view key;
  std::string_view defaultValue;
  std::string_view control = {};  // kControlText, kFallback, kExtendedSwitch
  int address = -1;               // kWord, kCode, kBaud
  // Part of the extended block: when the switch entry was empty, the default
  // is defaultWithoutBlock instead.
  bool extendedBlock = false;
  std::string_view defaultWithoutBlock = {};
  // kFallback: the control's text that triggers the second entry.
  std::string_view fallbackTrigger = {};
  // kBaud: the entry holding the USB device word for the optional item.
  std::string_view deviceSection = {};
  std::string_view deviceKey = {};
};

// ----- the update's frame --------------------------------------------------

struct UpdateFrame {
  int checkFlagBefore;         // CloseCommedCheck before the words
  bool sendUpdateEnd;          // ConfigUpdateEndCmd after the last word
  int checkFlagAfter;          // CloseCommedCheck after them
  std::uint32_t settleWaitMs;  // wait before the update reports done
};

// ----- the whole map -------------------------------------------------------

struct RegisterMap {
  std::span<const TabRow> tabs;
  std::span<const ControlRow> controls;
  std::span<const WordRow> words;
  std::span<const BitRule> bitRules;
  std::span<const PreservedRow> preserved;
  std::span<const CounterRow> counters;
  std::optional<DistanceDivisor> distanceDivisor;
  BaudTable baud;
  std::optional<OptionalBaudItem> optionalBaudItem;
  // Address of each read, in order (a word may be read twice).
  std::span<const int> readOrder;
  // Address of each word the update writes, in order.
  std::span<const int> updateOrder;
  // Text written into an empty marker before it is sent.
  std::string_view markerFill;
  UpdateFrame updateFrame;
  std::span<const IniSaveRow> saveOrder;
  std::span<const IniLoadRow> loadOrder;

  const ControlRow* FindControl(std::string_view name) const;
  const WordRow* FindWord(int address) const;
  const PreservedRow* FindPreserved(int address) const;
  const CounterRow* FindCounterOf(int address) const;
  // The file entry that carries a word: its own, or its control's.
  const IniSaveRow* FindSaveRowOfWord(int address) const;
};

}  // namespace kestra::config
