#pragma once
// Runs the built mosaicor-cli for the command-line tests.
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace mosaicor::test {

struct CliRun {
  int status = -1;  // exit status; -1 when the program did not end normally
  std::string out;  // standard output (add "2>&1" to the arguments for standard error too)
};

// Runs a shell command line.
inline CliRun run_shell(const std::string& command) {
  CliRun r;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return r;
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) r.out.append(buf, n);
  const int raw = pclose(pipe);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

// Runs mosaicor-cli with arguments, already quoted for the shell.
inline CliRun run_cli(const std::string& args) {
  return run_shell(std::string("\"") + MOSAICOR_BIN_DIR "/mosaicor-cli\" " + args);
}

// Appended piece by piece: "\"" + text makes GCC 12 warn falsely at -O2 (-Wrestrict).
inline std::string quoted(const std::filesystem::path& p) {
  std::string q = "\"";
  q += p.string();
  q += '"';
  return q;
}

}  // namespace mosaicor::test
