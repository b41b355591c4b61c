// Reader and writer of Mosaicor.xml, the program's own settings.
#include <filesystem>

#include "core/app/workspace.h"
#include "core/common/strings.h"
#include "core/common/xml_document.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

// The value element `value` inside the first-level element `group` of the root.
std::optional<std::string> setting(pugi::xml_node root, const char* group, const char* value) {
  return child_text(root.child(group), value);
}

void add_setting(pugi::xml_node group, const char* name, const std::string& value) {
  group.append_child(name).text().set(value.c_str());
}

const char* flag_text(bool on) { return on ? "1" : "0"; }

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
  s.enable_internet = setting(root, "lastinternet", "enable_internet") == "1";
  s.enable_update = setting(root, "lastinternet", "enable_update") == "1";
  if (auto v = setting(root, "EDE_File_Path", "EDE_File_Path"); v && !is_blank(*v)) s.ede_folder = *v;
  return s;
}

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
  append_version_comment(doc);
  return save_xml(doc, settings_file);
}

void load_settings(Workspace& ws) {
  static_cast<AppSettings&>(ws) = read_settings(ws.settings_file);
  // The project folder is set only when the configuration is reopened.
  ws.project_folder.clear();
}

Status Save_Setting(const Workspace& ws) {
  return write_settings(ws.settings_file, ws);
}

}  // namespace mosaicor
