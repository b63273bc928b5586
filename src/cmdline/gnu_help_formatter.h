// The --help of the programs without a window, in the layout of GNU tools:
//
//   Usage: NAME [OPTIONS] ...
//   One line of what the program does.
//
//   Commands:                       (sections the program writes itself)
//     ...
//
//   Options:
//     --baud RATE        serial: ...  (CLI11's options, one entry each)
//     -h, --help         show this help
//
//   Paragraphs (the app's footer).
//
// help2man makes the manual pages from this text at build time: it takes
// the Usage line for SYNOPSIS, the line after it for DESCRIPTION and the
// entries under "Options:" for OPTIONS, so every option the parser knows
// reaches the page. An option's description is written with its own line
// breaks (continuation lines are indented to the description column), since
// CLI11 does not wrap.
#pragma once

#include <CLI/CLI.hpp>

#include <cstddef>
#include <string>

namespace kestra::cmdline {

class GnuHelpFormatter : public CLI::Formatter {
 public:
  // usage: what follows the program's name on the Usage line; sections:
  // text between the description and the options, ending in a newline;
  // column: where the options' descriptions begin.
  GnuHelpFormatter(std::string usage, std::string sections, std::size_t column);

  std::string make_help(const CLI::App* app, std::string name,
                        CLI::AppFormatMode mode) const override;
  // "-h, --help", as GNU tools write it (CLI11 writes "-h,--help").
  std::string make_option_name(const CLI::Option* option, bool positional) const override;

 private:
  std::string usage_;
  std::string sections_;
};

// text in lines of at most width columns, each indented by indent spaces
// and ending in a newline: for the program's own sections, which CLI11 does
// not lay out.
std::string Wrapped(const std::string& text, std::size_t indent, std::size_t width = 79);

}  // namespace kestra::cmdline
