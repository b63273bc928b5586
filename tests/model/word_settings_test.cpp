// The configuration words a virtual printer is told to start with, as a line
// engineer types them: one "ADDR=VALUE", and a file of them.
#include "model/word_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace kestra::model {
namespace {

// Each text is parsed on its own. An accepted text must give its address and value, and a refused
// one must give an error containing the quoted fragment, empty input showing as ''. Either side
// may carry a 0x or 0X prefix, and spaces around each part are trimmed. A space inside the value
// refuses it.
TEST(WordSettings, OneSettingIsAHexAddressUpTo7FAndOneToFourHexDigits) {
  struct Case {
    const char* text;
    int address;  // -1: refused
    std::uint16_t value;
    const char* says;  // what the refusal quotes
  };
  const Case cases[] = {
      {"1E=0340", 0x1E, 0x0340, ""},
      {"0=1", 0x00, 0x0001, ""},
      {"7f=FFFF", 0x7F, 0xFFFF, ""},
      {"0x05=0xbeef", 0x05, 0xBEEF, ""},
      {"0X05=0Xa", 0x05, 0x000A, ""},
      {" 18 = 0019 ", 0x18, 0x0019, ""},
      {"80=0001", -1, 0, "'80' is no word address (hex 00 to 7F)"},
      {"100=1", -1, 0, "'100' is no word address"},
      {"1G=1", -1, 0, "'1G' is no word address"},
      {"=1", -1, 0, "'' is no word address"},
      {"0x=1", -1, 0, "'0x' is no word address"},
      {"1E=12345", -1, 0, "'12345' is no word value (1 to 4 hex digits)"},
      {"1E=", -1, 0, "'' is no word value"},
      {"1E=-1", -1, 0, "'-1' is no word value"},
      {"1E=12 34", -1, 0, "'12 34' is no word value"},
      {"1E", -1, 0, "'1E' is not ADDR=VALUE"},
      {"", -1, 0, "'' is not ADDR=VALUE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Result<WordSetting> setting = ParseWordSetting(c.text);
    // Printing the error on a mismatch shows why an expected setting was refused.
    ASSERT_EQ(setting.has_value(), c.address >= 0) << (setting ? "" : setting.error());
    if (setting) {
      EXPECT_EQ(setting->address, c.address);
      EXPECT_EQ(setting->value, c.value);
    } else {
      EXPECT_NE(setting.error().find(c.says), std::string::npos) << setting.error();
    }
  }
}

// The fixture writes text to one fixed file in a temporary folder, so each Write overwrites the
// last. It writes in binary so that "\r\n" reaches the reader unchanged.
class WordSettingsFile : public ::testing::Test {
 protected:
  std::string Write(const std::string& text) {
    const std::string path = (folder_.path() / "line.words").string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  test::TempFolder folder_;
};

// Blank lines, lines of only spaces, and lines whose first non-space character is # are skipped,
// and CRLF ends a line just as LF does. The repeated address 00 yields two entries in file order
// rather than one merged entry. An empty file gives an empty list, not an error.
TEST_F(WordSettingsFile, KeepsTheOrderAndSkipsBlankAndCommentLines) {
  const std::string path =
      Write("# line 3 printers\n\n00=0123\r\n   \n  # the mark search\n01 = 0960\n00=0456\n");
  const Result<std::vector<WordSetting>> settings = ReadWordSettingsFile(path);
  ASSERT_TRUE(settings) << settings.error();
  ASSERT_EQ(settings->size(), 3u);
  EXPECT_EQ((*settings)[0].address, 0x00);
  EXPECT_EQ((*settings)[0].value, 0x0123);
  EXPECT_EQ((*settings)[1].address, 0x01);
  EXPECT_EQ((*settings)[1].value, 0x0960);
  EXPECT_EQ((*settings)[2].value, 0x0456) << "a later setting of the same word comes later";
  EXPECT_TRUE(ReadWordSettingsFile(Write("")).value().empty());
}

// A bad line is reported as the path, the 1-based line number (comment lines counted), then the
// single-setting error. A missing file gets the system's message after the path, and a folder must
// fail rather than read as an empty file.
TEST_F(WordSettingsFile, ABadLineOrAFileThatCannotBeReadIsNamed) {
  const std::string bad = Write("# ok so far\n00=0123\n01 0960\n02=0001\n");
  const Result<std::vector<WordSetting>> refused = ReadWordSettingsFile(bad);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), bad + ", line 3: '01 0960' is not ADDR=VALUE");

  const std::string missing = (folder_.path() / "none.words").string();
  const Result<std::vector<WordSetting>> gone = ReadWordSettingsFile(missing);
  ASSERT_FALSE(gone);
  EXPECT_EQ(gone.error(), missing + ": No such file or directory");

  const Result<std::vector<WordSetting>> folder = ReadWordSettingsFile(folder_.path().string());
  ASSERT_FALSE(folder) << "a folder read as an empty file";
  EXPECT_TRUE(folder.error().starts_with(folder_.path().string() + ": ")) << folder.error();
}

}  // namespace
}  // namespace kestra::model
