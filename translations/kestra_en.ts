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
