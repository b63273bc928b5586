// Conversions between the three notations in which printer data is typed and
// shown: raw bytes, escaped text and hex text.
//
// Escaped text is the bytes themselves, except that any byte may be written as
// the six characters <\xHH> (or <\XHH>, digits in either case), and that the
// display direction writes every non-printing byte that way. A GBK double-byte
// character (two bytes from 0x81 to 0xFF) stays raw so Chinese label text reads
// as text; a high byte without a partner is escaped. CR LF stays a line break.
//
// Hex text comes in two shapes: the view (`BytesToHex`, `EscapesToHex`), every
// byte as "HH " with CR LF kept as a line break, and the normalized form that
// `NormalizeHex` makes of whatever the user typed: pairs of upper-case digits,
// no separators, CR LF line breaks. `HexToBytes` and `HexToEscapes` read only
// the normalized form.
//
// A std::string is a byte string here: any byte value, NUL included. Nothing
// is interpreted in a code page. Every conversion sizes its output once and
// fills it from lookup tables, because the receive pane converts every byte a
// printer sends and a send page may hold a whole font download.
//
// Inputs the normalized form never holds still give a defined result and never
// read out of bounds: `HexToBytes` drops a lone trailing character, and
// `HexToEscapes` writes a pair it cannot read (anything but upper-case hex
// digits, other than the CR LF pair) as the escapes of its characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kestra::codec {

// Escaped text -> bytes: each complete <\xHH> becomes its byte, everything
// else is copied unchanged.
std::string EscapesToBytes(std::string_view text);

// Bytes -> escaped text for display: control bytes (except CR LF pairs) and
// unpaired bytes 0x81..0xFF become <\xHH>.
std::string BytesToEscapes(std::string_view bytes);

// Normalized hex text -> bytes, one byte per pair; a CR LF pair gives CR LF.
std::string HexToBytes(std::string_view normalized);

// Bytes -> hex view: "HH " per byte, no line breaks added.
std::string BytesToHex(std::string_view bytes);

// The typed hex text in normalized form. `result` is the length of `text`, or
// -1 for a character that is not a hex digit, space or line break (or an odd
// length), or -2 for a token of more than two digits; `text` is empty then.
struct NormalizedHex {
  std::string text;
  std::int32_t result;
};
NormalizedHex NormalizeHex(std::string_view typed);

// Escaped text (or raw received bytes) -> hex view; CR LF stays a line break.
std::string EscapesToHex(std::string_view text);

// Normalized hex text -> escaped text. Differs from BytesToEscapes(HexToBytes())
// only for a byte 0x81..0xFF that ends the text or precedes 0x80: it stays raw.
std::string HexToEscapes(std::string_view normalized);

}  // namespace kestra::codec
