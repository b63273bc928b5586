// The legacy dialog's map. The control rows follow the window's tabs, each tab
// listing its option groups, then its check boxes, then its edits; the texts
// are the window's own, blanks included.
#include "config/legacy_register_map.h"

#include "base/translatable.h"
#include "config/shared_register_rows.h"

namespace kestra::config {

namespace {

using namespace shared_rows;

// Tab rows. Each control row's .tab is an index into this array, so the 0, 1 and 2 used in
// kControls name these three tabs in order, and inserting or reordering a tab here moves every
// control on the tabs after it. QT_TRANSLATE_NOOP only marks a text for extraction under the
// "Registers" context and yields the literal itself, which is why these tables can stay constexpr.
constexpr TabRow kTabs[] = {
    {"TabSheet1", QT_TRANSLATE_NOOP("Registers", "常用设置")},
    {"TabSheet2", QT_TRANSLATE_NOOP("Registers", "高级设置")},
    {"TabSheet3", QT_TRANSLATE_NOOP("Registers", "机器特性设置")},
};

// clang-format off
constexpr std::string_view kRgBaudeRateItems[] = {"2400", "4800", "9600", "19200", "38400", "57600", "115200"};
// The two items of RgLCDRefurbish. There is one item for each value of the one-bit field of word
// 0x30 that its kIndex rule in kLaterWordRules ties the group to.
constexpr std::string_view kRgLCDRefurbishItems[] = {QT_TRANSLATE_NOOP("Registers", "不回退"), QT_TRANSLATE_NOOP("Registers", "回退")};
// Three items for RgOptionSet. Its rule reads a two-bit field of word 0x32 through
// kThreeWayDecode, which maps the field's four codes onto these three items, with code 3 landing
// on item 0. A fourth item added here would therefore never be chosen by a read.
constexpr std::string_view kRgOptionSetItems[] = {QT_TRANSLATE_NOOP("Registers", "一键一灯"), QT_TRANSLATE_NOOP("Registers", "二键二灯"), QT_TRANSLATE_NOOP("Registers", "三键三灯")};

// Every other table that names a control finds it by .name: bit rules, counters, the baud table,
// the distance divisor and the save and load rows. A rename must be made in each of them, keeping
// case; "Flag1" and "FLAG2" are spelled there exactly as here. Word edits take four hex digits,
// one 16-bit word. The two counter edits take up to ten decimal digits, enough for any 32-bit
// count (4294967295 has ten), spread over their two addresses. Fields a row leaves out take
// ControlRow's defaults.
constexpr ControlRow kControls[] = {
    // 常用设置
    {.name = "RgPrnMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印方式"), .tooltip = "地址:0x1D ", .items = kRgPrnModeItems, .initialIndex = 1},
    {.name = "RgOutPaperMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "出纸方式"), .tooltip = "地址:0x1D", .items = kRgOutPaperModeItems, .initialIndex = 0, .columns = 2},
    {.name = "RgPaperType", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "纸张类型"), .tooltip = "地址:0x1D", .items = kRgPaperTypeItems, .initialIndex = 1},
    {.name = "RgTagSensor", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标志传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 0},
    {.name = "RgExistSensor", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "是否安装存在传感器"), .tooltip = "地址:0x1F", .items = kRgExistSensorItems, .initialIndex = 1},
    {.name = "RgTagMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标记使用模式"), .tooltip = "地址:0x1D", .items = kRgTagModeItems, .initialIndex = 1},
    {.name = "RgBuzzer", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "蜂鸣器"), .tooltip = "地址:0x31", .items = kOnOffItems, .initialIndex = 0},
    {.name = "RgSystemUnit", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "系统单位"), .tooltip = "地址:0x1E", .items = kRgSystemUnitItems, .initialIndex = 0, .columns = 2},
    {.name = "RgLCDRefurbish", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "切刀回退标志"), .tooltip = "地址:0x30", .items = kRgLCDRefurbishItems, .initialIndex = 0},
    {.name = "CbOpenEnterPaper", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "开机自动上纸"), .tooltip = "地址:0x1E"},
    {.name = "CbCheckPrintMap", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "校验时打印图形"), .tooltip = "地址:0x31"},
    {.name = "CbErrorPrint", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "出错后重打印"), .tooltip = "地址:0x30"},
    {.name = "CbRealTimeAllow", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "实时指令允许"), .tooltip = "地址:0x1E", .initiallyChecked = true},
    {.name = "TearOffAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "撕离位置调整:"), .tooltip = "地址:0x18", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PeelOffAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "剥离位置调整:"), .tooltip = "地址:0x19", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "CutterOffAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "切纸位置调整: "), .tooltip = "地址:0x1A", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintYAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印纵向调整:"), .tooltip = "地址:0x1B", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintXAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印横向调整:"), .tooltip = "地址:0x1C", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintBufferLen", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印缓冲宽度:"), .tooltip = "地址:0x04", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "HeatTime", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印浓度:"), .tooltip = "地址:0x12", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintSpeed", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印速度:"), .tooltip = "地址:0x0F", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "FlagSeek", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "寻找标记距离:"), .tooltip = "地址:0x02", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    // 高级设置
    {.name = "RgBaudeRate", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "每秒位数"), .tooltip = "地址:0x21", .items = kRgBaudeRateItems, .initialIndex = 2, .columns = 2},
    {.name = "RgStopBit", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "停止位"), .tooltip = "地址:0x20", .items = kRgStopBitItems, .initialIndex = 0, .columns = 2},
    {.name = "RgDataBit", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "数据位"), .tooltip = "地址:0x20", .items = kRgDataBitItems, .initialIndex = 0, .columns = 2},
    {.name = "RgParity", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "校验位"), .tooltip = "地址:0x20", .items = kRgParityItems, .initialIndex = 2, .columns = 2},
    {.name = "RgHandShake", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "握手方式"), .tooltip = "地址:0x20", .items = kRgHandShakeItems, .initialIndex = 0, .columns = 2},
    {.name = "CbInstructionCheck", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "指令语法检查"), .tooltip = "地址:0x1E", .inFrame = true},
    {.name = "CbLockPanel", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "锁定面板按键"), .tooltip = "地址:0x1E", .inFrame = true},
    {.name = "CbSerilCheck", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "串行通讯检查"), .tooltip = "地址:0x1E", .initiallyChecked = true, .inFrame = true},
    {.name = "CbDoubleBufPrint", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "双缓冲区打印"), .tooltip = "地址:0x1D", .inFrame = true},
    {.name = "CbAutoReturn", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "自动返回信息"), .tooltip = "地址:0x1E", .inFrame = true},
    {.name = "CbDynicCheck", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "动态校验标记"), .tooltip = "地址:0x30", .initiallyChecked = true, .inFrame = true},
    {.name = "LabelLen", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标签长度:"), .tooltip = "地址:0x00", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "FlagAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记阈值:"), .tooltip = "地址:0x13", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "RibbonAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "色带阈值:"), .tooltip = "地址:0x16", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PaperOutAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "缺纸阈值:"), .tooltip = "地址:0x14", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "ExitAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "存在阈值:"), .tooltip = "地址:0x15", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    // Two file-only marks: saved with the settings, never read back and
    // never sent to the printer.
    {.name = "Flag1", .kind = ControlKind::kWordEdit, .tab = 1, .caption = "Flag1", .tooltip = "", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kNone},
    {.name = "FLAG2", .kind = ControlKind::kWordEdit, .tab = 1, .caption = "Flag2", .tooltip = "", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kNone},
    // 机器特性设置
    {.name = "RgCutType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "切刀类型"), .tooltip = "地址:0x30", .items = kRgCutTypeItems, .initialIndex = 1},
    {.name = "RgExistSensorType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "存在传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 1},
    {.name = "RgHeadSensorType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "头位置传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 1},
    {.name = "RgSensorSet", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "传感器设置"), .tooltip = "地址:0x32", .items = kRgSensorSetItems, .initialIndex = 1, .columns = 2},
    {.name = "RgRibbonSensortype", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "色带传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 1},
    {.name = "RgCSMode", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "选通方式"), .tooltip = "地址:0x33", .items = kRgCSModeItems, .initialIndex = 0},
    {.name = "RgElecMachineDevice", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机驱动方式"), .tooltip = "地址:0x30", .items = kRgElecMachineDeviceItems, .initialIndex = 0},
    {.name = "RgAlign", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "对齐方式"), .tooltip = "地址:0x30", .items = kRgAlignItems, .initialIndex = 0},
    {.name = "RgOptionSet", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "操作设置"), .tooltip = "地址:0x32", .items = kRgOptionSetItems, .initialIndex = 0, .columns = 2},
    {.name = "RginstallLCD", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "是否安装液晶"), .tooltip = "地址:0x1F", .items = kRginstallLCDItems, .initialIndex = 1},
    {.name = "RgRibbonFind", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "字体平滑放大"), .tooltip = "地址:0x31", .items = kOnOffItems, .initialIndex = 0},
    {.name = "TphWidth", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "打印头宽度: "), .tooltip = "地址:0x03", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphResolution", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "打印头分辨率:"), .tooltip = "地址:0x0E", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "MotorSpeedUpBeging", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机加速起速:"), .tooltip = "地址:0x23", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "MotorSpeedUpEnd", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机加速终速:"), .tooltip = "地址:0x24", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "MotorSpeedUpStep", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机加速步数:"), .tooltip = "地址:0x25", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintTicketNumber", .kind = ControlKind::kCounterEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "张数记录(张):"), .tooltip = "地址:0x0A,0x0B", .initiallyEnabled = false, .maxLength = 10, .keyFilter = KeyFilter::kDecimal},
    {.name = "PrintDistanceRecord", .kind = ControlKind::kCounterEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "距离记录(米):"), .tooltip = "地址:0x0C,0x0D", .initiallyEnabled = false, .maxLength = 10, .keyFilter = KeyFilter::kDecimal},
    {.name = "TphStorbeTimeMax", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "最大选通:"), .tooltip = "地址:0x27", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphStorbeTimeMin", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "最小选通:"), .tooltip = "地址:0x26", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TPH_Sensor_F", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<--->S(F):", .tooltip = "地址:0x06", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TPH_Sensor_T", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<--->S(T):", .tooltip = "地址:0x05", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToTear", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "TPH<--->Teer:"), .tooltip = "地址:0x07", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToPeel", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "TPH<--->Peer:"), .tooltip = "地址:0x08", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToCutter", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<--->Cut:", .tooltip = "地址:0x09", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "SystemBufferSize", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "系统缓冲:"), .tooltip = "地址:0x22", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "FeedSpeed", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "进纸速度:"), .tooltip = "地址:0x10", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "BackFeedSpeed", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "退纸速度:"), .tooltip = "地址:0x11", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "ValidSpeed", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "速度上下限制:"), .tooltip = "地址:0x28", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToScan", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<-->SCAN:", .tooltip = "", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
};

// The row for 0x00 ties that word to the LabelLen edit as text, readable and writable. Its caption
// repeats the control's own, colon included.
constexpr WordRow kWord00[] = {
    {0x00, "00", "00", Encoding::kText, Direction::kReadWrite, "LabelLen", {}, QT_TRANSLATE_NOOP("Registers", "标签长度:")},
};
// Unlike the full window's, this caption ends in a blank.
constexpr WordRow kWord1A[] = {
    {0x1A, "1A", "1A", Encoding::kText, Direction::kReadWrite, "CutterOffAdjust", {}, QT_TRANSLATE_NOOP("Registers", "切纸位置调整: ")},
};
// The packed words 0x30 to 0x33 have no control of their own (empty name); the controls that show
// their bits are reached through kLaterWordRules instead. Their captions are the keys under which
// kSaveCountersAndWords and kLoadSystemSet4ToSpecialFun store them.
constexpr WordRow kWords30To33[] = {
    {0x30, "30", "30", Encoding::kBits, Direction::kReadWrite, "", {}, "SystemSet4"},
    {0x31, "31", "31", Encoding::kBits, Direction::kReadWrite, "", {}, "SystemSet5"},
    {0x32, "32", "32", Encoding::kBits, Direction::kReadWrite, "", {}, "PrinterConfig"},
    {0x33, "33", "33", Encoding::kBits, Direction::kReadWrite, "", {}, "SpecialFun"},
};
// JoinRows concatenates its arguments in the order given. The word list therefore runs 0x00, the
// first shared block, 0x1A, the second shared block, then 0x30 to 0x33, and moving a block here
// moves its words in that list.
constexpr auto kWords = JoinRows(kWord00, kWords02To19, kWord1A, kWords1BTo28, kWords30To33);

// The fourth code, 11, is not a setting of these printers: it shows as item 0.
constexpr int kThreeWayDecode[] = {0, 1, 2, 0};
// The reverse table: item i is written back as code kThreeWayBuild[i]. Together with
// kThreeWayDecode, a read of code 3 shows item 0 and is saved as code 0, while codes 0, 1 and 2
// come back unchanged after a read and a save.
constexpr int kThreeWayBuild[] = {0, 1, 2};

// Each row gives the word, the lowest bit of its field, the field's width in bits, the control,
// and how the field maps to the control. For 0x30 to 0x33, these rows and the kPreserved masks
// split each word exactly. 0x30's rows take bits 7, 6, 4, 3, 2 and 0, and its mask 0xFF22 keeps
// bits 5, 1 and the high byte. 0x31 takes bits 4, 3 and 1 against 0xFFE5. 0x32's two fields take
// bits 4 to 7 against 0xFF0F. 0x33 takes bit 6 against 0xFFBF. A new rule keeps that split only if
// its bits leave the mask.
constexpr BitRule kLaterWordRules[] = {
    // 0x30 SystemSet4
    {0x30, 7, 1, "RgElecMachineDevice", BitRuleKind::kIndex},
    {0x30, 6, 1, "RgAlign", BitRuleKind::kIndex},
    {0x30, 4, 1, "CbErrorPrint", BitRuleKind::kTicked},
    {0x30, 3, 1, "CbDynicCheck", BitRuleKind::kInverted},
    {0x30, 2, 1, "RgLCDRefurbish", BitRuleKind::kIndex},
    {0x30, 0, 1, "RgCutType", BitRuleKind::kIndex},
    // 0x31 SystemSet5
    {0x31, 4, 1, "CbCheckPrintMap", BitRuleKind::kTicked},
    {0x31, 3, 1, "RgRibbonFind", BitRuleKind::kIndex},
    {0x31, 1, 1, "RgBuzzer", BitRuleKind::kIndex},
    // 0x32 PrinterConfig
    {0x32, 6, 2, "RgOptionSet", BitRuleKind::kField, kThreeWayDecode, kThreeWayBuild},
    {0x32, 4, 2, "RgSensorSet", BitRuleKind::kField, kThreeWayDecode, kThreeWayBuild},
    // 0x33 SpecialFun
    {0x33, 6, 1, "RgCSMode", BitRuleKind::kIndex},
};

// In address order; 0x1D, 0x1E and 0x20 are packed alike in both maps.
constexpr auto kBitRules =
    JoinRows(kSystemSet1Rules, kSystemSet2Rules, kSystemSet3SensorRules, kCommSetRules,
             kLaterWordRules);

// The bits these printers use for settings this dialog does not show.
constexpr PreservedRow kPreserved[] = {
    {0x1D, "SystemSet1", 0xFF05},    {0x1E, "SystemSet2", 0xFF00}, {0x1F, "SystemSet3", 0xFF03},
    {0x20, "CommSet", 0xFF0F},       {0x30, "SystemSet4", 0xFF22}, {0x31, "SystemSet5", 0xFFE5},
    {0x32, "PrinterConfig", 0xFF0F}, {0x33, "SpecialFun", 0xFFBF},
};

// Each counter names its two words and a third address. The label count repeats 0x0B; the distance
// uses 0x0E, the resolution word whose edit picks kDistanceDivisor's divisor. Worked: with
// TphResolution "0050", a count of 16000 shows 16000 / 8000 = 2 metres; with any other resolution,
// a count of 23600 shows 23600 / 11800 = 2.
constexpr CounterRow kCounters[] = {
    {"PrintTicketNumber", CounterKind::kLabel, 0x0A, 0x0B, 0x0B, QT_TRANSLATE_NOOP("Registers", "张数记录(张):"), "0x0A,0x0B", 1},
    // The divisor comes from the resolution word, read right after the counter.
    {"PrintDistanceRecord", CounterKind::kDistance, 0x0C, 0x0D, 0x0E, QT_TRANSLATE_NOOP("Registers", "距离记录(米):"), "0x0C,0x0D", 1},
};

// A 203 dpi head ("0050") makes 8000 dots a metre; the others are taken as
// 300 dpi, 11800 dots a metre.
constexpr DistanceDivisor kDistanceDivisor{"TphResolution", "0050", 8000, 11800};

// The file keeps a rate as one character: the last digit of its printer code.
constexpr BaudRow kBaudRates[] = {
    {"2400", "0005", "5"},  {"4800", "0006", "6"},  {"9600", "0007", "7"},
    {"19200", "0008", "8"}, {"38400", "0009", "9"}, {"57600", "000A", "A"},
    {"115200", "000B", "B"},
};
// The printer answers 0000 for its factory rate, 9600; codes 1 to 4 are rates
// this tool does not offer, so nothing is selected.
constexpr BaudAlias kBaudPrinterAliases[] = {
    {"0000", "9600"}, {"0001", ""}, {"0002", ""}, {"0003", ""}, {"0004", ""},
};
// A file with "0" (also a file without the entry, whose default is "0000")
// has always meant 19200 to these printers' files, unlike the printer's own 0.
constexpr BaudAlias kBaudFileAliases[] = {
    {"0", "19200"}, {"1", ""}, {"2", ""}, {"3", ""}, {"4", ""},
};

// Words are read in ascending address order, 43 in all, leaving out 0x01, 0x17 and 0x29 to 0x2F.
// 0x0E follows 0x0D directly, so the resolution word arrives right after the distance counter's
// two words. kUpdateOrder below is this list without 0x0C and 0x0D, 41 words.
constexpr int kReadOrder[] = {
    0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F,
    0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x30, 0x31, 0x32, 0x33,
};

// The distance counter (0x0C, 0x0D) is the printer's own record: never written.
constexpr int kUpdateOrder[] = {
    0x00, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0E, 0x0F,
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D,
    0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x30, 0x31,
    0x32, 0x33,
};

// Save rows name the file section, the key, what is written and the control it comes from; the
// sections carry blanks and the keys do not. Entries reach the file one at a time in kSaveOrder's
// order, and a section the file lacks is appended at its end, so a new file lists its sections in
// that order.
constexpr IniSaveRow kSaveLabelLenToTphWidth[] = {
    {"Label Len", "LabelLen", IniValueKind::kControlText, "LabelLen"},
    {"Flag SeekL Distance", "FlagSeek", IniValueKind::kControlText, "FlagSeek"},
    {"Tph Width", "TphWidth", IniValueKind::kControlText, "TphWidth"},
};
// The marks are saved under sections FLAG1 and FLAG2, taken from the hidden edits Flag1 and FLAG2.
// IniFile matches sections and keys without regard to ASCII case, so a file's existing [Flag1]
// entry is replaced in place rather than added a second time.
constexpr IniSaveRow kSaveFileMarks[] = {
    {"FLAG1", "FLAG1", IniValueKind::kControlText, "Flag1"},
    {"FLAG2", "FLAG2", IniValueKind::kControlText, "FLAG2"},
};
// The counters are saved as their edits' decimal text. The packed words are saved as kBuiltWord
// rows, keyed by address rather than by control, in the order 0x1D, 0x1E, 0x1F, 0x30 to 0x33, then
// 0x20. The rate comes last as the single character from kBaudRates; for example, 115200 is saved
// as "B".
constexpr IniSaveRow kSaveCountersAndWords[] = {
    {"Print Ticket Number", "PrintTicketNumber", IniValueKind::kControlText, "PrintTicketNumber"},
    {"Print Distance Record", "PrintDistanceRecord", IniValueKind::kControlText, "PrintDistanceRecord"},
    {.section = "System Set 1", .key = "SystemSet1", .kind = IniValueKind::kBuiltWord, .address = 0x1D},
    {.section = "System Set 2", .key = "SystemSet2", .kind = IniValueKind::kBuiltWord, .address = 0x1E},
    {.section = "System Set 3", .key = "SystemSet3", .kind = IniValueKind::kBuiltWord, .address = 0x1F},
    {.section = "System Set 4", .key = "SystemSet4", .kind = IniValueKind::kBuiltWord, .address = 0x30},
    {.section = "System Set 5", .key = "SystemSet5", .kind = IniValueKind::kBuiltWord, .address = 0x31},
    {.section = "Printer Config", .key = "PrinterConfig", .kind = IniValueKind::kBuiltWord, .address = 0x32},
    {.section = "Special Fun", .key = "SpecialFun", .kind = IniValueKind::kBuiltWord, .address = 0x33},
    {.section = "Comm Set", .key = "CommSet", .kind = IniValueKind::kBuiltWord, .address = 0x20},
    {.section = "Bund Set", .key = "BundSet", .kind = IniValueKind::kBaud, .address = 0x21},
};
// The blocks defined here interleave with those from shared_register_rows, and JoinRows keeps
// argument order. Moving kSaveFileMarks therefore moves the two mark sections within a new file,
// and also changes which entries are already on disk when a later write is refused.
constexpr auto kSaveOrder = JoinRows(
    kSaveLabelLenToTphWidth, kSavePrintBufferLenToTphToCutter, kSaveTphResolutionToTearOffAdjust,
    kSaveFileMarks, kSavePeelOffAdjustToSystemBufferSize, kSaveCountersAndWords);

// FLAG1 and FLAG2 are not read back: a file only carries them along.
constexpr IniLoadRow kLoadLabelLenToTphWidth[] = {
    {IniLoadKind::kControlText, "Label Len", "LabelLen", "400", "LabelLen"},
    {IniLoadKind::kControlText, "Flag SeekL Distance", "FlagSeek", "0960", "FlagSeek"},
    {IniLoadKind::kControlText, "Tph Width", "TphWidth", "0340", "TphWidth"},
};
// Load rows name the kind, the section, the key, the text used when the entry is absent, and
// either a control or an address. The word rows here fill 0x1D to 0x20 by address. The baud row
// goes through kBaudFileAliases, so a file's "0" selects 19200 and "1" to "4" select no item.
constexpr IniLoadRow kLoadSystemSet1ToBaud[] = {
    {.kind = IniLoadKind::kWord, .section = "System Set 1", .key = "SystemSet1", .defaultValue = "0070", .address = 0x1D},
    {.kind = IniLoadKind::kWord, .section = "System Set 2", .key = "SystemSet2", .defaultValue = "008C", .address = 0x1E},
    {.kind = IniLoadKind::kWord, .section = "System Set 3", .key = "SystemSet3", .defaultValue = "0018", .address = 0x1F},
    {.kind = IniLoadKind::kWord, .section = "Comm Set", .key = "CommSet", .defaultValue = "0000", .address = 0x20},
    {.kind = IniLoadKind::kBaud, .section = "Bund Set", .key = "BundSet", .defaultValue = "0000", .address = 0x21},
};
// These are the last packed words, each with a default used only when its entry is absent. With no
// Printer Config entry, 0x32 loads as "0000": both two-bit fields are code 0, and
// kThreeWayDecode[0] gives item 0 in RgOptionSet and in RgSensorSet.
constexpr IniLoadRow kLoadSystemSet4ToSpecialFun[] = {
    {.kind = IniLoadKind::kWord, .section = "System Set 4", .key = "SystemSet4", .defaultValue = "0008", .address = 0x30},
    {.kind = IniLoadKind::kWord, .section = "System Set 5", .key = "SystemSet5", .defaultValue = "0089", .address = 0x31},
    {.kind = IniLoadKind::kWord, .section = "Printer Config", .key = "PrinterConfig", .defaultValue = "0000", .address = 0x32},
    {.kind = IniLoadKind::kWord, .section = "Special Fun", .key = "SpecialFun", .defaultValue = "0060", .address = 0x33},
};
// The blocks are joined in argument order. Unlike kSaveOrder, which writes every packed word near
// its end, this order reads 0x1D to 0x21 in the third block and 0x30 to 0x33 last.
constexpr auto kLoadOrder = JoinRows(
    kLoadLabelLenToTphWidth, kLoadPrintBufferLenToPrintXAdjust, kLoadSystemSet1ToBaud,
    kLoadSystemBufferSizeToValidSpeed, kLoadSystemSet4ToSpecialFun);
// clang-format on

RegisterMap MakeLegacyMap() {
  // Each field takes one of the file-scope tables above, except the baud table, which is assembled
  // here from its word 0x21, the RgBaudeRate group and its three tables.
  RegisterMap map;
  map.tabs = kTabs;
  map.controls = kControls;
  map.words = kWords;
  map.bitRules = kBitRules;
  map.preserved = kPreserved;
  map.counters = kCounters;
  map.distanceDivisor = kDistanceDivisor;
  // Rates and aliases name the group's items by text, and kRgBaudeRateItems are untranslated
  // literals, so the texts must match them exactly. The printer code "0007" and the printer alias
  // "0000" both select "9600", item 2, which is also the group's initial item; the file character
  // "A" selects 57600.
  map.baud = BaudTable{0x21, "RgBaudeRate", kBaudRates, kBaudPrinterAliases, kBaudFileAliases};
  map.readOrder = kReadOrder;
  map.updateOrder = kUpdateOrder;
  // These printers take each word as it comes: no update-end command, and the
  // command check stays on after the words (the printer is reset to apply
  // them anyway).
  map.updateFrame = UpdateFrame{1, false, 1, 0};
  map.saveOrder = kSaveOrder;
  map.loadOrder = kLoadOrder;
  return map;
}

}  // namespace

// The map is built once, on the first call. A function-local static is initialized only once even
// when first calls run concurrently, and every caller gets a reference to the same object for the
// rest of the program.
const RegisterMap& LegacyRegisterMap() {
  static const RegisterMap map = MakeLegacyMap();
  return map;
}

// Each call returns a new engine over the one shared map, given the caller's settings and the
// session's legacyMap member.
RegisterEngine LegacyEngine(Settings& settings, PrinterSession& printer) {
  return RegisterEngine(LegacyRegisterMap(), settings, printer.legacyMap);
}

}  // namespace kestra::config
