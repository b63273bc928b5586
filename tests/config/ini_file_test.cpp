// INI files as the private-profile functions treat them: lookups without
// regard to case, values trimmed and unquoted, replacement in place, new keys
// at the end of their section, new sections at the end, nothing removed,
// CR LF and bytes kept as they are.
#include "config/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/temp_folder.h"

namespace kestra::config {
namespace {

// Tests IniFile parsing and editing against the rules of the private-profile functions, and
// WriteIniEntry on disk. Lookup cases give a text, a section and a key, and expect a value or
// nullopt. Write cases start from a text, call Set once and compare the whole Text() output. Disk
// tests run in a TempFolder and check the exact bytes written and that no other file appears. They
// also check that a failed write returns an error naming the path.
struct LookupCase {
  const char* name;
  std::string text;
  std::string section;
  std::string key;
  std::optional<std::string> value;
};

class IniLookup : public testing::TestWithParam<LookupCase> {};

// Find gives nullopt for a missing entry and a string, possibly empty, for a present one, so this
// comparison tells absence apart from emptiness.
TEST_P(IniLookup, FindsTheValueAsTheProfileFunctionsDo) {
  EXPECT_EQ(IniFile(GetParam().text).Find(GetParam().section, GetParam().key), GetParam().value);
}

// Section and key match without regard to case. Blanks around brackets, keys and values are
// dropped, but only a matched pair of quotes is removed, keeping the blanks inside it. A key
// before any section is not found, and the first of two equal keys wins. Only the first section of
// a name is searched, so a later [a] does not count. A lone CR ends a line, only the first '='
// splits key from value, and high bytes pass through unchanged. Each case is named after its name
// field.
INSTANTIATE_TEST_SUITE_P(
    Files, IniLookup,
    testing::Values(
        LookupCase{"Plain", "[Label Len]\r\nLabelLen=0400\r\n", "Label Len", "LabelLen", "0400"},
        LookupCase{"CaseOfSectionAndKey", "[label LEN]\r\nlabellen=0400\r\n", "Label Len",
                   "LabelLen", "0400"},
        LookupCase{"BlanksAroundEverything", "  [ Tph Width ] \n  TphWidth  =  0340  \n",
                   "Tph Width", "TphWidth", "0340"},
        LookupCase{"QuotesDropped", "[A]\nk=\" 00E4 \"\n", "A", "k", " 00E4 "},
        LookupCase{"OneQuoteKept", "[A]\nk=\"00E4\n", "A", "k", "\"00E4"},
        LookupCase{"EmptyIsPresent", "[A]\nk=\n", "A", "k", ""},
        LookupCase{"OtherSectionsKeyIsMissing", "[A]\nk=1\n[B]\nj=2\n", "B", "k", std::nullopt},
        LookupCase{"MissingSection", "[A]\nk=1\n", "C", "k", std::nullopt},
        LookupCase{"BeforeAnySection", "k=1\n[A]\n", "A", "k", std::nullopt},
        LookupCase{"FirstOfTwo", "[A]\nk=1\nk=2\n", "A", "k", "1"},
        LookupCase{"OnlyTheFirstSectionOfAName", "[A]\nx=1\n[B]\n[a]\nk=3\n", "A", "k",
                   std::nullopt},
        LookupCase{"LoneCrEndsALine", "[A]\rk=5\r", "A", "k", "5"},
        LookupCase{"EqualsInTheValue", "[A]\nk=a=b\n", "A", "k", "a=b"},
        LookupCase{"GbkBytesKept", "[A]\nk=\xB2\xE2\xCA\xD4\n", "A", "k", "\xB2\xE2\xCA\xD4"}),
    [](const auto& info) { return std::string(info.param.name); });

// A 3000-character value is cut to 2047 characters. A default passed to Get is cut the same way
// when the key is missing.
TEST(IniFile, AtMost2047CharactersOfAValueAreUsed) {
  const std::string longValue(3000, '7');
  const IniFile file("[A]\r\nk=" + longValue + "\r\n");
  EXPECT_EQ(file.Find("A", "k")->size(), 2047u);
  EXPECT_EQ(file.Get("A", "missing", longValue).size(), 2047u);
}

// A present but empty entry returns its empty text rather than the default; only a missing key
// falls back.
TEST(IniFile, AMissingEntryGivesTheDefault) {
  const IniFile file("[A]\r\nk=\r\n");
  EXPECT_EQ(file.Get("A", "k", "0000"), "");
  EXPECT_EQ(file.Get("A", "j", "0000"), "0000");
}

struct WriteCase {
  const char* name;
  std::string before;
  std::string section;
  std::string key;
  std::string value;
  std::string after;
};

class IniWrite : public testing::TestWithParam<WriteCase> {};

// Any change to line endings or to the lines around the edited one makes the whole-text comparison
// fail.
TEST_P(IniWrite, ReplacesInPlaceOrAddsWithoutRemovingAnything) {
  IniFile file(GetParam().before);
  file.Set(GetParam().section, GetParam().key, GetParam().value);
  EXPECT_EQ(file.Text(), GetParam().after);
}

// The output always uses CR LF, even when the input used LF alone. A replaced entry is rewritten
// as key=value in the caller's case with the old blanks gone, while the section header keeps its
// own case. A new key goes after the section's last entry and before any blank line, and a new
// section goes at the end. Comments and non-entry lines stay.
INSTANTIATE_TEST_SUITE_P(
    Files, IniWrite,
    testing::Values(WriteCase{"NewFile", "", "Label Len", "LabelLen", "0400",
                              "[Label Len]\r\nLabelLen=0400\r\n"},
                    WriteCase{"ReplaceInPlace", "[A]\r\nx=1\r\nK=old\r\ny=2\r\n", "a", "k", "new",
                              "[A]\r\nx=1\r\nk=new\r\ny=2\r\n"},
                    WriteCase{"NewKeyAtTheEndOfItsSection", "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n", "A",
                              "k", "3", "[A]\r\nx=1\r\nk=3\r\n\r\n[B]\r\ny=2\r\n"},
                    WriteCase{"NewSectionAtTheEnd", "; note\n[A]\nx=1\n", "B", "k", "3",
                              "; note\r\n[A]\r\nx=1\r\n[B]\r\nk=3\r\n"},
                    WriteCase{"EmptySection", "[A]\n[B]\n", "A", "k", "3", "[A]\r\nk=3\r\n[B]\r\n"},
                    WriteCase{"OtherLinesKept", "[A]\nnot an entry\nx = 1 \n", "A", "x", "2",
                              "[A]\r\nnot an entry\r\nx=2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Opened in binary so that CR LF comes back exactly as written.
std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The third write matches [A] and k without regard to case. It replaces the value and writes the
// key as K, while the header stays [A]. The folder then holds only conf.ini, so no side file is
// left behind.
TEST(IniFile, EntriesGoToDiskOneByOne) {
  test::TempFolder folder;
  const std::string path = (folder.path() / "conf.ini").string();
  ASSERT_TRUE(WriteIniEntry(path, "A", "k", "1").has_value());
  ASSERT_TRUE(WriteIniEntry(path, "B", "j", "2").has_value());
  ASSERT_TRUE(WriteIniEntry(path, "a", "K", "3").has_value());
  EXPECT_EQ(ReadAll(path), "[A]\r\nK=3\r\n[B]\r\nj=2\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

// A folder already sitting at the path makes the write fail. The folder must still exist
// afterwards, and nothing else may have been created.
TEST(IniFile, AWriteOntoAFolderNamesTheFileAndTheReason) {
  test::TempFolder folder;
  const std::string path = (folder.path() / "taken.ini").string();
  std::filesystem::create_directory(path);
  const Result<void> written = WriteIniEntry(path, "A", "k", "1");
  ASSERT_FALSE(written.has_value());
  const std::string& error = written.error();
  // rfind starting at 0 can only match at position 0, so this checks a prefix.
  EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  // The error must be longer than the path plus ": ", so a reason follows the prefix.
  EXPECT_GT(error.size(), path.size() + 2) << error;
  EXPECT_TRUE(std::filesystem::is_directory(path));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(IniFile, ARefusedWriteNamesTheFileAndTheReason) {
  // Root can write a file with mode 0444, so the refusal cannot be observed as root.
  if (::geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  test::TempFolder folder;
  const std::string path = (folder.path() / "locked.ini").string();
  // The first write creates the file and chmod then makes it read-only. The second write must
  // fail, name the path and the word denied, and leave the bytes of the first write.
  ASSERT_TRUE(WriteIniEntry(path, "A", "k", "1").has_value());
  ::chmod(path.c_str(), 0444);
  const Result<void> refused = WriteIniEntry(path, "A", "k", "2");
  ASSERT_FALSE(refused.has_value());
  EXPECT_NE(refused.error().find(path), std::string::npos) << refused.error();
  EXPECT_NE(refused.error().find("denied"), std::string::npos) << refused.error();
  EXPECT_EQ(ReadAll(path), "[A]\r\nk=1\r\n");

  // A path under a folder that does not exist also fails, and the error names that path.
  const std::string nowhere = (folder.path() / "no-such-folder" / "x.ini").string();
  const Result<void> lost = WriteIniEntry(nowhere, "A", "k", "1");
  ASSERT_FALSE(lost.has_value());
  EXPECT_NE(lost.error().find(nowhere), std::string::npos) << lost.error();
}

}  // namespace
}  // namespace kestra::config
