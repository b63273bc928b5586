// What the full and the legacy register maps hold alike: the option texts
// both windows show word for word, the bit layout of the words 0x1D
// (SystemSet1), 0x1E (SystemSet2), 0x1F (SystemSet3, but for one bit) and
// 0x20 (CommSet), which both families of printers pack the same way, and the
// words and file entries both list with the same captions, keys and defaults.
// Lists that only look alike (the baud rates, the cutter flag, the
// key-and-lamp sets, the 0x1A caption) stay in each map.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/translatable.h"
#include "config/register_map.h"

namespace kestra::config::shared_rows {

// clang-format off
inline constexpr std::string_view kRgPrnModeItems[] = {QT_TRANSLATE_NOOP("Registers", "热敏  "), QT_TRANSLATE_NOOP("Registers", "热转印")};
// Read through the one-bit RgPaperType rule at 0x1D bit 6, so the two items cover both bit values.
// The trailing space is part of the text and of the translation source, so trimming it changes
// what the translator looks up and what the window shows.
inline constexpr std::string_view kRgPaperTypeItems[] = {QT_TRANSLATE_NOOP("Registers", "标记纸 "), QT_TRANSLATE_NOOP("Registers", "连续纸")};
// The two-bit RgOutPaperMode field at 0x1D bits 4 and 5 uses kFourWay both ways: field value 2
// selects item 2 and item 2 builds 2. All four field values therefore have an item, and the items
// must stay in this order.
inline constexpr std::string_view kRgOutPaperModeItems[] = {QT_TRANSLATE_NOOP("Registers", "切刀 "), QT_TRANSLATE_NOOP("Registers", "剥离 "), QT_TRANSLATE_NOOP("Registers", "撕离 "), QT_TRANSLATE_NOOP("Registers", "回卷")};
// Read through the one-bit RgTagMode rule at 0x1D bit 1; the padding spaces belong to the shown
// text and its translation key.
inline constexpr std::string_view kRgTagModeItems[] = {QT_TRANSLATE_NOOP("Registers", "标记  "), QT_TRANSLATE_NOOP("Registers", "标记/距离 ")};
// Three items for a two-bit field, so the field tables below fold the fourth bit pattern onto one
// of them. Item positions are what those tables hold: 0 is the first item, 1 the second, 2 the
// third.
inline constexpr std::string_view kRgSystemUnitItems[] = {QT_TRANSLATE_NOOP("Registers", "毫米"), QT_TRANSLATE_NOOP("Registers", "点"), QT_TRANSLATE_NOOP("Registers", "英寸")};
// Every sensor-type group: the tag, exist, ribbon and head sensors.
inline constexpr std::string_view kSensorKindItems[] = {QT_TRANSLATE_NOOP("Registers", "反射"), QT_TRANSLATE_NOOP("Registers", "透射")};
// Same first text as the LCD list below but a different second text, so the two lists stay apart
// even though both sit behind one-bit rules in 0x1F.
inline constexpr std::string_view kRgExistSensorItems[] = {QT_TRANSLATE_NOOP("Registers", "安装"), QT_TRANSLATE_NOOP("Registers", "未安装")};
// Read through the RginstallLCD rule at 0x1F bit 2.
inline constexpr std::string_view kRginstallLCDItems[] = {QT_TRANSLATE_NOOP("Registers", "安装"), QT_TRANSLATE_NOOP("Registers", "不安装")};
// The handshake bit is 0x20 bit 7 in the CommSet rules; two items for one bit.
inline constexpr std::string_view kRgHandShakeItems[] = {QT_TRANSLATE_NOOP("Registers", "硬握手"), QT_TRANSLATE_NOOP("Registers", "软握手")};
// The data-bit choice is 0x20 bit 6; the item order follows the one-bit index rule.
inline constexpr std::string_view kRgDataBitItems[] = {QT_TRANSLATE_NOOP("Registers", "8位"), QT_TRANSLATE_NOOP("Registers", "7位")};
// The order odd, even, none is the item index that kParityDecode yields and kParityBuild reads, so
// reordering these items would silently swap the parity the printer receives.
inline constexpr std::string_view kRgParityItems[] = {QT_TRANSLATE_NOOP("Registers", "奇校验"), QT_TRANSLATE_NOOP("Registers", "偶校验"), QT_TRANSLATE_NOOP("Registers", "无校验")};
// Shown by the RgStopBit rule, which is kReadOnly, so choosing another item here builds nothing
// into 0x20 bit 3.
inline constexpr std::string_view kRgStopBitItems[] = {QT_TRANSLATE_NOOP("Registers", "1位"), QT_TRANSLATE_NOOP("Registers", "2位")};
// A shared option text; a control that uses it holds the position in this list as its index.
inline constexpr std::string_view kRgElecMachineDeviceItems[] = {QT_TRANSLATE_NOOP("Registers", "双四拍"), QT_TRANSLATE_NOOP("Registers", "四相八拍")};
// The position in this list is the index the control holds; both windows show these texts
// unchanged.
inline constexpr std::string_view kRgAlignItems[] = {QT_TRANSLATE_NOOP("Registers", "中间对齐"), QT_TRANSLATE_NOOP("Registers", "左对齐")};
// The item texts differ only by their number, so their order is the only thing that tells the two
// apart in the index a control holds.
inline constexpr std::string_view kRgCutTypeItems[] = {QT_TRANSLATE_NOOP("Registers", "类型1"), QT_TRANSLATE_NOOP("Registers", "类型2")};
// On first, off second (the buzzer and the like).
inline constexpr std::string_view kOnOffItems[] = {QT_TRANSLATE_NOOP("Registers", "开启"), QT_TRANSLATE_NOOP("Registers", "关闭")};
// The only three-item list here besides the system unit; a control using it holds an index from 0
// to 2.
inline constexpr std::string_view kRgSensorSetItems[] = {QT_TRANSLATE_NOOP("Registers", "同时安装"), QT_TRANSLATE_NOOP("Registers", "单反射安装"), QT_TRANSLATE_NOOP("Registers", "单透射安装")};
// Shared text for the strobe-mode choice; the item position is the index kept in the record.
inline constexpr std::string_view kRgCSModeItems[] = {QT_TRANSLATE_NOOP("Registers", "双选通"), QT_TRANSLATE_NOOP("Registers", "单选通")};

// Field tables: the item index for field value 0..3, and the field value for
// item 0, 1, 2, ...
inline constexpr int kFourWay[] = {0, 1, 2, 3};
// Two bits 01 mean inch and 10 (also 11) dot.
inline constexpr int kSystemUnitDecode[] = {0, 2, 1, 1};
// Indexed by item: millimetres (0) build 00, dots (1) build 10, inches (2) build 01. A word read
// as 11 decodes to dots and is written back as 10, so read and build do not give back every bit
// pattern. There is one entry per item of kRgSystemUnitItems.
inline constexpr int kSystemUnitBuild[] = {0, 2, 1};
// 00 and 01 both mean no parity, 10 odd, 11 even.
inline constexpr int kParityDecode[] = {2, 2, 0, 1};
// Indexed by item: odd (0) builds 10, even (1) builds 11, none (2) builds 00. A word read with 01
// decodes to no parity and is sent back as 00, so an update can change these bits even when the
// shown choice is unchanged.
inline constexpr int kParityBuild[] = {2, 3, 0};

// 0x1D SystemSet1
inline constexpr BitRule kSystemSet1Rules[] = {
    {0x1D, 7, 1, "RgPrnMode", BitRuleKind::kIndex},
    {0x1D, 6, 1, "RgPaperType", BitRuleKind::kIndex},
    {0x1D, 4, 2, "RgOutPaperMode", BitRuleKind::kField, kFourWay, kFourWay},
    {0x1D, 3, 1, "CbDoubleBufPrint", BitRuleKind::kInverted},
    {0x1D, 1, 1, "RgTagMode", BitRuleKind::kIndex},
};

// 0x1E SystemSet2
inline constexpr BitRule kSystemSet2Rules[] = {
    {0x1E, 7, 1, "CbSerilCheck", BitRuleKind::kTicked},
    {0x1E, 6, 1, "CbInstructionCheck", BitRuleKind::kTicked},
    {0x1E, 5, 1, "CbOpenEnterPaper", BitRuleKind::kTicked},
    {0x1E, 4, 1, "CbLockPanel", BitRuleKind::kTicked},
    {0x1E, 3, 1, "CbAutoReturn", BitRuleKind::kTicked},
    {0x1E, 2, 1, "CbRealTimeAllow", BitRuleKind::kInverted},
    {0x1E, 0, 2, "RgSystemUnit", BitRuleKind::kField, kSystemUnitDecode, kSystemUnitBuild},
};

// 0x1F SystemSet3: the sensors and the display; the full map adds a bit.
inline constexpr BitRule kSystemSet3SensorRules[] = {
    {0x1F, 7, 1, "RgTagSensor", BitRuleKind::kIndex},
    {0x1F, 6, 1, "RgExistSensorType", BitRuleKind::kIndex},
    {0x1F, 5, 1, "RgRibbonSensortype", BitRuleKind::kIndex},
    {0x1F, 4, 1, "RgHeadSensorType", BitRuleKind::kIndex},
    {0x1F, 3, 1, "RgExistSensor", BitRuleKind::kIndex},
    {0x1F, 2, 1, "RginstallLCD", BitRuleKind::kIndex},
};

// 0x20 CommSet: the stop bits are shown but the printer keeps its own, which a
// changed setting here must not disturb.
inline constexpr BitRule kCommSetRules[] = {
    {0x20, 7, 1, "RgHandShake", BitRuleKind::kIndex},
    {0x20, 6, 1, "RgDataBit", BitRuleKind::kIndex},
    {0x20, 4, 2, "RgParity", BitRuleKind::kField, kParityDecode, kParityBuild},
    {0x20, 3, 1, "RgStopBit", BitRuleKind::kReadOnly},
};
// clang-format on

// clang-format off
// The words both families of printers hold at the same addresses with the
// same captions.
inline constexpr WordRow kWords02To19[] = {
    {0x02, "02", "02", Encoding::kText, Direction::kReadWrite, "FlagSeek", {}, QT_TRANSLATE_NOOP("Registers", "寻找标记距离:")},
    {0x03, "03", "03", Encoding::kText, Direction::kReadWrite, "TphWidth", {}, QT_TRANSLATE_NOOP("Registers", "打印头宽度: ")},
    {0x04, "04", "04", Encoding::kText, Direction::kReadWrite, "PrintBufferLen", {}, QT_TRANSLATE_NOOP("Registers", "打印缓冲宽度:")},
    {0x05, "05", "05", Encoding::kText, Direction::kReadWrite, "TPH_Sensor_T", {}, "TPH<--->S(T):"},
    {0x06, "06", "06", Encoding::kText, Direction::kReadWrite, "TPH_Sensor_F", {}, "TPH<--->S(F):"},
    {0x07, "07", "07", Encoding::kText, Direction::kReadWrite, "TphToTear", {}, QT_TRANSLATE_NOOP("Registers", "TPH<--->Teer:")},
    {0x08, "08", "08", Encoding::kText, Direction::kReadWrite, "TphToPeel", {}, QT_TRANSLATE_NOOP("Registers", "TPH<--->Peer:")},
    {0x09, "09", "09", Encoding::kText, Direction::kReadWrite, "TphToCutter", {}, "TPH<--->Cut:"},
    {0x0A, "0A", "0A", Encoding::kCounterPart, Direction::kReadWrite, "", {}, QT_TRANSLATE_NOOP("Registers", "张数记录(张):")},
    {0x0B, "0B", "0B", Encoding::kCounterPart, Direction::kReadWrite, "", {}, QT_TRANSLATE_NOOP("Registers", "张数记录(张):")},
    {0x0C, "0C", "0C", Encoding::kCounterPart, Direction::kReadOnly, "", {}, QT_TRANSLATE_NOOP("Registers", "距离记录(米):")},
    {0x0D, "0D", "0D", Encoding::kCounterPart, Direction::kReadOnly, "", {}, QT_TRANSLATE_NOOP("Registers", "距离记录(米):")},
    {0x0E, "0E", "0E", Encoding::kText, Direction::kReadWrite, "TphResolution", {}, QT_TRANSLATE_NOOP("Registers", "打印头分辨率:")},
    {0x0F, "0F", "0F", Encoding::kText, Direction::kReadWrite, "PrintSpeed", {}, QT_TRANSLATE_NOOP("Registers", "打印速度:")},
    {0x10, "10", "10", Encoding::kText, Direction::kReadWrite, "FeedSpeed", {}, QT_TRANSLATE_NOOP("Registers", "进纸速度:")},
    {0x11, "11", "11", Encoding::kText, Direction::kReadWrite, "BackFeedSpeed", {}, QT_TRANSLATE_NOOP("Registers", "退纸速度:")},
    {0x12, "12", "12", Encoding::kText, Direction::kReadWrite, "HeatTime", {}, QT_TRANSLATE_NOOP("Registers", "打印浓度:")},
    {0x13, "13", "13", Encoding::kText, Direction::kReadWrite, "FlagAD", {}, QT_TRANSLATE_NOOP("Registers", "标记阈值:")},
    {0x14, "14", "14", Encoding::kText, Direction::kReadWrite, "PaperOutAD", {}, QT_TRANSLATE_NOOP("Registers", "缺纸阈值:")},
    {0x15, "15", "15", Encoding::kText, Direction::kReadWrite, "ExitAD", {}, QT_TRANSLATE_NOOP("Registers", "存在阈值:")},
    {0x16, "16", "16", Encoding::kText, Direction::kReadWrite, "RibbonAD", {}, QT_TRANSLATE_NOOP("Registers", "色带阈值:")},
    {0x18, "18", "18", Encoding::kText, Direction::kReadWrite, "TearOffAdjust", {}, QT_TRANSLATE_NOOP("Registers", "撕离位置调整:")},
    {0x19, "19", "19", Encoding::kText, Direction::kReadWrite, "PeelOffAdjust", {}, QT_TRANSLATE_NOOP("Registers", "剥离位置调整:")},
};
// Starts at 0x1B because 0x1A keeps a different caption in each map. The four kBits rows 0x1D to
// 0x20 name no control; the rule tables above give their fields. 0x21 is the baud code word tied
// to RgBaudeRate, whose rate list stays in each map.
inline constexpr WordRow kWords1BTo28[] = {
    {0x1B, "1B", "1B", Encoding::kText, Direction::kReadWrite, "PrintYAdjust", {}, QT_TRANSLATE_NOOP("Registers", "打印纵向调整:")},
    {0x1C, "1C", "1C", Encoding::kText, Direction::kReadWrite, "PrintXAdjust", {}, QT_TRANSLATE_NOOP("Registers", "打印横向调整:")},
    {0x1D, "1D", "1D", Encoding::kBits, Direction::kReadWrite, "", {}, "SystemSet1"},
    {0x1E, "1E", "1E", Encoding::kBits, Direction::kReadWrite, "", {}, "SystemSet2"},
    {0x1F, "1F", "1F", Encoding::kBits, Direction::kReadWrite, "", {}, "SystemSet3"},
    {0x20, "20", "20", Encoding::kBits, Direction::kReadWrite, "", {}, "CommSet"},
    {0x21, "21", "21", Encoding::kBaudCode, Direction::kReadWrite, "RgBaudeRate", {}, QT_TRANSLATE_NOOP("Registers", "每秒位数")},
    {0x22, "22", "22", Encoding::kText, Direction::kReadWrite, "SystemBufferSize", {}, QT_TRANSLATE_NOOP("Registers", "系统缓冲:")},
    {0x23, "23", "23", Encoding::kText, Direction::kReadWrite, "MotorSpeedUpBeging", {}, QT_TRANSLATE_NOOP("Registers", "电机加速起速:")},
    {0x24, "24", "24", Encoding::kText, Direction::kReadWrite, "MotorSpeedUpEnd", {}, QT_TRANSLATE_NOOP("Registers", "电机加速终速:")},
    {0x25, "25", "25", Encoding::kText, Direction::kReadWrite, "MotorSpeedUpStep", {}, QT_TRANSLATE_NOOP("Registers", "电机加速步数:")},
    {0x26, "26", "26", Encoding::kText, Direction::kReadWrite, "TphStorbeTimeMin", {}, QT_TRANSLATE_NOOP("Registers", "最小选通:")},
    {0x27, "27", "27", Encoding::kText, Direction::kReadWrite, "TphStorbeTimeMax", {}, QT_TRANSLATE_NOOP("Registers", "最大选通:")},
    {0x28, "28", "28", Encoding::kText, Direction::kReadWrite, "ValidSpeed", {}, QT_TRANSLATE_NOOP("Registers", "速度上下限制:")},
};

// File entries both maps load alike (key, default and control).
inline constexpr IniLoadRow kLoadPrintBufferLenToPrintXAdjust[] = {
    {IniLoadKind::kControlText, "Print Buffer Len", "PrintBufferLen", "0050", "PrintBufferLen"},
    {IniLoadKind::kControlText, "TPH To Sensor(T) Distance", "TPH_Sensor_T", "00E4", "TPH_Sensor_T"},
    {IniLoadKind::kControlText, "TPH To Sensor(F) Distance", "TPH_Sensor_F", "0000", "TPH_Sensor_F"},
    {.kind = IniLoadKind::kFallback, .section = "TPH To Sensor(T) Distance", .key = "TPH_Sensor_F", .defaultValue = "00E4", .control = "TPH_Sensor_F", .fallbackTrigger = "0000"},
    {IniLoadKind::kControlText, "Tph To Tear", "TphToTear", "00CC", "TphToTear"},
    {IniLoadKind::kControlText, "Tph To Peel", "TphToPeel", "00CC", "TphToPeel"},
    {IniLoadKind::kControlText, "Tph To Cutter", "TphToCutter", "00CC", "TphToCutter"},
    {IniLoadKind::kControlText, "Print Ticket Number", "PrintTicketNumber", "0000", "PrintTicketNumber"},
    {IniLoadKind::kControlText, "Print Distance Record", "PrintDistanceRecord", "0000", "PrintDistanceRecord"},
    {IniLoadKind::kControlText, "Tph Resolution", "TphResolution", "50", "TphResolution"},
    {IniLoadKind::kControlText, "Print Speed", "PrintSpeed", "0048", "PrintSpeed"},
    {IniLoadKind::kControlText, "Feed Speed", "FeedSpeed", "0048", "FeedSpeed"},
    {IniLoadKind::kControlText, "Back Feed Speed", "BackFeedSpeed", "0048", "BackFeedSpeed"},
    {IniLoadKind::kControlText, "Heat Time", "HeatTime", "0100", "HeatTime"},
    {IniLoadKind::kControlText, "Flag AD", "FlagAD", "007F", "FlagAD"},
    {IniLoadKind::kControlText, "Paper Out AD", "PaperOutAD", "007F", "PaperOutAD"},
    {IniLoadKind::kControlText, "Exit AD", "ExitAD", "007F", "ExitAD"},
    {IniLoadKind::kControlText, "Ribbon AD", "RibbonAD", "007F", "RibbonAD"},
    {IniLoadKind::kControlText, "Tear Off Adjust", "TearOffAdjust", "0100", "TearOffAdjust"},
    {IniLoadKind::kControlText, "Peel Off Adjust", "PeelOffAdjust", "0100", "PeelOffAdjust"},
    {IniLoadKind::kControlText, "Cutter Off Adjust", "CutterOffAdjust", "0100", "CutterOffAdjust"},
    {IniLoadKind::kControlText, "Print Y Adjust", "PrintYAdjust", "0000", "PrintYAdjust"},
    {IniLoadKind::kControlText, "Print X Adjust", "PrintXAdjust", "0000", "PrintXAdjust"},
};
// Kept apart from the table above so a map can join them with rows of its own in between. The
// defaults are the text a control gets when the file lacks the key, written as the file carries
// it.
inline constexpr IniLoadRow kLoadSystemBufferSizeToValidSpeed[] = {
    {IniLoadKind::kControlText, "System Buffer Size", "SystemBufferSize", "0020", "SystemBufferSize"},
    {IniLoadKind::kControlText, "Motor SpeedUp Beging", "MotorSpeedUpBeging", "0044", "MotorSpeedUpBeging"},
    {IniLoadKind::kControlText, "Motor SpeedUp End", "MotorSpeedUpEnd", "0048", "MotorSpeedUpEnd"},
    {IniLoadKind::kControlText, "Motor SpeedUp Step", "MotorSpeedUpStep", "0040", "MotorSpeedUpStep"},
    {IniLoadKind::kControlText, "TphStorbe Time Min", "TphStorbeTimeMin", "012C", "TphStorbeTimeMin"},
    {IniLoadKind::kControlText, "TphStorbe Time Max", "TphStorbeTimeMax", "01F4", "TphStorbeTimeMax"},
    {IniLoadKind::kControlText, "Valid Speed", "ValidSpeed", "4C47", "ValidSpeed"},
};

// File entries both maps save alike, in the same order.
inline constexpr IniSaveRow kSavePrintBufferLenToTphToCutter[] = {
    {"Print Buffer Len", "PrintBufferLen", IniValueKind::kControlText, "PrintBufferLen"},
    {"TPH To Sensor(T) Distance", "TPH_Sensor_T", IniValueKind::kControlText, "TPH_Sensor_T"},
    {"TPH To Sensor(F) Distance", "TPH_Sensor_F", IniValueKind::kControlText, "TPH_Sensor_F"},
    {"Tph To Tear", "TphToTear", IniValueKind::kControlText, "TphToTear"},
    {"Tph To Peel", "TphToPeel", IniValueKind::kControlText, "TphToPeel"},
    {"Tph To Cutter", "TphToCutter", IniValueKind::kControlText, "TphToCutter"},
};
// The save tables keep the order in which entries are written, which differs from the load order.
// Heat Time is saved right after Tph Resolution but loaded after Back Feed Speed, and System
// Buffer Size is saved last but loaded first of its group.
inline constexpr IniSaveRow kSaveTphResolutionToTearOffAdjust[] = {
    {"Tph Resolution", "TphResolution", IniValueKind::kControlText, "TphResolution"},
    {"Heat Time", "HeatTime", IniValueKind::kControlText, "HeatTime"},
    {"Print Speed", "PrintSpeed", IniValueKind::kControlText, "PrintSpeed"},
    {"Feed Speed", "FeedSpeed", IniValueKind::kControlText, "FeedSpeed"},
    {"Back Feed Speed", "BackFeedSpeed", IniValueKind::kControlText, "BackFeedSpeed"},
    {"Flag AD", "FlagAD", IniValueKind::kControlText, "FlagAD"},
    {"Paper Out AD", "PaperOutAD", IniValueKind::kControlText, "PaperOutAD"},
    {"Exit AD", "ExitAD", IniValueKind::kControlText, "ExitAD"},
    {"Ribbon AD", "RibbonAD", IniValueKind::kControlText, "RibbonAD"},
    {"Tear Off Adjust", "TearOffAdjust", IniValueKind::kControlText, "TearOffAdjust"},
};
// Ends with System Buffer Size, after the motor and strobe entries, in the order the entries are
// written, not the address order of the words they fill.
inline constexpr IniSaveRow kSavePeelOffAdjustToSystemBufferSize[] = {
    {"Peel Off Adjust", "PeelOffAdjust", IniValueKind::kControlText, "PeelOffAdjust"},
    {"Cutter Off Adjust", "CutterOffAdjust", IniValueKind::kControlText, "CutterOffAdjust"},
    {"Print Y Adjust", "PrintYAdjust", IniValueKind::kControlText, "PrintYAdjust"},
    {"Print X Adjust", "PrintXAdjust", IniValueKind::kControlText, "PrintXAdjust"},
    {"Motor SpeedUp Beging", "MotorSpeedUpBeging", IniValueKind::kControlText, "MotorSpeedUpBeging"},
    {"Motor SpeedUp End", "MotorSpeedUpEnd", IniValueKind::kControlText, "MotorSpeedUpEnd"},
    {"Motor SpeedUp Step", "MotorSpeedUpStep", IniValueKind::kControlText, "MotorSpeedUpStep"},
    {"TphStorbe Time Min", "TphStorbeTimeMin", IniValueKind::kControlText, "TphStorbeTimeMin"},
    {"TphStorbe Time Max", "TphStorbeTimeMax", IniValueKind::kControlText, "TphStorbeTimeMax"},
    {"Valid Speed", "ValidSpeed", IniValueKind::kControlText, "ValidSpeed"},
    {"System Buffer Size", "SystemBufferSize", IniValueKind::kControlText, "SystemBufferSize"},
};

// clang-format on

// The rows of several tables, one after the other, as one table: a map lists
// the shared words' rules among its own in address order.
template <typename Row, std::size_t... Count>
constexpr std::array<Row, (Count + ...)> JoinRows(const Row (&... parts)[Count]) {
  // The size is the fold of all the part lengths: joining kSystemSet1Rules (5 rows) and
  // kSystemSet2Rules (7 rows) gives 12. Each element is first value-initialised and then
  // overwritten, so Row must be default-constructible and copy-assignable in a constant
  // expression.
  std::array<Row, (Count + ...)> joined{};
  // A running write position shared by every lambda through the reference capture, so each part
  // continues where the previous one ended.
  std::size_t next = 0;
  (
      [&] {
        // The comma fold runs the immediately invoked lambdas left to right, so the rows keep
        // argument order. In the 5-plus-7 example the second part fills indexes 5 through 11 and
        // next ends at 12, exactly the array size.
        for (const Row& row : parts) joined[next++] = row;
      }(),
      ...);
  // Returned by value and built only from constexpr steps, so a map can use the joined table to
  // initialise a constexpr array of its own.
  return joined;
}

}  // namespace kestra::config::shared_rows
