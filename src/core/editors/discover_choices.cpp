/*
 * Fills the Discover choices from a project's MS/TP line and turns the typed texts into a checked
 * serial link. The choices stay text until mstp_link_of parses them, so half-typed entries can be
 * kept.
 */
#include "core/editors/discover_choices.h"

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/mstp/frame.h"
#include "core/mstp/master_node.h"

namespace mosaicor {

void apply_project_line(Discover_Choices& choices, const Mstp_Line& line, const std::string& project) {
  // Only the last project is remembered, so going to another one and back applies the line again.
  if (choices.line_of_project == project) return;
  choices.line_of_project = project;
  choices.mstp = true;
  choices.baud = std::to_string(line.baud);
  if (line.mac) choices.own_mac = std::to_string(*line.mac);
  if (line.max_master) choices.max_master = std::to_string(*line.max_master);
}

std::optional<Mstp_Link_Choice> mstp_link_of(const Discover_Choices& choices) {
  const std::string port(trim(choices.serial_port));
  const std::optional<std::int32_t> baud = read_integer(choices.baud);
  const std::optional<std::int32_t> mac = read_integer(choices.own_mac);
  // The range tests must come before the casts below: a MAC of 300 would otherwise wrap to 44 in a
  // uint8_t.
  if (port.empty() || !baud || *baud < 0 || !mstp::valid_mstp_baud(static_cast<std::uint32_t>(*baud)) || !mac ||
      *mac < 0 || *mac > mstp::kMaxMasterMac)
    return std::nullopt;
  const std::optional<std::int32_t> max_master = read_integer(choices.max_master);
  Mstp_Link_Choice link{port, static_cast<std::uint32_t>(*baud), static_cast<std::uint8_t>(*mac), mstp::kMaxMasterMac};
  if (max_master && *max_master >= 1 && *max_master <= mstp::kMaxMasterMac)
    link.max_master = static_cast<std::uint8_t>(*max_master);
  return link;
}

}  // namespace mosaicor
