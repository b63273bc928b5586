// The rooms of src/ include one another only along the arrows of the room
// graph in the README: the core stays free of Qt and of the windows, and no
// two rooms lean on each other.
#include "layout/room_graph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace kestra::layout {
namespace {

namespace fs = std::filesystem;

// Reads the whole file in binary. A file that fails to open yields an empty string, which
// ParseRoomGraph turns into an empty graph.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The "link : ui" line after the closing fence would add ui to link's uses if parsing went on past
// the block.
const RoomGraph kGraph = ParseRoomGraph(R"(
Some text.
<!-- room graph -->
```
codec    :
link     : codec
platform : link
sim      : link codec   posix
ui       : link codec   qt
```
link : ui   (after the block: not part of the graph)
)");

TEST(RoomGraph, ReadsRoomsArrowsAndMarkersFromTheFencedBlockAfterTheMarker) {
  // Exactly five rooms: neither the text before the marker nor the line after the block adds any.
  ASSERT_EQ(kGraph.size(), 5u);
  // codec's empty right side still creates the room, with no uses.
  EXPECT_TRUE(kGraph.at("codec").uses.empty());
  EXPECT_EQ(kGraph.at("link").uses, (std::set<std::string>{"codec"}));
  EXPECT_EQ(kGraph.at("ui").uses, (std::set<std::string>{"link", "codec"}));
  EXPECT_TRUE(kGraph.at("ui").qt);
  EXPECT_FALSE(kGraph.at("link").qt);
  EXPECT_EQ(kGraph.at("sim").uses, (std::set<std::string>{"link", "codec"}));
  EXPECT_TRUE(kGraph.at("sim").posix);
  EXPECT_FALSE(kGraph.at("sim").qt);
  EXPECT_FALSE(kGraph.at("ui").posix);
}

TEST(RoomGraph, FlagsEveryIncludeAgainstTheArrows) {
  struct Case {
    const char* path;
    const char* line;
    bool allowed;
  };
  // kGraph has no ui/terminal room, so RoomOf resolves "ui/terminal/..." to "ui", which is checked
  // against ui's arrows and qt flag. "tools" is no room at all, so its every include fails.
  const Case cases[] = {
      {"link/data_path.cpp", "#include \"link/clock.h\"", true},
      {"link/data_path.cpp", "#include \"codec/escape_hex.h\"", true},
      {"codec/escape_hex.cpp", "#include \"link/link_state.h\"", false},  // upward
      {"link/link_state.cpp", "#include \"platform/posix_serial.h\"", false},
      {"link/workers.cpp", "#include <QString>", false},
      {"link/workers.cpp", "#  include \"ui/common/prompter.h\"", false},
      {"link/workers.cpp", "#include <string>", true},
      {"ui/terminal/main_form.cpp", "#include <QAction>", true},
      {"ui/terminal/main_form.cpp", "#include \"platform/posix_serial.h\"", false},
      {"ui/terminal/main_form.cpp", "#include \"main_form.h\"", false},  // no room named
      {"tools/x.cpp", "#include \"codec/escape_hex.h\"", false},         // no such room
  };
  for (const Case& c : cases) {
    const auto violations = CheckIncludes(kGraph, c.path, std::string("// x\n") + c.line + "\n");
    EXPECT_EQ(violations.empty(), c.allowed) << c.path << ": " << c.line;
    if (!violations.empty()) {
      EXPECT_EQ(violations.front().line, 2);
    }
  }
}

// The windows: each window's folder is a room that reaches ui/common and the
// core, and only the composition root reaches every window.
const RoomGraph kWindowGraph = ParseRoomGraph(R"(
<!-- room graph -->
```
link          : codec
ui/common     : link           qt
ui/terminal   : ui/common link qt
ui/portset    : ui/common link qt
app           : ui/terminal ui/portset ui/common link qt
```
)");

TEST(RoomGraph, ReadsWindowRoomsAsFoldersUnderUi) {
  ASSERT_EQ(kWindowGraph.size(), 5u);
  EXPECT_EQ(kWindowGraph.count("ui"), 0u);
  EXPECT_EQ(kWindowGraph.at("ui/portset").uses, (std::set<std::string>{"ui/common", "link"}));
  EXPECT_TRUE(kWindowGraph.at("ui/portset").qt);
  EXPECT_EQ(RoomOf(kWindowGraph, "ui/terminal/main_form.cpp"), "ui/terminal");
  EXPECT_EQ(RoomOf(kWindowGraph, "ui/common/prompter.h"), "ui/common");
  EXPECT_EQ(RoomOf(kWindowGraph, "link/workers.h"), "link");
  // Falls back to the first folder because there is no second slash, even though ui is not a room.
  EXPECT_EQ(RoomOf(kWindowGraph, "ui/stray.h"), "ui");
}

TEST(RoomGraph, AWindowReachesUiCommonAndTheCoreButNoOtherWindow) {
  struct Case {
    const char* path;
    const char* line;
    bool allowed;
  };
  // Includes inside the file's own room pass. Includes between sibling windows, from ui/common up
  // to a window, or into app fail. ui/later is no room, so even its ui/common include fails.
  const Case cases[] = {
      {"ui/portset/set_port.cpp", "#include \"ui/portset/set_port.h\"", true},
      {"ui/portset/set_port.cpp", "#include \"ui/common/prompter.h\"", true},
      {"ui/portset/set_port.cpp", "#include \"link/port_open.h\"", true},
      {"ui/portset/set_port.cpp", "#include <QDialog>", true},
      {"ui/portset/open_port_settings.cpp", "#include \"ui/terminal/main_form.h\"", false},
      {"ui/terminal/main_form.cpp", "#include \"ui/portset/set_port.h\"", false},
      {"ui/common/prompter.cpp", "#include \"ui/terminal/main_form.h\"", false},  // upward
      {"ui/terminal/main_form.cpp", "#include \"app/start_up.h\"", false},
      {"ui/terminal/main_form.cpp", "#include \"ui/stray.h\"", false},  // ui itself is no room
      {"ui/stray.cpp", "#include \"ui/common/prompter.h\"", false},
      {"ui/later/window.cpp", "#include \"ui/common/prompter.h\"", false},  // not in the graph
      {"link/workers.cpp", "#include \"ui/common/prompter.h\"", false},
      {"app/start_up.cpp", "#include \"ui/portset/open_port_settings.h\"", true},
      {"app/start_up.cpp", "#include \"ui/terminal/main_form.h\"", true},
  };
  for (const Case& c : cases) {
    const auto violations =
        CheckIncludes(kWindowGraph, c.path, std::string("// x\n") + c.line + "\n");
    EXPECT_EQ(violations.empty(), c.allowed) << c.path << ": " << c.line;
  }
}

// Reads the real README and walks src/, so the test fails whenever the graph and the source tree
// disagree.
TEST(RoomGraph, EveryIncludeUnderSrcFollowsTheReadmeGraph) {
  // KESTRA_SOURCE_DIR names the source tree's root; README.md and src/ are read relative to it.
  const fs::path root = KESTRA_SOURCE_DIR;
  const RoomGraph graph = ParseRoomGraph(ReadFile(root / "README.md"));
  ASSERT_FALSE(graph.empty()) << "README.md holds no room graph";
  // Each core room must exist, must lack the qt flag, and must list neither app nor any ui room
  // among its uses. starts_with("ui") catches both ui and every ui/ window.
  for (const char* core :
       {"base", "codec", "link", "protocol", "config", "platform", "model", "sim", "cli"}) {
    ASSERT_TRUE(graph.count(core)) << core;
    EXPECT_FALSE(graph.at(core).qt) << core << " is core code and may not use Qt";
    for (const std::string& used : graph.at(core).uses) {
      EXPECT_FALSE(used.starts_with("ui") || used == "app") << core << " may not use " << used;
    }
  }

  // Every window's folder is a room; ui/common is the one every window may
  // reach, and only app reaches the windows.
  const std::vector<std::string> windows = {"ui/terminal", "ui/portset", "ui/config", "ui/download",
                                            "ui/devicetest"};
  ASSERT_TRUE(graph.count("ui/common"));
  // Without a ui room, a window folder missing from the graph resolves to "ui", and every include
  // of its files is reported.
  EXPECT_FALSE(graph.count("ui")) << "the windows are rooms of their own, not one ui room";
  // Only folders directly under src/ui must be rooms. Files lying directly in src/ui are left to
  // the include check below.
  for (const auto& entry : fs::directory_iterator(root / "src" / "ui")) {
    if (!entry.is_directory()) continue;
    const std::string room = "ui/" + entry.path().filename().string();
    EXPECT_TRUE(graph.count(room)) << room << " is missing from the README's room graph";
  }
  // Each listed window must reach ui/common and be reached by app, and no room other than app may
  // list it, so windows never include each other.
  for (const std::string& window : windows) {
    ASSERT_TRUE(graph.count(window)) << window;
    EXPECT_TRUE(graph.at(window).uses.count("ui/common")) << window;
    EXPECT_TRUE(graph.at("app").uses.count(window)) << window;
    for (const auto& [name, room] : graph) {
      if (name == "app") continue;
      EXPECT_FALSE(room.uses.count(window)) << name << " may not include " << window;
    }
  }

  // An empty src/ would pass every include check vacuously, so the count must end above zero.
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
      continue;
    }
    ++files;
    // Path relative to src/ with forward slashes, e.g. "ui/terminal/main_form.cpp", which is the
    // form RoomOf splits on every platform.
    const std::string relative = fs::relative(path, root / "src").generic_string();
    // Each violation becomes a separate non-fatal failure, so one run lists every bad include.
    for (const Violation& v : CheckIncludes(graph, relative, ReadFile(path))) {
      ADD_FAILURE() << "src/" << v.file << ":" << v.line << ": #include " << v.include << ": "
                    << v.reason;
    }
  }
  EXPECT_GT(files, 0) << "no sources found under " << root;
}

}  // namespace
}  // namespace kestra::layout
