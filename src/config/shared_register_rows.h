// What the full and the legacy register maps hold alike: the option texts
// both windows show word for word, and the bit layout of the words 0x1D
// (SystemSet1), 0x1E (SystemSet2) and 0x20 (CommSet), which both families of
// printers pack the same way. Lists that only look alike (the baud rates, the
// cutter flag, the key-and-lamp sets) stay in each map.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "config/register_map.h"

namespace kestra::config::shared_rows {

// clang-format off
inline constexpr std::string_view kRgPrnModeItems[] = {"热敏  ", "热转印"};
inline constexpr std::string_view kRgPaperTypeItems[] = {"标记纸 ", "连续纸"};
inline constexpr std::string_view kRgOutPaperModeItems[] = {"切刀 ", "剥离 ", "撕离 ", "回卷"};
inline constexpr std::string_view kRgTagModeItems[] = {"标记  ", "标记/距离 "};
inline constexpr std::string_view kRgSystemUnitItems[] = {"毫米", "点", "英寸"};
// Every sensor-type group: the tag, exist, ribbon and head sensors.
inline constexpr std::string_view kSensorKindItems[] = {"反射", "透射"};
inline constexpr std::string_view kRgExistSensorItems[] = {"安装", "未安装"};
inline constexpr std::string_view kRginstallLCDItems[] = {"安装", "不安装"};
inline constexpr std::string_view kRgHandShakeItems[] = {"硬握手", "软握手"};
inline constexpr std::string_view kRgDataBitItems[] = {"8位", "7位"};
inline constexpr std::string_view kRgParityItems[] = {"奇校验", "偶校验", "无校验"};
inline constexpr std::string_view kRgStopBitItems[] = {"1位", "2位"};
inline constexpr std::string_view kRgElecMachineDeviceItems[] = {"双四拍", "四相八拍"};
inline constexpr std::string_view kRgAlignItems[] = {"中间对齐", "左对齐"};
inline constexpr std::string_view kRgCutTypeItems[] = {"类型1", "类型2"};
// On first, off second (the buzzer and the like).
inline constexpr std::string_view kOnOffItems[] = {"开启", "关闭"};
inline constexpr std::string_view kRgSensorSetItems[] = {"同时安装", "单反射安装", "单透射安装"};
inline constexpr std::string_view kRgCSModeItems[] = {"双选通", "单选通"};

// Field tables: the item index for field value 0..3, and the field value for
// item 0, 1, 2, ...
inline constexpr int kFourWay[] = {0, 1, 2, 3};
// Two bits 01 mean inch and 10 (also 11) dot.
inline constexpr int kSystemUnitDecode[] = {0, 2, 1, 1};
inline constexpr int kSystemUnitBuild[] = {0, 2, 1};
// 00 and 01 both mean no parity, 10 odd, 11 even.
inline constexpr int kParityDecode[] = {2, 2, 0, 1};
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

// 0x20 CommSet: the stop bits are shown but the printer keeps its own, which a
// changed setting here must not disturb.
inline constexpr BitRule kCommSetRules[] = {
    {0x20, 7, 1, "RgHandShake", BitRuleKind::kIndex},
    {0x20, 6, 1, "RgDataBit", BitRuleKind::kIndex},
    {0x20, 4, 2, "RgParity", BitRuleKind::kField, kParityDecode, kParityBuild},
    {0x20, 3, 1, "RgStopBit", BitRuleKind::kReadOnly},
};
// clang-format on

// The rows of several tables, one after the other, as one table: a map lists
// the shared words' rules among its own in address order.
template <typename Row, std::size_t... Count>
constexpr std::array<Row, (Count + ...)> JoinRows(const Row (&... parts)[Count]) {
  std::array<Row, (Count + ...)> joined{};
  std::size_t next = 0;
  (
      [&] {
        for (const Row& row : parts) joined[next++] = row;
      }(),
      ...);
  return joined;
}

}  // namespace kestra::config::shared_rows
