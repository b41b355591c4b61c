#include "update/ping_outcome.h"

#include "texts/text_table.h"

namespace mosaicor {

std::string Ping_Outcome::message() const {
  switch (state) {
    case Ping_State::Found: return texts::tr(2312);
    case Ping_State::Not_Found: return texts::tr(2313);
    case Ping_State::Error: break;
  }
  return reason.empty() ? texts::tr(2314) : texts::tr(2314) + " (" + reason + ")";
}

}  // namespace mosaicor
