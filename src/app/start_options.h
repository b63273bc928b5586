// What the command line asks of the window program once it starts, read
// once by app/program_options and handed to the places that act on it: the
// demo printer (app/demo_printer), the service items (app/start_up) and the
// protocol log (main). Plain data, so each of those can be tried in a test
// without a command line.
#pragma once

#include <optional>
#include <string>

#include "app/user_settings.h"

namespace kestra::app {

struct StartOptions {
  // --demo, or --demo-version: the virtual printer runs inside the program
  // and COM1 leads to it.
  bool demo = false;
  // --demo-version TEXT: the virtual printer's answer to the version query;
  // empty: its own.
  std::string demoVersionText;
  // --service: the Tools menu shows "sss", the way to the device test.
  bool serviceItems = false;
  // --log FILE: every transfer with the printer is written there; empty: no log.
  std::string logPath;
  // --lang en|zh_CN: the interface's language for this run, over the one the
  // options form chose; nothing: the chosen one.
  std::optional<InterfaceLanguage> language;

  bool operator==(const StartOptions&) const = default;
};

}  // namespace kestra::app
