// The full dialog's map. The control rows follow the window's tabs, each tab
// listing its option groups, then its check boxes, then its edits; the texts
// are the window's own, blanks included.
#include "config/full_register_map.h"

#include "base/translatable.h"
#include "config/shared_register_rows.h"

namespace kestra::config {

namespace {

using namespace shared_rows;

// Each control row's tab field indexes this array, so 0 is the first sheet, 1 the second and 2 the
// third. Reordering these rows moves every control to another sheet. The first string is the
// sheet's object name and the second is its translatable title.
constexpr TabRow kTabs[] = {
    {"TabSheet3", QT_TRANSLATE_NOOP("Registers", "常用设置")},
    {"TabSheet11", QT_TRANSLATE_NOOP("Registers", "高级设置")},
    {"TabSheet12", QT_TRANSLATE_NOOP("Registers", "机器特性设置:")},
};

// clang-format off
constexpr std::string_view kRgLCDLanguageItems[] = {QT_TRANSLATE_NOOP("Registers", "中文"), QT_TRANSLATE_NOOP("Registers", "英文")};
// The eight rates match kBaudRates entry for entry, so an item index and a baud row index are the
// same number. Index 5 is 56000, the index that OptionalBaudItem names in MakeFullMap.
// RgBaudeRate's initialIndex of 2 selects 9600. The rates are plain digits and are not marked for
// translation.
constexpr std::string_view kRgBaudeRateItems[] = {"2400", "4800", "9600", "19200", "38400", "56000", "57600", "115200"};
// Three head types for RgTPHType, one for each of the three codes in kTphTypeCodes, which word
// 0x2D is given. Adding a type means adding a code there as well.
constexpr std::string_view kRgTPHTypeItems[] = {QT_TRANSLATE_NOOP("Registers", "京瓷"), QT_TRANSLATE_NOOP("Registers", "华菱"), QT_TRANSLATE_NOOP("Registers", "TL型")};
// Items for RgLCDRefurbish, which a kIndex rule ties to bit 2 of word 0x30. A one-bit field has
// room for exactly these two items.
constexpr std::string_view kRgLCDRefurbishItems[] = {QT_TRANSLATE_NOOP("Registers", "不允许"), QT_TRANSLATE_NOOP("Registers", "允许")};
// Items for RgRibbonFind, which a kIndex rule ties to bit 3 of word 0x31; the System Set 5 load
// default, 0089, has this bit set.
constexpr std::string_view kRgRibbonFindItems[] = {QT_TRANSLATE_NOOP("Registers", "直接探测色带"), QT_TRANSLATE_NOOP("Registers", "通过光栅探测色带")};
// Items for RgBuzzerMode, bit 2 of word 0x31, a control flagged extendedGroup on the first tab.
constexpr std::string_view kRgBuzzerModeItems[] = {QT_TRANSLATE_NOOP("Registers", "出错蜂鸣器只鸣叫一次"), QT_TRANSLATE_NOOP("Registers", "出错蜂鸣器循环鸣叫")};
// Items for RgPaperOutManage, bit 0 of word 0x31; the 0089 default for that word has this bit set
// too.
constexpr std::string_view kRgPaperOutManageItems[] = {QT_TRANSLATE_NOOP("Registers", "报缺纸后不打印当前张"), QT_TRANSLATE_NOOP("Registers", "打印当前纸后报缺纸")};
// Four items for RgOptionSet, the two-bit field at bits 6 and 7 of word 0x32. kFourWay serves as
// both its decode and its encode table, so each of the four field values names one item.
constexpr std::string_view kRgOptionSetItems[] = {QT_TRANSLATE_NOOP("Registers", "一键一灯"), QT_TRANSLATE_NOOP("Registers", "一键二灯"), QT_TRANSLATE_NOOP("Registers", "三键三灯"), QT_TRANSLATE_NOOP("Registers", "一键三灯")};
// Items for RgBiaoqianweizhi, bit 3 of word 0x32, which is read through a kIndexOne rule rather
// than kIndex.
constexpr std::string_view kRgBiaoqianweizhiItems[] = {QT_TRANSLATE_NOOP("Registers", "打印位置"), QT_TRANSLATE_NOOP("Registers", "出纸位置")};
// Items for RadioACK, bit 2 of word 0x32 (kIndexOne). They have the same texts, in the same order,
// as kRgNibblePartItems, but are kept as a separate array.
constexpr std::string_view kRadioACKItems[] = {QT_TRANSLATE_NOOP("Registers", "关闭"), QT_TRANSLATE_NOOP("Registers", "开启")};
// Items for RgCaiyangjiaoyan, bit 1 of word 0x32 (kIndexOne). The on text comes first here, while
// kRadioACKItems lists off first, so index 0 means the opposite setting in the two arrays.
constexpr std::string_view kRgCaiyangjiaoyanItems[] = {QT_TRANSLATE_NOOP("Registers", "打开"), QT_TRANSLATE_NOOP("Registers", "关闭")};
// Items for RgBanzijie, bit 0 of word 0x32 (kIndexOne), the lowest of the eight bits ruled in that
// word.
constexpr std::string_view kRgBanzijieItems[] = {QT_TRANSLATE_NOOP("Registers", "不提示"), QT_TRANSLATE_NOOP("Registers", "提示")};
// Items for communication, bit 7 of word 0x33, the highest of the eight bits this map rules in
// that word.
constexpr std::string_view kcommunicationItems[] = {QT_TRANSLATE_NOOP("Registers", "正常"), QT_TRANSLATE_NOOP("Registers", "邮政专用")};
// Items for RgHistoryControl, bit 5 of word 0x33. The Special Fun load default, 0060, sets this
// bit and bit 6, which belongs to RgCSMode.
constexpr std::string_view kRgHistoryControlItems[] = {QT_TRANSLATE_NOOP("Registers", "无热历史控制"), QT_TRANSLATE_NOOP("Registers", "有热历史控制")};
// Items for PrintHistory, bit 4 of word 0x33, on the third tab.
constexpr std::string_view kPrintHistoryItems[] = {QT_TRANSLATE_NOOP("Registers", "不打印"), QT_TRANSLATE_NOOP("Registers", "测试页中打印")};
// Items for SensorType, bit 3 of word 0x33; unlike its neighbours in that word, this control sits
// on the second tab.
constexpr std::string_view kSensorTypeItems[] = {QT_TRANSLATE_NOOP("Registers", "透射传感器1"), QT_TRANSLATE_NOOP("Registers", "透射传感器2")};
// Items for HistoryRecordtype, bit 2 of word 0x33.
constexpr std::string_view kHistoryRecordtypeItems[] = {QT_TRANSLATE_NOOP("Registers", "明文打印"), QT_TRANSLATE_NOOP("Registers", "暗文打印")};
// Items for RgAnchorMode, bit 1 of word 0x33, on the second tab.
constexpr std::string_view kRgAnchorModeItems[] = {QT_TRANSLATE_NOOP("Registers", "前沿"), QT_TRANSLATE_NOOP("Registers", "后沿")};
// Items for RgNibblePart, bit 0 of word 0x33.
constexpr std::string_view kRgNibblePartItems[] = {QT_TRANSLATE_NOOP("Registers", "关闭"), QT_TRANSLATE_NOOP("Registers", "开启")};
// Items for RgUSBMode. Word 0x44 is a kSwitch row whose two kOnOffCodes pair with these two items,
// and it is saved and loaded as the USB IN CLS MODE code.
constexpr std::string_view kRgUSBModeItems[] = {QT_TRANSLATE_NOOP("Registers", "API模式"), QT_TRANSLATE_NOOP("Registers", "类模式")};
// Items for RgMotoDirection, bit 1 of word 0x45.
constexpr std::string_view kRgMotoDirectionItems[] = {QT_TRANSLATE_NOOP("Registers", "转向配置0"), QT_TRANSLATE_NOOP("Registers", "转向配置1")};
// Items for Rgdayinkongzhi, bit 0 of word 0x45; the control starts at index 1. Its first text also
// opens kRgCALLIBRATION_MODEItems, which belongs to a different word, 0x55.
constexpr std::string_view kRgdayinkongzhiItems[] = {QT_TRANSLATE_NOOP("Registers", "打印过程校验"), QT_TRANSLATE_NOOP("Registers", "以往自动校验")};
// Items for RgOVERCOLDFLAG. Word 0x53 is a kExactCode row over kOnOffCodes, one code per item, and
// it is saved as the OVERCOLD FLAG code.
constexpr std::string_view kRgOVERCOLDFLAGItems[] = {QT_TRANSLATE_NOOP("Registers", "不检测"), QT_TRANSLATE_NOOP("Registers", "检测")};
// Items for RgFeedPosition. Word 0x54 is a kSwitch row over kOnOffCodes and is saved as the
// KEYFEEDSTOP code; the control starts at index 1.
constexpr std::string_view kRgFeedPositionItems[] = {QT_TRANSLATE_NOOP("Registers", "撕纸位置"), QT_TRANSLATE_NOOP("Registers", "打印位置")};
// Three items for RgCALLIBRATION_MODE, the two-bit field at bits 0 and 1 of word 0x55. The field
// can hold 0 to 3. kThreeWayLeave maps 3 to kLeaveSelection instead of an item, and kThreeWay
// writes items 0, 1 and 2 back as values 0, 1 and 2.
constexpr std::string_view kRgCALLIBRATION_MODEItems[] = {QT_TRANSLATE_NOOP("Registers", "打印过程校验"), QT_TRANSLATE_NOOP("Registers", "以往打印校验"), QT_TRANSLATE_NOOP("Registers", "免校验模式")};
// Three items for RgLCDType, bits 0 and 1 of word 0x78. It uses the same kThreeWayLeave and
// kThreeWay pair, so a field value of 3 selects no item.
constexpr std::string_view kRgLCDTypeItems[] = {QT_TRANSLATE_NOOP("Registers", "未安装液晶"), QT_TRANSLATE_NOOP("Registers", "安装12232液晶"), QT_TRANSLATE_NOOP("Registers", "安装12864液晶")};
// Items for RgerasureFlag, bit 2 of word 0x78. The texts are the same as kRgretimeFlagItems but
// kept in a separate array.
constexpr std::string_view kRgerasureFlagItems[] = {QT_TRANSLATE_NOOP("Registers", "未安装"), QT_TRANSLATE_NOOP("Registers", "安装")};
// Items for RgretimeFlag, bit 3 of word 0x78.
constexpr std::string_view kRgretimeFlagItems[] = {QT_TRANSLATE_NOOP("Registers", "未安装"), QT_TRANSLATE_NOOP("Registers", "安装")};
// Items for RgWaterMark, bit 4 of word 0x78.
constexpr std::string_view kRgWaterMarkItems[] = {QT_TRANSLATE_NOOP("Registers", "非使能"), QT_TRANSLATE_NOOP("Registers", "使能")};
// Three items for RgDuiqiType, the two-bit field at bits 5 and 6 of word 0x78; a field value of 3
// maps to kLeaveSelection.
constexpr std::string_view kRgDuiqiTypeItems[] = {QT_TRANSLATE_NOOP("Registers", "中间对齐"), QT_TRANSLATE_NOOP("Registers", "左对齐"), QT_TRANSLATE_NOOP("Registers", "右对齐")};
// Items for RgTimeStyle, bit 7 of word 0x78. These are plain digits and are not marked for
// translation.
constexpr std::string_view kRgTimeStyleItems[] = {"24", "12"};
// Items for RgDateStyle, bit 8 of word 0x78; the format patterns are kept untranslated.
constexpr std::string_view kRgDateStyleItems[] = {"MM/DD/YY", "DD/MM/YY"};
// Items for RgControlType, bit 9 of word 0x78, the highest bit that any rule in this map uses; the
// control starts at index 1.
constexpr std::string_view kRgControlTypeItems[] = {QT_TRANSLATE_NOOP("Registers", "透射反射公用接收管"), QT_TRANSLATE_NOOP("Registers", "透射反射独立接收管")};

// Every other table in this file finds its control by the name string here: word rows, bit rules,
// save and load rows, counters, the baud table and the distance divisor. Renaming a control
// therefore means changing every table that names it. Each initialIndex must stay below its items
// array's length. Word edits take four hex digits (0000 to FFFF). Counter edits take up to ten
// decimal digits. Free edits have neither limit. Each tooltip shows the word address the control
// maps to.
constexpr ControlRow kControls[] = {
    // 常用设置
    {.name = "RgPrnMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印方式"), .tooltip = "地址:0x1D ", .items = kRgPrnModeItems, .initialIndex = 1},
    {.name = "RgOutPaperMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "出纸方式"), .tooltip = "地址:0x1D", .items = kRgOutPaperModeItems, .initialIndex = 0},
    {.name = "RgPaperType", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "纸张类型"), .tooltip = "地址:0x1D", .items = kRgPaperTypeItems, .initialIndex = 1},
    {.name = "RgTagSensor", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标志传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 0},
    {.name = "RgExistSensor", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "是否安装存在传感器"), .tooltip = "地址:0x1F", .items = kRgExistSensorItems, .initialIndex = 1},
    {.name = "RgAutoCheck", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "自动校验开启位"), .tooltip = "地址:0x30", .items = kOnOffItems, .initialIndex = 1, .extendedGroup = true},
    {.name = "RgLCDLanguage", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "液晶语言"), .tooltip = "地址:0x1F", .items = kRgLCDLanguageItems, .initialIndex = 1},
    {.name = "RgTagMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标记使用模式"), .tooltip = "地址:0x1D", .items = kRgTagModeItems, .initialIndex = 1},
    {.name = "RgBuzzerMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "蜂鸣器报警方式"), .tooltip = "地址:0x31", .items = kRgBuzzerModeItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "RgBuzzer", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "蜂鸣器"), .tooltip = "地址:0x31", .items = kOnOffItems, .initialIndex = 0},
    {.name = "RgPaperOutManage", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "报缺纸后处理"), .tooltip = "地址:0x31", .items = kRgPaperOutManageItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "RgLCDRefurbish", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "液晶刷新标记"), .tooltip = "地址:0x30", .items = kRgLCDRefurbishItems, .initialIndex = 0},
    {.name = "RgSystemUnit", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "系统单位"), .tooltip = "地址:0x1E", .items = kRgSystemUnitItems, .initialIndex = 0},
    {.name = "RgUSBMode", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "USB通讯模式"), .tooltip = "地址:0x44", .items = kRgUSBModeItems, .initialIndex = 0},
    {.name = "RgFeedPosition", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "按键走纸停止位置"), .tooltip = "地址:0x54", .items = kRgFeedPositionItems, .initialIndex = 1},
    {.name = "RgDateStyle", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "实时时钟日期格式"), .tooltip = "地址:0x78", .items = kRgDateStyleItems, .initialIndex = 0},
    {.name = "RgTimeStyle", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "实时时钟时间格式"), .tooltip = "地址:0x78", .items = kRgTimeStyleItems, .initialIndex = 0},
    {.name = "RgWaterMark", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "水印位图循环打印"), .tooltip = "地址:0x78", .items = kRgWaterMarkItems, .initialIndex = 0},
    {.name = "RgDuiqiType", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "水印位图循环打印对齐方式"), .tooltip = "地址:0x78", .items = kRgDuiqiTypeItems, .initialIndex = 0},
    {.name = "RgBiaoqianweizhi", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标签位置"), .tooltip = "地址:0x32", .items = kRgBiaoqianweizhiItems, .initialIndex = 0},
    {.name = "RgCaiyangjiaoyan", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "采样校验"), .tooltip = "地址:0x32", .items = kRgCaiyangjiaoyanItems, .initialIndex = 0},
    {.name = "RgBanzijie", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "半字节并口驱动安装"), .tooltip = "地址:0x32", .items = kRgBanzijieItems, .initialIndex = 0},
    {.name = "RgControlType", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印机传感器控制方式"), .tooltip = "地址:0x78", .items = kRgControlTypeItems, .initialIndex = 1},
    {.name = "Rgdayinkongzhi", .kind = ControlKind::kOptionGroup, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "校验模式"), .tooltip = "地址:0x45", .items = kRgdayinkongzhiItems, .initialIndex = 1},
    {.name = "CbOpenEnterPaper", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "开机自动上纸"), .tooltip = "地址:0x1E"},
    {.name = "CbCheckPrintMap", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "校验时打印图形"), .tooltip = "地址:0x31"},
    {.name = "CbErrorPrint", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "出错后重打印"), .tooltip = "地址:0x30"},
    {.name = "CbRealTimeAllow", .kind = ControlKind::kCheckBox, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "实时指令允许"), .tooltip = "地址:0x1E", .initiallyChecked = true},
    {.name = "TearOffAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "撕离位置调整:"), .tooltip = "地址:0x18", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PeelOffAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "剥离位置调整:"), .tooltip = "地址:0x19", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "CutterOffAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "切纸位置调整:"), .tooltip = "地址:0x1A", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintYAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印纵向调整:"), .tooltip = "地址:0x1B", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintXAdjust", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印横向调整:"), .tooltip = "地址:0x1C", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintBufferLen", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印缓冲宽度:"), .tooltip = "地址:0x04", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "HeatTime", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印浓度:"), .tooltip = "地址:0x12", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintSpeed", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "打印速度:"), .tooltip = "地址:0x0F", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "FlagSeek", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "寻找标记距离:"), .tooltip = "地址:0x02", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "LABEL_COMMAND_PREFIX", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标签指令前导符:"), .tooltip = "地址:0x46，斑马指令", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "LABEL_COMMAND_COMPART", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标签指令分隔符:"), .tooltip = "地址:0x47，斑马指令", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "CONTROL_COMMAND_PREFIX", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "控制指令前导符:"), .tooltip = "地址:0x48，斑马指令", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PRINTER_X_ADJUST", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "横向偏移调整:"), .tooltip = "地址:0x51，斑马指令", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PRINTER_Y_ADJUST", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "纵向偏移调整:"), .tooltip = "地址:0x52，斑马指令", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "ElabelGap", .kind = ControlKind::kWordEdit, .tab = 0, .caption = QT_TRANSLATE_NOOP("Registers", "标签间隙长度:"), .tooltip = "地址:0x01", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    // 高级设置
    {.name = "RgBaudeRate", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "每秒位数"), .tooltip = "地址:0x21", .items = kRgBaudeRateItems, .initialIndex = 2},
    {.name = "RgDataBit", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "数据位"), .tooltip = "地址:0x20", .items = kRgDataBitItems, .initialIndex = 0},
    {.name = "RgHandShake", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "握手方式"), .tooltip = "地址:0x20", .items = kRgHandShakeItems, .initialIndex = 0},
    {.name = "RgStopBit", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "停止位"), .tooltip = "地址:0x20", .items = kRgStopBitItems, .initialIndex = 0},
    {.name = "RgParity", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "校验位"), .tooltip = "地址:0x20", .items = kRgParityItems, .initialIndex = 2},
    {.name = "SensorType", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "传感器类型"), .tooltip = "地址:0x33", .items = kSensorTypeItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "RgAnchorMode", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "定位方式"), .tooltip = "地址:0x33", .items = kRgAnchorModeItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "RadioACK", .kind = ControlKind::kOptionGroup, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "ACK信号"), .tooltip = "地址:0x32", .items = kRadioACKItems, .initialIndex = 0},
    {.name = "CbInstructionCheck", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "指令语法检查"), .tooltip = "地址:0x1E", .inFrame = true},
    {.name = "CbLockPanel", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "锁定面板按键"), .tooltip = "地址:0x1E", .inFrame = true},
    {.name = "CbSerilCheck", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "串行通讯检查"), .tooltip = "地址:0x1E", .initiallyChecked = true, .inFrame = true},
    {.name = "CbDoubleBufPrint", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "双缓冲区打印"), .tooltip = "地址:0x1D", .inFrame = true},
    {.name = "CbAutoReturn", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "自动返回信息"), .tooltip = "地址:0x1E", .inFrame = true},
    {.name = "CbDynicCheck", .kind = ControlKind::kCheckBox, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "动态校验标记"), .tooltip = "地址:0x30", .initiallyChecked = true, .inFrame = true},
    {.name = "ExitAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "存在阈值:"), .tooltip = "地址:0x15", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "RibbonAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "色带阈值:"), .tooltip = "地址:0x16", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PaperOutAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "缺纸阈值:"), .tooltip = "地址:0x14", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "FlagAD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记阈值:"), .tooltip = "地址:0x13", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "MEDIA_SENSER_F_SET", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "发光强度(F):"), .tooltip = "地址:0x2B", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "MEDIA_SENSER_T_SET", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "发光强度(T):"), .tooltip = "地址:0x2C", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "MEDIA_SENSITIVE_SET", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "传感器灵敏度:"), .tooltip = "地址:0x2A", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "NOC_MEDIA_FLAG_AD_F", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记纸(F) 阈值:"), .tooltip = "地址:0x37", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "NOC_MEDIA_FLAG_AD_T", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记纸(T) 阈值:"), .tooltip = "地址:0x36", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "CON_MEDIA_FLAG_AD_F", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "连续纸(F)阈值:"), .tooltip = "地址:0x35", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "CON_MEDIA_FLAG_AD_T", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "连续纸(T)阈值:"), .tooltip = "地址:0x34", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "LabelLen", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标签长度:"), .tooltip = "地址:0x00", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "GAP_LENGTH_F", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记纸(F) 间隙:"), .tooltip = "地址:0x3A", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "GAP_LENGTH_T", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记纸(T) 间隙:"), .tooltip = "地址:0x3B", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "LABEL_LENGTH_F", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记纸(F) 标签高度:"), .tooltip = "地址:0x39", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "LABEL_LENGTH_T", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "标记纸(T) 标签高度:"), .tooltip = "地址:0x38", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "RBN_JUDGE_VAL", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "色带传感器判断阈值:"), .tooltip = "地址:0x42", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "EXIST_JUDGE_VAL", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "存在传感器判断阈值:"), .tooltip = "地址:0x41", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "TPHDISTANCERECORD", .kind = ControlKind::kCounterEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "打印头磨损\n距离历史记录:"), .tooltip = "地址：0x4A,0x4B", .initiallyEnabled = false, .maxLength = 10, .keyFilter = KeyFilter::kDecimal},
    {.name = "CUTNORECORD", .kind = ControlKind::kCounterEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "切刀切纸\n次数历史记录:"), .tooltip = "地址：0x4C,0x4D", .initiallyEnabled = false, .maxLength = 10, .keyFilter = KeyFilter::kDecimal},
    {.name = "EditUserID", .kind = ControlKind::kFreeEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "客户身份验证ID:"), .tooltip = "地址:0x50"},
    {.name = "EXTEND_RAM_NAME", .kind = ControlKind::kFreeEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "扩展RAM名称:"), .tooltip = "地址:0x4F，斑马指令"},
    {.name = "EXTEND_FLASH_NAME", .kind = ControlKind::kFreeEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "扩展FLASH名称:"), .tooltip = "地址:0x4E，斑马指令"},
    {.name = "START_CAL_LENGTH", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "启动自动校验条件:"), .tooltip = "地址:0x57", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PTC_TMP_HOLD", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "擦除头保持温度:"), .tooltip = "地址:0x79", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PTC_TMP_WORK", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "擦除头工作温度:"), .tooltip = "地址:0x7A", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PTC_PWM_WIDTH", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "擦除头PWM周期:"), .tooltip = "地址:0x7B", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PTC_PWM_HIGH_IDLE", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "保持温度PWM占空比:"), .tooltip = "地址:0x7C", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PTC_PWM_HIGH_WORK", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "加热时PWM占空比:"), .tooltip = "地址:0x7D", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "Flag1", .kind = ControlKind::kWordEdit, .tab = 1, .caption = "Flag1", .tooltip = "地址:0x3E", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "FLAG2", .kind = ControlKind::kWordEdit, .tab = 1, .caption = "Flag2", .tooltip = "地址:0x3F", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "FLAG3", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "识别标记3:"), .tooltip = "地址:0x7E", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "FLAG4", .kind = ControlKind::kWordEdit, .tab = 1, .caption = QT_TRANSLATE_NOOP("Registers", "识别标记4:"), .tooltip = "地址:0x7F", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    // 机器特性设置:
    {.name = "RgCutType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "切刀类型"), .tooltip = "地址:0x30", .items = kRgCutTypeItems, .initialIndex = 1},
    {.name = "RgExistSensorType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "存在传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 1},
    {.name = "RgRibbonSensortype", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "色带传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 1},
    {.name = "RgHeadSensorType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "头位置传感器类型"), .tooltip = "地址:0x1F", .items = kSensorKindItems, .initialIndex = 1},
    {.name = "RginstallLCD", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "是否安装液晶"), .tooltip = "地址:0x1F", .items = kRginstallLCDItems, .initialIndex = 1},
    {.name = "RgCSMode", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "选通方式"), .tooltip = "地址:0x33", .items = kRgCSModeItems, .initialIndex = 0},
    {.name = "RgElecMachineDevice", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机驱动方式"), .tooltip = "地址:0x30", .items = kRgElecMachineDeviceItems, .initialIndex = 0},
    {.name = "RgAlign", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "对齐方式"), .tooltip = "地址:0x30", .items = kRgAlignItems, .initialIndex = 0},
    {.name = "RgNibblePart", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "半字节"), .tooltip = "地址:0x33", .items = kRgNibblePartItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "RgHistoryControl", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "热历史控制"), .tooltip = "地址:0x33", .items = kRgHistoryControlItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "RgOptionSet", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "操作设置"), .tooltip = "地址:0x32", .items = kRgOptionSetItems, .initialIndex = 0},
    {.name = "RgSensorSet", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "传感器设置"), .tooltip = "地址:0x32", .items = kRgSensorSetItems, .initialIndex = 1},
    {.name = "RgRibbonFind", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "色带探测方式 "), .tooltip = "地址:0x31", .items = kRgRibbonFindItems, .initialIndex = 0},
    {.name = "communication", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "串口通信"), .tooltip = "地址：0x33", .items = kcommunicationItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "PrintHistory", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "是否打印历史记录"), .tooltip = "地址：0x33", .items = kPrintHistoryItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "HistoryRecordtype", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "历史记录打印方式"), .tooltip = "地址：0x33", .items = kHistoryRecordtypeItems, .initialIndex = 0, .extendedGroup = true},
    {.name = "RgMotoDirection", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机转动方向"), .tooltip = "地址:0x45", .items = kRgMotoDirectionItems, .initialIndex = 0},
    {.name = "RgTPHType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "打印头类型"), .tooltip = "地址:0x2d", .items = kRgTPHTypeItems, .initialIndex = 0},
    {.name = "RgOVERCOLDFLAG", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "打印低温报警"), .tooltip = "地址:0x53", .items = kRgOVERCOLDFLAGItems, .initialIndex = 0},
    {.name = "RgLCDType", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "液晶类型"), .tooltip = "地址:0x78", .items = kRgLCDTypeItems, .initialIndex = 0},
    {.name = "RgCALLIBRATION_MODE", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "校验模式"), .tooltip = "地址:0x55", .items = kRgCALLIBRATION_MODEItems, .initialIndex = 1},
    {.name = "RgerasureFlag", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "擦除头标志"), .tooltip = "地址:0x78", .items = kRgerasureFlagItems, .initialIndex = 0},
    {.name = "RgretimeFlag", .kind = ControlKind::kOptionGroup, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "实时时钟标志"), .tooltip = "地址:0x78", .items = kRgretimeFlagItems, .initialIndex = 0},
    {.name = "TphWidth", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "打印头宽度: "), .tooltip = "地址:0x03", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphResolution", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "打印头分辨率:"), .tooltip = "地址:0x0E", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "SystemBufferSize", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "系统缓冲:"), .tooltip = "地址:0x22", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "MotorSpeedUpBeging", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机加速起速:"), .tooltip = "地址:0x23", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "MotorSpeedUpEnd", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机加速终速:"), .tooltip = "地址:0x24", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "MotorSpeedUpStep", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "电机加速步数:"), .tooltip = "地址:0x25", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "PrintTicketNumber", .kind = ControlKind::kCounterEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "张数记录(张):"), .tooltip = "地址:0x0A,0x0B", .initiallyEnabled = false, .readOnly = true, .maxLength = 10, .keyFilter = KeyFilter::kDecimal},
    {.name = "PrintDistanceRecord", .kind = ControlKind::kCounterEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "距离记录(米):"), .tooltip = "地址:0x0C,0x0D", .initiallyEnabled = false, .maxLength = 10, .keyFilter = KeyFilter::kDecimal},
    {.name = "TphStorbeTimeMax", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "最大选通:"), .tooltip = "地址:0x27", .initiallyEnabled = false, .readOnly = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphStorbeTimeMin", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "最小选通:"), .tooltip = "地址:0x26", .initiallyEnabled = false, .readOnly = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "FeedSpeed", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "进纸速度:"), .tooltip = "地址:0x10", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "BackFeedSpeed", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "退纸速度:"), .tooltip = "地址:0x11", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "ValidSpeed", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "速度上下限制:"), .tooltip = "地址:0x28", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "USB_DEVICE_ID", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "USB设备信息:"), .tooltip = "地址:0x40", .maxLength = 4, .keyFilter = KeyFilter::kHexWord, .extendedGroup = true},
    {.name = "CON_PAPER_BLANCK", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "标签高度(VKTB):"), .tooltip = "地址:0x43", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "CALLIBRATION_AD", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "新校验算法阈值:"), .tooltip = "地址:0x56", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToTear", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "TPH<--->Teer:"), .tooltip = "地址:0x07", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToPeel", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "TPH<--->Peer:"), .tooltip = "地址:0x08", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToCutter", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<--->Cut:", .tooltip = "地址:0x09", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TPH_Sensor_F", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<--->S(F):", .tooltip = "地址:0x06", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TPH_Sensor_T", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<--->S(T):", .tooltip = "地址:0x05", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "Edhengxiangdayin", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "横向打印偏移量:"), .tooltip = "地址:0x2e", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "Edzongxiangdayin", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "纵向打印偏移量:"), .tooltip = "地址:0x2f", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "Edzifuji", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "字符集设置:"), .tooltip = "地址:0x3c", .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "Edzifujijianpan", .kind = ControlKind::kWordEdit, .tab = 2, .caption = QT_TRANSLATE_NOOP("Registers", "字符集键盘设置:"), .tooltip = "地址:0x3d", .initiallyEnabled = false, .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
    {.name = "TphToScan", .kind = ControlKind::kWordEdit, .tab = 2, .caption = "TPH<-->SCAN:", .tooltip = "", .hidden = true, .maxLength = 4, .keyFilter = KeyFilter::kHexWord},
};

// Codes for word 0x2D, a kExactCode row. There is one code per RgTPHType item, in item order. The
// TPH Type save and load rows carry this word as a kCode, with 0000 as the load default.
constexpr std::string_view kTphTypeCodes[] = {"0000", "0001", "0002"};
// Two codes shared by three words: 0x44 and 0x54 use them as kSwitch rows and 0x53 as a kExactCode
// row. Each of the three controls has exactly two items, one per code.
constexpr std::string_view kOnOffCodes[] = {"0000", "0001"};

// Each row gives the address, two hex spellings of it, the encoding, the direction, the control
// name, any code list and the caption. These first two words feed LabelLen on the second tab and
// ElabelGap on the first.
constexpr WordRow kWords00To01[] = {
    {0x00, "00", "00", Encoding::kText, Direction::kReadWrite, "LabelLen", {}, QT_TRANSLATE_NOOP("Registers", "标签长度:")},
    {0x01, "01", "01", Encoding::kText, Direction::kReadWrite, "ElabelGap", {}, QT_TRANSLATE_NOOP("Registers", "标签间隙长度:")},
};
// Word 0x1A stands alone between the shared runs kWords02To19 and kWords1BTo28, so this map can
// give it its own row while sharing the words on both sides.
constexpr WordRow kWord1A[] = {
    {0x1A, "1A", "1A", Encoding::kText, Direction::kReadWrite, "CutterOffAdjust", {}, QT_TRANSLATE_NOOP("Registers", "切纸位置调整:")},
};
// The run from 0x2A to 0x7F has gaps: 0x49 and 0x58 to 0x77 have no row. kBits rows name no
// control, and their last text matches the ini key of their kBuiltWord save row. kCounterPart rows
// are read-only and name no control, and their captions match kCounters. kMarker rows feed the
// hidden Flag edits. Some rows spell their address in lower case in the first text (0x2E, 0x2F,
// 0x3C, 0x3D) or in both texts (0x7A to 0x7F).
constexpr WordRow kWords2ATo7F[] = {
    {0x2A, "2A", "2A", Encoding::kText, Direction::kReadWrite, "MEDIA_SENSITIVE_SET", {}, QT_TRANSLATE_NOOP("Registers", "传感器灵敏度:")},
    {0x2B, "2B", "2B", Encoding::kText, Direction::kReadWrite, "MEDIA_SENSER_F_SET", {}, QT_TRANSLATE_NOOP("Registers", "发光强度(F):")},
    {0x2C, "2C", "2C", Encoding::kText, Direction::kReadWrite, "MEDIA_SENSER_T_SET", {}, QT_TRANSLATE_NOOP("Registers", "发光强度(T):")},
    {0x2D, "2D", "2D", Encoding::kExactCode, Direction::kReadWrite, "RgTPHType", kTphTypeCodes, QT_TRANSLATE_NOOP("Registers", "打印头类型")},
    {0x2E, "2e", "2E", Encoding::kText, Direction::kReadWrite, "Edhengxiangdayin", {}, QT_TRANSLATE_NOOP("Registers", "横向打印偏移量:")},
    {0x2F, "2f", "2F", Encoding::kText, Direction::kReadWrite, "Edzongxiangdayin", {}, QT_TRANSLATE_NOOP("Registers", "纵向打印偏移量:")},
    {0x30, "30", "30", Encoding::kBits, Direction::kReadWrite, "", {}, "SystemSet4"},
    {0x31, "31", "31", Encoding::kBits, Direction::kReadWrite, "", {}, "SystemSet5"},
    {0x32, "32", "32", Encoding::kBits, Direction::kReadWrite, "", {}, "PrinterConfig"},
    {0x33, "33", "33", Encoding::kBits, Direction::kReadWrite, "", {}, "SpecialFun"},
    {0x34, "34", "34", Encoding::kText, Direction::kReadWrite, "CON_MEDIA_FLAG_AD_T", {}, QT_TRANSLATE_NOOP("Registers", "连续纸(T)阈值:")},
    {0x35, "35", "35", Encoding::kText, Direction::kReadWrite, "CON_MEDIA_FLAG_AD_F", {}, QT_TRANSLATE_NOOP("Registers", "连续纸(F)阈值:")},
    {0x36, "36", "36", Encoding::kText, Direction::kReadWrite, "NOC_MEDIA_FLAG_AD_T", {}, QT_TRANSLATE_NOOP("Registers", "标记纸(T) 阈值:")},
    {0x37, "37", "37", Encoding::kText, Direction::kReadWrite, "NOC_MEDIA_FLAG_AD_F", {}, QT_TRANSLATE_NOOP("Registers", "标记纸(F) 阈值:")},
    {0x38, "38", "38", Encoding::kText, Direction::kReadWrite, "LABEL_LENGTH_T", {}, QT_TRANSLATE_NOOP("Registers", "标记纸(T) 标签高度:")},
    {0x39, "39", "39", Encoding::kText, Direction::kReadWrite, "LABEL_LENGTH_F", {}, QT_TRANSLATE_NOOP("Registers", "标记纸(F) 标签高度:")},
    {0x3A, "3A", "3A", Encoding::kText, Direction::kReadWrite, "GAP_LENGTH_F", {}, QT_TRANSLATE_NOOP("Registers", "标记纸(F) 间隙:")},
    {0x3B, "3B", "3B", Encoding::kText, Direction::kReadWrite, "GAP_LENGTH_T", {}, QT_TRANSLATE_NOOP("Registers", "标记纸(T) 间隙:")},
    {0x3C, "3c", "3C", Encoding::kText, Direction::kReadWrite, "Edzifuji", {}, QT_TRANSLATE_NOOP("Registers", "字符集设置:")},
    {0x3D, "3d", "3D", Encoding::kText, Direction::kReadWrite, "Edzifujijianpan", {}, QT_TRANSLATE_NOOP("Registers", "字符集键盘设置:")},
    {0x3E, "3E", "3E", Encoding::kMarker, Direction::kReadWrite, "Flag1", {}, "Flag1"},
    {0x3F, "3F", "3F", Encoding::kMarker, Direction::kReadWrite, "FLAG2", {}, "Flag2"},
    {0x40, "40", "40", Encoding::kText, Direction::kReadWrite, "USB_DEVICE_ID", {}, QT_TRANSLATE_NOOP("Registers", "USB设备信息:")},
    {0x41, "41", "41", Encoding::kText, Direction::kReadWrite, "EXIST_JUDGE_VAL", {}, QT_TRANSLATE_NOOP("Registers", "存在传感器判断阈值:")},
    {0x42, "42", "42", Encoding::kText, Direction::kReadWrite, "RBN_JUDGE_VAL", {}, QT_TRANSLATE_NOOP("Registers", "色带传感器判断阈值:")},
    {0x43, "43", "43", Encoding::kText, Direction::kReadWrite, "CON_PAPER_BLANCK", {}, QT_TRANSLATE_NOOP("Registers", "标签高度(VKTB):")},
    {0x44, "44", "44", Encoding::kSwitch, Direction::kReadWrite, "RgUSBMode", kOnOffCodes, QT_TRANSLATE_NOOP("Registers", "USB通讯模式")},
    {0x45, "45", "45", Encoding::kBits, Direction::kReadWrite, "", {}, "PrinterType"},
    {0x46, "46", "46", Encoding::kText, Direction::kReadWrite, "LABEL_COMMAND_PREFIX", {}, QT_TRANSLATE_NOOP("Registers", "标签指令前导符:")},
    {0x47, "47", "47", Encoding::kText, Direction::kReadWrite, "LABEL_COMMAND_COMPART", {}, QT_TRANSLATE_NOOP("Registers", "标签指令分隔符:")},
    {0x48, "48", "48", Encoding::kText, Direction::kReadWrite, "CONTROL_COMMAND_PREFIX", {}, QT_TRANSLATE_NOOP("Registers", "控制指令前导符:")},
    {0x4A, "4A", "4A", Encoding::kCounterPart, Direction::kReadOnly, "", {}, QT_TRANSLATE_NOOP("Registers", "打印头磨损距离历史记录:")},
    {0x4B, "4B", "4B", Encoding::kCounterPart, Direction::kReadOnly, "", {}, QT_TRANSLATE_NOOP("Registers", "打印头磨损距离历史记录:")},
    {0x4C, "4C", "4C", Encoding::kCounterPart, Direction::kReadOnly, "", {}, QT_TRANSLATE_NOOP("Registers", "切刀切纸次数历史记录:")},
    {0x4D, "4D", "4D", Encoding::kCounterPart, Direction::kReadOnly, "", {}, QT_TRANSLATE_NOOP("Registers", "切刀切纸次数历史记录:")},
    {0x4E, "4E", "4E", Encoding::kText, Direction::kReadWrite, "EXTEND_FLASH_NAME", {}, QT_TRANSLATE_NOOP("Registers", "扩展FLASH名称:")},
    {0x4F, "4F", "4F", Encoding::kText, Direction::kReadWrite, "EXTEND_RAM_NAME", {}, QT_TRANSLATE_NOOP("Registers", "扩展RAM名称:")},
    {0x50, "50", "50", Encoding::kText, Direction::kReadWrite, "EditUserID", {}, QT_TRANSLATE_NOOP("Registers", "客户身份验证ID:")},
    {0x51, "51", "51", Encoding::kText, Direction::kReadWrite, "PRINTER_X_ADJUST", {}, QT_TRANSLATE_NOOP("Registers", "横向偏移调整:")},
    {0x52, "52", "52", Encoding::kText, Direction::kReadWrite, "PRINTER_Y_ADJUST", {}, QT_TRANSLATE_NOOP("Registers", "纵向偏移调整:")},
    {0x53, "53", "53", Encoding::kExactCode, Direction::kReadWrite, "RgOVERCOLDFLAG", kOnOffCodes, QT_TRANSLATE_NOOP("Registers", "打印低温报警")},
    {0x54, "54", "54", Encoding::kSwitch, Direction::kReadWrite, "RgFeedPosition", kOnOffCodes, QT_TRANSLATE_NOOP("Registers", "按键走纸停止位置")},
    {0x55, "55", "55", Encoding::kBits, Direction::kReadWrite, "", {}, QT_TRANSLATE_NOOP("Registers", "校验模式")},
    {0x56, "56", "56", Encoding::kText, Direction::kReadWrite, "CALLIBRATION_AD", {}, QT_TRANSLATE_NOOP("Registers", "新校验算法阈值:")},
    {0x57, "57", "57", Encoding::kText, Direction::kReadWrite, "START_CAL_LENGTH", {}, QT_TRANSLATE_NOOP("Registers", "启动自动校验条件:")},
    {0x78, "78", "78", Encoding::kBits, Direction::kReadWrite, "", {}, "BARK_SYS_SET"},
    {0x79, "79", "79", Encoding::kText, Direction::kReadWrite, "PTC_TMP_HOLD", {}, QT_TRANSLATE_NOOP("Registers", "擦除头保持温度:")},
    {0x7A, "7a", "7a", Encoding::kText, Direction::kReadWrite, "PTC_TMP_WORK", {}, QT_TRANSLATE_NOOP("Registers", "擦除头工作温度:")},
    {0x7B, "7b", "7b", Encoding::kText, Direction::kReadWrite, "PTC_PWM_WIDTH", {}, QT_TRANSLATE_NOOP("Registers", "擦除头PWM周期:")},
    {0x7C, "7c", "7c", Encoding::kText, Direction::kReadWrite, "PTC_PWM_HIGH_IDLE", {}, QT_TRANSLATE_NOOP("Registers", "保持温度PWM占空比:")},
    {0x7D, "7d", "7d", Encoding::kText, Direction::kReadWrite, "PTC_PWM_HIGH_WORK", {}, QT_TRANSLATE_NOOP("Registers", "加热时PWM占空比:")},
    {0x7E, "7e", "7e", Encoding::kMarker, Direction::kReadWrite, "FLAG3", {}, QT_TRANSLATE_NOOP("Registers", "识别标记3:")},
    {0x7F, "7f", "7f", Encoding::kMarker, Direction::kReadWrite, "FLAG4", {}, QT_TRANSLATE_NOOP("Registers", "识别标记4:")},
};
// JoinRows puts the five runs into one table in the order they are listed here. A new word row
// therefore goes into whichever run covers its address, not at the end.
constexpr auto kWords = JoinRows(kWords00To01, kWords02To19, kWord1A, kWords1BTo28, kWords2ATo7F);
// This map's own field tables (the shared ones are in shared_register_rows.h):
// item index by field value, and field value by item index.
constexpr int kThreeWay[] = {0, 1, 2};
// Four entries because a two-bit field holds 0 to 3, and the array is indexed by field value.
// Values 0 to 2 become items 0 to 2, while 3 becomes kLeaveSelection instead of an item index.
constexpr int kThreeWayLeave[] = {0, 1, 2, kLeaveSelection};
// Decode table for RgSensorSet, indexed by field value. A value of 3 shows item 0, the same item
// as 0. If that selection is then written through its encode table kThreeWay, the field goes back
// as 0, not 3.
constexpr int kSensorSetDecode[] = {0, 1, 2, 0};

// The display's language: a 0x1F bit the legacy printers do not have.
constexpr BitRule kLcdLanguageRule[] = {
    {0x1F, 1, 1, "RgLCDLanguage", BitRuleKind::kIndex},
};

// Each rule gives the word, the lowest bit, the width in bits, the control, the kind and, for
// kField, a decode table and then an encode table. Fields in one word do not overlap; in 0x78, for
// example, they are bits 0-1, 2, 3, 4, 5-6, 7, 8 and 9. A word can feed controls on different
// tabs: 0x30 drives RgAutoCheck on the first tab and RgCutType on the third. With the System Set 4
// default, 0008, only bit 3 is set, and CbDynicCheck reads it as kInverted.
constexpr BitRule kLaterWordRules[] = {
    {0x30, 7, 1, "RgElecMachineDevice", BitRuleKind::kIndex},
    {0x30, 6, 1, "RgAlign", BitRuleKind::kIndex},
    {0x30, 4, 1, "CbErrorPrint", BitRuleKind::kTicked},
    {0x30, 3, 1, "CbDynicCheck", BitRuleKind::kInverted},
    {0x30, 2, 1, "RgLCDRefurbish", BitRuleKind::kIndex},
    {0x30, 1, 1, "RgAutoCheck", BitRuleKind::kIndex},
    {0x30, 0, 1, "RgCutType", BitRuleKind::kIndex},
    {0x31, 4, 1, "CbCheckPrintMap", BitRuleKind::kTicked},
    {0x31, 3, 1, "RgRibbonFind", BitRuleKind::kIndex},
    {0x31, 2, 1, "RgBuzzerMode", BitRuleKind::kIndex},
    {0x31, 1, 1, "RgBuzzer", BitRuleKind::kIndex},
    {0x31, 0, 1, "RgPaperOutManage", BitRuleKind::kIndex},
    {0x32, 6, 2, "RgOptionSet", BitRuleKind::kField, kFourWay, kFourWay},
    {0x32, 4, 2, "RgSensorSet", BitRuleKind::kField, kSensorSetDecode, kThreeWay},
    {0x32, 3, 1, "RgBiaoqianweizhi", BitRuleKind::kIndexOne},
    {0x32, 2, 1, "RadioACK", BitRuleKind::kIndexOne},
    {0x32, 1, 1, "RgCaiyangjiaoyan", BitRuleKind::kIndexOne},
    {0x32, 0, 1, "RgBanzijie", BitRuleKind::kIndexOne},
    {0x33, 7, 1, "communication", BitRuleKind::kIndex},
    {0x33, 6, 1, "RgCSMode", BitRuleKind::kIndex},
    {0x33, 5, 1, "RgHistoryControl", BitRuleKind::kIndex},
    {0x33, 4, 1, "PrintHistory", BitRuleKind::kIndex},
    {0x33, 3, 1, "SensorType", BitRuleKind::kIndex},
    {0x33, 2, 1, "HistoryRecordtype", BitRuleKind::kIndex},
    {0x33, 1, 1, "RgAnchorMode", BitRuleKind::kIndex},
    {0x33, 0, 1, "RgNibblePart", BitRuleKind::kIndex},
    {0x45, 1, 1, "RgMotoDirection", BitRuleKind::kIndex},
    {0x45, 0, 1, "Rgdayinkongzhi", BitRuleKind::kIndex},
    {0x55, 0, 2, "RgCALLIBRATION_MODE", BitRuleKind::kField, kThreeWayLeave, kThreeWay},
    {0x78, 0, 2, "RgLCDType", BitRuleKind::kField, kThreeWayLeave, kThreeWay},
    {0x78, 2, 1, "RgerasureFlag", BitRuleKind::kIndexOne},
    {0x78, 3, 1, "RgretimeFlag", BitRuleKind::kIndexOne},
    {0x78, 4, 1, "RgWaterMark", BitRuleKind::kIndexOne},
    {0x78, 5, 2, "RgDuiqiType", BitRuleKind::kField, kThreeWayLeave, kThreeWay},
    {0x78, 7, 1, "RgTimeStyle", BitRuleKind::kIndexOne},
    {0x78, 8, 1, "RgDateStyle", BitRuleKind::kIndexOne},
    {0x78, 9, 1, "RgControlType", BitRuleKind::kIndexOne},
};

// In address order; 0x1D, 0x1E and 0x20 are packed alike in both maps.
constexpr auto kBitRules =
    JoinRows(kSystemSet1Rules, kSystemSet2Rules, kSystemSet3SensorRules, kLcdLanguageRule,
             kCommSetRules, kLaterWordRules);

// Each row gives the ini section, the key, the value kind and the control whose text is saved.
// Sections use spaces where keys have none or use underscores. The six rows after Label Len and
// GAP_LENGTH save, in order, words 0x2E, 0x2F, 0x3C and 0x3D, the same run that kReadOrder reads
// right after 0x00 and 0x01.
constexpr IniSaveRow kSaveLabelToPtcEntries[] = {
    {"Label Len", "LabelLen", IniValueKind::kControlText, "LabelLen"},
    {"GAP_LENGTH", "GAPLENGTH", IniValueKind::kControlText, "ElabelGap"},
    {"COORDINATE_X", "COORDINATEX", IniValueKind::kControlText, "Edhengxiangdayin"},
    {"COORDINATE_Y", "COORDINATEY", IniValueKind::kControlText, "Edzongxiangdayin"},
    {"SYMBOL_SET", "SYMBOLSET", IniValueKind::kControlText, "Edzifuji"},
    {"KDU_NO", "KDUNO", IniValueKind::kControlText, "Edzifujijianpan"},
    {"Flag SeekL Distance", "FlagSeek", IniValueKind::kControlText, "FlagSeek"},
    {"Tph Width", "TphWidth", IniValueKind::kControlText, "TphWidth"},
    {"CON PAPER BLANCK", "CON_PAPER_BLANCK", IniValueKind::kControlText, "CON_PAPER_BLANCK"},
    {"CALLIBRATION AD", "CALLIBRATION_AD", IniValueKind::kControlText, "CALLIBRATION_AD"},
    {"START CAL LENGTH", "START_CAL_LENGTH", IniValueKind::kControlText, "START_CAL_LENGTH"},
    {"PTC TMP HOLD", "PTC_TMP_HOLD", IniValueKind::kControlText, "PTC_TMP_HOLD"},
    {"PTC TMP WORK", "PTC_TMP_WORK", IniValueKind::kControlText, "PTC_TMP_WORK"},
    {"PTC PWM WIDTH", "PTC_PWM_WIDTH", IniValueKind::kControlText, "PTC_PWM_WIDTH"},
    {"PTC PWM HIGH IDLE", "PTC_PWM_HIGH_IDLE", IniValueKind::kControlText, "PTC_PWM_HIGH_IDLE"},
    {"PTC PWM HIGH WORK", "PTC_PWM_HIGH_WORK", IniValueKind::kControlText, "PTC_PWM_HIGH_WORK"},
};
// These user and device rows are saved after the shared run that ends at TphToCutter. The USB
// DEVICE ID entry they write is also named by the Bund Set load row, beside the baud word.
constexpr IniSaveRow kSaveUserIdToJudgeValues[] = {
    {"User Id", "UserId", IniValueKind::kControlText, "EditUserID"},
    {"USB DEVICE ID", "USB_DEVICE_ID", IniValueKind::kControlText, "USB_DEVICE_ID"},
    {"EXIST JUDGE VAL", "EXIST_JUDGE_VAL", IniValueKind::kControlText, "EXIST_JUDGE_VAL"},
    {"RBN JUDGE VAL", "RBN_JUDGE_VAL", IniValueKind::kControlText, "RBN_JUDGE_VAL"},
};
// The -1 fills the address slot, which rows of kind kControlText leave to its default in the other
// tables. Filling it lets the positional true reach the sixth field. The last two rows, the
// printed-ticket and distance counters, take neither value.
constexpr IniSaveRow kSaveMediaSensorsToCounters[] = {
    {"MEDIA_SENSITIVE_SET", "MEDIA_SENSITIVE_SET", IniValueKind::kControlText, "MEDIA_SENSITIVE_SET", -1, true},
    {"MEDIA_SENSER_F_SET", "MEDIA_SENSER_F_SET", IniValueKind::kControlText, "MEDIA_SENSER_F_SET", -1, true},
    {"MEDIA_SENSER_T_SET", "MEDIA_SENSER_T_SET", IniValueKind::kControlText, "MEDIA_SENSER_T_SET", -1, true},
    {"CON_MEDIA_FLAG_AD_T", "CON_MEDIA_FLAG_AD_T", IniValueKind::kControlText, "CON_MEDIA_FLAG_AD_T", -1, true},
    {"CON_MEDIA_FLAG_AD_F", "CON_MEDIA_FLAG_AD_F", IniValueKind::kControlText, "CON_MEDIA_FLAG_AD_F", -1, true},
    {"NOC_MEDIA_FLAG_AD_T", "NOC_MEDIA_FLAG_AD_T", IniValueKind::kControlText, "NOC_MEDIA_FLAG_AD_T", -1, true},
    {"NOC_MEDIA_FLAG_AD_F", "NOC_MEDIA_FLAG_AD_F", IniValueKind::kControlText, "NOC_MEDIA_FLAG_AD_F", -1, true},
    {"LABEL_LENGTH_T", "LABEL_LENGTH_T", IniValueKind::kControlText, "LABEL_LENGTH_T", -1, true},
    {"LABEL_LENGTH_F", "LABEL_LENGTH_F", IniValueKind::kControlText, "LABEL_LENGTH_F", -1, true},
    {"GAP_LENGTH_F", "GAP_LENGTH_F", IniValueKind::kControlText, "GAP_LENGTH_F", -1, true},
    {"GAP_LENGTH_T", "GAP_LENGTH_T", IniValueKind::kControlText, "GAP_LENGTH_T", -1, true},
    {"USB DEVICE ID", "USB_DEVICE_ID", IniValueKind::kControlText, "USB_DEVICE_ID", -1, true},
    {"TPH Distance RECORD", "TPHDistanceRecord", IniValueKind::kControlText, "TPHDISTANCERECORD", -1, true},
    {"Cut Record", "CutRecord", IniValueKind::kControlText, "CUTNORECORD", -1, true},
    {"Print Ticket Number", "PrintTicketNumber", IniValueKind::kControlText, "PrintTicketNumber"},
    {"Print Distance Record", "PrintDistanceRecord", IniValueKind::kControlText, "PrintDistanceRecord"},
};
// kCode rows carry the exact-code and switch words 0x2D, 0x44, 0x53 and 0x54. kBuiltWord rows
// carry the bit-packed words: 0x1D to 0x20, 0x30 to 0x33, 0x45, 0x55 and 0x78, which are the words
// that rules in kBitRules cover. The baud word 0x21 is saved last, through kBaud.
constexpr IniSaveRow kSaveCodesAndWords[] = {
    {"TPH Type", "TPHType", IniValueKind::kCode, {}, 0x2D},
    {"USB IN CLS MODE", "USB_IN_CLS_MODE", IniValueKind::kCode, {}, 0x44},
    {"OVERCOLD FLAG", "OVERCOLDFLAG", IniValueKind::kCode, {}, 0x53},
    {"KEYFEEDSTOP", "KEYFEEDSTOP", IniValueKind::kCode, {}, 0x54},
    {"CALLIBRATION MODE", "CALLIBRATIONMODE", IniValueKind::kBuiltWord, {}, 0x55},
    {"Printer Type", "PrinterType", IniValueKind::kBuiltWord, {}, 0x45},
    {"Label command prefix", "Labelcommandprefix", IniValueKind::kControlText, "LABEL_COMMAND_PREFIX"},
    {"Label comma", "Labelcomma", IniValueKind::kControlText, "LABEL_COMMAND_COMPART"},
    {"Control command prefix", "Controlcommandprefix", IniValueKind::kControlText, "CONTROL_COMMAND_PREFIX"},
    {"FLASH NAME", "FLASHNAME", IniValueKind::kControlText, "EXTEND_FLASH_NAME"},
    {"RAM NAME", "RAMNAME", IniValueKind::kControlText, "EXTEND_RAM_NAME"},
    {"PrintX adjust", "PrintXadjust", IniValueKind::kControlText, "PRINTER_X_ADJUST"},
    {"PrintY adjust", "PrintYadjust", IniValueKind::kControlText, "PRINTER_Y_ADJUST"},
    {"System Set 1", "SystemSet1", IniValueKind::kBuiltWord, {}, 0x1D},
    {"System Set 2", "SystemSet2", IniValueKind::kBuiltWord, {}, 0x1E},
    {"System Set 3", "SystemSet3", IniValueKind::kBuiltWord, {}, 0x1F},
    {"System Set 4", "SystemSet4", IniValueKind::kBuiltWord, {}, 0x30},
    {"System Set 5", "SystemSet5", IniValueKind::kBuiltWord, {}, 0x31},
    {"Printer Config", "PrinterConfig", IniValueKind::kBuiltWord, {}, 0x32},
    {"BARK SYS SET", "BARK_SYS_SET", IniValueKind::kBuiltWord, {}, 0x78},
    {"Special Fun", "SpecialFun", IniValueKind::kBuiltWord, {}, 0x33},
    {"Comm Set", "CommSet", IniValueKind::kBuiltWord, {}, 0x20},
    {"Bund Set", "BundSet", IniValueKind::kBaud, {}, 0x21},
};
// Sets the order of entries in the saved file. This map's own runs alternate with the shared runs,
// whose names give the controls at each end.
constexpr auto kSaveOrder = JoinRows(
    kSaveLabelToPtcEntries, kSavePrintBufferLenToTphToCutter, kSaveUserIdToJudgeValues,
    kSaveTphResolutionToTearOffAdjust, kSaveMediaSensorsToCounters,
    kSavePeelOffAdjustToSystemBufferSize, kSaveCodesAndWords);

// Each load row gives the kind, the section, the key, the default text and the control, using the
// same section and key strings as the matching save row. A file written through kSaveOrder can
// therefore be read back, but a change to one spelling must be made in both tables.
constexpr IniLoadRow kLoadLabelToJudgeValues[] = {
    {IniLoadKind::kControlText, "Label Len", "LabelLen", "0400", "LabelLen"},
    {IniLoadKind::kControlText, "GAP_LENGTH", "GAPLENGTH", "0000", "ElabelGap"},
    {IniLoadKind::kControlText, "COORDINATE_X", "COORDINATEX", "0000", "Edhengxiangdayin"},
    {IniLoadKind::kControlText, "COORDINATE_Y", "COORDINATEY", "0000", "Edzongxiangdayin"},
    {IniLoadKind::kControlText, "SYMBOL_SET", "SYMBOLSET", "0008", "Edzifuji"},
    {IniLoadKind::kControlText, "KDU_NO", "KDUNO", "0001", "Edzifujijianpan"},
    {IniLoadKind::kControlText, "User Id", "UserId", "0000", "EditUserID"},
    {IniLoadKind::kControlText, "Flag SeekL Distance", "FlagSeek", "0960", "FlagSeek"},
    {IniLoadKind::kControlText, "Tph Width", "TphWidth", "0340", "TphWidth"},
    {IniLoadKind::kControlText, "CON PAPER BLANCK", "CON_PAPER_BLANCK", "0000", "CON_PAPER_BLANCK"},
    {IniLoadKind::kControlText, "CALLIBRATION AD", "CALLIBRATION_AD", "0028", "CALLIBRATION_AD"},
    {IniLoadKind::kControlText, "START CAL LENGTH", "START_CAL_LENGTH", "0010", "START_CAL_LENGTH"},
    {IniLoadKind::kControlText, "PTC TMP HOLD", "PTC_TMP_HOLD", "0041", "PTC_TMP_HOLD"},
    {IniLoadKind::kControlText, "PTC TMP WORK", "PTC_TMP_WORK", "0064", "PTC_TMP_WORK"},
    {IniLoadKind::kControlText, "PTC PWM WIDTH", "PTC_PWM_WIDTH", "0258", "PTC_PWM_WIDTH"},
    {IniLoadKind::kControlText, "PTC PWM HIGH IDLE", "PTC_PWM_HIGH_IDLE", "00C8", "PTC_PWM_HIGH_IDLE"},
    {IniLoadKind::kControlText, "PTC PWM HIGH WORK", "PTC_PWM_HIGH_WORK", "00FA", "PTC_PWM_HIGH_WORK"},
    {IniLoadKind::kControlText, "USB DEVICE ID", "USB_DEVICE_ID", "1200", "USB_DEVICE_ID"},
    {IniLoadKind::kControlText, "EXIST JUDGE VAL", "EXIST_JUDGE_VAL", "0032", "EXIST_JUDGE_VAL"},
    {IniLoadKind::kControlText, "RBN JUDGE VAL", "RBN_JUDGE_VAL", "0014", "RBN_JUDGE_VAL"},
};
// The kWord rows carry the shared packed words 0x1D to 0x20 with their own defaults. The Bund Set
// row also names the USB DEVICE ID entry. That entry holds word 0x40, the one OptionalBaudItem
// checks when it decides whether to offer 56000.
constexpr IniLoadRow kLoadCommandPrefixesToBaud[] = {
    {IniLoadKind::kControlText, "Label command prefix", "Labelcommandprefix", "005E", "LABEL_COMMAND_PREFIX"},
    {IniLoadKind::kControlText, "Label comma", "Labelcomma", "002C", "LABEL_COMMAND_COMPART"},
    {IniLoadKind::kControlText, "Control command prefix", "Controlcommandprefix", "007E", "CONTROL_COMMAND_PREFIX"},
    {IniLoadKind::kControlText, "FLASH NAME", "FLASHNAME", "0045", "EXTEND_FLASH_NAME"},
    {IniLoadKind::kControlText, "RAM NAME", "RAMNAME", "0052", "EXTEND_RAM_NAME"},
    {IniLoadKind::kControlText, "PrintX adjust", "PrintXadjust", "0000", "PRINTER_X_ADJUST"},
    {IniLoadKind::kControlText, "PrintY adjust", "PrintYadjust", "0000", "PRINTER_Y_ADJUST"},
    {.kind = IniLoadKind::kWord, .section = "System Set 1", .key = "SystemSet1", .defaultValue = "0070", .address = 0x1D},
    {.kind = IniLoadKind::kWord, .section = "System Set 2", .key = "SystemSet2", .defaultValue = "008C", .address = 0x1E},
    {.kind = IniLoadKind::kWord, .section = "System Set 3", .key = "SystemSet3", .defaultValue = "0018", .address = 0x1F},
    {.kind = IniLoadKind::kWord, .section = "Comm Set", .key = "CommSet", .defaultValue = "0000", .address = 0x20},
    {.kind = IniLoadKind::kBaud, .section = "Bund Set", .key = "BundSet", .defaultValue = "0000", .address = 0x21, .deviceSection = "USB DEVICE ID", .deviceKey = "USB_DEVICE_ID"},
};
// The packed-word defaults meet the bit rules. Special Fun 0060 sets bits 5 and 6 of 0x33, the
// RgHistoryControl and RgCSMode bits. System Set 5 0089 sets bits 0, 3 and 7 of 0x31, and bit 7
// has no rule. The kExtendedSwitch row for MEDIA_SENSITIVE_SET comes before the extendedBlock
// rows. Each of those rows carries a second default, defaultWithoutBlock, which is empty in every
// row but Cut Record, where it is 0000.
constexpr IniLoadRow kLoadCodesToCutRecord[] = {
    {.kind = IniLoadKind::kCode, .section = "TPH Type", .key = "TPHType", .defaultValue = "0000", .address = 0x2D},
    {.kind = IniLoadKind::kCode, .section = "USB IN CLS MODE", .key = "USB_IN_CLS_MODE", .defaultValue = "0000", .address = 0x44},
    {.kind = IniLoadKind::kCode, .section = "OVERCOLD FLAG", .key = "OVERCOLDFLAG", .defaultValue = "0000", .address = 0x53},
    {.kind = IniLoadKind::kCode, .section = "KEYFEEDSTOP", .key = "KEYFEEDSTOP", .defaultValue = "0000", .address = 0x54},
    {.kind = IniLoadKind::kWord, .section = "CALLIBRATION MODE", .key = "CALLIBRATIONMODE", .defaultValue = "0000", .address = 0x55},
    {.kind = IniLoadKind::kWord, .section = "Printer Type", .key = "PrinterType", .defaultValue = "0002", .address = 0x45},
    {.kind = IniLoadKind::kWord, .section = "System Set 4", .key = "SystemSet4", .defaultValue = "0008", .address = 0x30},
    {.kind = IniLoadKind::kWord, .section = "System Set 5", .key = "SystemSet5", .defaultValue = "0089", .address = 0x31},
    {.kind = IniLoadKind::kWord, .section = "Printer Config", .key = "PrinterConfig", .defaultValue = "0000", .address = 0x32},
    {.kind = IniLoadKind::kWord, .section = "BARK SYS SET", .key = "BARK_SYS_SET", .defaultValue = "0000", .address = 0x78},
    {.kind = IniLoadKind::kWord, .section = "Special Fun", .key = "SpecialFun", .defaultValue = "0060", .address = 0x33},
    {.kind = IniLoadKind::kExtendedSwitch, .section = "MEDIA_SENSITIVE_SET", .key = "MEDIA_SENSITIVE_SET", .defaultValue = "", .control = "MEDIA_SENSITIVE_SET"},
    {.kind = IniLoadKind::kControlText, .section = "MEDIA_SENSER_F_SET", .key = "MEDIA_SENSER_F_SET", .defaultValue = "0000", .control = "MEDIA_SENSER_F_SET", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "MEDIA_SENSER_T_SET", .key = "MEDIA_SENSER_T_SET", .defaultValue = "0000", .control = "MEDIA_SENSER_T_SET", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "CON_MEDIA_FLAG_AD_T", .key = "CON_MEDIA_FLAG_AD_T", .defaultValue = "0100", .control = "CON_MEDIA_FLAG_AD_T", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "CON_MEDIA_FLAG_AD_F", .key = "CON_MEDIA_FLAG_AD_F", .defaultValue = "0100", .control = "CON_MEDIA_FLAG_AD_F", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "NOC_MEDIA_FLAG_AD_T", .key = "NOC_MEDIA_FLAG_AD_T", .defaultValue = "0100", .control = "NOC_MEDIA_FLAG_AD_T", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "NOC_MEDIA_FLAG_AD_F", .key = "NOC_MEDIA_FLAG_AD_F", .defaultValue = "0100", .control = "NOC_MEDIA_FLAG_AD_F", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "LABEL_LENGTH_T", .key = "LABEL_LENGTH_T", .defaultValue = "0100", .control = "LABEL_LENGTH_T", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "LABEL_LENGTH_F", .key = "LABEL_LENGTH_F", .defaultValue = "0100", .control = "LABEL_LENGTH_F", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "GAP_LENGTH_F", .key = "GAP_LENGTH_F", .defaultValue = "0100", .control = "GAP_LENGTH_F", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "GAP_LENGTH_T", .key = "GAP_LENGTH_T", .defaultValue = "0100", .control = "GAP_LENGTH_T", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "USB DEVICE ID", .key = "USB_DEVICE_ID", .defaultValue = "0001", .control = "USB_DEVICE_ID", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "TPH Distance RECORD", .key = "TPHDistanceRecord", .defaultValue = "0000", .control = "TPHDISTANCERECORD", .extendedBlock = true, .defaultWithoutBlock = ""},
    {.kind = IniLoadKind::kControlText, .section = "Cut Record", .key = "CutRecord", .defaultValue = "0000", .control = "CUTNORECORD", .extendedBlock = true, .defaultWithoutBlock = "0000"},
};
// Sets the order in which file entries are loaded. It differs from kSaveOrder: User Id is loaded
// with the first block, and the packed words and baud are loaded before the codes, media sensors
// and counters.
constexpr auto kLoadOrder = JoinRows(
    kLoadLabelToJudgeValues, kLoadPrintBufferLenToPrintXAdjust, kLoadCommandPrefixesToBaud,
    kLoadSystemBufferSizeToValidSpeed, kLoadCodesToCutRecord);
// clang-format on

constexpr PreservedRow kPreserved[] = {
    {0x1D, "SystemSet1", 0xFF05},    {0x1E, "SystemSet2", 0xFF00}, {0x1F, "SystemSet3", 0xFF01},
    {0x20, "CommSet", 0xFF0F},       {0x30, "SystemSet4", 0xFF20}, {0x31, "SystemSet5", 0xFFE0},
    {0x32, "PrinterConfig", 0xFF00}, {0x33, "SpecialFun", 0xFF00}, {0x45, "PrinterType", 0xFF00},
};

// Each row gives the control, the kind, two word addresses, a third address, the caption and the
// address text shown. The third address equals the second in every row but the distance one, where
// it is 0x0E. In kReadOrder, 0x0E follows 0x0C and 0x0D directly, and the counter words 0x4A to
// 0x4D are read last.
constexpr CounterRow kCounters[] = {
    {"PrintTicketNumber", CounterKind::kLabel, 0x0A, 0x0B, 0x0B,
     QT_TRANSLATE_NOOP("Registers", "张数记录(张):"), "0x0A,0x0B"},
    // The divisor comes from the resolution word, read right after the counter.
    {"PrintDistanceRecord", CounterKind::kDistance, 0x0C, 0x0D, 0x0E,
     QT_TRANSLATE_NOOP("Registers", "距离记录(米):"), "0x0C,0x0D"},
    {"TPHDISTANCERECORD", CounterKind::kRecord, 0x4A, 0x4B, 0x4B,
     QT_TRANSLATE_NOOP("Registers", "打印头磨损距离历史记录:"), "0x4A,0x4B"},
    {"CUTNORECORD", CounterKind::kRecord, 0x4C, 0x4D, 0x4D,
     QT_TRANSLATE_NOOP("Registers", "切刀切纸次数历史记录:"), "0x4C,0x4D"},
};

// A 203 dpi head ("0050") makes 8000 dots a metre; the others are taken as
// 300 dpi, 11800 dots a metre.
constexpr DistanceDivisor kDistanceDivisor{"TphResolution", "0050", 8000, 11800};

// Each row gives the rate text and its code twice, in the same order as kRgBaudeRateItems. The
// codes are not in rate order: 56000 is 000C, which sits after 57600's 000A and 115200's 000B.
constexpr BaudRow kBaudRates[] = {
    {"2400", "0005", "0005"},  {"4800", "0006", "0006"},   {"9600", "0007", "0007"},
    {"19200", "0008", "0008"}, {"38400", "0009", "0009"},  {"56000", "000C", "000C"},
    {"57600", "000A", "000A"}, {"115200", "000B", "000B"},
};
// The printer answers 0000 for its factory rate, 9600; codes 1 to 4 are rates
// this tool does not offer, so nothing is selected.
constexpr BaudAlias kBaudPrinterAliases[] = {
    {"0000", "9600"}, {"0001", ""}, {"0002", ""}, {"0003", ""}, {"0004", ""},
};
// The file form of the printer aliases, written without leading zeros. 0 still stands for 9600,
// and 1 to 4 select no rate.
constexpr BaudAlias kBaudFileAliases[] = {
    {"0", "9600"}, {"1", ""}, {"2", ""}, {"3", ""}, {"4", ""},
};

// Printers whose USB device word begins 02, 05 or 07 have the 56000 rate.
constexpr std::string_view k56000Prefixes[] = {"02", "05", "07"};

// 0x2E, 0x2F, 0x3C and 0x3D are read right after 0x00 and 0x01, the order in which the save and
// load tables list them. 0x40 comes before the baud word 0x21, so the device word OptionalBaudItem
// checks is already read. 0x0E follows the distance counter, 0x42 is moved near the end, and the
// counter pairs 0x4A to 0x4D close the list. Words 0x17, 0x29 and 0x49 are never read.
constexpr int kReadOrder[] = {
    0x00, 0x01, 0x2E, 0x2F, 0x3C, 0x3D, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B,
    0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C,
    0x1D, 0x1E, 0x1F, 0x20, 0x40, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2A, 0x2B, 0x2C,
    0x2D, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3E, 0x3F, 0x40,
    0x41, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x4E, 0x4F, 0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56,
    0x57, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x42, 0x4A, 0x4B, 0x4C, 0x4D,
};

// This order writes fewer words than kReadOrder reads. It leaves out the distance counter 0x0C and
// 0x0D and the read-only counter parts 0x4A to 0x4D, but keeps 0x0A and 0x0B. 0x50 is written
// between 0x23 and 0x24, and 0x42 is written last.
constexpr int kUpdateOrder[] = {
    0x00, 0x01, 0x2E, 0x2F, 0x3C, 0x3D, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A,
    0x0B, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x18, 0x19, 0x1A, 0x1B, 0x1C,
    0x1D, 0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x50, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2A, 0x2B,
    0x2C, 0x2D, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3E,
    0x3F, 0x40, 0x41, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x4E, 0x4F, 0x51, 0x52, 0x53, 0x54,
    0x55, 0x56, 0x57, 0x78, 0x79, 0x7A, 0x7B, 0x7C, 0x7D, 0x7E, 0x7F, 0x42,
};

// Fills a RegisterMap from the tables above. Each table is a namespace-scope constexpr array with
// static storage, so it exists for the whole run of the program. Any map field that is not
// assigned here keeps whatever value RegisterMap gives it by default.
RegisterMap MakeFullMap() {
  RegisterMap map;
  map.tabs = kTabs;
  map.controls = kControls;
  map.words = kWords;
  map.bitRules = kBitRules;
  map.preserved = kPreserved;
  map.counters = kCounters;
  map.distanceDivisor = kDistanceDivisor;
  // The baud word is 0x21 and RgBaudeRate is its control. Word values are decoded through
  // kBaudRates, then kBaudPrinterAliases; file values use kBaudFileAliases.
  map.baud = BaudTable{0x21, "RgBaudeRate", kBaudRates, kBaudPrinterAliases, kBaudFileAliases};
  // 5 is the index of 56000 in both kRgBaudeRateItems and kBaudRates. The check uses
  // USB_DEVICE_ID, word 0x40, against k56000Prefixes. A device word of 0512 begins with 05 and
  // gets the rate, while 1200, the load default in the first load table, begins with 12 and does
  // not.
  map.optionalBaudItem = OptionalBaudItem{"56000", 5, "USB_DEVICE_ID", 0x40, k56000Prefixes, "C"};
  map.readOrder = kReadOrder;
  map.updateOrder = kUpdateOrder;
  // Stored as the map's marker fill. The kMarker words in this map are 0x3E, 0x3F, 0x7E and 0x7F,
  // which feed the hidden Flag1 to FLAG4 edits.
  map.markerFill = "55AA";
  // The printer takes the new words only after the update-end command and
  // with its command check switched back off; it then needs a moment before
  // it feeds and backs the media.
  map.updateFrame = UpdateFrame{1, true, 0, 3000};
  // The save and load orders are assigned last, after the tables whose controls and words they
  // name.
  map.saveOrder = kSaveOrder;
  map.loadOrder = kLoadOrder;
  return map;
}

}  // namespace

// The map is built on the first call, and every later call returns the same object. By the
// language's rule for local statics, concurrent first calls wait for that single initialization.
const RegisterMap& FullRegisterMap() {
  static const RegisterMap map = MakeFullMap();
  return map;
}

// Each call makes a new RegisterEngine over the one shared full map, using the caller's settings
// and the printer session's fullMap member.
RegisterEngine FullEngine(Settings& settings, PrinterSession& printer) {
  return RegisterEngine(FullRegisterMap(), settings, printer.fullMap);
}

}  // namespace kestra::config
