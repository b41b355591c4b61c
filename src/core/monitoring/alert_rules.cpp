/*
 * Builds the text of a Prometheus rule file: a gateway-down alert per module, then a staleness
 * alert per heartbeat. Expressions are escaped twice, for PromQL and then for the YAML around it.
 * prometheus_alert_rules copies stale_after unchecked into an expression, so a caller runs
 * is_prometheus_duration on it first. A heartbeat that matches no point ends the work with a
 * failure, not with a partial text.
 */
#include "core/monitoring/alert_rules.h"

#include <algorithm>

namespace mosaicor {
namespace {

// A YAML double-quoted scalar of plain text (the names here are identifiers; device texts
// may hold anything).
std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    // A control character, a line break included, becomes a blank, so the scalar stays on one
    // line.
    out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
  }
  return out + "\"";
}

// A PromQL label matcher's string (double-quoted, escaped), inside YAML's quotes.
std::string promql_string(const std::string& text) {
  // The quotes added here are escaped again by quoted(): module gw stands in the file as
  // up{job=\"gw\"} == 0.
  std::string out = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

}  // namespace

bool is_prometheus_duration(const std::string& text) {
  std::size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  // 15m has two digits and leaves m, so it passes; 1h30m leaves h30m and is refused, as is a text
  // with no digit or more than nine.
  if (digits == 0 || digits > 9) return false;
  const std::string unit = text.substr(digits);
  return unit == "ms" || unit == "s" || unit == "m" || unit == "h" || unit == "d" || unit == "w";
}

Result<std::string> prometheus_alert_rules(const std::vector<Exporter_Module>& modules, const std::string& prefix,
                                           Exporter_Layout layout, const std::vector<std::string>& heartbeats,
                                           const std::string& stale_after) {
  using R = Result<std::string>;
  std::string y = "# Prometheus alerting rules for the GW48153 gateway, written by Mosaicor. They name the metrics\n"
                  "# as the scrape jobs of `monitoring --prometheus-job` do. The gateway holds a row's last good\n"
                  "# value when its device stops answering: a dead BACnet device shows only as a heartbeat\n"
                  "# object that stops changing.\n"
                  "groups:\n- name: " + quoted(prefix) + "\n  rules:\n";
  for (const Exporter_Module& m : modules) {
    y += "  - alert: GatewayDown\n";
    // The job label must equal the job_name that prometheus_job_yaml writes, which is the module's
    // name too.
    y += "    expr: " + quoted("up{job=" + promql_string(m.name) + "} == 0") + "\n";
    y += "    for: 2m\n    labels:\n      severity: critical\n";
    y += "    annotations:\n      summary: " +
         quoted("The gateway {{ $labels.instance }} does not answer the exporter (module " + m.name + ")") + "\n";
  }
  for (const std::string& heartbeat : heartbeats) {
    const Monitoring_Point* found = nullptr;
    for (const Exporter_Module& m : modules)
      for (const Monitoring_Point& p : m.points)
        if (p.name == heartbeat) found = &p;
    // exporter_modules puts no write objects into the modules, so the name of one is refused here
    // as well.
    if (!found)
      return R::failure("the heartbeat " + heartbeat + " is no SNMP read object of the project", Error_Kind::Refused);
    const std::string device = found->device.empty() ? "(no BACnet row)" : found->device;
    y += "  - alert: BacnetDeviceStale\n";
    // This rule needs no "for:" clause, because the range is the waiting time: with 15m it looks
    // at the changes of the last 15 minutes.
    y += "    expr: " + quoted("changes(" + prometheus_metric_name(prefix, *found, layout) + "[" + stale_after + "]) == 0") + "\n";
    y += "    labels:\n      severity: warning\n      bacnet_device: " + quoted(device) + "\n";
    y += "    annotations:\n      summary: " +
         quoted("BACnet device " + device + ": its heartbeat " + heartbeat + " has not changed for " + stale_after +
                "; the gateway shows its last good values") +
         "\n";
  }
  return y;
}

}  // namespace mosaicor
