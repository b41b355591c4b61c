#include "core/editors/discover_choices.h"

namespace mosaicor {

void apply_project_line(Discover_Choices& choices, const Mstp_Line& line, const std::string& project) {
  if (choices.line_of_project == project) return;
  choices.line_of_project = project;
  choices.mstp = true;
  choices.baud = std::to_string(line.baud);
  if (line.mac) choices.own_mac = std::to_string(*line.mac);
  if (line.max_master) choices.max_master = std::to_string(*line.max_master);
}

}  // namespace mosaicor
