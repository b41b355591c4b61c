#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"

namespace mosaicor::twin {

// The BACnet type the settings block's type flags name.
enum class BACnet_Side : std::uint8_t { IP, MSTP, Other };

// What the twin takes from the settings block.
struct Twin_Settings {
  BACnet_Side bacnet = BACnet_Side::Other;
  Ipv4Bytes bacnet_ip{};
  std::uint16_t bacnet_port = 0;
  std::uint32_t device_instance = 0;  // of the BACnet type in force
  std::string device_name;
  std::uint32_t polling_timeout_ms = 0;
  // MS/TP: the node's MAC, baud rate, highest master polled for and frames per token.
  std::uint8_t mstp_mac = 0;
  std::uint32_t mstp_baud = 0;
  std::uint8_t mstp_max_master = 0;
  std::uint8_t mstp_max_info_frames = 0;

  Ipv4Bytes snmp_ip{};
  std::string system_name, contact, location;
  std::uint32_t snmp_flags = 0;  // settings block offset 432
  // SNMPv3: the user and the pass phrases as the block stores them. Secrets: never printed.
  std::string v3_user, v3_auth_pass, v3_privacy;
};

// A configuration as the twin runs it: the settings and the rows of the four tables.
struct Twin_Banks {
  Twin_Settings settings;
  std::vector<BACnet_Record> bacnet_reads;   // bank2 order: ReadProperty records
  std::vector<BACnet_Record> bacnet_writes;  // WriteProperty records
  std::vector<TSNMP_Rec> snmp_reads;
  std::vector<TSNMP_Rec> snmp_writes;
};

// Reads the banks back into rows after the checks the gateway makes (check_bank1,
// check_bank2); a bank that fails them gives the reason.
Result<Twin_Banks> read_twin_banks(std::string_view bank1, std::string_view bank2);

// A text field of a record or of the settings block, up to its first zero byte.
template <std::size_t N>
std::string field_text(const std::array<std::uint8_t, N>& field) {
  std::string t;
  for (std::uint8_t c : field) {
    if (!c) break;
    t += static_cast<char>(c);
  }
  return t;
}

}  // namespace mosaicor::twin
