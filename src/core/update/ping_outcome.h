#pragma once
#include <string>

namespace mosaicor {

enum class Ping_State { Found, Not_Found, Error };

// What the update window's ping found (the platform layer does the echoes).
struct Ping_Outcome {
  Ping_State state = Ping_State::Not_Found;
  int attempts = 0;
  int answers = 0;
  std::string reason;  // with Error
  // With Error: this user cannot ping at all (no ICMP socket, no ping program).
  bool not_possible = false;
  // What the window shows: text 2312, 2313, or 2314 followed by the reason; when this user
  // cannot ping at all, the one sentence that says what to change (the address is not to
  // blame).
  std::string message() const;
};

}  // namespace mosaicor
