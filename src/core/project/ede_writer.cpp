/*
 * Builds the EDE text of one device's objects in memory and hands it to an atomic file write. The
 * fields are joined by position, so the "#mandatory" line, the title line and the loop over the
 * objects must keep the same sixteen columns in the same order. Names and descriptions pass
 * through field() first, because a stray separator in one would shift the columns after it.
 */
#include "core/project/ede_writer.h"

#include "core/common/atomic_file.h"
#include "core/common/clock_text.h"
#include "core/common/csv_cell.h"

namespace mosaicor {
namespace {

// Swaps one character for one: "Pump;1" becomes "Pump 1".
std::string field(std::string_view text) {
  std::string out = formula_safe(text);
  for (char& c : out)
    if (c == ';' || c == '\n' || c == '\r') c = ' ';
  return out;
}

}  // namespace

std::string ede_text(std::uint32_t device_instance, const std::vector<bacnet::Object_Info>& objects,
                     const std::string& timestamp) {
  // The UTF-8 byte-order mark; without it Load_EDE_File would take the text as Windows-1252.
  std::string out = "\xEF\xBB\xBF";
  out += "#Engineering-Data-Exchange - B.I.G.-EU\n";
  out += "PROJECT_NAME;Device " + std::to_string(device_instance) + "\n";
  out += "VERSION_OF_REFERENCEFILE;1\n";
  out += "TIMESTAMP_OF_LAST_CHANGE;" + timestamp + "\n";
  out += "AUTHOR_OF_LAST_CHANGE;Mosaicor\n";
  out += "VERSION_OF_LAYOUT;2.2\n";
  out += "#mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;optional;optional;"
         "optional;optional;optional;optional;optional;optional;optional\n";
  out += "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
         "present-value-default;min-present-value;max-present-value;settable;supports COV;"
         "hi-limit;low-limit;state-text-reference;unit-code;vendor-specific-address\n";
  for (const bacnet::Object_Info& o : objects) {
    // An object without a name still needs a key: type 2, instance 7 gives "2_7".
    const std::string key = o.name.empty()
                                ? std::to_string(o.id.type) + "_" + std::to_string(o.id.instance)
                                : field(o.name);
    // The empty fields hold the columns: 7 to 9 before settable (10), 11 to 14 before the unit
    // code (15), and an empty 16 at the end.
    out += key + ";" + std::to_string(device_instance) + ";" + field(o.name) + ";" +
           std::to_string(o.id.type) + ";" + std::to_string(o.id.instance) + ";" +
           field(o.description) + ";;;;" + (o.commandable ? "Y" : "N") + ";;;;;" +
           (o.units ? std::to_string(*o.units) : std::string()) + ";\n";
  }
  return out;
}

Status Save_EDE_File(const std::string& path, std::uint32_t device_instance,
                     const std::vector<bacnet::Object_Info>& objects) {
  return write_file_atomically(path, ede_text(device_instance, objects, iso8601_local_now()));
}

}  // namespace mosaicor
