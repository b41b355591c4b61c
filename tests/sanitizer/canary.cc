// A program with one deliberate fault per mode, run by the sanitizer checks of CTest:
// each must end in the sanitizer's report and a failing exit. Built with Qt as well, so
// the widget programs are shown to run under the same settings.
#include <climits>
#include <cstdio>
#include <cstring>

#ifdef MOSAICOR_CANARY_QT
#include <QApplication>
#include <QLabel>
#endif

namespace {

int heap_overflow() {
  char* volatile bytes = new char[4];
  bytes[4] = 1;
  delete[] bytes;
  return 0;
}

int signed_overflow() {
  volatile int value = INT_MAX;
  volatile int more = value + 1;
  return more == 0;
}

char* volatile kept;
int leak() {
  kept = new char[64];
  kept = nullptr;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
#ifdef MOSAICOR_CANARY_QT
  QApplication app(argc, argv);
  QLabel window("canary");
  window.show();
  app.processEvents();
#endif
  if (std::strcmp(argv[1], "address") == 0) return heap_overflow();
  if (std::strcmp(argv[1], "undefined") == 0) return signed_overflow();
  if (std::strcmp(argv[1], "leak") == 0) return leak();
  std::fprintf(stderr, "unknown mode %s\n", argv[1]);
  return 2;
}
