// The rooms of src/ include one another only along the arrows of the room
// graph in the README: the core stays free of Qt and of the windows, and no
// two rooms lean on each other.
#include "layout/room_graph.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace kestra::layout {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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
  ASSERT_EQ(kGraph.size(), 5u);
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

TEST(RoomGraph, EveryIncludeUnderSrcFollowsTheReadmeGraph) {
  const fs::path root = KESTRA_SOURCE_DIR;
  const RoomGraph graph = ParseRoomGraph(ReadFile(root / "README.md"));
  ASSERT_FALSE(graph.empty()) << "README.md holds no room graph";
  for (const char* core : {"codec", "link", "protocol", "config", "platform", "sim", "cli"}) {
    ASSERT_TRUE(graph.count(core)) << core;
    EXPECT_FALSE(graph.at(core).qt) << core << " is core code and may not use Qt";
    EXPECT_FALSE(graph.at(core).uses.count("ui")) << core;
    EXPECT_FALSE(graph.at(core).uses.count("app")) << core;
  }

  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) {
      continue;
    }
    ++files;
    const std::string relative = fs::relative(path, root / "src").generic_string();
    for (const Violation& v : CheckIncludes(graph, relative, ReadFile(path))) {
      ADD_FAILURE() << "src/" << v.file << ":" << v.line << ": #include " << v.include << ": "
                    << v.reason;
    }
  }
  EXPECT_GT(files, 0) << "no sources found under " << root;
}

}  // namespace
}  // namespace kestra::layout
