#include "core/monitoring/snmp_exporter_config.h"

#include <algorithm>

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/mib/mib_tree.h"

namespace mosaicor {
namespace {

constexpr const char* kModuleName = "gw48153";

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

bool flag_on(const ParGen_Document& settings, ParGen_Key key) {
  return read_integer_or(settings.key(key).value_or("0"), 0) == 1;
}

std::string help_text(const Monitoring_Point& p) {
  std::string help;
  if (p.object_type.empty()) {
    help = "SNMP object " + p.name + ": no BACnet row fills its bytes";
  } else {
    help = "BACnet " + p.object_type + " " + p.instance + " at " + p.device + ", " + p.property;
    if (!p.mnemonic.empty()) help += " (" + p.mnemonic + ")";
  }
  if (!p.unit.empty()) help += "; unit " + p.unit;
  if (p.scale != 1) help += "; raw value: the BACnet value x " + std::to_string(p.scale);
  return help;
}

const char* security_level_name(int code) {
  switch (code) {
    case 1: return "authNoPriv";
    case 2: return "authPriv";
    default: return "noAuthNoPriv";
  }
}

}  // namespace

Result<std::vector<Exporter_Module>> exporter_modules(const ParGen_Document& settings,
                                                      const std::vector<Monitoring_Point>& points) {
  using R = Result<std::vector<Exporter_Module>>;
  std::vector<Monitoring_Point> reads;
  std::copy_if(points.begin(), points.end(), std::back_inserter(reads), [](const Monitoring_Point& p) { return !p.writable; });
  if (reads.empty()) return R::failure("the SNMP read table has no enabled row: there is nothing to monitor",
                                       Error_Kind::Refused);

  const std::string user = trim_copy(settings.key(par_gen::SNMP_VER3_USER).value_or(""));
  if (flag_on(settings, par_gen::SNMP_VERSION3) && !user.empty()) {
    Exporter_Auth auth;
    auth.version = 3;
    auth.user = user;
    auth.security_level = Security_Level_Code(settings.key(par_gen::SNMP_VER3_SECURITY_LEVEL).value_or(""));
    auth.auth_mode = Auth_Mode_Code(settings.key(par_gen::SNMP_VER3_AUTHORITY_MODE).value_or(""));
    auth.priv_mode = Priv_Mode_Code(settings.key(par_gen::SNMP_VER3_PRIVACY_MODE).value_or(""));
    auth.auth_pass = settings.key(par_gen::SNMP_VER3_AUTHORITY).value_or("");
    auth.priv_pass = settings.key(par_gen::SNMP_VER3_PRIVACY).value_or("");
    return std::vector<Exporter_Module>{{kModuleName, auth, reads}};
  }
  int version = 0;
  if (flag_on(settings, par_gen::SNMP_VERSION2)) version = 2;
  else if (flag_on(settings, par_gen::SNMP_VERSION1)) version = 1;
  if (version == 0) return R::failure("the communication settings enable no SNMP version (1, 2c or 3 with a user)",
                                      Error_Kind::Refused);

  std::vector<Exporter_Module> modules;
  for (const Monitoring_Point& p : reads) {
    auto m = std::find_if(modules.begin(), modules.end(), [&](const Exporter_Module& e) { return e.auth.community == p.community; });
    if (m == modules.end()) {
      Exporter_Auth auth;
      auth.version = version;
      auth.community = p.community;
      m = modules.insert(modules.end(), {"", auth, {}});
    }
    m->points.push_back(p);
  }
  for (Exporter_Module& m : modules)
    m.name = modules.size() == 1 ? std::string(kModuleName) : std::string(kModuleName) + "_" + lower_ascii(m.auth.community);
  return modules;
}

std::string snmp_exporter_yaml(const std::vector<Exporter_Module>& modules) {
  std::string y = "# Prometheus snmp_exporter (0.21) modules for the GW48153 gateway, written by Mosaicor.\n"
                  "# Scrape: /snmp?target=GATEWAY_ADDRESS:161&module=MODULE\n";
  const std::string walk = mib::oid_text(mib::read_values_oid());
  for (const Exporter_Module& m : modules) {
    y += m.name + ":\n";
    y += "  walk:\n  - " + walk + "\n";
    y += "  metrics:\n";
    for (const Monitoring_Point& p : m.points) {
      y += "  - name: " + yaml_quoted(metric_name(p)) + "\n";
      y += "    oid: " + p.oid + "\n";
      // The exporter refuses a DisplayString that is no UTF-8 with an error for the whole
      // scrape: bytes that are not known to be text are shown as hexadecimal.
      y += std::string("    type: ") + (p.is_int ? "gauge" : p.is_text ? "DisplayString" : "OctetString") + "\n";
      y += "    help: " + yaml_quoted(help_text(p)) + "\n";
    }
    y += "  version: " + std::to_string(m.auth.version) + "\n";
    y += "  auth:\n";
    if (m.auth.version == 3) {
      y += "    username: " + yaml_quoted(m.auth.user) + "\n";
      y += std::string("    security_level: ") + security_level_name(m.auth.security_level) + "\n";
      if (m.auth.security_level >= 1) {
        y += "    password: " + yaml_quoted(m.auth.auth_pass) + "\n";
        y += std::string("    auth_protocol: ") + (m.auth.auth_mode == 1 ? "SHA" : "MD5") + "\n";
      }
      if (m.auth.security_level >= 2) {
        y += std::string("    priv_protocol: ") + (m.auth.priv_mode == 1 ? "AES" : "DES") + "\n";
        y += "    priv_password: " + yaml_quoted(m.auth.priv_pass) + "\n";
      }
    } else {
      y += "    community: " + yaml_quoted(m.auth.community) + "\n";
    }
  }
  return y;
}

}  // namespace mosaicor
