#pragma once
#include <string>
#include <vector>

#include "common/result.h"

namespace mosaicor {

// One object of the module: the row's Description and whether its Type is Int.
struct MibObject {
  std::string description;
  bool is_int = false;
};

// The two work lists of the generator; an entry's position + 1 is its object number.
struct MibObjects {
  std::vector<MibObject> read;
  std::vector<MibObject> write;
};

// Gathers the enabled rows of SNMP_Trap.xml in document order (none when the file does not
// exist). A document that cannot be read gives the message to show.
Result<MibObjects> Load_MIB_Objects(const std::string& snmp_trap_path);

// The module's lines, each followed by CR LF (the last included), as 8-bit text.
std::string mib_module_text(const MibObjects& objects);

// Writes the module, replacing any file of that name.
Status Write_MIB_File(const MibObjects& objects, const std::string& file_name);

}  // namespace mosaicor
