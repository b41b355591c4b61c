/*
 * Groups the read objects into modules by login and writes them as snmp_exporter configuration and
 * as Prometheus scrape jobs. exporter_modules comes first and settles the logins and the unique
 * names; the two YAML writers rely on those names to refer to each other. The exporter gives plain
 * metric names, and the job's relabelling rules turn them into the final names of
 * prometheus_metric_name, which the alert rules use too. The layout decides where the login goes
 * and whether the exporter undoes an object's scale or the metric name shows it, so all texts of
 * one output need the same layout.
 */
#include "core/monitoring/snmp_exporter_config.h"

#include <algorithm>
#include <set>

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/mib/mib_tree.h"

namespace mosaicor {
namespace {

// Used when a folder's name has no ASCII letter or digit to build a name from.
constexpr const char* kDefaultModule = "gw48153";

// A YAML double-quoted scalar: every text a document or device gave goes through here.
std::string yaml_quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        // The cast keeps bytes from 0x80 up, the parts of UTF-8 letters, out of this branch where
        // char is signed. Other control characters are written in hexadecimal: byte 0x1B becomes
        // \x1B.
        if (static_cast<unsigned char>(c) < 0x20) {
          static constexpr char kHex[] = "0123456789ABCDEF";
          out += "\\x";
          out += kHex[(c >> 4) & 0xF];
          out += kHex[c & 0xF];
        } else {
          out += c;
        }
    }
  }
  return out + "\"";
}

// Prometheus' metric names take letters, digits and '_': the MIB's hyphens become '_'.
std::string metric_name(const Monitoring_Point& p) {
  std::string name = p.name;
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

// A missing key and a text that is no integer both count as off; only the value 1 is on.
bool flag_on(const ParGen_Document& settings, ParGen_Key key) {
  return read_integer_or(settings.key(key).value_or("0"), 0) == 1;
}

std::string help_text(const Monitoring_Point& p, Exporter_Layout layout) {
  std::string help;
  if (p.object_type.empty()) {
    help = "SNMP object " + p.name + ": no BACnet row fills its bytes";
  } else {
    help = "BACnet " + p.object_type + " " + p.instance + " at " + p.device + ", " + p.property;
    if (!p.mnemonic.empty()) help += " (" + p.mnemonic + ")";
  }
  if (!p.unit.empty()) help += "; unit " + p.unit;
  // Only the older layout needs this hint, because metrics_yaml writes a scale for the newer one
  // and the metric then holds the BACnet value.
  if (p.scale != 1 && layout == Exporter_Layout::V0_21) help += "; raw value: the BACnet value x " + std::to_string(p.scale);
  return help + "; the gateway holds the last good value when the device stops answering";
}

// The unit as Prometheus' naming guide writes it in a metric name.
std::string unit_suffix(const std::string& unit) {
  // Units without a usable name add nothing to the metric name.
  if (unit.empty() || unit == "no-units" || unit.rfind("units ", 0) == 0) return {};
  std::string u = unit;
  // degrees-celsius becomes celsius, while degrees-angular keeps its first word, as "angular"
  // alone would name no unit.
  if (u.rfind("degrees-", 0) == 0 && u != "degrees-angular") u.erase(0, 8);
  std::replace(u.begin(), u.end(), '-', '_');
  return u;
}

bool is_lower_or_digit(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

// A text as a module name piece: letters lower-cased, runs of other characters one '_'.
std::string identifier_piece(std::string_view text) {
  // "Site A--3!" becomes site_a_3. Other characters at the start add nothing because out is still
  // empty, and one left at the end is removed below, so the piece is empty or starts with a letter
  // or digit.
  std::string out;
  for (char c : lower_ascii(text)) {
    if (is_lower_or_digit(c)) out += c;
    else if (!out.empty() && out.back() != '_') out += '_';
  }
  while (!out.empty() && out.back() == '_') out.pop_back();
  return out;
}

const char* security_level_name(int code) {
  switch (code) {
    case 1: return "authNoPriv";
    case 2: return "authPriv";
    default: return "noAuthNoPriv";
  }
}

// A login as the exporter takes it, indented under its name.
std::string auth_yaml(const Exporter_Auth& auth, const std::string& indent) {
  std::string y;
  if (auth.version == 3) {
    y += indent + "username: " + yaml_quoted(auth.user) + "\n";
    y += indent + "security_level: " + security_level_name(auth.security_level) + "\n";
    // The pass phrases follow the security level: none at level 0, authentication from level 1,
    // privacy from level 2. Phrases set for a higher level are not written.
    if (auth.security_level >= 1) {
      y += indent + "password: " + yaml_quoted(auth.auth_pass) + "\n";
      y += indent + "auth_protocol: " + (auth.auth_mode == 1 ? "SHA" : "MD5") + "\n";
    }
    if (auth.security_level >= 2) {
      y += indent + "priv_protocol: " + (auth.priv_mode == 1 ? "AES" : "DES") + "\n";
      y += indent + "priv_password: " + yaml_quoted(auth.priv_pass) + "\n";
    }
  } else {
    y += indent + "community: " + yaml_quoted(auth.community) + "\n";
  }
  return y;
}

std::string metrics_yaml(const Exporter_Module& m, Exporter_Layout layout) {
  // One walk covers the subtree of the read objects, so the list below only names what the walk
  // brings. The indents fit the older layout, and the text must end in a line break because
  // snmp_exporter_yaml indents it line by line.
  std::string y = "  walk:\n  - " + mib::oid_text(mib::read_values_oid()) + "\n";
  y += "  metrics:\n";
  for (const Monitoring_Point& p : m.points) {
    y += "  - name: " + yaml_quoted(metric_name(p)) + "\n";
    y += "    oid: " + p.oid + "\n";
    // The exporter refuses a DisplayString that is no UTF-8 with an error for the whole
    // scrape: bytes that are not known to be text are shown as hexadecimal.
    y += std::string("    type: ") + (p.is_int ? "gauge" : p.is_text ? "DisplayString" : "OctetString") + "\n";
    y += "    help: " + yaml_quoted(help_text(p, layout)) + "\n";
    // The factor 10 is undone with 0.1: a raw 215 is stored as 21.5. The older layout gets no such
    // line and keeps the raw 215.
    if (layout == Exporter_Layout::V0_23 && p.is_int && p.scale != 1)
      y += std::string("    scale: ") + (p.scale == 10 ? "0.1" : p.scale == 100 ? "0.01" : "1") + "\n";
  }
  return y;
}

}  // namespace

bool is_module_name(std::string_view name) {
  // Only ASCII counts here, so the answer does not depend on the locale.
  if (name.empty() || !(name.front() >= 'a' && name.front() <= 'z')) return false;
  return std::all_of(name.begin(), name.end(), [](char c) { return is_lower_or_digit(c) || c == '_'; });
}

std::string module_name_of_project(std::string_view folder_name) {
  std::string name = identifier_piece(folder_name);
  if (name.empty()) return kDefaultModule;
  // A piece can start with a digit, which is_module_name does not allow: "12 North" becomes
  // 12_north and then gw12_north.
  if (!(name.front() >= 'a' && name.front() <= 'z')) name = "gw" + name;
  return name;
}

// The scrape jobs rename to this name and the alert rules query it, so both must pass the same
// prefix and layout. Prefix plant, object room-temp, unit degrees-celsius and scale 10 give
// plant_room_temp_celsius, and in the older layout plant_room_temp_celsius_x10, which tells that
// the value is still raw.
std::string prometheus_metric_name(const std::string& prefix, const Monitoring_Point& p, Exporter_Layout layout) {
  std::string name = prefix + "_" + metric_name(p);
  if (const std::string unit = unit_suffix(p.unit); !unit.empty()) name += "_" + unit;
  if (layout == Exporter_Layout::V0_21 && p.is_int && p.scale != 1) name += "_x" + std::to_string(p.scale);
  return name;
}

Result<std::vector<Exporter_Module>> exporter_modules(const ParGen_Document& settings,
                                                      const std::vector<Monitoring_Point>& points,
                                                      const std::string& base) {
  using R = Result<std::vector<Exporter_Module>>;
  std::vector<Monitoring_Point> reads;
  // Write objects are left out of monitoring; their rows appear in the CSV list alone.
  std::copy_if(points.begin(), points.end(), std::back_inserter(reads), [](const Monitoring_Point& p) { return !p.writable; });
  if (reads.empty()) return R::failure("the SNMP read table has no enabled row: there is nothing to monitor",
                                       Error_Kind::Refused);

  const std::string user = trim_copy(settings.key(par_gen::SNMP_VER3_USER).value_or(""));
  // Version 3 goes before the others and gives a single module, since one user reads the objects
  // whatever their community. When it is on but the user is blank, the choice falls through to
  // versions 2 and 1.
  if (flag_on(settings, par_gen::SNMP_VERSION3) && !user.empty()) {
    Exporter_Auth auth;
    auth.version = 3;
    auth.user = user;
    auth.security_level = Security_Level_Code(settings.key(par_gen::SNMP_VER3_SECURITY_LEVEL).value_or(""));
    auth.auth_mode = Auth_Mode_Code(settings.key(par_gen::SNMP_VER3_AUTHORITY_MODE).value_or(""));
    auth.priv_mode = Priv_Mode_Code(settings.key(par_gen::SNMP_VER3_PRIVACY_MODE).value_or(""));
    auth.auth_pass = settings.key(par_gen::SNMP_VER3_AUTHORITY).value_or("");
    auth.priv_pass = settings.key(par_gen::SNMP_VER3_PRIVACY).value_or("");
    return std::vector<Exporter_Module>{{base, auth, reads}};
  }
  int version = 0;
  // With both on, version 2 is taken; the modules then share that one version.
  if (flag_on(settings, par_gen::SNMP_VERSION2)) version = 2;
  else if (flag_on(settings, par_gen::SNMP_VERSION1)) version = 1;
  if (version == 0) return R::failure("the communication settings enable no SNMP version (1, 2c or 3 with a user)",
                                      Error_Kind::Refused);

  std::vector<Exporter_Module> modules;
  // Objects are grouped by community in the order the communities first appear, and keep their
  // table order within a module.
  for (const Monitoring_Point& p : reads) {
    auto m = std::find_if(modules.begin(), modules.end(), [&](const Exporter_Module& e) { return e.auth.community == p.community; });
    if (m == modules.end()) {
      Exporter_Auth auth;
      auth.version = version;
      auth.community = p.community;
      // insert may move the vector's elements, so m must take the iterator it returns before the
      // point is added.
      m = modules.insert(modules.end(), {"", auth, {}});
    }
    m->points.push_back(p);
  }
  // Communities are compared as they are (two logins); their names must differ whatever
  // the case, and be identifiers.
  std::set<std::string> used;
  for (Exporter_Module& m : modules) {
    const std::string piece = identifier_piece(m.auth.community);
    // One module takes the base name as it is. With several, the community is appended, or left
    // off when it has no letter or digit.
    const std::string stem = modules.size() == 1 ? base : piece.empty() ? base : base + "_" + piece;
    m.name = stem;
    // insert fails while a name is taken, so the number rises until one is free: with base gw, the
    // communities Public and public give gw_public and gw_public_2.
    for (int n = 2; !used.insert(m.name).second; ++n) m.name = stem + "_" + std::to_string(n);
  }
  return modules;
}

std::string snmp_exporter_yaml(const std::vector<Exporter_Module>& modules, Exporter_Layout layout) {
  const bool split = layout == Exporter_Layout::V0_23;
  std::string y = std::string("# Prometheus snmp_exporter (") + (split ? "0.23 and later" : "0.21") +
                  ") modules for the GW48153 gateway, written by Mosaicor.\n" +
                  (split ? "# Scrape: /snmp?target=GATEWAY_ADDRESS:161&module=MODULE&auth=MODULE\n"
                         : "# Scrape: /snmp?target=GATEWAY_ADDRESS:161&module=MODULE\n");
  // The newer layout keeps logins in a list of their own. Each has its module's name, which is
  // what lets the scrape job send the same text as module and auth.
  if (split) {
    y += "auths:\n";
    for (const Exporter_Module& m : modules) {
      y += "  " + m.name + ":\n";
      y += "    version: " + std::to_string(m.auth.version) + "\n";
      y += auth_yaml(m.auth, "    ");
    }
    y += "modules:\n";
    for (const Exporter_Module& m : modules) {
      y += "  " + m.name + ":\n";
      std::string body = metrics_yaml(m, layout);
      // Two more blanks before every line: the module sits one level deeper.
      for (std::size_t at = 0; at < body.size(); at = body.find('\n', at) + 1) body.insert(at, "  ");
      y += body;
    }
    return y;
  }
  for (const Exporter_Module& m : modules) {
    y += m.name + ":\n";
    y += metrics_yaml(m, layout);
    // In the older layout the version and the login are part of the module, so they follow its
    // metrics at the same indent.
    y += "  version: " + std::to_string(m.auth.version) + "\n";
    y += "  auth:\n";
    y += auth_yaml(m.auth, "    ");
  }
  return y;
}

std::string prometheus_job_yaml(const std::vector<Exporter_Module>& modules, const std::string& prefix,
                                Exporter_Layout layout) {
  std::string y = "# Prometheus scrape jobs for the GW48153 gateway's snmp_exporter modules, written by Mosaicor.\n"
                  "# Put GATEWAY_ADDRESS and EXPORTER_ADDRESS in, and the jobs under scrape_configs: in\n"
                  "# prometheus.yml.\n"
                  "scrape_configs:\n";
  for (const Exporter_Module& m : modules) {
    y += "- job_name: " + yaml_quoted(m.name) + "\n";
    y += "  metrics_path: /snmp\n";
    y += "  params:\n";
    y += "    module: [" + yaml_quoted(m.name) + "]\n";
    // The older layout has its login inside the module and therefore takes no auth parameter.
    if (layout == Exporter_Layout::V0_23) y += "    auth: [" + yaml_quoted(m.name) + "]\n";
    y += "  static_configs:\n  - targets: [\"GATEWAY_ADDRESS:161\"]\n";
    // The order counts: the gateway's address is first saved as the target parameter, then copied
    // to the instance label, and only then replaced by the exporter's address, which is where
    // Prometheus really connects.
    y += "  relabel_configs:\n"
         "  - source_labels: [__address__]\n    target_label: __param_target\n"
         "  - source_labels: [__param_target]\n    target_label: instance\n"
         "  - target_label: __address__\n    replacement: \"EXPORTER_ADDRESS:9116\"\n";
    y += "  metric_relabel_configs:\n";
    for (const Monitoring_Point& p : m.points) {
      // The labels first: every rule matches the exporter's name, renamed last.
      const std::string match = "  - source_labels: [__name__]\n    regex: " + yaml_quoted(metric_name(p)) + "\n";
      // A point without a BACnet row has empty texts here, and the loop below writes no rule for
      // an empty value, so such a metric just lacks the label.
      const std::pair<const char*, std::string> labels[] = {
          {"bacnet_device", p.device}, {"bacnet_object", p.object_type.empty() ? "" : p.object_type + " " + p.instance},
          {"unit", p.unit}};
      for (const auto& [label, value] : labels)
        if (!value.empty())
          y += match + "    target_label: " + label + "\n    replacement: " + yaml_quoted(value) + "\n";
      // Has to be the point's last rule: once the name has changed, the regex above no longer
      // matches the metric.
      y += match + "    target_label: __name__\n    replacement: " + yaml_quoted(prometheus_metric_name(prefix, p, layout)) + "\n";
    }
  }
  return y;
}

}  // namespace mosaicor
