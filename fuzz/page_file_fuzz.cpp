// A page file as the main window opens it and saves it again. The window
// reads the file whole (page_files), turns the bytes into the editor's text
// (page_rules: escapes or the hex view) and that into Unicode (the GBK text
// boundary); a save goes back the same way. The reading logic in the window's
// own room is Qt-free and compiled in here; the editor's Unicode handling is
// the codec's. Properties, for any file:
//  - the bytes read are the bytes in the file;
//  - opened in the hex view and saved, the file is unchanged;
//  - opened as escaped text and saved, the file is unchanged, unless the file
//    itself holds the text of an escape <\xHH> (which the editor reads as the
//    byte it stands for, by design);
//  - the Unicode the editor gets is valid UTF-8 and encodes back to the same
//    editor text, so nothing is lost at the text boundary.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "codec/escape_hex.h"
#include "codec/gbk_text.h"
#include "fuzz_input.h"
#include "ui/terminal/page_files.h"
#include "ui/terminal/page_rules.h"

namespace {

using kestra::fuzz::Check;
using kestra::fuzz::SpellsAnEscape;
namespace terminal = kestra::ui::terminal;
namespace codec = kestra::codec;

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t extra = 0;
    if (lead < 0x80) {
      extra = 0;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
    } else {
      return false;
    }
    if (extra > 0 && i + extra >= text.size()) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += extra + 1;
  }
  return true;
}

// The editor's round trip: the text it shows and the bytes it gives back.
std::string ThroughTheEditor(const std::string& editorBytes) {
  const std::string shown = codec::DecodeGbkForDisplay(editorBytes);
  Check(IsValidUtf8(shown), "the editor is given valid UTF-8");
  return codec::EncodeGbk(shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static kestra::fuzz::MemoryFile file("page.txt");
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  file.Write(bytes);

  const terminal::FileOutcome read = terminal::ReadWholeFile(file.Path());
  Check(read.ok, "a readable file reads");
  Check(read.bytes == bytes, "the bytes read are the bytes in the file");

  const std::string hexText = terminal::PageBytesToEditorText(read.bytes, true);
  const terminal::PageBytes hexSaved =
      terminal::EditorTextToPageBytes(ThroughTheEditor(hexText), true);
  Check(hexSaved.check == terminal::HexCheck::kOk, "the hex view of a file saves");
  Check(hexSaved.bytes == bytes, "hex view: open then save keeps the file");

  const std::string escapedText = terminal::PageBytesToEditorText(read.bytes, false);
  const std::string edited = ThroughTheEditor(escapedText);
  Check(codec::EscapesToBytes(edited) == codec::EscapesToBytes(escapedText),
        "the text boundary keeps every byte");
  const terminal::PageBytes escapedSaved = terminal::EditorTextToPageBytes(edited, false);
  Check(escapedSaved.check == terminal::HexCheck::kOk, "escaped text saves");
  if (!SpellsAnEscape(bytes)) {
    Check(escapedSaved.bytes == bytes, "escaped view: open then save keeps the file");
  }
  return 0;
}
