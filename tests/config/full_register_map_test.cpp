// The full dialog's map as a window and the engine rely on it: every name it
// refers to exists, the orders cover exactly the words they should, and the
// texts a window shows carry their odd blanks and colons.
#include "config/full_register_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "config/map_default_words.h"

namespace kestra::config {
namespace {

// Checks the full dialog's register map as static data. Every control, word and address named by
// its word rows, bit rules, counters, and save and load orders must be found, and control names
// must be unique. The sizes of the word, read, update and save orders are fixed. Captions,
// tooltips, items and address texts must match byte for byte, including blanks and colon forms.
// Each control kind is tied to its length and key filter, and MapDefaultWords must give the listed
// defaults. Every test reads the one map through a const reference.
const RegisterMap& map = FullRegisterMap();

// An empty control name in a word, save or load row means the row drives no control. A negative
// address in a save or load row means it has no word. Only the names and addresses that are
// present are looked up, and a failed lookup prints what was not found.
TEST(FullRegisterMap, EveryNamedControlExists) {
  for (const WordRow& word : map.words) {
    if (!word.control.empty()) {
      EXPECT_NE(map.FindControl(word.control), nullptr) << word.control;
    }
  }
  for (const BitRule& rule : map.bitRules) {
    EXPECT_NE(map.FindControl(rule.control), nullptr) << rule.control;
    EXPECT_NE(map.FindWord(rule.address), nullptr) << rule.address;
  }
  for (const CounterRow& counter : map.counters) {
    EXPECT_NE(map.FindControl(counter.control), nullptr) << counter.control;
  }
  for (const IniSaveRow& row : map.saveOrder) {
    if (!row.control.empty()) {
      EXPECT_NE(map.FindControl(row.control), nullptr) << row.control;
    }
    if (row.address >= 0) {
      EXPECT_NE(map.FindWord(row.address), nullptr) << row.address;
    }
  }
  for (const IniLoadRow& row : map.loadOrder) {
    if (!row.control.empty()) {
      EXPECT_NE(map.FindControl(row.control), nullptr) << row.control;
    }
    if (row.address >= 0) {
      EXPECT_NE(map.FindWord(row.address), nullptr) << row.address;
    }
  }
  std::set<std::string_view> names;
  for (const ControlRow& control : map.controls) {
    // insert(...).second is false when the same name is inserted a second time, so a duplicate
    // control name fails here. Only the upper bound of the tab index is checked.
    EXPECT_TRUE(names.insert(control.name).second) << control.name;
    EXPECT_LT(control.tab, static_cast<int>(map.tabs.size()));
  }
}

TEST(FullRegisterMap, HandlesNinetyThreeWordsReadNinetyFourTimesAndWritesEightySeven) {
  EXPECT_EQ(map.words.size(), 93u);
  EXPECT_EQ(map.readOrder.size(), 94u);
  // With 94 entries but 93 distinct addresses, and 0x40 counted twice, 0x40 is read twice and
  // every other address once.
  EXPECT_EQ(std::count(map.readOrder.begin(), map.readOrder.end(), 0x40), 2);
  EXPECT_EQ(std::set<int>(map.readOrder.begin(), map.readOrder.end()).size(), 93u);
  EXPECT_EQ(map.updateOrder.size(), 87u);
  // These addresses are gaps that have no word row at all.
  for (int address : {0x17, 0x29, 0x49, 0x58, 0x77}) EXPECT_EQ(map.FindWord(address), nullptr);
  // These are the six read-only words, and none may appear in the update order. The 93 words less
  // these six matches the 87 entries checked above.
  for (int address : {0x0C, 0x0D, 0x4A, 0x4B, 0x4C, 0x4D}) {
    EXPECT_EQ(map.FindWord(address)->direction, Direction::kReadOnly);
    EXPECT_EQ(std::count(map.updateOrder.begin(), map.updateOrder.end(), address), 0);
  }
  EXPECT_EQ(map.saveOrder.size(), 86u);
}

// Read and write texts keep the case the map gives them, even when the two texts of one word
// differ (0x2E reads as "2e" and writes as "2E"). They must not be normalised.
TEST(FullRegisterMap, AddressTextsKeepTheirCase) {
  EXPECT_EQ(map.FindWord(0x2E)->readAddress, "2e");
  EXPECT_EQ(map.FindWord(0x2E)->writeAddress, "2E");
  EXPECT_EQ(map.FindWord(0x3D)->readAddress, "3d");
  EXPECT_EQ(map.FindWord(0x7A)->writeAddress, "7a");
  EXPECT_EQ(map.FindWord(0x7F)->readAddress, "7f");
  EXPECT_EQ(map.FindWord(0x4E)->readAddress, "4E");
  EXPECT_EQ(map.FindWord(0x0A)->writeAddress, "0A");
}

// Trailing and doubled blanks are part of the expected texts. So are a full-width colon in some
// tooltips against an ASCII one in others, a full-width comma, and a newline inside a caption.
// Changing any of them fails here.
TEST(FullRegisterMap, TheWindowTextsAreExact) {
  EXPECT_EQ(map.FindControl("TphWidth")->caption, "打印头宽度: ");
  EXPECT_EQ(map.FindControl("RgRibbonFind")->caption, "色带探测方式 ");
  EXPECT_EQ(map.FindControl("RgPrnMode")->tooltip, "地址:0x1D ");
  EXPECT_EQ(map.FindControl("RgPrnMode")->items[0], "热敏  ");
  EXPECT_EQ(map.FindControl("RgTagMode")->items[1], "标记/距离 ");
  EXPECT_EQ(map.FindControl("RgTPHType")->tooltip, "地址:0x2d");
  EXPECT_EQ(map.FindControl("Edzifuji")->tooltip, "地址:0x3c");
  EXPECT_EQ(map.FindControl("communication")->tooltip, "地址：0x33");
  EXPECT_EQ(map.FindControl("RgCSMode")->tooltip, "地址:0x33");
  EXPECT_EQ(map.FindControl("CUTNORECORD")->tooltip, "地址：0x4C,0x4D");
  EXPECT_EQ(map.FindControl("CUTNORECORD")->caption, "切刀切纸\n次数历史记录:");
  EXPECT_EQ(map.FindControl("PrintDistanceRecord")->tooltip, "地址:0x0C,0x0D");
  EXPECT_EQ(map.FindControl("EXTEND_RAM_NAME")->tooltip, "地址:0x4F，斑马指令");
  EXPECT_EQ(map.FindControl("EditUserID")->tooltip, "地址:0x50");
  EXPECT_EQ(map.FindControl("TphToScan")->caption, "TPH<-->SCAN:");
  EXPECT_EQ(map.tabs[2].caption, "机器特性设置:");
}

// A hex word edit takes four characters. A counter edit takes decimal keys and starts disabled. A
// free edit has no key filter and maxLength 0. An option group's starting index must lie below its
// item count; a negative index passes.
TEST(FullRegisterMap, ControlKindsFiltersAndStates) {
  int extended = 0;
  for (const ControlRow& control : map.controls) {
    if (control.extendedGroup) ++extended;
    switch (control.kind) {
      case ControlKind::kWordEdit:
        EXPECT_EQ(control.maxLength, 4) << control.name;
        EXPECT_EQ(control.keyFilter, KeyFilter::kHexWord) << control.name;
        break;
      case ControlKind::kCounterEdit:
        EXPECT_EQ(control.keyFilter, KeyFilter::kDecimal) << control.name;
        EXPECT_FALSE(control.initiallyEnabled) << control.name;
        break;
      case ControlKind::kFreeEdit:
        EXPECT_EQ(control.keyFilter, KeyFilter::kNone) << control.name;
        EXPECT_EQ(control.maxLength, 0) << control.name;
        break;
      case ControlKind::kOptionGroup:
        EXPECT_LT(control.initialIndex, static_cast<int>(control.items.size())) << control.name;
        break;
      case ControlKind::kCheckBox:
        break;
    }
  }
  // 26 controls belong to the extended group.
  EXPECT_EQ(extended, 26);
  // These states are set per control, beyond the rules per kind above.
  for (const char* hidden : {"Flag1", "FLAG2", "FLAG3", "FLAG4", "TphToScan"}) {
    EXPECT_TRUE(map.FindControl(hidden)->hidden) << hidden;
  }
  for (const char* disabled : {"TphStorbeTimeMin", "TphStorbeTimeMax", "Edzifujijianpan"}) {
    EXPECT_FALSE(map.FindControl(disabled)->initiallyEnabled) << disabled;
  }
  EXPECT_EQ(map.FindControl("RgBaudeRate")->initialIndex, 2);
  EXPECT_TRUE(map.FindControl("CbSerilCheck")->initiallyChecked);
  EXPECT_TRUE(map.FindControl("CbSerilCheck")->inFrame);
}

// MapDefaultWords gives one word per address, indexed by the address. Words whose default is zero
// come back as 0x0000, as 0x21, 0x3E and 0x0A show.
TEST(FullRegisterMap, DefaultWordsAreTheFileDefaults) {
  const auto words = MapDefaultWords(FullRegisterMap());
  EXPECT_EQ(words[0x00], 0x0400);
  EXPECT_EQ(words[0x06], 0x00E4);  // the fallback of a 0000 head-to-sensor (F) entry
  EXPECT_EQ(words[0x0E], 0x0050);  // "50"
  EXPECT_EQ(words[0x1D], 0x0070);
  EXPECT_EQ(words[0x40], 0x0001);  // the extended block's default
  EXPECT_EQ(words[0x45], 0x0002);
  EXPECT_EQ(words[0x4E], 0x0045);
  EXPECT_EQ(words[0x7D], 0x00FA);
  EXPECT_EQ(words[0x21], 0x0000);
  EXPECT_EQ(words[0x3E], 0x0000);
  EXPECT_EQ(words[0x0A], 0x0000);
}

}  // namespace
}  // namespace kestra::config
