/*
 * Builds the result of an EDE import straight from a device's object list, in two passes. The
 * first fills the numbers and gathers the texts of all variables in one string, noting where each
 * lies; the second moves that string into shared ownership and gives the variables views into it.
 * Both lists grow together, so entry k of one belongs to entry k of the other.
 */
#include "core/project/discovered_objects.h"

#include <memory>
#include <string>
#include <string_view>

#include "core/common/strings.h"
#include "core/project/bacnet_vocabulary.h"

namespace mosaicor {
namespace {

// An EDE file of the objects has seven lines of header and the column titles before them.
constexpr int kFirstObjectLine = 9;

// Where a variable's texts lie in the shared text, kept until it is complete.
struct Text_Places {
  // Each pair is offset and length. Views taken this early would dangle when the growing string
  // moves its memory.
  std::size_t keyname[2], name[2], description[2], unit_code[2];
};

}  // namespace

EdeFile ede_variables_of(std::uint32_t device_instance, const std::vector<bacnet::Object_Info>& objects) {
  EdeFile file;
  file.mandatory_line_found = true;
  std::string text;
  const auto append = [&text](std::string_view part, std::size_t (&place)[2]) {
    place[0] = text.size();
    text.append(part);
    place[1] = part.size();
  };
  std::vector<Text_Places> places;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const bacnet::Object_Info& o = objects[i];
    // Comes before the limit test, so unlisted types do not count as left out.
    if (!is_known_ede_object_type(o.id.type)) continue;
    if (file.variables.size() >= kMaxEdeVariables) {
      ++file.objects_left_out;
      continue;
    }
    const std::string_view name = trim(o.name);
    Text_Places& p = places.emplace_back();
    // A nameless object of type 2, instance 7 gets the key "2_7". The temporary string lives until
    // append has copied it.
    append(o.name.empty() ? std::to_string(o.id.type) + "_" + std::to_string(o.id.instance) : name, p.keyname);
    append(name, p.name);
    append(trim(o.description), p.description);
    append(o.units ? std::to_string(*o.units) : std::string(), p.unit_code);
    TBACnet_Var& v = file.variables.emplace_back();
    v.device_obj_instance = static_cast<int>(device_instance);
    v.object_type = o.id.type;
    v.object_instance = static_cast<int>(o.id.instance);
    v.commandable = o.commandable;
    v.write = v.commandable;
    // Skipped objects still use up a line: the third object gets 11 whatever became of the first
    // two.
    v.line = kFirstObjectLine + static_cast<int>(i);
  }
  const auto source = std::make_shared<const std::string>(std::move(text));
  const auto view = [&source](const std::size_t (&place)[2]) { return std::string_view(*source).substr(place[0], place[1]); };
  for (std::size_t k = 0; k < file.variables.size(); ++k) {
    TBACnet_Var& v = file.variables[k];
    // Shared ownership keeps the views below valid for as long as the variable exists.
    v.source = source;
    v.keyname = view(places[k].keyname);
    v.object_name = view(places[k].name);
    v.description = view(places[k].description);
    v.unit_code = view(places[k].unit_code);
  }
  return file;
}

}  // namespace mosaicor
