// Reading a command line with CLI11, and saying what is wrong with it in the
// program's own words.
//
// CLI11 reports mistakes in its own terms ("The following argument was not
// expected", "1 required TEXT missing") and takes the word after an option
// given as "--log=" with nothing after the sign as its value, which would
// swallow a command name. So an option's callback that refuses a value
// throws CLI::ValidationError with the whole message ("--baud needs a
// number, not 'fast'"), the app lets extras through and they are named
// here, and an option left without its value (or a flag given one) is
// caught before CLI11 reads.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <string>
#include <vector>

namespace kestra::cmdline {

struct Reading {
  enum class Kind {
    kRun,      // read; the app's variables hold the command line
    kHelp,     // -h or --help: text is the help, for standard output
    kVersion,  // --version: text is the version line
    kMistake,  // text says what is wrong, naming the option or word at fault
  };
  Kind kind = Kind::kRun;
  std::string text;
};

// Adds an option that takes a value, handed to take as it is read: in the
// order typed, so the first mistake typed is the one told and repeated
// options (--word, --port) keep their order. take stores the value or
// throws CLI::ValidationError with the whole message. valueName shows in
// the help ("--baud RATE").
CLI::Option* AddValueOption(CLI::App& app, const std::string& name, const std::string& valueName,
                            const std::string& help,
                            std::function<void(const std::string& value)> take);

// Adds -h/--help and --version, after every other option so the help lists
// them last, as GNU tools do. Each acts where it stands on the line, as with
// getopt: "--help --baud fast" shows the help, "--baud fast --help" the
// mistake. (CLI11's own help flag acts only once every value was read.)
void AddHelpAndVersion(CLI::App& app, const std::string& versionLine, const std::string& helpHelp,
                       const std::string& versionHelp);

// Reads args (the words after the program's name) into app, which must
// allow extras. "--" ends the options: what follows it goes to the app's
// positionals whatever it looks like.
Reading ReadCommandLine(CLI::App& app, const std::vector<std::string>& args);

}  // namespace kestra::cmdline
