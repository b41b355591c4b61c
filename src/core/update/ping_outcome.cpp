/*
 * Turns a ping's state into the window's text; an Error leaves the switch, and there not_possible
 * wins over a given reason.
 */
#include "core/update/ping_outcome.h"

#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {

std::string Ping_Outcome::message() const {
  switch (state) {
    case Ping_State::Found: return texts::tr(2312);
    case Ping_State::Not_Found: return texts::tr(2313);
    case Ping_State::Error: break;
  }
  if (not_possible) return texts::tr(texts::own::kPingNotPossible);
  return reason.empty() ? texts::tr(2314) : texts::tr(2314) + " (" + reason + ")";
}

}  // namespace mosaicor
