#include "cli/run_cli.h"

#include <utility>

namespace kestra::test {

CliRun RunCliAt(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& env) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  // The extra entries first: the program's getenv finds the first of a name.
  std::vector<std::string> environment(env);
  for (std::string& entry : OwnEnvironment()) environment.push_back(std::move(entry));
  return RunProgram(argv, environment);
}

CliRun RunCli(const std::vector<std::string>& args, const std::vector<std::string>& env) {
  return RunCliAt(KESTRA_CLI_PATH, args, env);
}

}  // namespace kestra::test
