#pragma once
// What the Discover window remembers from one opening to the next while the program runs,
// and where it starts for an MS/TP project.
#include <cstdint>
#include <optional>
#include <string>

#include "core/project/par_gen.h"

namespace mosaicor {

struct Discover_Choices {
  std::string address = "255.255.255.255";
  bool broadcast = true;
  std::string low, high;  // the instance range; blank: every device
  std::string bbmd;       // empty: no foreign-device registration
  // "Serial (MS/TP)": the trunk on a serial port, at a baud rate, this station at own_mac.
  bool mstp = false;
  std::string serial_port;
  std::string baud = "38400";
  std::string own_mac;
  std::string max_master = "127";  // the highest master polled for (no control: the project's)
  std::string line_of_project;     // the project whose MS/TP settings filled these last
};

// An MS/TP project's line as the window's starting point: Serial (MS/TP), its baud rate, its
// MAC as this station's (the laptop stands where the gateway will), its Max Master. Once per
// project: what the engineer changes in the window afterwards stays until another project.
// A key the document lacks leaves that choice as it was.
void apply_project_line(Discover_Choices& choices, const Mstp_Line& line, const std::string& project);

// The trunk the choices name, for Who-Is, Read objects and Read now over MS/TP; nullopt
// while the port is blank, the baud rate is no MS/TP rate or the own MAC no master address.
// A Max Master outside 1 to 127 polls every master.
struct Mstp_Link_Choice {
  std::string port;
  std::uint32_t baud = 38400;
  std::uint8_t own_mac = 0;
  std::uint8_t max_master = 127;
};
std::optional<Mstp_Link_Choice> mstp_link_of(const Discover_Choices& choices);

}  // namespace mosaicor
