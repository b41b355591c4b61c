// A program for the process-start tests (built apart from platform_tests; the .cc keeps it
// out of the test glob).
//   child_program record FILE ARGS...  writes ARGS to FILE, one per line; prints two lines
//                                      on stdout and one on stderr; exits with 7
//   child_program sleep MS             sleeps MS milliseconds, then exits with 0
//   MOSAICOR_CHILD_RECORD=FILE child_program ARGS...
//                                      a stand-in for TCP_48153_Update, whatever ARGS:
//                                      writes them to FILE, one per line, prints one line,
//                                      sleeps MOSAICOR_CHILD_SLEEP_MS milliseconds when
//                                      set, then exits with 0
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <thread>

int main(int argc, char** argv) {
  if (const char* file = std::getenv("MOSAICOR_CHILD_RECORD")) {
    std::ofstream out(file, std::ios::binary);
    for (int i = 1; i < argc; ++i) out << argv[i] << '\n';
    out.close();
    std::cout << "recorded " << argc - 1 << " arguments" << std::endl;
    if (const char* ms = std::getenv("MOSAICOR_CHILD_SLEEP_MS"))
      std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(ms)));
    return 0;
  }
  if (argc >= 3 && std::strcmp(argv[1], "record") == 0) {
    std::ofstream out(argv[2], std::ios::binary);
    for (int i = 3; i < argc; ++i) out << argv[i] << '\n';
    std::cout << "first line\nsecond line" << std::endl;
    std::cerr << "a warning" << std::endl;
    std::cout << "no line end";
    return 7;
  }
  if (argc == 3 && std::strcmp(argv[1], "sleep") == 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
    return 0;
  }
  return 2;
}
