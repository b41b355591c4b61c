/*
 * Appends a YAML document to one string, walking the modules and then each module's points.
 * Indentation is written out in the literals, so a fragment relies on the nesting level left by
 * the one before it. Text from modules and points passes through single_quoted before it is
 * embedded. The template name and item key also feed the UUIDs and the trigger expressions, so
 * changing either format changes identities as well as labels.
 */
#include "core/monitoring/zabbix_template.h"

#include <algorithm>
#include <cstdint>

namespace mosaicor {
namespace {

constexpr const char* kGroup = "Templates/Gateways";

// A YAML single-quoted scalar (a quote doubled; control characters as blanks).
std::string single_quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text) {
    if (c == '\'') out += '\'';
    // The cast matters for UTF-8 text: where char is signed, a byte such as 0xC3 would be
    // negative, compare below 0x20 and turn into a blank.
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out + "'";
}

// A version-4-shaped UUID (32 hexadecimal digits) from a name: the same name gives the same one.
std::string uuid_of(const std::string& name) {
  // Two FNV-1a style hashes run over the same bytes with different seeds and k mixed in; each
  // supplies 16 digits, highest nibble first.
  std::uint64_t h[2] = {0xcbf29ce484222325ull, 0x84222325cbf29ce4ull};
  for (int k = 0; k < 2; ++k)
    for (char c : name) h[k] = (h[k] ^ static_cast<unsigned char>(c) ^ static_cast<unsigned>(k)) * 0x100000001b3ull;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (std::uint64_t v : h)
    for (int shift = 60; shift >= 0; shift -= 4) out += kHex[(v >> shift) & 0xF];
  out[12] = '4';
  // The variant digit must be 8, 9, a or b. The character code picks it: '7' is 55, 55 % 4 is 3,
  // so the digit becomes b.
  out[16] = kHex[8 + (out[16] % 4)];
  return out;
}

std::string template_name(const Exporter_Module& m) { return "GW48153 " + m.name; }
std::string item_key(const Exporter_Module& m, const Monitoring_Point& p) { return m.name + "." + p.name; }

}  // namespace

std::string zabbix_template_yaml(const std::vector<Exporter_Module>& modules, const std::vector<std::string>& heartbeats,
                                 const std::string& stale_after) {
  std::string y = "zabbix_export:\n  version: '6.0'\n  groups:\n";
  y += "    - uuid: " + uuid_of(kGroup) + "\n      name: " + single_quoted(kGroup) + "\n";
  y += "  templates:\n";
  for (const Exporter_Module& m : modules) {
    const std::string name = template_name(m);
    y += "    - uuid: " + uuid_of(name) + "\n      template: " + single_quoted(name) + "\n      name: " + single_quoted(name) + "\n";
    y += "      description: " +
         single_quoted("The GW48153 gateway's SNMP read objects, written by Mosaicor. The gateway holds a row's last good "
                "value when its BACnet device stops answering: the triggers watch the heartbeat objects.") +
         "\n";
    y += "      groups:\n        - name: " + single_quoted(kGroup) + "\n";
    y += "      items:\n";
    for (const Monitoring_Point& p : m.points) {
      // The module name in the key keeps the items of two modules apart even when their points
      // have the same name.
      const std::string key = item_key(m, p);
      y += "        - uuid: " + uuid_of(name + "/" + key) + "\n";
      y += "          name: " + single_quoted(p.name) + "\n";
      y += "          type: SNMP_AGENT\n";
      // A scalar object is read at its instance 0, hence the suffix on the point's OID.
      y += "          snmp_oid: " + single_quoted(p.oid + ".0") + "\n";
      y += "          key: " + single_quoted(key) + "\n";
      y += "          delay: 1m\n";
      // FLOAT rather than an integer type, because the multiplier below can leave decimals.
      y += std::string("          value_type: ") + (p.is_int ? "FLOAT" : "TEXT") + "\n";
      if (p.is_int && !p.unit.empty()) y += "          units: " + single_quoted(p.unit) + "\n";
      std::string description = p.object_type.empty()
                                    ? "No BACnet row fills its bytes."
                                    : "BACnet " + p.object_type + " " + p.instance + " at " + p.device + ", " + p.property;
      if (!p.mnemonic.empty()) description += " (" + p.mnemonic + ")";
      y += "          description: " + single_quoted(description) + "\n";
      // The multiplier undoes the scale: raw 215 at scale 10 becomes 21.5. A scale other than 1
      // and 10 takes 0.01, so 2150 at scale 100 also becomes 21.5.
      if (p.is_int && p.scale != 1)
        y += std::string("          preprocessing:\n            - type: MULTIPLIER\n              parameters:\n") +
             "                - '" + (p.scale == 10 ? "0.1" : "0.01") + "'\n";
      y += "          tags:\n";
      y += "            - tag: bacnet_device\n              value: " + single_quoted(p.device.empty() ? "none" : p.device) + "\n";
      y += "            - tag: bacnet_object\n              value: " +
           single_quoted(p.object_type.empty() ? "none" : p.object_type + " " + p.instance) + "\n";
      if (std::find(heartbeats.begin(), heartbeats.end(), p.name) != heartbeats.end()) {
        const std::string ref = "/" + name + "/" + key;
        y += "          triggers:\n";
        y += "            - uuid: " + uuid_of(name + "/" + key + "/stale") + "\n";
        // Equal maximum and minimum over the window mean that the value never moved: samples 7, 7,
        // 7 fire the trigger, 7, 8, 8 do not. The reference is built from the same name and key as
        // the item, and must stay equal to them.
        y += "              expression: " + single_quoted("max(" + ref + "," + stale_after + ")=min(" + ref + "," + stale_after + ")") + "\n";
        y += "              name: " + single_quoted("BACnet device " + p.device + ": heartbeat " + p.name + " unchanged for " +
                                        stale_after) + "\n";
        y += "              priority: WARNING\n";
      }
    }
    y += "      macros:\n";
    // Versions 1 and 2c share the community branch. For version 3 the pass phrase macros get a
    // description but no value, and auth_pass and priv_pass are not read here.
    if (m.auth.version == 3) {
      y += "        - macro: '{$SNMPV3_USER}'\n          value: " + single_quoted(m.auth.user) + "\n";
      y += "        - macro: '{$SNMPV3_AUTHPASS}'\n          description: 'the authentication pass phrase: fill it in'\n";
      y += "        - macro: '{$SNMPV3_PRIVPASS}'\n          description: 'the privacy pass phrase: fill it in'\n";
    } else {
      y += "        - macro: '{$SNMP_COMMUNITY}'\n          value: " + single_quoted(m.auth.community) + "\n";
    }
  }
  return y;
}

}  // namespace mosaicor
