#pragma once
// Runs a program for the tests: an argument vector (no shell ever reads it), standard output
// and standard error collected apart, every run bounded by a limit. The same code serves the
// Linux build and the Windows build run under Wine, so nothing here is POSIX-only.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/process_start.h"

namespace mosaicor::test {

// One argument: a text, or a path as the program receives it (UTF-8).
struct Arg {
  Arg(std::string t) : text(std::move(t)) {}
  Arg(const char* t) : text(t) {}
  Arg(const std::filesystem::path& p) {
    const std::u8string u = p.u8string();
    text.assign(reinterpret_cast<const char*>(u.data()), u.size());
  }
  std::string text;
};

// The arguments of a run: written out ({"compile", folder}) or a list of texts made before.
struct Args : std::vector<Arg> {
  Args() = default;
  Args(std::initializer_list<Arg> args) : std::vector<Arg>(args) {}
  Args(const std::vector<std::string>& texts) : std::vector<Arg>(texts.begin(), texts.end()) {}
};

struct Program_Run {
  bool ended = false;  // false: still running when the limit came (it is then stopped)
  int exit_code = -1;
  // Line by line, every line ended by "\n" (a "\r" before it dropped).
  std::string out, err;
  std::chrono::milliseconds took{0};
  // Standard output, then standard error: for checks that do not care where a text went.
  std::string out_and_err() const { return out + err; }
};

// A program built with the project: MOSAICOR_BIN_DIR / name with the system's suffix.
inline std::filesystem::path program_path(const std::string& name) {
  return std::filesystem::path(MOSAICOR_BIN_DIR) / (name + MOSAICOR_EXE_SUFFIX);
}

// A tool found on PATH; empty when it is not installed.
inline std::filesystem::path program_on_path(const std::string& name) {
#if defined(_WIN32)
  constexpr char kSeparator = ';';
#else
  constexpr char kSeparator = ':';
#endif
  const char* path = std::getenv("PATH");
  std::string_view rest = path ? path : "";
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(kSeparator), rest.size());
    const std::filesystem::path candidate = std::filesystem::path(rest.substr(0, end)) / (name + MOSAICOR_EXE_SUFFIX);
    std::error_code ec;
    if (end > 0 && std::filesystem::is_regular_file(candidate, ec)) return candidate;
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return {};
}

// Why the tool `name` (from Debian's `packages`) cannot serve a test; empty when it can. A
// Windows test program (run under Wine) cannot start this machine's Linux tools.
inline std::string unusable_tool(const std::string& name, const std::string& packages) {
#if defined(_WIN32)
  (void)packages;
  return name + " is a Linux program, which a Windows program cannot start";
#else
  if (program_on_path(name).empty()) return name + " (" + packages + ") is not installed";
  return {};
#endif
}

// Runs `program` with `args` and collects its output; a program still running after `limit`
// is stopped.
inline Program_Run run_program(const std::filesystem::path& program, const Args& args,
                               std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  Program_Run r;
  const auto start = std::chrono::steady_clock::now();
  std::vector<std::string> texts;
  for (const Arg& a : args) texts.push_back(a.text);
  auto child = platform::Child_Process::start(Arg(program).text, texts, true);
  if (!child) {
    r.err = child.error();
    return r;
  }
  r.ended = child->wait_for(limit, [&](platform::Output_Stream s, std::string_view line) {
    std::string& into = s == platform::Output_Stream::Out ? r.out : r.err;
    into += line;
    into += '\n';
  });
  if (!r.ended) child->terminate();
  r.exit_code = child->exit_code();
  r.took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  return r;
}

// The built mosaicor-cli with `args`.
inline Program_Run run_cli(const Args& args, std::chrono::milliseconds limit = std::chrono::seconds(60)) {
  return run_program(program_path("mosaicor-cli"), args, limit);
}

inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace mosaicor::test
