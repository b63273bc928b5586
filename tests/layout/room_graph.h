// The room graph of src/ as the README writes it, and the check of one
// source file's #include lines against it.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestra::layout {

struct Room {
  std::set<std::string> uses;  // rooms whose headers it may include
  bool qt = false;             // may include Qt
  bool posix = false;          // needs a POSIX system; left out of the Windows build
};

using RoomGraph = std::map<std::string, Room>;

// The lines after the "room graph" marker, inside the fenced block that
// follows it: "name : used used ... [qt] [posix]", where a name is a folder
// of src/ or a folder under one ("ui/terminal").
RoomGraph ParseRoomGraph(std::string_view readme);

// The room a file under src/ (or a quoted include) belongs to: its folder
// under ui/ when the graph names that ("ui/terminal"), else its first folder.
std::string RoomOf(const RoomGraph& graph, std::string_view path);

// One #include a file may not have, with the reason.
struct Violation {
  std::string file;
  int line = 0;
  std::string include;
  std::string reason;
};

// Checks the text of the file at path (relative to src/, so its folder names
// its room). Quoted includes name a room by their folder the same way; an
// angle-bracket include of a Q header counts as Qt.
std::vector<Violation> CheckIncludes(const RoomGraph& graph, const std::string& path,
                                     std::string_view text);

}  // namespace kestra::layout
