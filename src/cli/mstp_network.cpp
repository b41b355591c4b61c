/*
 * Turns the MS/TP options of a command into a joined serial link and the endpoint of the device to
 * talk to. One Mstp_Options ties the functions together: the parser fills it through bindings made
 * first, and the other two read it after the parse. Ranges of a single option are checked while
 * parsing; rules that span several options are checked afterwards and come back as failures.
 */
#include "cli/mstp_network.h"

#include "platform/bacnet_port.h"

namespace mosaicor::cli {

// The options write straight into `o`, so it must live until `cmd` has been parsed. Those tied to
// `port` make the parse fail when given without --mstp.
void add_mstp_options(CLI::App& cmd, Mstp_Options& o, const std::string& own_mac_names, bool device_mac) {
  auto* port = cmd.add_option("--mstp", o.port,
                              "Talk over an MS/TP trunk on this serial port (/dev/ttyUSB0, COM3) instead of BACnet/IP");
  cmd.add_option("--baud", o.baud, "MS/TP baud rate: 9600, 19200, 38400, 57600, 76800 or 115200 (default 38400)")
      ->check(CLI::IsMember({9600, 19200, 38400, 57600, 76800, 115200}))
      ->needs(port);
  cmd.add_option(own_mac_names, o.own_mac, "This station's MS/TP MAC, a master address free on the trunk (0 to 127)")
      ->check(CLI::Range(0, 127))
      ->needs(port);
  cmd.add_option("--max-master", o.max_master, "Highest master address polled for (default 127)")
      ->check(CLI::Range(1, 127))
      ->needs(port);
  cmd.add_option("--max-info-frames", o.max_info_frames, "Frames sent per token at most (default 1)")
      ->check(CLI::Range(1, 255))
      ->needs(port);
  cmd.add_option("--join-timeout", o.join_seconds, "Seconds to wait for the token on the trunk (default 30)")
      ->check(CLI::Range(1.0, 600.0))
      ->needs(port);
  // Goes beyond the 127 of a master address because slaves may sit at up to 254; 255 is the
  // broadcast MAC.
  if (device_mac)
    cmd.add_option("--mac-of-device", o.device_mac, "The device's MS/TP MAC (0 to 254), with --mstp in place of ADDRESS")
        ->check(CLI::Range(0, 254))
        ->needs(port);
}

Result<std::unique_ptr<platform::Mstp_Serial_Link>> open_mstp_link(const Mstp_Options& o) {
  using R = Result<std::unique_ptr<platform::Mstp_Serial_Link>>;
  // needs(port) works one way only: --mstp without an own MAC gets through the parser and must
  // stop here, before *o.own_mac is read.
  if (!o.own_mac) return R::failure("give --mac OWN with --mstp: a master address (0 to 127) free on the trunk", Error_Kind::Refused);
  // MAC 60 with a highest master of 50 passes both range checks, yet the pair is refused.
  if (*o.own_mac > o.max_master)
    return R::failure("--mac " + std::to_string(*o.own_mac) + " is above --max-master " + std::to_string(o.max_master),
                      Error_Kind::Refused);
  const mstp::Node_Settings s =
      mstp::adapter_node_settings(static_cast<std::uint8_t>(*o.own_mac), o.baud, static_cast<std::uint8_t>(o.max_master),
                                  static_cast<std::uint8_t>(o.max_info_frames));
  using Outcome = platform::Trunk_Join::Outcome;
  platform::Trunk_Join joined = platform::Mstp_Serial_Link::join(
      o.port, o.baud, s, std::chrono::milliseconds(static_cast<long>(o.join_seconds * 1000)));
  switch (joined.outcome) {
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
    case Outcome::Joined: return std::move(joined.link);
    case Outcome::Cannot_Open: return R::failure(joined.failure, Error_Kind::System);  // a local fault, not the trunk's
    case Outcome::Duplicate_Mac: return R::failure(joined.failure, Error_Kind::Refused);
    case Outcome::Link_Failed: return R::failure(joined.failure, Error_Kind::Network);
    case Outcome::No_Token:
    case Outcome::Cancelled: break;
  }
  return R::failure("the token did not come to MAC " + std::to_string(*o.own_mac) + " on " + o.port + " within " +
                        std::to_string(static_cast<long>(o.join_seconds)) +
                        " s (the trunk's masters poll up to their Max Master: is --mac within it? the baud rate right?)",
                    Error_Kind::Network);
}

Result<bacnet::Ip_Endpoint> device_endpoint(const std::string& address, const Mstp_Options& o, bool by_instance) {
  using R = Result<bacnet::Ip_Endpoint>;
  if (!o.used()) {
    if (address.empty()) return R::failure("give the device's ADDRESS (or --mstp PORT with --mac-of-device N)", Error_Kind::Refused);
    return platform::parse_endpoint(address, bacnet::kDefaultPort);
  }
  if (!address.empty()) return R::failure("with --mstp give the device as --mac-of-device N, not an address", Error_Kind::Refused);
  // Tested before the refusal below, as an instance alone is enough to search the trunk. A MAC
  // given along with it wins: MAC 7 reaches the last return.
  if (!o.device_mac && by_instance) return mstp::mac_endpoint(mstp::kBroadcastMac);
  if (!o.device_mac)
    return R::failure("give --mac-of-device N (or --device INSTANCE) with --mstp: the device on the trunk", Error_Kind::Refused);
  return mstp::mac_endpoint(static_cast<std::uint8_t>(*o.device_mac));
}

}  // namespace mosaicor::cli
