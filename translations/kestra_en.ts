<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>App</name>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>版本: %1</source>
        <translation>Version: %1</translation>
    </message>
    <message>
        <source>版权所有 (C) 2026 Kestra 科技有限公司  保留所有权利</source>
        <translation>Copyright (C) 2026 Kestra Technology Co., Ltd.  All rights reserved</translation>
    </message>
    <message>
        <source>语言的更改在下次启动程序时生效。</source>
        <translation>A new language takes effect at the next start.</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>语言</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>简体中文</source>
        <translation>Simplified Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>打开端口时进行检验</source>
        <translation>Test the link when opening a port</translation>
    </message>
</context>
<context>
    <name>Common</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kestra条码打印机调测软件</source>
        <translation>Kestra Barcode Printer Service Tool</translation>
    </message>
    <message>
        <source>端口没有打开,请先打开端口!</source>
        <translation>No port is open. Open a port first!</translation>
    </message>
    <message>
        <source>类模式USB-</source>
        <translation>USB printer </translation>
    </message>
    <message>
        <source>网络 </source>
        <translation>Network </translation>
    </message>
    <message>
        <source>端口名称： </source>
        <translation>Port: </translation>
    </message>
</context>
<context>
    <name>Config</name>
    <message>
        <source>设备配置</source>
        <translation>Device Configuration</translation>
    </message>
    <message>
        <source>读打印机</source>
        <translation>Read Printer</translation>
    </message>
    <message>
        <source>更新配置</source>
        <translation>Update Printer</translation>
    </message>
    <message>
        <source>读文件</source>
        <translation>Read File</translation>
    </message>
    <message>
        <source>写文件</source>
        <translation>Write File</translation>
    </message>
    <message>
        <source>端口名称:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>端口名称 ： %1</source>
        <translation>Port: %1</translation>
    </message>
    <message>
        <source>读打印机信息失败!</source>
        <translation>Reading the printer configuration failed!</translation>
    </message>
    <message>
        <source>打印机配置信息读取完毕!</source>
        <translation>The printer configuration has been read!</translation>
    </message>
    <message>
        <source>更新打印机配置失败!</source>
        <translation>Updating the printer configuration failed!</translation>
    </message>
    <message>
        <source>更新完毕,请在打印机进退纸动作后复位打印机使配置生效!</source>
        <translation>Update done. When the printer has fed and backed the paper, reset it to apply the configuration!</translation>
    </message>
    <message>
        <source>读取 %1/%2</source>
        <translation>Reading %1/%2</translation>
    </message>
    <message>
        <source>写入 %1/%2</source>
        <translation>Writing %1/%2</translation>
    </message>
    <message>
        <source>以下数值不是有效的数字,对应设置保持原值:</source>
        <translation>These values are not valid numbers; their settings keep their values:</translation>
    </message>
    <message>
        <source>以下设置的值无法写入打印机,未发送任何数据:</source>
        <translation>These settings cannot be written to the printer; nothing was sent:</translation>
    </message>
    <message>
        <source>空</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>打印机的波特率代码%1不在可选的每秒位数中:文件中不保存波特率,写回打印机时将设置为%2</source>
        <translation>The printer&apos;s baud code %1 is none of the offered baud rates: the file holds no baud rate, and writing it back to the printer sets %2</translation>
    </message>
    <message>
        <source>打印机的波特率代码%1不在可选的每秒位数中:文件中不保存波特率,写回打印机时将按文件中原有的BundSet=%3设置为%2</source>
        <translation>The printer&apos;s baud code %1 is none of the offered baud rates: the file holds no baud rate, and writing it back to the printer sets %2, as the file&apos;s earlier BundSet=%3 says</translation>
    </message>
    <message>
        <source>打印机的波特率代码%1不在可选的每秒位数中:文件中不保存波特率,文件中原有的BundSet=%2也不选择任何速率,写回打印机时不改变打印机的波特率</source>
        <translation>The printer&apos;s baud code %1 is none of the offered baud rates: the file holds no baud rate, and the file&apos;s earlier BundSet=%2 selects none either; writing it back leaves the printer&apos;s baud rate as it is</translation>
    </message>
    <message>
        <source>此文件写回打印机时,以下设置将与保存时不同:</source>
        <translation>Written back to the printer, this file will set these differently from when it was saved:</translation>
    </message>
    <message>
        <source>%1: 保存时为%2,此文件恢复为%3</source>
        <translation>%1: saved as %2, restored as %3</translation>
    </message>
    <message>
        <source>不写入</source>
        <translation>not written</translation>
    </message>
    <message>
        <source>读配置文件失败:</source>
        <translation>Reading the configuration file failed:</translation>
    </message>
    <message>
        <source>写配置文件失败,文件可能不完整:</source>
        <translation>Writing the configuration file failed; the file may be incomplete:</translation>
    </message>
    <message>
        <source>更新完毕,请复位打印机使配置生效!</source>
        <translation>Update done. Reset the printer to apply the configuration!</translation>
    </message>
    <message>
        <source>Ini文件(*.ini)|*.ini|所有文件(*.*)|*.*</source>
        <translation>Ini files (*.ini)|*.ini|All files (*.*)|*.*</translation>
    </message>
</context>
<context>
    <name>DeviceTest</name>
    <message>
        <source>设备测试</source>
        <translation>Device Test</translation>
    </message>
    <message>
        <source>设备认证</source>
        <translation>Authenticate</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amounts</translation>
    </message>
    <message>
        <source>查询金额</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>清除金额</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>打印</source>
        <translation>Print</translation>
    </message>
    <message>
        <source>打印份数：</source>
        <translation>Copies:</translation>
    </message>
    <message>
        <source>查询</source>
        <translation>Query</translation>
    </message>
    <message>
        <source>读设备号</source>
        <translation>Read ID</translation>
    </message>
    <message>
        <source>写设备号</source>
        <translation>Write ID</translation>
    </message>
    <message>
        <source>查询固件版本号</source>
        <translation>Query Firmware</translation>
    </message>
    <message>
        <source>清空金额</source>
        <translation>Clear Amounts</translation>
    </message>
    <message>
        <source>查询版本号</source>
        <translation>Query Version</translation>
    </message>
    <message>
        <source>发送数据失败</source>
        <translation>Failed to send data</translation>
    </message>
    <message>
        <source>没有收到数据!</source>
        <translation>No data received!</translation>
    </message>
    <message>
        <source>没有收到数据</source>
        <translation>No data received</translation>
    </message>
    <message>
        <source>认证成功,返回值为: %1</source>
        <translation>Authentic, reply: %1</translation>
    </message>
    <message>
        <source>认证失败,返回值为: %1</source>
        <translation>Not authentic, reply: %1</translation>
    </message>
    <message>
        <source>清空金额成功!</source>
        <translation>Amounts cleared!</translation>
    </message>
    <message>
        <source>输入的设备号格式不正确</source>
        <translation>The device ID is not in the right format</translation>
    </message>
    <message>
        <source>写设备号成功</source>
        <translation>Device ID written</translation>
    </message>
</context>
<context>
    <name>Download</name>
    <message>
        <source>文件下载</source>
        <translation>Download File</translation>
    </message>
    <message>
        <source>浏览</source>
        <translation>Browse</translation>
    </message>
    <message>
        <source>下载</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>所有文件(*.*)|*.*</source>
        <translation>All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>没有选择文件,无法下载!</source>
        <translation>No file chosen, nothing to download!</translation>
    </message>
    <message>
        <source>写入数据失败!</source>
        <translation>Writing the data failed!</translation>
    </message>
    <message>
        <source>下载完毕!请重新连接打印机!</source>
        <translation>Download complete! Please connect to the printer again!</translation>
    </message>
    <message>
        <source>下载完毕!请执行其他操作!</source>
        <translation>Download complete! You can carry on.</translation>
    </message>
    <message>
        <source>无法打开文件 %1:%2,无法下载!</source>
        <translation>Cannot open the file %1: %2. Nothing was downloaded!</translation>
    </message>
    <message>
        <source>写入数据失败!文件 %1 在下载过程中变短了:开始时有 %2 字节,发送 %3 字节后文件已到末尾。</source>
        <translation>Writing the data failed! The file %1 became shorter during the download: it had %2 bytes at the start and ended after %3 bytes were sent.</translation>
    </message>
    <message>
        <source>写入数据失败!读取文件 %1 时出错:%2。</source>
        <translation>Writing the data failed! Error reading the file %1: %2.</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>没有读取该文件的权限</source>
        <translation>no permission to read the file</translation>
    </message>
    <message>
        <source>这是文件夹,不是文件</source>
        <translation>it is a folder, not a file</translation>
    </message>
    <message>
        <source>读取时发生输入输出错误</source>
        <translation>an input/output error occurred while reading</translation>
    </message>
</context>
<context>
    <name>Link</name>
    <message>
        <source>有非法字符,不能打印</source>
        <translation>Illegal character, cannot print</translation>
    </message>
    <message>
        <source>输入语法错误,请连续输入1~2个字符</source>
        <translation>Syntax error: type 1 or 2 hex digits per byte</translation>
    </message>
    <message>
        <source>数据发送失败</source>
        <translation>Data send failed</translation>
    </message>
</context>
<context>
    <name>PortSet</name>
    <message>
        <source>端口设置</source>
        <translation>Port Settings</translation>
    </message>
    <message>
        <source>输入端口错误,请输入正确的端口名称</source>
        <translation>Wrong port name. Please enter a valid port name.</translation>
    </message>
    <message>
        <source>串口没有打开</source>
        <translation>Could not open the serial port</translation>
    </message>
    <message>
        <source>端口没有打开</source>
        <translation>The port is not open</translation>
    </message>
    <message>
        <source>USB接口没有打开!</source>
        <translation>Could not open the USB port!</translation>
    </message>
    <message>
        <source>输入主机名错误,请输入打印机的主机名或IP地址</source>
        <translation>Wrong host name. Please enter the printer&apos;s host name or IP address.</translation>
    </message>
    <message>
        <source>输入TCP端口错误,请输入1到65535之间的端口号</source>
        <translation>Wrong TCP port. Please enter a port number from 1 to 65535.</translation>
    </message>
    <message>
        <source>无法连接到 %1：找不到此主机名</source>
        <translation>Cannot connect to %1: host name not found</translation>
    </message>
    <message>
        <source>无法连接到 %1：连接被拒绝,该端口上没有打印机在监听</source>
        <translation>Cannot connect to %1: connection refused, no printer is listening on that port</translation>
    </message>
    <message>
        <source>无法连接到 %1：%2秒内没有应答,请检查打印机是否开机、地址是否正确</source>
        <translation>Cannot connect to %1: no answer within %2 seconds. Check that the printer is on and the address is right.</translation>
    </message>
    <message>
        <source>无法连接到 %1：%2</source>
        <translation>Cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>端口名称：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>串口设置</source>
        <translation>Serial Port Settings</translation>
    </message>
    <message>
        <source>串口名称:</source>
        <translation>Port name:</translation>
    </message>
    <message>
        <source>每秒位数:</source>
        <translation>Baud rate:</translation>
    </message>
    <message>
        <source>数据位数:</source>
        <translation>Data bits:</translation>
    </message>
    <message>
        <source>停止位:</source>
        <translation>Stop bits:</translation>
    </message>
    <message>
        <source>校验位:</source>
        <translation>Parity:</translation>
    </message>
    <message>
        <source>数据流控制:</source>
        <translation>Flow control:</translation>
    </message>
    <message>
        <source>并口</source>
        <translation>Parallel</translation>
    </message>
    <message>
        <source>并口设置</source>
        <translation>Parallel Port Settings</translation>
    </message>
    <message>
        <source>并口名称:</source>
        <translation>Port name:</translation>
    </message>
    <message>
        <source>USB接口</source>
        <translation>USB</translation>
    </message>
    <message>
        <source>USB口设置</source>
        <translation>USB Port Settings</translation>
    </message>
    <message>
        <source>USB接口名称:</source>
        <translation>Port name:</translation>
    </message>
    <message>
        <source>网络</source>
        <translation>Network</translation>
    </message>
    <message>
        <source>网络设置</source>
        <translation>Network Settings</translation>
    </message>
    <message>
        <source>主机名或地址:</source>
        <translation>Host or IP:</translation>
    </message>
    <message>
        <source>TCP端口:</source>
        <translation>TCP port:</translation>
    </message>
    <message>
        <source>测试是否连接成功</source>
        <translation>Test the link</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>无校验</source>
        <translation>None</translation>
    </message>
    <message>
        <source>硬控制</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>软控制</source>
        <translation>Software</translation>
    </message>
</context>
<context>
    <name>Registers</name>
    <message>
        <source>常用设置</source>
        <translation>Common Settings</translation>
    </message>
    <message>
        <source>高级设置</source>
        <translation>Advanced Settings</translation>
    </message>
    <message>
        <source>机器特性设置:</source>
        <translation>Machine Settings</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>英文</source>
        <translation>English</translation>
    </message>
    <message>
        <source>京瓷</source>
        <translation>Kyocera</translation>
    </message>
    <message>
        <source>华菱</source>
        <translation>Hualing</translation>
    </message>
    <message>
        <source>TL型</source>
        <translation>TL type</translation>
    </message>
    <message>
        <source>不允许</source>
        <translation>Not allowed</translation>
    </message>
    <message>
        <source>允许</source>
        <translation>Allowed</translation>
    </message>
    <message>
        <source>直接探测色带</source>
        <translation>Direct</translation>
    </message>
    <message>
        <source>通过光栅探测色带</source>
        <translation>Via grating</translation>
    </message>
    <message>
        <source>出错蜂鸣器只鸣叫一次</source>
        <translation>Beep once on error</translation>
    </message>
    <message>
        <source>出错蜂鸣器循环鸣叫</source>
        <translation>Beep on until cleared</translation>
    </message>
    <message>
        <source>报缺纸后不打印当前张</source>
        <translation>Stop at once</translation>
    </message>
    <message>
        <source>打印当前纸后报缺纸</source>
        <translation>Finish the label</translation>
    </message>
    <message>
        <source>一键一灯</source>
        <translation>1 key, 1 LED</translation>
    </message>
    <message>
        <source>一键二灯</source>
        <translation>1 key, 2 LEDs</translation>
    </message>
    <message>
        <source>三键三灯</source>
        <translation>3 keys, 3 LEDs</translation>
    </message>
    <message>
        <source>一键三灯</source>
        <translation>1 key, 3 LEDs</translation>
    </message>
    <message>
        <source>打印位置</source>
        <translation>Print position</translation>
    </message>
    <message>
        <source>出纸位置</source>
        <translation>Exit position</translation>
    </message>
    <message>
        <source>关闭</source>
        <translatorcomment>A setting&apos;s choice: off (elsewhere &quot;关闭&quot; is the action Close).</translatorcomment>
        <translation>Off</translation>
    </message>
    <message>
        <source>开启</source>
        <translatorcomment>A setting&apos;s choice: on.</translatorcomment>
        <translation>On</translation>
    </message>
    <message>
        <source>打开</source>
        <translatorcomment>A setting&apos;s choice: on (elsewhere &quot;打开&quot; is the action Open).</translatorcomment>
        <translation>On</translation>
    </message>
    <message>
        <source>不提示</source>
        <translatorcomment>A setting&apos;s choice: the printer does not prompt.</translatorcomment>
        <translation>No prompt</translation>
    </message>
    <message>
        <source>提示</source>
        <translatorcomment>A setting&apos;s choice: the printer prompts (not a message box&apos;s caption).</translatorcomment>
        <translation>Prompt</translation>
    </message>
    <message>
        <source>正常</source>
        <translation>Normal</translation>
    </message>
    <message>
        <source>邮政专用</source>
        <translation>Postal</translation>
    </message>
    <message>
        <source>无热历史控制</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>有热历史控制</source>
        <translation>On</translation>
    </message>
    <message>
        <source>不打印</source>
        <translation>No</translation>
    </message>
    <message>
        <source>测试页中打印</source>
        <translation>On self-test</translation>
    </message>
    <message>
        <source>透射传感器1</source>
        <translation>Transmissive 1</translation>
    </message>
    <message>
        <source>透射传感器2</source>
        <translation>Transmissive 2</translation>
    </message>
    <message>
        <source>明文打印</source>
        <translation>Plain</translation>
    </message>
    <message>
        <source>暗文打印</source>
        <translation>Encoded</translation>
    </message>
    <message>
        <source>前沿</source>
        <translation>Leading edge</translation>
    </message>
    <message>
        <source>后沿</source>
        <translation>Trailing edge</translation>
    </message>
    <message>
        <source>API模式</source>
        <translation>API mode</translation>
    </message>
    <message>
        <source>类模式</source>
        <translation>Class mode</translation>
    </message>
    <message>
        <source>转向配置0</source>
        <translation>Direction 0</translation>
    </message>
    <message>
        <source>转向配置1</source>
        <translation>Direction 1</translation>
    </message>
    <message>
        <source>打印过程校验</source>
        <translation>While printing</translation>
    </message>
    <message>
        <source>以往自动校验</source>
        <translation>Legacy automatic</translation>
    </message>
    <message>
        <source>不检测</source>
        <translatorcomment>A setting&apos;s choice: the alarm is off.</translatorcomment>
        <translation>Off</translation>
    </message>
    <message>
        <source>检测</source>
        <translatorcomment>A setting&apos;s choice: the alarm is on.</translatorcomment>
        <translation>On</translation>
    </message>
    <message>
        <source>撕纸位置</source>
        <translation>Tear position</translation>
    </message>
    <message>
        <source>以往打印校验</source>
        <translation>Legacy</translation>
    </message>
    <message>
        <source>免校验模式</source>
        <translation>None</translation>
    </message>
    <message>
        <source>未安装液晶</source>
        <translation>None</translation>
    </message>
    <message>
        <source>安装12232液晶</source>
        <translation>122x32</translation>
    </message>
    <message>
        <source>安装12864液晶</source>
        <translation>128x64</translation>
    </message>
    <message>
        <source>未安装</source>
        <translatorcomment>A setting&apos;s choice: the part is not fitted.</translatorcomment>
        <translation>Not fitted</translation>
    </message>
    <message>
        <source>安装</source>
        <translatorcomment>A setting&apos;s choice: the part is fitted (not the action Install).</translatorcomment>
        <translation>Fitted</translation>
    </message>
    <message>
        <source>非使能</source>
        <translation>Disabled</translation>
    </message>
    <message>
        <source>使能</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>中间对齐</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>左对齐</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>右对齐</source>
        <translation>Right</translation>
    </message>
    <message>
        <source>透射反射公用接收管</source>
        <translation>Shared receiver</translation>
    </message>
    <message>
        <source>透射反射独立接收管</source>
        <translation>Separate receivers</translation>
    </message>
    <message>
        <source>打印方式</source>
        <translation>Print method</translation>
    </message>
    <message>
        <source>出纸方式</source>
        <translation>Paper exit</translation>
    </message>
    <message>
        <source>纸张类型</source>
        <translation>Paper type</translation>
    </message>
    <message>
        <source>标志传感器类型</source>
        <translation>Mark sensor type</translation>
    </message>
    <message>
        <source>是否安装存在传感器</source>
        <translation>Presence sensor</translation>
    </message>
    <message>
        <source>自动校验开启位</source>
        <translation>Auto calibration</translation>
    </message>
    <message>
        <source>液晶语言</source>
        <translation>LCD language</translation>
    </message>
    <message>
        <source>标记使用模式</source>
        <translation>Mark usage</translation>
    </message>
    <message>
        <source>蜂鸣器报警方式</source>
        <translation>Buzzer alarm</translation>
    </message>
    <message>
        <source>蜂鸣器</source>
        <translation>Buzzer</translation>
    </message>
    <message>
        <source>报缺纸后处理</source>
        <translation>On paper out</translation>
    </message>
    <message>
        <source>液晶刷新标记</source>
        <translation>LCD refresh</translation>
    </message>
    <message>
        <source>系统单位</source>
        <translation>System unit</translation>
    </message>
    <message>
        <source>USB通讯模式</source>
        <translation>USB mode</translation>
    </message>
    <message>
        <source>按键走纸停止位置</source>
        <translation>Feed key stops at</translation>
    </message>
    <message>
        <source>实时时钟日期格式</source>
        <translation>Clock date format</translation>
    </message>
    <message>
        <source>实时时钟时间格式</source>
        <translation>Clock time format</translation>
    </message>
    <message>
        <source>水印位图循环打印</source>
        <translation>Repeat watermark</translation>
    </message>
    <message>
        <source>水印位图循环打印对齐方式</source>
        <translation>Watermark alignment</translation>
    </message>
    <message>
        <source>标签位置</source>
        <translation>Label position</translation>
    </message>
    <message>
        <source>采样校验</source>
        <translation>Sampling check</translation>
    </message>
    <message>
        <source>半字节并口驱动安装</source>
        <translation>Nibble driver prompt</translation>
    </message>
    <message>
        <source>打印机传感器控制方式</source>
        <translation>Sensor receivers</translation>
    </message>
    <message>
        <source>校验模式</source>
        <translation>Calibration mode</translation>
    </message>
    <message>
        <source>开机自动上纸</source>
        <translation>Load paper at start</translation>
    </message>
    <message>
        <source>校验时打印图形</source>
        <translation>Calibration printout</translation>
    </message>
    <message>
        <source>出错后重打印</source>
        <translation>Reprint after error</translation>
    </message>
    <message>
        <source>实时指令允许</source>
        <translation>Real-time cmds</translation>
    </message>
    <message>
        <source>撕离位置调整:</source>
        <translation>Tear-off adjust:</translation>
    </message>
    <message>
        <source>剥离位置调整:</source>
        <translation>Peel-off adjust:</translation>
    </message>
    <message>
        <source>切纸位置调整:</source>
        <translation>Cut adjust:</translation>
    </message>
    <message>
        <source>打印纵向调整:</source>
        <translation>Print Y adjust:</translation>
    </message>
    <message>
        <source>打印横向调整:</source>
        <translation>Print X adjust:</translation>
    </message>
    <message>
        <source>打印缓冲宽度:</source>
        <translation>Print buffer width:</translation>
    </message>
    <message>
        <source>打印浓度:</source>
        <translation>Print density:</translation>
    </message>
    <message>
        <source>打印速度:</source>
        <translation>Print speed:</translation>
    </message>
    <message>
        <source>寻找标记距离:</source>
        <translation>Mark search:</translation>
    </message>
    <message>
        <source>标签指令前导符:</source>
        <translation>Format prefix:</translation>
    </message>
    <message>
        <source>标签指令分隔符:</source>
        <translation>Delimiter:</translation>
    </message>
    <message>
        <source>控制指令前导符:</source>
        <translation>Control prefix:</translation>
    </message>
    <message>
        <source>横向偏移调整:</source>
        <translation>X offset adjust:</translation>
    </message>
    <message>
        <source>纵向偏移调整:</source>
        <translation>Y offset adjust:</translation>
    </message>
    <message>
        <source>标签间隙长度:</source>
        <translation>Label gap:</translation>
    </message>
    <message>
        <source>每秒位数</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>数据位</source>
        <translation>Data bits</translation>
    </message>
    <message>
        <source>握手方式</source>
        <translation>Handshake</translation>
    </message>
    <message>
        <source>停止位</source>
        <translation>Stop bits</translation>
    </message>
    <message>
        <source>校验位</source>
        <translation>Parity</translation>
    </message>
    <message>
        <source>传感器类型</source>
        <translation>Sensor type</translation>
    </message>
    <message>
        <source>定位方式</source>
        <translation>Positioning</translation>
    </message>
    <message>
        <source>ACK信号</source>
        <translation>ACK signal</translation>
    </message>
    <message>
        <source>指令语法检查</source>
        <translation>Syntax check</translation>
    </message>
    <message>
        <source>锁定面板按键</source>
        <translation>Lock panel keys</translation>
    </message>
    <message>
        <source>串行通讯检查</source>
        <translation>Serial line check</translation>
    </message>
    <message>
        <source>双缓冲区打印</source>
        <translation>Double buffering</translation>
    </message>
    <message>
        <source>自动返回信息</source>
        <translation>Auto status return</translation>
    </message>
    <message>
        <source>动态校验标记</source>
        <translation>Dynamic calibration</translation>
    </message>
    <message>
        <source>存在阈值:</source>
        <translation>Presence threshold:</translation>
    </message>
    <message>
        <source>色带阈值:</source>
        <translation>Ribbon threshold:</translation>
    </message>
    <message>
        <source>缺纸阈值:</source>
        <translation>Paper-out threshold:</translation>
    </message>
    <message>
        <source>标记阈值:</source>
        <translation>Mark threshold:</translation>
    </message>
    <message>
        <source>发光强度(F):</source>
        <translation>LED intensity (F):</translation>
    </message>
    <message>
        <source>发光强度(T):</source>
        <translation>LED intensity (T):</translation>
    </message>
    <message>
        <source>传感器灵敏度:</source>
        <translation>Sensor sensitivity:</translation>
    </message>
    <message>
        <source>标记纸(F) 阈值:</source>
        <translation>Marked (F) threshold:</translation>
    </message>
    <message>
        <source>标记纸(T) 阈值:</source>
        <translation>Marked (T) threshold:</translation>
    </message>
    <message>
        <source>连续纸(F)阈值:</source>
        <translation>Cont. (F) threshold:</translation>
    </message>
    <message>
        <source>连续纸(T)阈值:</source>
        <translation>Cont. (T) threshold:</translation>
    </message>
    <message>
        <source>标签长度:</source>
        <translation>Label length:</translation>
    </message>
    <message>
        <source>标记纸(F) 间隙:</source>
        <translation>Marked (F) gap:</translation>
    </message>
    <message>
        <source>标记纸(T) 间隙:</source>
        <translation>Marked (T) gap:</translation>
    </message>
    <message>
        <source>标记纸(F) 标签高度:</source>
        <translation>Marked (F) height:</translation>
    </message>
    <message>
        <source>标记纸(T) 标签高度:</source>
        <translation>Marked (T) height:</translation>
    </message>
    <message>
        <source>色带传感器判断阈值:</source>
        <translation>Ribbon trigger:</translation>
    </message>
    <message>
        <source>存在传感器判断阈值:</source>
        <translation>Presence trigger:</translation>
    </message>
    <message>
        <source>打印头磨损
距离历史记录:</source>
        <translation>Print head wear
distance record:</translation>
    </message>
    <message>
        <source>切刀切纸
次数历史记录:</source>
        <translation>Cutter cut
count record:</translation>
    </message>
    <message>
        <source>客户身份验证ID:</source>
        <translation>Customer ID:</translation>
    </message>
    <message>
        <source>扩展RAM名称:</source>
        <translation>Ext. RAM name:</translation>
    </message>
    <message>
        <source>扩展FLASH名称:</source>
        <translation>Ext. flash name:</translation>
    </message>
    <message>
        <source>启动自动校验条件:</source>
        <translation>Auto cal. start:</translation>
    </message>
    <message>
        <source>擦除头保持温度:</source>
        <translation>Erase hold temp.:</translation>
    </message>
    <message>
        <source>擦除头工作温度:</source>
        <translation>Erase work temp.:</translation>
    </message>
    <message>
        <source>擦除头PWM周期:</source>
        <translation>Erase PWM period:</translation>
    </message>
    <message>
        <source>保持温度PWM占空比:</source>
        <translation>Hold PWM duty:</translation>
    </message>
    <message>
        <source>加热时PWM占空比:</source>
        <translation>Heat PWM duty:</translation>
    </message>
    <message>
        <source>识别标记3:</source>
        <translation>ID mark 3:</translation>
    </message>
    <message>
        <source>识别标记4:</source>
        <translation>ID mark 4:</translation>
    </message>
    <message>
        <source>切刀类型</source>
        <translation>Cutter type</translation>
    </message>
    <message>
        <source>存在传感器类型</source>
        <translation>Presence type</translation>
    </message>
    <message>
        <source>色带传感器类型</source>
        <translation>Ribbon sensor type</translation>
    </message>
    <message>
        <source>头位置传感器类型</source>
        <translation>Head sensor type</translation>
    </message>
    <message>
        <source>是否安装液晶</source>
        <translation>LCD</translation>
    </message>
    <message>
        <source>选通方式</source>
        <translation>Strobe</translation>
    </message>
    <message>
        <source>电机驱动方式</source>
        <translation>Motor drive</translation>
    </message>
    <message>
        <source>对齐方式</source>
        <translation>Alignment</translation>
    </message>
    <message>
        <source>半字节</source>
        <translation>Nibble mode</translation>
    </message>
    <message>
        <source>热历史控制</source>
        <translation>Heat history</translation>
    </message>
    <message>
        <source>操作设置</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>传感器设置</source>
        <translation>Sensors fitted</translation>
    </message>
    <message>
        <source>色带探测方式 </source>
        <translation>Ribbon detection</translation>
    </message>
    <message>
        <source>串口通信</source>
        <translation>Serial comms</translation>
    </message>
    <message>
        <source>是否打印历史记录</source>
        <translation>Print history</translation>
    </message>
    <message>
        <source>历史记录打印方式</source>
        <translation>History print form</translation>
    </message>
    <message>
        <source>电机转动方向</source>
        <translation>Motor direction</translation>
    </message>
    <message>
        <source>打印头类型</source>
        <translation>Print head type</translation>
    </message>
    <message>
        <source>打印低温报警</source>
        <translation>Low temp. alarm</translation>
    </message>
    <message>
        <source>液晶类型</source>
        <translation>LCD type</translation>
    </message>
    <message>
        <source>擦除头标志</source>
        <translation>Erase head</translation>
    </message>
    <message>
        <source>实时时钟标志</source>
        <translation>Real-time clock</translation>
    </message>
    <message>
        <source>打印头宽度: </source>
        <translation>Head width:</translation>
    </message>
    <message>
        <source>打印头分辨率:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>系统缓冲:</source>
        <translation>System buffer:</translation>
    </message>
    <message>
        <source>电机加速起速:</source>
        <translation>Accel. start:</translation>
    </message>
    <message>
        <source>电机加速终速:</source>
        <translation>Accel. end:</translation>
    </message>
    <message>
        <source>电机加速步数:</source>
        <translation>Accel. steps:</translation>
    </message>
    <message>
        <source>张数记录(张):</source>
        <translation>Labels printed:</translation>
    </message>
    <message>
        <source>距离记录(米):</source>
        <translation>Distance (m):</translation>
    </message>
    <message>
        <source>最大选通:</source>
        <translation>Max strobe:</translation>
    </message>
    <message>
        <source>最小选通:</source>
        <translation>Min strobe:</translation>
    </message>
    <message>
        <source>进纸速度:</source>
        <translation>Feed speed:</translation>
    </message>
    <message>
        <source>退纸速度:</source>
        <translation>Back-feed:</translation>
    </message>
    <message>
        <source>速度上下限制:</source>
        <translation>Speed limits:</translation>
    </message>
    <message>
        <source>USB设备信息:</source>
        <translation>USB device:</translation>
    </message>
    <message>
        <source>标签高度(VKTB):</source>
        <translation>Height (VKTB):</translation>
    </message>
    <message>
        <source>新校验算法阈值:</source>
        <translation>Cal. threshold:</translation>
    </message>
    <message>
        <source>TPH&lt;---&gt;Teer:</source>
        <translation>TPH&lt;---&gt;Tear:</translation>
    </message>
    <message>
        <source>TPH&lt;---&gt;Peer:</source>
        <translation>TPH&lt;---&gt;Peel:</translation>
    </message>
    <message>
        <source>横向打印偏移量:</source>
        <translation>Print X offset:</translation>
    </message>
    <message>
        <source>纵向打印偏移量:</source>
        <translation>Print Y offset:</translation>
    </message>
    <message>
        <source>字符集设置:</source>
        <translation>Charset:</translation>
    </message>
    <message>
        <source>字符集键盘设置:</source>
        <translation>KDU charset:</translation>
    </message>
    <message>
        <source>打印头磨损距离历史记录:</source>
        <translation>Print head wear distance record:</translation>
    </message>
    <message>
        <source>切刀切纸次数历史记录:</source>
        <translation>Cutter cut count record:</translation>
    </message>
    <message>
        <source>机器特性设置</source>
        <translation>Machine Settings</translation>
    </message>
    <message>
        <source>不回退</source>
        <translation>No retract</translation>
    </message>
    <message>
        <source>回退</source>
        <translation>Retract</translation>
    </message>
    <message>
        <source>二键二灯</source>
        <translation>2 keys, 2 LEDs</translation>
    </message>
    <message>
        <source>切刀回退标志</source>
        <translation>Cutter retract</translation>
    </message>
    <message>
        <source>切纸位置调整: </source>
        <translation>Cut adjust:</translation>
    </message>
    <message>
        <source>字体平滑放大</source>
        <translation>Smooth enlarged font</translation>
    </message>
    <message>
        <source>热敏  </source>
        <translation>Thermal</translation>
    </message>
    <message>
        <source>热转印</source>
        <translation>Transfer</translation>
    </message>
    <message>
        <source>标记纸 </source>
        <translation>Marked</translation>
    </message>
    <message>
        <source>连续纸</source>
        <translation>Continuous</translation>
    </message>
    <message>
        <source>切刀 </source>
        <translation>Cutter</translation>
    </message>
    <message>
        <source>剥离 </source>
        <translation>Peel-off</translation>
    </message>
    <message>
        <source>撕离 </source>
        <translation>Tear-off</translation>
    </message>
    <message>
        <source>回卷</source>
        <translation>Rewind</translation>
    </message>
    <message>
        <source>标记  </source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>标记/距离 </source>
        <translation>Mark/distance</translation>
    </message>
    <message>
        <source>毫米</source>
        <translation>mm</translation>
    </message>
    <message>
        <source>点</source>
        <translatorcomment>The unit: printer dots.</translatorcomment>
        <translation>dots</translation>
    </message>
    <message>
        <source>英寸</source>
        <translation>inch</translation>
    </message>
    <message>
        <source>反射</source>
        <translation>Reflective</translation>
    </message>
    <message>
        <source>透射</source>
        <translation>Transmissive</translation>
    </message>
    <message>
        <source>不安装</source>
        <translatorcomment>A setting&apos;s choice: the part is not fitted.</translatorcomment>
        <translation>Not fitted</translation>
    </message>
    <message>
        <source>硬握手</source>
        <translation>Hardware</translation>
    </message>
    <message>
        <source>软握手</source>
        <translation>Software</translation>
    </message>
    <message>
        <source>8位</source>
        <translation>8 bits</translation>
    </message>
    <message>
        <source>7位</source>
        <translation>7 bits</translation>
    </message>
    <message>
        <source>奇校验</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>偶校验</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>无校验</source>
        <translation>None</translation>
    </message>
    <message>
        <source>1位</source>
        <translation>1 bit</translation>
    </message>
    <message>
        <source>2位</source>
        <translation>2 bits</translation>
    </message>
    <message>
        <source>双四拍</source>
        <translation>Full step</translation>
    </message>
    <message>
        <source>四相八拍</source>
        <translation>Half step</translation>
    </message>
    <message>
        <source>类型1</source>
        <translation>Type 1</translation>
    </message>
    <message>
        <source>类型2</source>
        <translation>Type 2</translation>
    </message>
    <message>
        <source>同时安装</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>单反射安装</source>
        <translation>Reflective</translation>
    </message>
    <message>
        <source>单透射安装</source>
        <translation>Transmissive</translation>
    </message>
    <message>
        <source>双选通</source>
        <translation>Dual</translation>
    </message>
    <message>
        <source>单选通</source>
        <translation>Single</translation>
    </message>
    <message>
        <source>地址:%1，斑马指令</source>
        <translation>Address: %1, Zebra command</translation>
    </message>
    <message>
        <source>地址:%1</source>
        <translation>Address: %1</translation>
    </message>
    <message>
        <source>地址：%1</source>
        <translation>Address: %1</translation>
    </message>
</context>
<context>
    <name>Terminal</name>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>前一页</source>
        <translation>Previous Page</translation>
    </message>
    <message>
        <source>后一页</source>
        <translation>Next Page</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>通讯/调测(&amp;S)</source>
        <translation>&amp;Communication</translation>
    </message>
    <message>
        <source>端口设置</source>
        <translation>Port Settings</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>打印自检页</source>
        <translation>Print Self-Test</translation>
    </message>
    <message>
        <source>升级程序</source>
        <translation>Update Firmware</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>剪切</source>
        <translation>Cut</translation>
    </message>
    <message>
        <source>复制</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>粘贴</source>
        <translation>Paste</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>显示接收栏</source>
        <translation>Show Receive Pane</translation>
    </message>
    <message>
        <source>显示状态栏</source>
        <translation>Show Status Bar</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>设备配置</source>
        <translation>Device Configuration</translation>
    </message>
    <message>
        <source>下载文件</source>
        <translation>Download File</translation>
    </message>
    <message>
        <source>查询版本号</source>
        <translation>Query Version</translation>
    </message>
    <message>
        <source>查询字库</source>
        <translation>Query Fonts</translation>
    </message>
    <message>
        <source>查询位图</source>
        <translation>Query Bitmaps</translation>
    </message>
    <message>
        <source>清空字库</source>
        <translation>Clear Fonts</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>帮助系统</source>
        <translation>Help Topics</translation>
    </message>
    <message>
        <source>关于...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>复    位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>设备设置</source>
        <translation>Device Settings</translation>
    </message>
    <message>
        <source>隐藏接收栏</source>
        <translation>Hide Receive Pane</translation>
    </message>
    <message>
        <source>发送区域</source>
        <translation>To send</translation>
    </message>
    <message>
        <source>16进制显示</source>
        <translation>Hex view</translation>
    </message>
    <message>
        <source>控制字符</source>
        <translation>Ctrl chars</translation>
    </message>
    <message>
        <source>接收区域</source>
        <translation>Received</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>发送数据失败</source>
        <translation>Failed to send data</translation>
    </message>
    <message>
        <source>数据发送失败!</source>
        <translation>Data send failed!</translation>
    </message>
    <message>
        <source>版本号是:</source>
        <translation>Version: </translation>
    </message>
    <message>
        <source>你确定清空所有字库吗?如果清空,打印机将不能工作,除非重新下载打印机内部字体!</source>
        <translation>Clear all fonts? Without them the printer cannot work until its built-in fonts are downloaded again!</translation>
    </message>
    <message>
        <source>清空字库大约需要10分钟的时间,在这段时间中,请不要进行任何操作!</source>
        <translation>Clearing the fonts takes about 10 minutes. Do not do anything in the meantime!</translation>
    </message>
    <message>
        <source>你将升级打印机监控程序,并且请检查打印机型号是否正确!</source>
        <translation>You are about to update the printer&apos;s firmware. Check that the printer model is correct!</translation>
    </message>
    <message>
        <source>打印机复位成功,请关闭打印机重新进行连接!</source>
        <translation>The printer has been reset. Switch it off, then connect again!</translation>
    </message>
    <message>
        <source>端口名称:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>输入语法错误,请连续输入1~2个字符</source>
        <translation>Syntax error: type 1 or 2 hex digits per byte</translation>
    </message>
    <message>
        <source>有非法字符,不能转换,输入字符应在&quot;0~F&quot;之间!</source>
        <translation>Illegal character, cannot convert: characters must be within &quot;0~F&quot;!</translation>
    </message>
    <message>
        <source>有非法字符,不能转换,输入字符应在&quot;0~9,A~F,a~f&quot;之间!</source>
        <translation>Illegal character, cannot convert: characters must be within &quot;0~9,A~F,a~f&quot;!</translation>
    </message>
    <message>
        <source>输入语法错误,不能保存,请连续输入1~2个字符!</source>
        <translation>Syntax error, cannot save: type 1 or 2 hex digits per byte!</translation>
    </message>
    <message>
        <source>输入语法错误,不能保存,请连续输入1~2个字符</source>
        <translation>Syntax error, cannot save: type 1 or 2 hex digits per byte</translation>
    </message>
    <message>
        <source>有非法字符,不能保存,输入字符应在&quot;0~F&quot;之间!</source>
        <translation>Illegal character, cannot save: characters must be within &quot;0~F&quot;!</translation>
    </message>
    <message>
        <source>文本文件(*.txt)|*.txt|所有文件(*.*)|*.*</source>
        <translation>Text files (*.txt)|*.txt|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>无法保存文件 &quot;%1&quot;: %2</source>
        <translation>Cannot save the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>无法读取文件 &quot;%1&quot;: %2</source>
        <translation>Cannot read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>第( %1 )页  共( %2 )页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>没有数据发送</source>
        <translation>No data to send</translation>
    </message>
    <message>
        <source>确认退出Kestra条码打印机调测软件吗?</source>
        <translation>Exit the Kestra Barcode Printer Service Tool?</translation>
    </message>
    <message>
        <source>确认退出</source>
        <translation>Confirm Exit</translation>
    </message>
    <message>
        <source>端口%1已断开,请检查设备连接后重新打开端口!</source>
        <translation>Port %1 has been disconnected. Check the device&apos;s connection, then open the port again!</translation>
    </message>
    <message>
        <source>等待端口%1重新连接…</source>
        <translation>Waiting for %1…</translation>
    </message>
    <message>
        <source>端口%1已重新连接</source>
        <translation>Port %1 reconnected</translation>
    </message>
    <message>
        <source>停止等待重新连接</source>
        <translation>Stop Reconnecting</translation>
    </message>
    <message>
        <source>通讯日志...</source>
        <translation>Communication Log...</translation>
    </message>
    <message>
        <source>选项...</source>
        <translation>Options...</translation>
    </message>
    <message>
        <source>通讯日志</source>
        <translation>Communication Log</translation>
    </message>
    <message>
        <source>日志文件(*.log)|*.log|所有文件(*.*)|*.*</source>
        <translation>Log files (*.log)|*.log|All files (*.*)|*.*</translation>
    </message>
    <message>
        <source>无法写入通讯日志文件%1：%2</source>
        <translation>Cannot write the communication log %1: %2</translation>
    </message>
    <message>
        <source>通讯日志：%1</source>
        <translation>Log: %1</translation>
    </message>
    <message>
        <source>端口名称：</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>  时间: </source>
        <translation>  Time: </translation>
    </message>
    <message>
        <source>接收区已满，最早接收的数据已删除</source>
        <translation>Receive pane full, oldest data dropped</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Prev</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>关闭查找栏 (Esc)</source>
        <translation>Close the find bar (Esc)</translation>
    </message>
    <message>
        <source>第%1个，共%2个</source>
        <translation>%1 of %2</translation>
    </message>
    <message>
        <source>无匹配</source>
        <translation>No match</translation>
    </message>
    <message>
        <source>不是16进制字节</source>
        <translation>Not hex bytes</translation>
    </message>
    <message>
        <source>查找文本</source>
        <translation>Find text</translation>
    </message>
    <message>
        <source>查找字节，如 1B 40</source>
        <translation>Find bytes, e.g. 1B 40</translation>
    </message>
    <message>
        <source>查找接收区中的文本，不区分英文字母大小写。
Enter、F3：下一个；Shift+Enter、Shift+F3：上一个；Esc：关闭</source>
        <translation>Finds text in the receive pane, ignoring case.
Enter, F3: next; Shift+Enter, Shift+F3: previous; Esc: close</translation>
    </message>
    <message>
        <source>16进制显示时查找接收区中的字节：每个字节两位16进制数，如 1B 40 或 1b40；换行即 0D 0A。
Enter、F3：下一个；Shift+Enter、Shift+F3：上一个；Esc：关闭</source>
        <translation>In hex view, finds bytes in the receive pane: two hex digits per byte, as 1B 40 or 1b40; a line break is 0D 0A.
Enter, F3: next; Shift+Enter, Shift+F3: previous; Esc: close</translation>
    </message>
</context>
</TS>
