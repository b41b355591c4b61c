#pragma once
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/monitoring/snmp_exporter_config.h"

namespace mosaicor {

// Prometheus alerting rules for the gateway's metrics as the scrape jobs name them
// (prometheus_job_yaml): a gateway-down rule per module (`up == 0`), and per heartbeat
// object a staleness rule. The gateway keeps a row's last good value when its device stops
// answering, so a dead device shows only as a value that stops moving: a heartbeat is a
// read object whose BACnet value changes on a live device (a clock, a counter), and the
// rule fires when it has not changed for `stale_after` (a Prometheus duration, "15m").
// Refused when a heartbeat names no read object.
Result<std::string> prometheus_alert_rules(const std::vector<Exporter_Module>& modules, const std::string& prefix,
                                           Exporter_Layout layout, const std::vector<std::string>& heartbeats,
                                           const std::string& stale_after);

// Whether `text` is a Prometheus duration of one unit: digits, then ms, s, m, h, d or w.
bool is_prometheus_duration(const std::string& text);

}  // namespace mosaicor
