// Reader and writer of Mosaicor.xml, the program's own settings.
#include <algorithm>
#include <filesystem>

#include "core/app/workspace.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/xml_document.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

// The value element `value` inside the first-level element `group` of the root.
std::optional<std::string> setting(pugi::xml_node root, const char* group, const char* value) {
  return child_text(root.child(group), value);
}

// Appends a new child on each call, even when one of that name exists; the recent projects rely on
// this to become several "project" elements in a row.
void add_setting(pugi::xml_node group, const char* name, const std::string& value) {
  group.append_child(name).text().set(value.c_str());
}

const char* flag_text(bool on) { return on ? "1" : "0"; }

constexpr const char* kWindowPlaces = "window_places";
constexpr const char* kRecentProjectsKey = "recent_projects";

}  // namespace

AppSettings read_settings(const std::string& settings_file) {
  AppSettings s;
  std::error_code ec;
  if (!std::filesystem::exists(file_path(settings_file), ec)) return s;
  // A file that is not well-formed starts the program with every default.
  const auto doc = XmlDocument::load_file(settings_file);
  if (!doc) return s;
  const pugi::xml_node root = doc->root();
  if (!root) return s;

  // Each value on its own: a missing element gives that value alone its default.
  if (auto v = setting(root, "lastproj", "projectname")) s.project_name = *v;
  if (auto v = setting(root, "lastipadd", "ipaddress")) s.ip_address = *v;
  if (auto v = setting(root, "lastlang", "language")) s.language = *v;
  // A missing element yields an empty optional, which compares unequal to "1", so a flag is on
  // only for exactly that text.
  s.enable_internet = setting(root, "lastinternet", "enable_internet") == "1";
  s.enable_update = setting(root, "lastinternet", "enable_update") == "1";
  // A blank path is dropped here because reopen_last_project fills in a folder only when this one
  // is blank.
  if (auto v = setting(root, "EDE_File_Path", "EDE_File_Path"); v && !is_blank(*v)) s.ede_folder = *v;
  // File order is kept, most recent first. Blank entries do not use up a place, and those past the
  // limit of eight are ignored.
  for (pugi::xml_node project : root.child(kRecentProjectsKey).children("project"))
    if (s.recent_projects.size() < kRecentProjects && !is_blank(project.text().get()))
      s.recent_projects.emplace_back(project.text().get());
  // The element's name is the window's name. The text is stored as it stands once it parses, so
  // one damaged place is lost without touching the others.
  for (pugi::xml_node place : root.child(kWindowPlaces).children())
    if (window_geometry_of(place.text().get())) s.window_places[place.name()] = place.text().get();
  return s;
}

std::string window_geometry_text(const Window_Geometry& g) {
  return std::to_string(g.x) + "," + std::to_string(g.y) + "," + std::to_string(g.width) + "," + std::to_string(g.height);
}

// Cuts one number off the front per round: "10,20,800,600" gives 10, 20 and 800 up to their
// commas, and the last round takes all that is left. "10,20,800" fails in the third round, which
// finds no comma.
std::optional<Window_Geometry> window_geometry_of(std::string_view text) {
  int v[4];
  for (int k = 0; k < 4; ++k) {
    const std::size_t comma = k < 3 ? text.find(',') : text.size();
    if (comma == std::string_view::npos) return std::nullopt;
    const std::string part(trim(text.substr(0, comma)));
    if (!is_integer_in(part, -100000, 100000)) return std::nullopt;
    v[k] = read_integer_or(part, 0);
    // In the last round comma equals the text's size, and remove_prefix past the end is undefined
    // behaviour, hence the min.
    text.remove_prefix(std::min(comma + 1, text.size()));
  }
  // Only the size must be positive; x and y may be negative, as on a screen left of or above the
  // main one.
  if (v[2] <= 0 || v[3] <= 0) return std::nullopt;
  return Window_Geometry{v[0], v[1], v[2], v[3]};
}

// Element names must stay the same as those read_settings looks up, or a saved value comes back as
// its default.
Status write_settings(const std::string& settings_file, const AppSettings& s) {
  pugi::xml_document doc;
  pugi::xml_node root = doc.append_child("Conf_Settings");
  add_setting(root.append_child("lastproj"), "projectname", s.project_name);
  add_setting(root.append_child("lastipadd"), "ipaddress", s.ip_address);
  add_setting(root.append_child("lastlang"), "language", s.language);
  pugi::xml_node internet = root.append_child("lastinternet");
  add_setting(internet, "enable_internet", flag_text(s.enable_internet));
  add_setting(internet, "enable_update", flag_text(s.enable_update));
  add_setting(root.append_child("EDE_File_Path"), "EDE_File_Path", s.ede_folder);
  if (!s.recent_projects.empty()) {
    pugi::xml_node recent = root.append_child(kRecentProjectsKey);
    for (const std::string& name : s.recent_projects) add_setting(recent, "project", name);
  }
  // A key no gateway setting uses; absent until a window was resized or moved and closed.
  if (!s.window_places.empty()) {
    pugi::xml_node places = root.append_child(kWindowPlaces);
    // The window name becomes an XML element name, so it has to be valid as one: no spaces, no
    // leading digit.
    for (const auto& [name, place] : s.window_places) add_setting(places, name.c_str(), place);
  }
  append_version_comment(doc);
  return save_xml(doc, settings_file);
}

void load_settings(Workspace& ws) {
  // Assigns the AppSettings base alone, so the folder paths survive. set_up_workspace must run
  // first, since it sets settings_file.
  static_cast<AppSettings&>(ws) = read_settings(ws.settings_file);
  // The project folder is set only when the configuration is reopened.
  ws.project_folder.clear();
}

Status Save_Setting(const Workspace& ws) {
  return write_settings(ws.settings_file, ws);
}

}  // namespace mosaicor
