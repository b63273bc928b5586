// The command line of `kestra`, declared once with QCommandLineParser: every
// option the program takes, with what --help says of it. The manual page is
// made from that output (help2man), so the parser, the help and the page
// always agree.
//
// It is read first thing in main, before any Qt application object exists:
// --help, --version and a command line the program refuses are answered
// without a display (help2man runs --help while building, with none) and
// without a window. QCommandLineParser needs no application object to parse;
// it would want one only for the program's name in the usage line, which is
// written here instead (see HelpText).
//
// Qt's own options (-platform, -style, -qwindowgeometry, ...) are declared to
// the parser too, hidden from the help, so that they are neither refused nor
// mistaken for ours ("-qwindowtitle --demo" names a title). They stay in argv
// for QApplication, which takes them out itself.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

#include "app/start_options.h"

namespace kestra::app {

// The exit status of a command line the program does not take, as kestra-cli's.
inline constexpr int kUsageErrorStatus = 2;

struct CommandLine {
  StartOptions options;
  // Set when the program ends here, after printing text: 0 for --help and
  // --version (text for standard output); kUsageErrorStatus for a command
  // line it does not take (text for standard error, naming the argument).
  std::optional<int> exitStatus;
  std::string text;
};

// The arguments without the program's name. --help wins over --version; both
// are answered only when the rest of the command line is right too.
CommandLine ParseCommandLine(const QStringList& arguments);
// main's arguments as the system hands them over (argv[0] is the program).
CommandLine ParseCommandLine(int argc, char** argv);

// "kestra 3.27": what --version prints (the About box shows the same number).
std::string VersionLine();

// The --help text: the usage line, what the program is, every option, Qt's
// own, the exit statuses.
std::string HelpText();

}  // namespace kestra::app
