// The one place where bytes meet Unicode. Everything below the windows works
// on bytes, and the printer reads 8-bit text in code page 936 (GBK); the
// windows hold Unicode. These two functions cross that line: on Linux through
// glibc's iconv "GBK" converter (which, like code page 936, reads 0x80 as €),
// on Windows through code page 936 itself.
//
// Decoding never loses a byte: a byte that does not start a valid character
// (a lone lead byte, an invalid pair, 0xFF) is shown as its escape <\xHH>,
// which every conversion in escape_hex.h reads back as that same byte; the
// decoder then goes on with the next byte. Line breaks and control bytes, NUL
// included, pass through as they are; turning CR LF into the editor's line
// breaks is the UI's business.
//
// Encoding writes "?" for each character code page 936 cannot hold (and for
// each byte of malformed UTF-8), as the Windows conversion did, so what is
// typed always reaches the printer with its length intact apart from those.
// A literal "<\xHH>" in the text is just six ASCII characters here; the send
// path turns it into its byte afterwards.
#pragma once

#include <string>
#include <string_view>

namespace kestra::codec {

// GBK bytes -> UTF-8 text for display.
std::string DecodeGbkForDisplay(std::string_view bytes);

// UTF-8 text -> GBK bytes.
std::string EncodeGbk(std::string_view utf8);

}  // namespace kestra::codec
