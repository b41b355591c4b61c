#include "gui/main/desktop_program.h"

int main(int argc, char** argv) { return mosaicor::gui::run_desktop_program(argc, argv); }
