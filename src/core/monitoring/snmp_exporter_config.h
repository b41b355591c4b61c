#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "core/common/result.h"
#include "core/monitoring/monitoring_points.h"
#include "core/project/par_gen.h"

namespace mosaicor {

// How the exporter asks the gateway: SNMPv3 with the settings' user when version 3 is on
// (the user reaches every object), else v2c (or v1) with a read object's community.
struct Exporter_Auth {
  int version = 2;
  std::string community;
  std::string user;
  int security_level = 0;  // Security_Level_Code
  int auth_mode = 0;       // Auth_Mode_Code
  int priv_mode = 0;       // Priv_Mode_Code
  std::string auth_pass;
  std::string priv_pass;
};

// One module of snmp_exporter's configuration: the read objects one login reaches.
struct Exporter_Module {
  std::string name;
  Exporter_Auth auth;
  std::vector<Monitoring_Point> points;
};

// The layouts of snmp.yml: 0.21 (Debian 12's exporter) puts the login in each module;
// 0.23 and later (Grafana Alloy too) keep logins under `auths:` apart from `modules:`, and
// scale metrics (`scale:`, exporters from 0.25) so that they are in engineering units.
enum class Exporter_Layout { V0_21, V0_23 };

// A module name: an identifier (a lower-case ASCII letter first, then lower-case letters,
// digits and '_'), as scrape URLs and Prometheus' labels take it.
bool is_module_name(std::string_view name);
// The default module name of a project: its folder's name as such an identifier (letters
// lower-cased, every run of other characters one '_'; "gw" before a leading digit;
// "gw48153" when nothing is left).
std::string module_name_of_project(std::string_view folder_name);

// The modules for the read objects: `base` for one login; with v1/v2c and read objects of
// several communities one module each, `base` "_" and the community in lower case, numbered
// from 2 when two communities differ only in letter case (they are two logins). Refused
// when the settings enable no SNMP version or there is no read object.
Result<std::vector<Exporter_Module>> exporter_modules(const ParGen_Document& settings,
                                                      const std::vector<Monitoring_Point>& points,
                                                      const std::string& base = "gw48153");

// snmp.yml: per module the walk of the read objects' node, the metrics (named after the
// MIB names, numeric OIDs; gauges for Int objects, DisplayString for String objects whose
// BACnet side is a Character String, OctetString for other bytes) and the login. In the
// 0.21 layout a scaled value is exported raw and its help text says by how much it is
// multiplied; in 0.23 it carries `scale:`. Every help text says that the gateway holds a
// row's last good value when its device stops answering.
std::string snmp_exporter_yaml(const std::vector<Exporter_Module>& modules,
                               Exporter_Layout layout = Exporter_Layout::V0_21);

// The name Prometheus shows for a point: `prefix` "_", the MIB name ('-' as '_') and the
// unit as Prometheus' naming guide writes it ("_celsius", "_volts"...; a raw scaled value
// of the 0.21 layout ends in "_x10" or "_x100").
std::string prometheus_metric_name(const std::string& prefix, const Monitoring_Point& p, Exporter_Layout layout);

// Scrape jobs for Prometheus' scrape_configs, one per module: the exporter's /snmp with the
// module (and auth), the gateway as target, and metric_relabel_configs that add the
// bacnet_device, bacnet_object and unit labels and rename each metric as
// prometheus_metric_name gives with `prefix`.
std::string prometheus_job_yaml(const std::vector<Exporter_Module>& modules, const std::string& prefix,
                                Exporter_Layout layout);

}  // namespace mosaicor
