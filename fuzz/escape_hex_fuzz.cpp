// The escape and hex readers and writers on any bytes, with the round trips
// that must hold:
//  - bytes -> escapes -> bytes, and bytes -> hex view -> normalized -> bytes;
//  - received bytes -> hex view (EscapesToHex) -> bytes, except where the
//    received bytes themselves spell an escape <\xHH>: that view shows the
//    byte the escape stands for, as the pane always has;
//  - every reader takes any text without reading out of bounds, and
//    NormalizeHex's result matches its text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/escape_hex.h"
#include "fuzz_input.h"

namespace {

using kestra::fuzz::Check;
using kestra::fuzz::SpellsAnEscape;
namespace codec = kestra::codec;

// NormalizeHex's text is pairs of upper-case digits and CR LF; a lone CR or
// LF is passed through as if it were a digit (the editors never give one:
// their line breaks are CR LF).
bool IsNormalized(std::string_view text) {
  if (text.size() % 2 != 0) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || c == '\r' || c == '\n')) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // Escapes: every byte survives unless the bytes spell an escape themselves.
  const std::string escaped = codec::BytesToEscapes(bytes);
  if (!SpellsAnEscape(bytes)) {
    Check(codec::EscapesToBytes(escaped) == bytes, "bytes -> escapes -> bytes");
  }

  // Hex view of bytes: always exact.
  const std::string hexView = codec::BytesToHex(bytes);
  Check(hexView.size() == 3 * bytes.size(), "the hex view is three characters a byte");
  const codec::NormalizedHex normalizedView = codec::NormalizeHex(hexView);
  Check(normalizedView.result >= 0, "the hex view normalizes");
  Check(codec::HexToBytes(normalizedView.text) == bytes, "bytes -> hex -> bytes");
  Check(codec::HexToEscapes(normalizedView.text).size() >= normalizedView.text.size() / 2,
        "hex -> escapes keeps every byte");

  // Hex view of what arrived: exact unless the bytes spell an escape.
  const codec::NormalizedHex receivedView = codec::NormalizeHex(codec::EscapesToHex(bytes));
  Check(receivedView.result >= 0, "the received hex view normalizes");
  if (!SpellsAnEscape(bytes)) {
    Check(codec::HexToBytes(receivedView.text) == bytes, "received bytes -> hex -> bytes");
  }

  // The same bytes taken as typed text: the readers must cope with anything.
  const codec::NormalizedHex typed = codec::NormalizeHex(bytes);
  if (typed.result >= 0) {
    Check(typed.result == static_cast<std::int32_t>(typed.text.size()),
          "the result is the length of the normalized text");
    Check(IsNormalized(typed.text), "normalized text is pairs and CR LF");
    const std::string fromHex = codec::HexToBytes(typed.text);
    Check(codec::HexToBytes(codec::NormalizeHex(codec::BytesToHex(fromHex)).text) == fromHex,
          "typed hex -> bytes -> hex -> bytes");
  } else {
    Check(typed.result == -1 || typed.result == -2, "refusals are -1 or -2");
    Check(typed.text.empty(), "a refusal gives no text");
  }
  (void)codec::HexToBytes(bytes);
  (void)codec::HexToEscapes(bytes);
  (void)codec::EscapesToBytes(bytes);
  if (const auto number = codec::ParseHexNumber(bytes)) {
    Check(!bytes.empty() && bytes.size() <= 16, "a hex number has 1 to 16 digits");
  }
  if (const auto parsed = codec::ParseHexBytes(bytes)) {
    Check(parsed->size() * 2 == size, "two digits a byte");
    Check(codec::BytesToHex(*parsed).size() == 3 * parsed->size(), "parsed bytes show as hex");
  }
  return 0;
}
