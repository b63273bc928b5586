#include "app/program_options.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <array>

namespace kestra::app {
namespace {

const QString kDemo = QStringLiteral("demo");
const QString kDemoVersion = QStringLiteral("demo-version");
const QString kService = QStringLiteral("service");
const QString kLog = QStringLiteral("log");
const QString kLang = QStringLiteral("lang");
const QString kHelp = QStringLiteral("help");
const QString kVersion = QStringLiteral("version");

constexpr char kProgramName[] = "kestra";

// Qt's own options, as Qt 6 reads them from argv: QCoreApplication (the QML
// debugger), QGuiApplication, QApplication and the X11 platform plugin, which
// also takes the older X spellings -geometry, -title and -icon. The parser
// must know which take a value, the next argument (-style fusion) or after
// '=' (-style=fusion), so that it skips the value as Qt will.
struct QtOption {
  const char* name;
  bool takesValue;
};
constexpr std::array kQtOptions{
    QtOption{"qmljsdebugger", true},
    QtOption{"platform", true},
    QtOption{"platformpluginpath", true},
    QtOption{"platformtheme", true},
    QtOption{"plugin", true},
    QtOption{"qwindowgeometry", true},
    QtOption{"qwindowicon", true},
    QtOption{"qwindowtitle", true},
    QtOption{"reverse", false},
    QtOption{"session", true},
    QtOption{"testability", false},
    QtOption{"style", true},
    QtOption{"stylesheet", true},
    QtOption{"widgetcount", false},
    QtOption{"display", true},
    QtOption{"geometry", true},
    QtOption{"title", true},
    QtOption{"icon", true},
    QtOption{"name", true},
    QtOption{"visual", true},
    QtOption{"nograb", false},
    QtOption{"dograb", false},
};

constexpr char kDescription[] =
    "Service tool for thermal and thermal-transfer barcode label printers: connect\n"
    "one printer over a serial port, a parallel port or USB, send printer commands\n"
    "and watch the replies, edit the printer's configuration words and download\n"
    "files.";

// After the option list: what help2man turns into the page's last paragraphs.
constexpr char kAfterOptions[] =
    "\n"
    "Qt's own options (-platform, -style, -qwindowgeometry, ...) are passed on to\n"
    "Qt.\n"
    "\n"
    "Exit status:\n"
    "  0  the window was closed, or --help or --version answered\n"
    "  2  the command line is wrong (an unknown option, a missing value)\n"
    "  3  the log FILE cannot be written; no window opens\n";

void DeclareOptions(QCommandLineParser& parser) {
  // Qt's options are words after a single dash (-platform, -style): read
  // "-word" as the option "word", not as the letters w, o, r, d.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.setApplicationDescription(QString::fromUtf8(kDescription));
  parser.addOptions({
      {kDemo, QStringLiteral("run the built-in virtual printer and point COM1 at it, so that every "
                             "command can be tried without a printer")},
      {kDemoVersion,
       QStringLiteral("the virtual printer's answer to the version query (implies --demo); a "
                      "text beginning with VKTA selects the legacy configuration dialog"),
       QStringLiteral("TEXT")},
      {kService,
       QStringLiteral("show the item \"sss\" at the end of the Tools menu, which opens the "
                      "device test (authentication, counters, device number)")},
      {kLog,
       QStringLiteral("write every transfer with the printer to FILE as it happens: "
                      "milliseconds, port, TX or RX, byte count, escaped text, hex and the "
                      "command's name; the Tools menu's \"通讯日志...\" stops it, or starts "
                      "one later"),
       QStringLiteral("FILE")},
      {kLang,
       QStringLiteral("the interface's language for this run: en (English) or zh_CN "
                      "(Simplified Chinese, the default whatever the desktop's locale); "
                      "without it, the language chosen in the Tools menu's \"选项...\""),
       QStringLiteral("LANG")},
      {QStringList{QStringLiteral("h"), kHelp}, QStringLiteral("print this help and exit")},
      {kVersion, QStringLiteral("print the version and exit")},
  });
  for (const QtOption& qtOption : kQtOptions) {
    QCommandLineOption option(QString::fromLatin1(qtOption.name));
    if (qtOption.takesValue) option.setValueName(QStringLiteral("VALUE"));
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(option);
  }
}

// Text as the system hands it over (file names, argv): its own bytes.
std::string LocalBytes(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

// An option name the parser did not know, as it was typed ("-services");
// the parser reports names without their dashes or value.
QString AsTyped(const QString& name, const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument == QStringLiteral("--")) break;
    if (!argument.startsWith(u'-')) continue;
    const QString typed = argument.section(u'=', 0, 0);
    QString bare = typed;
    while (bare.startsWith(u'-')) bare.remove(0, 1);
    if (bare == name) return typed;
  }
  return QStringLiteral("--") + name;
}

// Why the parser refused the arguments, in the program's words.
QString RefusalOf(const QCommandLineParser& parser, const QStringList& arguments) {
  const QStringList unknown = parser.unknownOptionNames();
  if (!unknown.isEmpty()) {
    QStringList typed;
    for (const QString& name : unknown) typed << u'\'' + AsTyped(name, arguments) + u'\'';
    return (unknown.size() == 1 ? QStringLiteral("unknown option ")
                                : QStringLiteral("unknown options ")) +
           typed.join(QStringLiteral(", "));
  }
  // A missing value ("Missing value after '--log'.") or one given to an
  // option that takes none ("Unexpected value after '--demo'.", for --demo=1).
  QString reason = parser.errorText();
  if (reason.endsWith(u'.')) reason.chop(1);
  if (!reason.isEmpty()) reason[0] = reason[0].toLower();
  return reason;
}

CommandLine Refused(const QString& reason) {
  CommandLine refused;
  refused.exitStatus = kUsageErrorStatus;
  refused.text = std::string(kProgramName) + ": " + LocalBytes(reason) + " (see --help)\n";
  return refused;
}

}  // namespace

CommandLine ParseCommandLine(const QStringList& arguments) {
  QCommandLineParser parser;
  DeclareOptions(parser);
  // parse() skips the first word, the program's name.
  if (!parser.parse(QStringList{QString::fromLatin1(kProgramName)} + arguments)) {
    return Refused(RefusalOf(parser, arguments));
  }
  if (const QStringList extra = parser.positionalArguments(); !extra.isEmpty()) {
    return Refused(QStringLiteral("unexpected argument '%1'").arg(extra.front()));
  }

  CommandLine commandLine;
  if (parser.isSet(kHelp)) {
    commandLine.exitStatus = 0;
    commandLine.text = HelpText();
    return commandLine;
  }
  if (parser.isSet(kVersion)) {
    commandLine.exitStatus = 0;
    commandLine.text = VersionLine() + "\n";
    return commandLine;
  }
  // An empty name would otherwise mean no log at all, silently.
  if (parser.isSet(kLog) && parser.value(kLog).isEmpty()) {
    return Refused(QStringLiteral("--log needs a file name"));
  }
  std::optional<InterfaceLanguage> language;
  if (parser.isSet(kLang)) {
    language = LanguageFromKey(parser.value(kLang).toStdString());
    if (!language) {
      return Refused(QStringLiteral("--lang takes en or zh_CN, not '%1'").arg(parser.value(kLang)));
    }
  }
  StartOptions& options = commandLine.options;
  options.language = language;
  options.demo = parser.isSet(kDemo) || parser.isSet(kDemoVersion);
  options.demoVersionText = LocalBytes(parser.value(kDemoVersion));
  options.serviceItems = parser.isSet(kService);
  options.logPath = LocalBytes(parser.value(kLog));
  return commandLine;
}

CommandLine ParseCommandLine(int argc, char** argv) {
  QStringList arguments;
  for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return ParseCommandLine(arguments);
}

std::string VersionLine() {
  return std::string(kProgramName) + " " + KESTRA_VERSION_TEXT;
}

std::string HelpText() {
  QCommandLineParser parser;
  DeclareOptions(parser);
  // Qt's usage line names the program as the application object was started
  // with (a path in the build tree), or "<executable_name>" before there is
  // one; the manual page names it plainly.
  const QString qtHelp = parser.helpText();
  const QString afterUsageLine = qtHelp.mid(qtHelp.indexOf(u'\n') + 1);
  return std::string("Usage: ") + kProgramName + " [options]\n" + LocalBytes(afterUsageLine) +
         kAfterOptions;
}

}  // namespace kestra::app
