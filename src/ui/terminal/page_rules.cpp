#include "ui/terminal/page_rules.h"

#include <utility>

#include "codec/escape_hex.h"
#include "link/workers.h"

namespace kestra::ui::terminal {

namespace {

HexCheck CheckOf(std::int32_t normalizeResult) {
  if (normalizeResult == -2) return HexCheck::kGroupTooLong;
  if (normalizeResult < 0) return HexCheck::kIllegalCharacter;
  return HexCheck::kOk;
}

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

HexCheck CheckHex(std::string_view hexText) {
  return CheckOf(codec::NormalizeHex(hexText).result);
}

std::string PageLabel(int page, std::string_view format) {
  // %1 and %2 filled the way QString::arg fills them, so a translated
  // format that puts the count first still reads right.
  std::string label;
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] == '%' && i + 1 < format.size() &&
        (format[i + 1] == '1' || format[i + 1] == '2')) {
      label += std::to_string(format[i + 1] == '1' ? page + 1 : kPageCount);
      ++i;
    } else {
      label += format[i];
    }
  }
  return label;
}

HexCheck LeavePage(SendPages& pages, std::string_view editorText, bool hexView) {
  if (hexView) {
    // Only a check: the page keeps the text as typed, "41 4" stays "41 4".
    const HexCheck check = CheckHex(editorText);
    if (check != HexCheck::kOk) return check;
  }
  pages.PageText[pages.CurrentPage] = std::string(editorText);
  pages.PageIsHex[pages.CurrentPage] = hexView ? 1 : 0;
  return HexCheck::kOk;
}

const std::string& ArriveAtPage(SendPages& pages, int page, bool hexView) {
  pages.CurrentPage = page;
  std::string& text = pages.PageText[page];
  if (hexView && pages.PageIsHex[page] == 0) {
    text = codec::EscapesToHex(text);
  } else if (!hexView && pages.PageIsHex[page] == 1) {
    // A page is stored as hex only after it passed the check, so this cannot
    // fail; should it ever, the page keeps its text rather than losing it.
    const codec::NormalizedHex normalized = codec::NormalizeHex(text);
    if (normalized.result >= 0) text = codec::HexToEscapes(normalized.text);
  }
  pages.PageIsHex[page] = hexView ? 1 : 0;
  return text;
}

PageMove NextPage(SendPages& pages, std::string_view editorText, bool hexView) {
  PageMove move;
  if (pages.CurrentPage <= kPageCount - 2) {
    move.refusal = LeavePage(pages, editorText, hexView);
    if (move.refusal != HexCheck::kOk) return move;
    move.editorText = ArriveAtPage(pages, pages.CurrentPage + 1, hexView);
    move.moved = true;
  }
  pages.PageFileName.clear();
  return move;
}

PageMove PreviousPage(SendPages& pages, std::string_view editorText, bool hexView) {
  PageMove move;
  if (pages.CurrentPage >= 1) {
    move.refusal = LeavePage(pages, editorText, hexView);
    if (move.refusal != HexCheck::kOk) return move;
    move.editorText = ArriveAtPage(pages, pages.CurrentPage - 1, hexView);
    move.moved = true;
  }
  pages.PageFileName.clear();
  return move;
}

ToggleOutcome ToggleHexView(SendPages& pages, std::string_view editorText, bool ticked) {
  ToggleOutcome outcome;
  if (pages.HexToggleGuard == 1) {
    // The handler re-ticked the box itself after a refusal; that change must
    // not convert the text a second time. 2 then counts as 0.
    pages.HexToggleGuard = 2;
    outcome.kind = ToggleOutcome::kIgnored;
    return outcome;
  }
  if (ticked) {
    outcome.kind = ToggleOutcome::kConverted;
    outcome.editorText = codec::EscapesToHex(editorText);
    pages.PageIsHex[pages.CurrentPage] = 1;
    pages.HexToggleGuard = 0;
    return outcome;
  }
  if (editorText.empty()) {
    outcome.kind = ToggleOutcome::kEmpty;
    return outcome;
  }
  const codec::NormalizedHex normalized = codec::NormalizeHex(editorText);
  if (normalized.result < 0) {
    pages.HexToggleGuard = 1;
    outcome.kind = ToggleOutcome::kRefused;
    outcome.refusal = CheckOf(normalized.result);
    return outcome;
  }
  outcome.kind = ToggleOutcome::kConverted;
  outcome.editorText = codec::HexToEscapes(normalized.text);
  pages.PageIsHex[pages.CurrentPage] = 0;
  pages.HexToggleGuard = 0;
  return outcome;
}

PageBytes EditorTextToPageBytes(std::string_view editorText, bool hexView) {
  // Save writes exactly the bytes Send sends: one conversion, in the workers.
  link::SendBytes send = link::BuildSendBytes(editorText, hexView);
  PageBytes page;
  if (!send.ok) {
    page.check = send.problem == link::SendProblem::HexGroupTooLong ? HexCheck::kGroupTooLong
                                                                    : HexCheck::kIllegalCharacter;
    return page;
  }
  page.bytes = std::move(send.bytes);
  return page;
}

std::string PageBytesToEditorText(std::string_view bytes, bool hexView) {
  return hexView ? codec::BytesToHex(bytes) : codec::BytesToEscapes(bytes);
}

std::string ApplyTxtRule(std::string_view path, bool textFilterChosen) {
  std::string result(path);
  if (!textFilterChosen) return result;
  const std::size_t slash = result.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  for (std::size_t i = nameStart; i < result.size(); ++i) result[i] = AsciiLower(result[i]);
  const std::string_view suffix = ".txt";
  const bool endsInTxt = result.size() >= suffix.size() &&
                         std::string_view(result).substr(result.size() - suffix.size()) == suffix;
  if (!endsInTxt) result += suffix;
  return result;
}

std::string ControlCharText(ControlChar which, bool hexView) {
  switch (which) {
    case ControlChar::kSoh:
      return hexView ? "01 " : "<\\x01>";
    case ControlChar::kStx:
      return hexView ? "02 " : "<\\x02>";
    case ControlChar::kCr:
      return hexView ? "0D " : "<\\x0D>";
  }
  return {};
}

bool ConvertReceivePane(std::string& paneText, bool toHex) {
  if (toHex) {
    paneText = codec::EscapesToHex(paneText);
    return true;
  }
  if (paneText.empty()) return true;
  const codec::NormalizedHex normalized = codec::NormalizeHex(paneText);
  if (normalized.result < 0) return false;
  paneText = codec::HexToEscapes(normalized.text);
  return true;
}

std::string ReceivePaneBytes(std::string_view paneText, bool hexView) {
  if (!hexView) return codec::EscapesToBytes(paneText);
  const codec::NormalizedHex normalized = codec::NormalizeHex(paneText);
  // The pane normally holds only hex the program wrote. Should it not pass,
  // its text is saved as it stands rather than as an empty file.
  if (normalized.result < 0) return std::string(paneText);
  return codec::HexToBytes(normalized.text);
}

}  // namespace kestra::ui::terminal
