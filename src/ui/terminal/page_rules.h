// The rules of the twenty send pages, with no widgets in sight.
//
// The main window shows one page at a time in its editor. A page keeps the
// editor text exactly as it stood when the page was left (escaped text or hex
// view text, never bytes) and remembers which of the two it holds; when the
// page is shown again it is converted to the view in force. Everything here
// works on the editor text as bytes (GBK, CR LF line breaks): the window turns
// the editor's Unicode into bytes and back at its edge, so these functions can
// be tested with plain strings.
//
// Each function returns what the window must do next (show a refusal, put a
// text into the editor, re-tick the check box); the window only glues the
// outcome to its controls and message boxes.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/terminal/terminal_texts.h"

namespace kestra::ui::terminal {

inline constexpr int kPageCount = 20;

struct SendPages {
  int CurrentPage = 0;
  std::array<std::string, kPageCount> PageText{};
  std::array<int, kPageCount> PageIsHex{};
  std::string PageFileName;  // UTF-8 path; empty = Save asks for a name
  int HexToggleGuard = 0;
};

// What NormalizeHex thought of a hex view text.
enum class HexCheck { kOk, kGroupTooLong, kIllegalCharacter };

HexCheck CheckHex(std::string_view hexText);

// The page label under the editor, for the 0-based page index: format's %1
// the page's number from 1, %2 the page count. The window passes the
// format in the interface's language.
std::string PageLabel(int page, std::string_view format = texts::kPageLabel);

// A page move: whether it happened, why not, and the editor's new text.
struct PageMove {
  bool moved = false;
  HexCheck refusal = HexCheck::kOk;
  std::string editorText;
};

// The first half of a move: validates hex view text and stores the editor text
// unchanged. On a refusal nothing is stored.
HexCheck LeavePage(SendPages& pages, std::string_view editorText, bool hexView);

// The second half: makes page t current, converts its stored text to the view
// in force and returns what the editor shows.
const std::string& ArriveAtPage(SendPages& pages, int page, bool hexView);

// "后一页" and "前一页". A move from the last (first) page moves nothing; the
// file name is forgotten unless validation refused the move.
PageMove NextPage(SendPages& pages, std::string_view editorText, bool hexView);
PageMove PreviousPage(SendPages& pages, std::string_view editorText, bool hexView);

// The check box changed. kIgnored: the event the handler caused itself by
// re-ticking the box. kEmpty: unticked over an empty editor, nothing to do.
// kRefused: the box must be ticked again after the message (the guard is set).
struct ToggleOutcome {
  enum Kind { kIgnored, kConverted, kEmpty, kRefused };
  Kind kind = kIgnored;
  HexCheck refusal = HexCheck::kOk;
  std::string editorText;
};
ToggleOutcome ToggleHexView(SendPages& pages, std::string_view editorText, bool ticked);

// The bytes a page stands for, as Save writes them and Send sends them.
struct PageBytes {
  HexCheck check = HexCheck::kOk;
  std::string bytes;
};
PageBytes EditorTextToPageBytes(std::string_view editorText, bool hexView);

// What the editor shows for the bytes of an opened file.
std::string PageBytesToEditorText(std::string_view bytes, bool hexView);

// The ".txt" rule of the save dialogs: with the first filter ("文本文件(*.txt)")
// the file name is lower-cased and ".txt" appended unless it already ends so.
// Only the last path component is lower-cased: the folders of a Linux path are
// case-sensitive, and lowering them would aim at another folder.
std::string ApplyTxtRule(std::string_view path, bool textFilterChosen);

// The text a control-character button puts at the caret.
enum class ControlChar { kSoh, kStx, kCr };
std::string ControlCharText(ControlChar which, bool hexView);

// The receive pane (the workers put the received chunks in): the pane
// converted when its view changes, and the bytes its save writes.
// Converts the whole pane; false when unticked over hex text NormalizeHex
// refuses (the pane then keeps its text).
bool ConvertReceivePane(std::string& paneText, bool toHex);
std::string ReceivePaneBytes(std::string_view paneText, bool hexView);

}  // namespace kestra::ui::terminal
