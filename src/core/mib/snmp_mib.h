#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/project/snmp_trap_document.h"

namespace mosaicor {

// One object of the module: the row's Description, whether its Type is Int, and the row
// of its table it comes from (from 1).
struct MibObject {
  std::string description;
  bool is_int = false;
  int row = 0;
};

// The two work lists of the generator; an entry's position + 1 is its object number.
struct MibObjects {
  std::vector<MibObject> read;
  std::vector<MibObject> write;
};

// The three lists of objects the module places in the gateway's tree.
enum class MibBranch { ReadValues, WriteValues, Traps };

// The name the module gives object `number` (from 1) of a branch: its description, or the
// branch node's name followed by the number when the description is empty. Trap objects
// are always "trapval" followed by the number.
std::string mib_object_name(MibBranch branch, std::size_t number, const std::string& description);

// True when the module's template defines the name itself, letter case aside: its fixed
// nodes and objects, the data blocks and the numbered names of objects without a
// description and of the traps. A row's Description must not be one of them.
bool is_template_name(std::string_view name);

// Whether `name` is an identifier of the module's notation (an SMI value reference): a
// lower-case ASCII letter first, then ASCII letters, digits and single hyphens, no hyphen
// at the end. Wider than the SNMP table's own rule (letters and digits, 15 at most), which
// a hand-edited document may break without breaking the module.
bool is_mib_identifier(std::string_view name);

// Refuses, naming the first such row ("SNMP read row 3"), a Description that would break
// the module: one that is neither empty nor an identifier (a line break, a quote, "::=",
// a blank, a letter outside ASCII). Every other table is written as it is.
Status check_mib_objects(const MibObjects& objects);

// The object's full numeric OID as dotted text (mib/mib_tree.h numbers the tree), as
// managers resolve the module's names.
std::string mib_object_oid(MibBranch branch, std::size_t number);

// The objects of a loaded document: its enabled rows, in document order.
MibObjects mib_objects(const SnmpTrapDocument& doc);

// Gathers the enabled rows of SNMP_Trap.xml in document order (none when the file does not
// exist). A document that cannot be read gives the message to show.
Result<MibObjects> Load_MIB_Objects(const std::string& snmp_trap_path);

// The module's lines, each followed by CR LF (the last included), as 8-bit text.
std::string mib_module_text(const MibObjects& objects);

// Writes the module, replacing any file of that name; refused (nothing written) when
// check_mib_objects refuses the objects.
Status Write_MIB_File(const MibObjects& objects, const std::string& file_name);

}  // namespace mosaicor
