// The files that make the program a desktop application once installed: the
// menu entry and the AppStream description pass the validators that desktops
// and software centres apply, the manual pages render cleanly and list every
// option the programs' --help lists, and every place that shows the version
// shows the same one. The validators are Debian packages that
// ./scripts/install-deps installs; without them the checks skip and say so.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kPackaging = fs::path(KESTRA_SOURCE_DIR) / "packaging";
const fs::path kManDir = KESTRA_MAN_DIR;
constexpr char kAppId[] = "com.kestra.PrinterTool";
constexpr char kVersion[] = KESTRA_VERSION_TEXT;

struct Program {
  const char* name;
  const char* path;
};
constexpr std::array kPrograms{
    Program{"kestra", KESTRA_PATH},
    Program{"kestra-cli", KESTRA_CLI_PATH},
    Program{"kestra-printer-sim", KESTRA_PRINTER_SIM_PATH},
};

struct ShellRun {
  int status = -1;
  std::string output;  // standard output and standard error together
};

ShellRun Shell(const std::string& command) {
  ShellRun run;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return run;
  std::array<char, 4096> buffer;
  std::size_t n = 0;
  while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
    run.output.append(buffer.data(), n);
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

bool HaveTool(const std::string& tool) {
  return Shell("command -v " + tool).status == 0;
}

std::string Quoted(const fs::path& path) {
  return "'" + path.string() + "'";
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The long options a text names, "--demo-version" and the like.
std::set<std::string> LongOptions(const std::string& text) {
  static const std::regex option("--[a-z][a-z-]*[a-z]");
  std::set<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), option);
       it != std::sregex_iterator(); ++it) {
    found.insert(it->str());
  }
  return found;
}

// A manual page's source with the roff escapes that may sit inside an
// option's name taken out: "\fB\-\-demo\-version\fR" -> "--demo-version".
std::string PlainManSource(const fs::path& page) {
  std::string text = ReadFile(page);
  text = std::regex_replace(text, std::regex(R"(\\f[BIRP])"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return text;
}

fs::path ManPage(const Program& program) {
  return kManDir / (std::string(program.name) + ".1");
}

bool ManPagesMade() {
  return !kManDir.empty() && fs::exists(ManPage(kPrograms[0]));
}

TEST(PackagingFiles, MenuEntryPassesDesktopFileValidate) {
  if (!HaveTool("desktop-file-validate")) {
    GTEST_SKIP() << "desktop-file-validate is missing: apt-get install desktop-file-utils";
  }
  const ShellRun run =
      Shell("desktop-file-validate " + Quoted(kPackaging / (std::string(kAppId) + ".desktop")));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "") << "hints and warnings count too";
}

TEST(PackagingFiles, MetainfoPassesAppstreamValidation) {
  if (!HaveTool("appstreamcli")) {
    GTEST_SKIP() << "appstreamcli is missing: apt-get install appstream";
  }
  const ShellRun run = Shell("appstreamcli validate --no-net --no-color " +
                             Quoted(kPackaging / (std::string(kAppId) + ".metainfo.xml")));
  EXPECT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("W:"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("E:"), std::string::npos) << run.output;
}

TEST(PackagingFiles, ManualPagesRenderWithoutWarnings) {
  if (!HaveTool("man")) GTEST_SKIP() << "man is missing: apt-get install man-db groff-base";
  if (!ManPagesMade()) GTEST_SKIP() << "no manual pages were made: apt-get install help2man";
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const ShellRun run = Shell("LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l " +
                               Quoted(ManPage(program)) + " 2>&1 >/dev/null");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.output, "");
  }
}

TEST(PackagingFiles, ManualPagesListEveryOptionThatHelpLists) {
  if (!ManPagesMade()) GTEST_SKIP() << "no manual pages were made: apt-get install help2man";
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    // No display: --help must not need one (help2man runs it while building).
    const ShellRun help =
        Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(program.path) + " --help");
    ASSERT_EQ(help.status, 0) << help.output;
    const std::set<std::string> options = LongOptions(help.output);
    EXPECT_TRUE(options.count("--help")) << help.output;
    const std::set<std::string> inPage = LongOptions(PlainManSource(ManPage(program)));
    for (const std::string& option : options) EXPECT_TRUE(inPage.count(option)) << option;
  }
}

// The window program's page against what it takes: an option its parser knows
// but its --help leaves out would pass the check above unseen.
TEST(PackagingFiles, WindowProgramsPageNamesEveryOptionItTakes) {
  if (!ManPagesMade()) GTEST_SKIP() << "no manual pages were made: apt-get install help2man";
  const std::set<std::string> inPage = LongOptions(PlainManSource(ManPage(kPrograms[0])));
  for (const char* option :
       {"--demo", "--demo-version", "--service", "--log", "--help", "--version"}) {
    EXPECT_TRUE(inPage.count(option)) << option;
  }
}

TEST(PackagingFiles, EveryPlaceShowsTheOneVersion) {
  for (const Program& program : {kPrograms[0], kPrograms[2]}) {
    const ShellRun run =
        Shell("env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(program.path) + " --version");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, std::string(program.name) + " " + kVersion + "\n");
  }
  const std::string metainfo = ReadFile(kPackaging / (std::string(kAppId) + ".metainfo.xml"));
  std::smatch release;
  ASSERT_TRUE(
      std::regex_search(metainfo, release, std::regex(R"re(<release version="([^"]+)")re")));
  EXPECT_EQ(release[1], kVersion) << "the newest release in the metainfo";
  const std::string changelog = ReadFile(kPackaging / "changelog");
  EXPECT_TRUE(changelog.starts_with(std::string("kestra (") + kVersion + ")"))
      << "the newest entry of packaging/changelog";
  if (ManPagesMade()) {
    for (const Program& program : kPrograms) {
      EXPECT_NE(ReadFile(ManPage(program)).find(std::string(program.name) + " " + kVersion),
                std::string::npos)
          << program.name;
    }
  }
}

// Width and height from a PNG's IHDR chunk (big-endian, at bytes 16 and 20).
std::pair<int, int> PngSize(const fs::path& file) {
  const std::string bytes = ReadFile(file);
  if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
  auto word = [&](std::size_t at) {
    int value = 0;
    for (std::size_t i = 0; i < 4; ++i)
      value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST(PackagingFiles, TheIconIsDrawnAtEveryHicolorSize) {
  EXPECT_TRUE(fs::exists(kPackaging / "icons" / "kestra.svg"));
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(PngSize(kPackaging / "icons" / ("kestra-" + std::to_string(size) + ".png")),
              std::make_pair(size, size));
  }
  const std::string entry = ReadFile(kPackaging / (std::string(kAppId) + ".desktop"));
  EXPECT_NE(entry.find("\nIcon=kestra\n"), std::string::npos);
  EXPECT_NE(entry.find("\nExec=kestra\n"), std::string::npos);
}

// A desktop in English shows the entry in English, and a software centre
// says the program speaks both languages.
TEST(PackagingFiles, TheMenuEntryAndDescriptionSayEnglishExists) {
  const std::string entry = ReadFile(kPackaging / (std::string(kAppId) + ".desktop"));
  for (const char* key : {"\nName[en]=", "\nComment[en]=", "\nName[zh_CN]=", "\nComment[zh_CN]="}) {
    EXPECT_NE(entry.find(key), std::string::npos) << key;
  }
  const std::string metainfo = ReadFile(kPackaging / (std::string(kAppId) + ".metainfo.xml"));
  EXPECT_NE(metainfo.find("<summary>"), std::string::npos);
  EXPECT_NE(metainfo.find("<summary xml:lang=\"zh-CN\">"), std::string::npos);
  EXPECT_NE(metainfo.find("<lang>en</lang>"), std::string::npos);
}

// Every rule of the udev file tags what it matches for the user at the seat,
// and is made of KEY==/+= "value" pairs (udev skips a line it cannot parse,
// silently, so a typo would only show as "Permission denied").
TEST(PackagingFiles, UdevRulesGiveTheSeatUserAccessAndParse) {
  std::istringstream rules(ReadFile(kPackaging / "70-kestra.rules"));
  static const std::regex pair(R"re(\s*[A-Z]+(\{[A-Za-z_]+\})?\s*(==|!=|\+=|=)\s*"[^"]*"\s*)re");
  int ruleLines = 0;
  for (std::string line; std::getline(rules, line);) {
    if (line.empty() || line[0] == '#') continue;
    ++ruleLines;
    SCOPED_TRACE(line);
    EXPECT_NE(line.find("TAG+=\"uaccess\""), std::string::npos);
    std::istringstream pairs(line);
    for (std::string item; std::getline(pairs, item, ',');) {
      EXPECT_TRUE(std::regex_match(item, pair)) << item;
    }
  }
  EXPECT_GE(ruleLines, 1);
}

}  // namespace
