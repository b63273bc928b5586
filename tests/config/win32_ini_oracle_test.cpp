// Our INI reader against the system's own: on Windows the private-profile
// functions that the configuration files were always written with are there
// to ask, so every case of this table is read both ways from the same file
// and must give the same value. Blanks, quotes, letter case, line ends,
// repeated sections and keys, lines that are no entry, and the default for
// what is absent.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "config/ini_file.h"
#include "support/temp_folder.h"

namespace kestra::config {
namespace {

struct Lookup {
  const char* section;
  const char* key;
};

struct OracleCase {
  const char* name;
  std::string text;
  std::vector<Lookup> lookups;
};

const char* const kDefault = "<default>";

std::string SystemValue(const std::string& path, const Lookup& lookup) {
  std::vector<char> value(4096);
  const DWORD length = GetPrivateProfileStringA(lookup.section, lookup.key, kDefault, value.data(),
                                                static_cast<DWORD>(value.size()), path.c_str());
  return std::string(value.data(), length);
}

class IniOracleTest : public ::testing::TestWithParam<OracleCase> {};

TEST_P(IniOracleTest, ReadsWhatTheSystemReads) {
  test::TempFolder folder;
  ASSERT_FALSE(folder.path().empty());
  const std::string path = (folder.path() / "case.ini").string();
  {
    std::ofstream file(path, std::ios::binary);
    file << GetParam().text;
  }
  const Result<IniFile> ini = IniFile::Load(path);
  ASSERT_TRUE(ini) << ini.error();
  for (const Lookup& lookup : GetParam().lookups) {
    EXPECT_EQ(ini->Get(lookup.section, lookup.key, kDefault), SystemValue(path, lookup))
        << "[" << lookup.section << "] " << lookup.key;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, IniOracleTest,
    ::testing::Values(
        OracleCase{"CrLf", "[Printer]\r\nSpeed=4\r\nDarkness=12\r\n",
                   {{"Printer", "Speed"}, {"Printer", "Darkness"}, {"Printer", "Width"}}},
        OracleCase{"BareLf", "[Printer]\nSpeed=4\nDarkness=12\n",
                   {{"Printer", "Speed"}, {"Printer", "Darkness"}}},
        OracleCase{"LetterCase", "[PRINTER]\r\nspeed=4\r\n",
                   {{"printer", "SPEED"}, {"Printer", "Speed"}}},
        OracleCase{"Blanks", "[Printer]\r\n  Speed  =   4  \r\nName=\t label \t\r\n",
                   {{"Printer", "Speed"}, {"Printer", "Name"}}},
        OracleCase{"Quotes",
                   "[P]\r\na=\"quoted\"\r\nb=\" padded \"\r\nc=\"\"\r\nd=\"open\r\ne=x\"y\"\r\n",
                   {{"P", "a"}, {"P", "b"}, {"P", "c"}, {"P", "d"}, {"P", "e"}}},
        OracleCase{"EmptyAndEquals", "[P]\r\nempty=\r\nformula=a=b\r\n",
                   {{"P", "empty"}, {"P", "formula"}}},
        OracleCase{"FirstOfRepeatedKey", "[P]\r\nk=first\r\nk=second\r\n", {{"P", "k"}}},
        OracleCase{"RepeatedSection", "[A]\r\nx=1\r\n[B]\r\ny=2\r\n[A]\r\nz=3\r\n",
                   {{"A", "x"}, {"B", "y"}, {"A", "z"}}},
        OracleCase{"OtherLines", "; comment\r\n[P]\r\nno equals sign\r\n\r\nk=v\r\n",
                   {{"P", "k"}, {"P", "no equals sign"}}},
        OracleCase{"EntriesBeforeAnySection", "k=v\r\n[P]\r\nk=w\r\n", {{"P", "k"}}},
        OracleCase{"GbkBytes", "[\xC9\xE8\xD6\xC3]\r\n\xC3\xFB\xB3\xC6=\xD6\xD0\xCE\xC4\r\n",
                   {{"\xC9\xE8\xD6\xC3", "\xC3\xFB\xB3\xC6"}}},
        OracleCase{"NoFinalLineEnd", "[P]\r\nk=last", {{"P", "k"}}}),
    [](const ::testing::TestParamInfo<OracleCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kestra::config
