/*
 * Writes a host, a check_snmp command and one service per point for each module. The command
 * carries the login, shared by the module's services, and a service passes its own options through
 * $ARG1$. Logins are checked before they are put into a command line, and a refused one gives a
 * failure without any text. Pass phrases appear as macros, with a closing note on where to define
 * them when a module uses SNMPv3.
 */
#include "core/monitoring/nagios_config.h"

#include <algorithm>

namespace mosaicor {
namespace {

// An empty text is not plain either: an empty community is refused, and an empty unit gets no -u
// option.
bool plain(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
  });
}

// The login part of check_snmp's arguments.
std::string login_arguments(const Exporter_Auth& auth) {
  if (auth.version != 3) return std::string("-P ") + (auth.version == 1 ? "1" : "2c") + " -C " + auth.community;
  std::string args = "-P 3 -U " + auth.user;
  // Level 0 has no pass phrases, so the arguments end here; level 1 adds the authentication part
  // and level 2 the privacy part as well.
  if (auth.security_level == 0) return args + " -L noAuthNoPriv";
  args += std::string(auth.security_level == 2 ? " -L authPriv" : " -L authNoPriv") + " -a " +
          (auth.auth_mode == 1 ? "SHA" : "MD5") + " -A $USER11$";
  if (auth.security_level == 2) args += std::string(" -x ") + (auth.priv_mode == 1 ? "AES" : "DES") + " -X $USER12$";
  return args;
}

std::string multiplier(int scale) { return scale == 10 ? "0.1" : scale == 100 ? "0.01" : "1"; }

}  // namespace

Result<std::string> nagios_objects(const std::vector<Exporter_Module>& modules) {
  using R = Result<std::string>;
  std::string cfg =
      "# Nagios / Icinga objects for the GW48153 gateway's SNMP read objects, written by Mosaicor.\n"
      "# Put the gateway's address (and SNMP port) in each host; $USER1$ is the plugins' folder.\n"
      "# A scaled object is multiplied back into its engineering value (-M).\n";
  bool v3 = false;
  for (const Exporter_Module& m : modules) {
    const std::string& login = m.auth.version == 3 ? m.auth.user : m.auth.community;
    if (!plain(login))
      return R::failure("the " + std::string(m.auth.version == 3 ? "user" : "community") + " of module " + m.name +
                            " holds characters a Nagios argument cannot carry",
                        Error_Kind::Refused);
    v3 = v3 || m.auth.version == 3;
    cfg += "\ndefine host {\n  use                  generic-host\n  host_name            " + m.name +
           "\n  address              GATEWAY_ADDRESS\n  _SNMP_PORT           161\n}\n";
    // Nagios makes $_HOSTSNMP_PORT$ from the host's _SNMP_PORT, so the port is changed in one
    // place.
    cfg += "\ndefine command {\n  command_name         " + m.name + "_snmp\n  command_line         "
           "$USER1$/check_snmp -H $HOSTADDRESS$ -p $_HOSTSNMP_PORT$ " + login_arguments(m.auth) + " $ARG1$\n}\n";
    for (const Monitoring_Point& p : m.points) {
      std::string args = "-o " + p.oid + ".0 -l " + p.name;
      if (p.is_int) {
        // A unit with other characters, such as a blank, is left out rather than refused, since it
        // is just a label.
        if (plain(p.unit)) args += " -u " + p.unit;
        if (p.scale != 1) args += " -M " + multiplier(p.scale);
      }
      // What follows the "!" becomes $ARG1$, so the options must not contain another "!", which
      // would start a second argument.
      cfg += "\ndefine service {\n  use                  generic-service\n  host_name            " + m.name +
             "\n  service_description  " + p.name + "\n  check_command        " + m.name + "_snmp!" + args + "\n}\n";
    }
  }
  if (v3) cfg += "\n# SNMPv3: put the pass phrases in resource.cfg as $USER11$ (authentication) and $USER12$ (privacy).\n";
  return cfg;
}

}  // namespace mosaicor
