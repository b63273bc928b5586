/*
 * Reads the room graph out of a README's text and checks one source file's #include lines against
 * it. ParseRoomGraph builds a map from room name to the rooms it may use, plus its qt and posix
 * flags. RoomOf turns a path into a room name, preferring a two-folder name when the map holds it.
 * CheckIncludes uses RoomOf twice: once to find the file's own room, and once for each quoted
 * include's room. It reports one Violation per offending line.
 */
#include "layout/room_graph.h"

#include <regex>
#include <sstream>

namespace kestra::layout {

RoomGraph ParseRoomGraph(std::string_view readme) {
  RoomGraph graph;
  std::istringstream lines{std::string(readme)};
  std::string line;
  bool marker = false;
  bool inBlock = false;
  static const std::regex roomLine(R"(^([a-z]+(?:/[a-z]+)?) *:(.*)$)");
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Every line up to and including the first one that contains "room graph" is skipped. If no
    // such line exists, the graph stays empty.
    if (!marker) {
      marker = line.find("room graph") != std::string::npos;
      continue;
    }
    // The first fence after the marker opens the block and the next fence ends parsing, so room
    // lines after the block are never read.
    if (line.rfind("```", 0) == 0) {
      if (inBlock) break;
      inBlock = true;
      continue;
    }
    std::smatch match;
    if (!inBlock || !std::regex_match(line, match, roomLine)) continue;
    // operator[] merges a room that is listed twice. Block lines that don't match the pattern are
    // skipped without error.
    Room& room = graph[match[1]];
    std::istringstream words(match[2]);
    for (std::string word; words >> word;) {
      if (word == "qt") {
        room.qt = true;
      } else if (word == "posix") {
        room.posix = true;
      } else {
        room.uses.insert(word);
      }
    }
  }
  return graph;
}

std::string RoomOf(const RoomGraph& graph, std::string_view path) {
  const std::size_t first = path.find('/');
  // A path with no slash yields itself, e.g. "main.cpp".
  if (first == std::string_view::npos) return std::string(path);
  const std::size_t second = path.find('/', first + 1);
  // For example, "ui/terminal/main_form.cpp" gives "ui/terminal" when the graph has that room.
  // "ui/stray.h" has no second slash and gives "ui".
  if (second != std::string_view::npos) {
    const std::string folder(path.substr(0, second));
    if (graph.count(folder)) return folder;
  }
  return std::string(path.substr(0, first));
}

std::vector<Violation> CheckIncludes(const RoomGraph& graph, const std::string& path,
                                     std::string_view text) {
  std::vector<Violation> violations;
  const std::string roomName = RoomOf(graph, path);
  const auto room = graph.find(roomName);
  static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");

  std::istringstream lines{std::string(text)};
  std::string line;
  for (int number = 1; std::getline(lines, line); ++number) {
    std::smatch match;
    if (!std::regex_search(line, match, includeLine)) continue;
    const std::string target = match[2];
    auto report = [&](std::string reason) {
      violations.push_back({path, number, target, std::move(reason)});
    };
    // A file outside every room gets one violation for each include line, whatever that line
    // includes.
    if (room == graph.end()) {
      report("the folder '" + roomName + "' is no room of the graph");
      continue;
    }
    if (match[1] == "<") {
      // Angle includes are checked only for Qt: any header starting with 'Q' counts as Qt, and all
      // others, such as <string>, pass.
      if (!target.empty() && target.front() == 'Q' && !room->second.qt) {
        report("room '" + roomName + "' may not include Qt");
      }
      continue;
    }
    if (target.find('/') == std::string::npos) {
      report("a quoted include names its room folder first");
      continue;
    }
    const std::string used = RoomOf(graph, target);
    // An include within the file's own room always passes. Otherwise the target's room must be
    // listed among this room's uses.
    if (used != roomName && room->second.uses.count(used) == 0) {
      report("room '" + roomName + "' may not include room '" + used + "'");
    }
  }
  return violations;
}

}  // namespace kestra::layout
