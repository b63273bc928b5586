<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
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
</TS>
