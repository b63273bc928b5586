#include "cli/run_cli.h"

#include <utility>

namespace kestra::test {

CliRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  std::vector<std::string> argv = {KESTRA_CLI_PATH};
  argv.insert(argv.end(), args.begin(), args.end());
  // The extra entries first: the program's getenv finds the first of a name.
  std::vector<std::string> environment(env);
  for (std::string& entry : OwnEnvironment()) environment.push_back(std::move(entry));
  return RunProgram(argv, environment);
}

}  // namespace kestra::test
