/*
 * Opens a serial port, puts a master node on it and, for join(), runs the node until it is in the
 * ring or has a reason to give up.
 */
#include "platform/mstp_link.h"

namespace mosaicor::platform {

Result<std::unique_ptr<Mstp_Serial_Link>> Mstp_Serial_Link::open(const std::string& name, std::uint32_t baud,
                                                                   const mstp::Node_Settings& settings) {
  using R = Result<std::unique_ptr<Mstp_Serial_Link>>;
  Result<Serial_Port> serial = Serial_Port::open(name, baud);
  if (!serial) return R::failure(serial);
  // The object lives on the heap because the node refers to the serial port inside it; passing on
  // the pointer leaves both in place.
  return std::unique_ptr<Mstp_Serial_Link>(new Mstp_Serial_Link(std::move(*serial), settings));
}

Trunk_Join Mstp_Serial_Link::join(const std::string& name, std::uint32_t baud, const mstp::Node_Settings& settings,
                                  std::chrono::milliseconds bound, const std::atomic<bool>* cancel) {
  using Outcome = Trunk_Join::Outcome;
  Trunk_Join out;
  Result<std::unique_ptr<Mstp_Serial_Link>> opened = open(name, baud, settings);
  if (!opened) {
    out.outcome = Outcome::Cannot_Open;
    out.failure = opened.error();
    return out;
  }
  mstp::Mstp_Port& port = (*opened)->port();
  if (port.join(bound, cancel)) {
    out.link = std::move(*opened);
    return out;
  }
  out.failure = port.failure();
  // The order decides when several hold: a duplicate MAC wins over the failure text, and a link
  // failure is reported as such even if cancel was set meanwhile.
  out.outcome = port.node().duplicate_mac() ? Outcome::Duplicate_Mac
                : !out.failure.empty()      ? Outcome::Link_Failed
                : cancel && cancel->load()  ? Outcome::Cancelled
                                            : Outcome::No_Token;
  return out;
}

}  // namespace mosaicor::platform
