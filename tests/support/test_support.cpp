/*
 * Gives the tests scratch folders, whole-file reading and writing, and a Wine check;
 * write_map_type goes through write_file, which creates missing parent folders.
 */
#include "tests/support/test_support.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>

#if defined(_WIN32)
#include <windows.h>
#endif

namespace mosaicor::test {

bool running_under_wine() {
#if defined(_WIN32)
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  // Wine's ntdll exports this name and Windows' own does not, so finding it is the answer; it is
  // never called.
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
  return false;
#endif
}

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  // The random number separates test processes running at once, the counter objects within one:
  // the first two end in "-0" and "-1".
  path_ = std::filesystem::temp_directory_path() /
          ("mosaicor-test-" + std::to_string(rd()) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor, which would end the
  // program.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  // A file that cannot be opened gives an empty string, just as an empty file does.
  s << in.rdbuf();
  return s.str();
}

void write_file(const std::filesystem::path& p, const std::string& bytes) {
  if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary);
  out << bytes;
}

std::filesystem::path data_path(const std::string& relative) {
  return std::filesystem::path(MOSAICOR_TEST_DATA) / relative;
}

std::string write_map_type(const std::filesystem::path& folder, int map_type) {
  const std::filesystem::path path = folder / "ParGen.xml";
  write_file(path, "<Par_Gen><SNMP_MapType>" + std::to_string(map_type) + "</SNMP_MapType></Par_Gen>");
  return path.string();
}

}  // namespace mosaicor::test
