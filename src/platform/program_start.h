#pragma once
#include <string>
#include <vector>

namespace mosaicor::platform {

// What every program does first, before it reads its arguments: on Windows the arguments
// are taken in UTF-16 and handed on in UTF-8 (the program's one text encoding), the console
// shows UTF-8 and saved files replace old ones with a written-through move; on other
// systems a reader that went away (a closed pipe) no longer ends the program.
class Program_Start {
 public:
  Program_Start(int argc, char** argv);
  int argc() const { return static_cast<int>(pointers_.size()) - 1; }
  char** argv() { return pointers_.data(); }
  const std::vector<std::string>& arguments() const { return arguments_; }  // without the program

 private:
  std::vector<std::string> all_;
  std::vector<std::string> arguments_;
  std::vector<char*> pointers_;
};

// Whether standard error is a terminal (progress is drawn in place there, else written as
// lines now and then).
bool standard_error_is_terminal();

}  // namespace mosaicor::platform
