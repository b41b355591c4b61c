// mosaicor-cli monitoring as a monitoring team runs it: "-" for standard output with the
// module names on standard error, the exit codes of the table, the point list read back by
// Python's csv module, and a project with hostile texts whose snmp.yml Debian's
// prometheus-snmp-exporter still loads with exactly the metrics the project has.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::Args;
using test::contains;
using test::Program_Run;
using test::run_cli;

class MonitoringCli : public ::testing::Test {
 protected:
  // Two read objects and a write object; `mnemonic` and `community` are put in as given.
  void write_project(const std::string& mnemonic = "Outside", const std::string& community = "Public") {
    test::write_file(project.path() / "ParGen.xml",
                     "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>0</SNMP_MapType>"
                     "<SNMP_VERSION2>1</SNMP_VERSION2></Par_Gen>");
    test::write_file(project.path() / "BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read>"
                     "<row Enable='Y' IP_Address_Slave_ID='=HYPERLINK(1)' Object_Type='Analog Input' Instance='3' "
                     "Property='Present Value (85)' NumByte='4' Position='0' StartBit='0' ConvertFrom='(Float to Int) * 10' "
                     "Mnemonic='" + mnemonic + "'/>"
                     "<row Enable='Y' IP_Address_Slave_ID='10.0.0.5' Object_Type='Binary Input' Instance='1' "
                     "Property='Present Value (85)' NumByte='1' Position='4' StartBit='0' ConvertFrom='None' Mnemonic='Pump'/>"
                     "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
    test::write_file(project.path() / "SNMP_Trap.xml",
                     "<SNMP_Trap><SNMP_Trap_Read>"
                     "<row Enable='Y' Community_Name='" + community + "' Type='Int' Position='0' Bit='0' NumBits='32' Description='temp'/>"
                     "<row Enable='Y' Community_Name='" + community + "' Type='Int' Position='4' Bit='0' NumBits='8' Description='pump'/>"
                     "</SNMP_Trap_Read><SNMP_Trap_Write>"
                     "<row Enable='Y' Community_Name='Private' Type='Int' Position='8' Bit='0' NumBits='32' Description='spSet'/>"
                     "</SNMP_Trap_Write></SNMP_Trap>");
  }
  Program_Run monitoring(const Args& options) {
    Args args{"monitoring", project.path(), "--exporter-layout", "0.21", "--module", "gw48153"};
    args.insert(args.end(), options.begin(), options.end());
    return run_cli(args);
  }
  Program_Run python(const std::string& script, const Args& args) {
    Args all{"-c", script};
    all.insert(all.end(), args.begin(), args.end());
    return test::run_program(test::program_on_path("python3"), all);
  }
  test::TempDir project, out;
};

TEST_F(MonitoringCli, DashWritesToStandardOutputAndTheModulesGoToStandardError) {
  write_project();
  Program_Run r = monitoring({"--prometheus", "-"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("# Prometheus snmp_exporter", 0), 0u) << r.out;
  EXPECT_FALSE(contains(r.out, "module:")) << "a pipe gets the file alone";
  EXPECT_EQ(r.err, "module: gw48153\n");
  EXPECT_FALSE(fs::exists(fs::current_path() / "-"));

  const fs::path yml = out.path() / "snmp.yml";
  r = monitoring({"--prometheus", yml, "--csv", "-"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.rfind("\xEF\xBB\xBFmib_name,oid,", 0), 0u) << r.out;
  EXPECT_TRUE(fs::exists(yml));

  r = monitoring({"--prometheus", "-", "--csv", "-"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(contains(r.err, "only one of the files can go to standard output")) << r.err;
  EXPECT_EQ(monitoring({"--prometheus", "-", "--csv-separator", "|"}).exit_code, 105);
}

// The README's table: 2 for a document that cannot be read or is damaged, 1 for a refusal
// (an --ede file that is no EDE file is refused as import-ede refuses it).
TEST_F(MonitoringCli, ExitCodesFollowTheTable) {
  write_project();
  const fs::path yml = out.path() / "snmp.yml";
  const fs::path not_ede = out.path() / "notes.csv";
  test::write_file(not_ede, "just;some;cells\n1;2;3\n");
  Program_Run r = monitoring({"--prometheus", yml, "--ede", not_ede});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(contains(r.err, "notes.csv")) << r.err;
  EXPECT_FALSE(fs::exists(yml));

  for (const char* file : {"ParGen.xml", "BACnet_Master_Access.xml", "SNMP_Trap.xml"}) {
    write_project();
    test::write_file(project.path() / file, "<damaged");
    r = monitoring({"--prometheus", yml});
    EXPECT_EQ(r.exit_code, 2) << file << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, file)) << r.err;
    EXPECT_FALSE(fs::exists(yml));
  }
}

// What a spreadsheet or a script of the team reads: Python's csv module with the BOM
// taken off (utf-8-sig) and the separator chosen, every cell as written, formulas defused.
TEST_F(MonitoringCli, ThePointListReadsBackWithPythonsCsvModule) {
  if (const std::string why = test::unusable_tool("python3", "python3"); !why.empty()) GTEST_SKIP() << why;
  write_project("Outside, \"north\"; side");
  const fs::path yml = out.path() / "snmp.yml", csv = out.path() / "points.csv";
  const std::string script =
      "import csv, sys\n"
      "raw = open(sys.argv[1], 'rb').read()\n"
      "assert raw.startswith(b'\\xef\\xbb\\xbf'), 'no BOM'\n"
      "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), delimiter=sys.argv[2]))\n"
      "print(len(rows))\n"
      "for r in rows: print('|'.join(r))\n";
  for (const char* separator : {",", ";"}) {
    ASSERT_EQ(monitoring({"--prometheus", yml, "--csv", csv, "--csv-separator", separator}).exit_code, 0);
    const Program_Run r = python(script, {csv, separator});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "4\nmib_name|oid|type|access|scale|community|bacnet_device|")) << r.out;
    EXPECT_TRUE(contains(r.out, "|10|Public|'=HYPERLINK(1)|Analog Input|3|Present Value (85)||Outside, \"north\"; side\n"))
        << separator << "\n" << r.out;
  }
}

// Texts a hostile document can hold where snmp.yml puts them (help texts, the community):
// the exporter still loads the file, and it holds exactly the project's metrics.
TEST_F(MonitoringCli, TheExporterLoadsTheFileOfAHostileProject) {
  for (const auto& [tool, package] : {std::pair{"prometheus-snmp-exporter", "prometheus-snmp-exporter"}, {"python3", "python3"}})
    if (const std::string why = test::unusable_tool(tool, package); !why.empty()) GTEST_SKIP() << why;
  write_project("a&#10;  - name: x&#10;    oid: 1.3.6 \\ &quot;q&quot; &#9; #c: {y}", "Pub&#10;lic&quot;:");
  const fs::path yml = out.path() / "snmp.yml";
  const Program_Run written = monitoring({"--prometheus", yml});
  ASSERT_EQ(written.exit_code, 0) << written.err;
  const Program_Run dry = test::run_program(test::program_on_path("prometheus-snmp-exporter"),
                                            Args{"--dry-run", "--config.file=" + yml.string()});
  EXPECT_EQ(dry.exit_code, 0) << dry.out_and_err();
  const Program_Run names = python(
      "import sys, yaml\n"
      "for name, m in yaml.safe_load(open(sys.argv[1])).items():\n"
      "  print(name, repr(m['auth']['community']), [x['name'] for x in m['metrics']])\n",
      {yml});
  ASSERT_EQ(names.exit_code, 0) << names.err;
  EXPECT_EQ(names.out, "gw48153 'Pub\\nlic\":' ['temp', 'pump']\n");
}

// Two gateways in one exporter: each project's modules under its own name (the folder's by
// default), both in one snmp.yml that Debian's exporter loads; the scrape jobs and the
// newer layout as YAML readers see them.
TEST_F(MonitoringCli, TwoProjectsShareOneExporterAndTheJobsAreYaml) {
  for (const auto& [tool, package] : {std::pair{"prometheus-snmp-exporter", "prometheus-snmp-exporter"}, {"python3", "python3"}})
    if (const std::string why = test::unusable_tool(tool, package); !why.empty()) GTEST_SKIP() << why;
  write_project();
  std::string both;
  for (const char* module : {"north_hall", "south_hall"}) {
    const Program_Run r = run_cli({"monitoring", project.path(), "--prometheus", "-", "--exporter-layout", "0.21",
                                   "--module", module});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    both += r.out;
  }
  const fs::path yml = out.path() / "snmp.yml";
  test::write_file(yml, both);
  const Program_Run dry = test::run_program(test::program_on_path("prometheus-snmp-exporter"),
                                            Args{"--dry-run", "--config.file=" + yml.string()});
  EXPECT_EQ(dry.exit_code, 0) << dry.out_and_err();

  // The default: the folder's name as the module, the 0.23 layout.
  const fs::path plant = out.path() / "Plant 3";
  fs::copy(project.path(), plant, fs::copy_options::recursive);
  const fs::path job = out.path() / "job.yml";
  const Program_Run r = run_cli({"monitoring", plant, "--prometheus", yml, "--prometheus-job", job});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "module: plant_3\n");
  const Program_Run shape = python(
      "import sys, yaml\n"
      "c = yaml.safe_load(open(sys.argv[1]))\n"
      "print(sorted(c), list(c['auths']), c['auths']['plant_3'], [m['name'] for m in c['modules']['plant_3']['metrics']])\n"
      "j = yaml.safe_load(open(sys.argv[2]))['scrape_configs'][0]\n"
      "print(j['params'], [r['replacement'] for r in j['metric_relabel_configs'] if r['target_label'] == '__name__'])\n",
      {yml, job});
  ASSERT_EQ(shape.exit_code, 0) << shape.err;
  const fs::path alerts = out.path() / "alerts.yml";
  ASSERT_EQ(run_cli({"monitoring", plant, "--prometheus", yml, "--alerts", alerts, "--heartbeat", "pump"}).exit_code, 0);
  const Program_Run rules = python(
      "import sys, yaml\n"
      "for r in yaml.safe_load(open(sys.argv[1]))['groups'][0]['rules']: print(r['alert'], r['expr'])\n",
      {alerts});
  EXPECT_EQ(rules.out, "GatewayDown up{job=\"plant_3\"} == 0\nBacnetDeviceStale changes(plant_3_pump[15m]) == 0\n")
      << rules.err;
  EXPECT_EQ(shape.out,
            "['auths', 'modules'] ['plant_3'] {'version': 2, 'community': 'Public'} ['temp', 'pump']\n"
            "{'module': ['plant_3'], 'auth': ['plant_3']} ['plant_3_temp', 'plant_3_pump']\n");
}

// The Zabbix 6.0 template as a YAML reader sees it (Zabbix's own check is the next test):
// one SNMP item per read object with the multiplier of a scaled one, a trigger
// on the heartbeat, the community as the interface's macro.
TEST_F(MonitoringCli, TheZabbixTemplateHoldsAnItemPerReadObject) {
  if (const std::string why = test::unusable_tool("python3", "python3"); !why.empty()) GTEST_SKIP() << why;
  write_project();
  const fs::path zabbix = out.path() / "template.yaml";
  ASSERT_EQ(monitoring({"--prometheus", out.path() / "snmp.yml", "--zabbix", zabbix, "--heartbeat", "pump"}).exit_code, 0);
  const Program_Run shape = python(
      "import sys, yaml\n"
      "e = yaml.safe_load(open(sys.argv[1]))['zabbix_export']\n"
      "t = e['templates'][0]\n"
      "print(e['version'], t['template'], [m['macro'] + '=' + m['value'] for m in t['macros']])\n"
      "for i in t['items']:\n"
      "  print(i['key'], i['type'], i['snmp_oid'], i['value_type'], [p['parameters'] for p in i.get('preprocessing', [])],\n"
      "        [g['value'] for g in i['tags']], [x['expression'] for x in i.get('triggers', [])], len(i['uuid']))\n",
      {zabbix});
  ASSERT_EQ(shape.exit_code, 0) << shape.err;
  EXPECT_TRUE(contains(shape.out, "6.0 GW48153 gw48153 ['{$SNMP_COMMUNITY}=Public']\n")) << shape.out;
  EXPECT_TRUE(contains(shape.out, "gw48153.temp SNMP_AGENT 1.3.6.1.4.1.")) << shape.out;
  EXPECT_TRUE(contains(shape.out, ".1.4.9.1.0 FLOAT [['0.1']] ['=HYPERLINK(1)', 'Analog Input 3'] [] 32\n")) << shape.out;
  EXPECT_TRUE(contains(shape.out, "['max(/GW48153 gw48153/gw48153.pump,15m)=min(/GW48153 gw48153/gw48153.pump,15m)'] 32\n"))
      << shape.out;
}

// The rules file as Prometheus evaluates it (Debian's promtool): the heartbeat rule fires once
// the device's heartbeat has stood still for the chosen time, not while it moves or before;
// the gateway-down rule fires when the exporter cannot reach the gateway for two minutes.
TEST_F(MonitoringCli, TheAlertRulesFireAsPromtoolEvaluatesThem) {
  if (const std::string why = test::unusable_tool("promtool", "prometheus"); !why.empty()) GTEST_SKIP() << why;
  write_project();
  const fs::path alerts = out.path() / "alerts.yml", tests = out.path() / "alerts_test.yml";
  const Program_Run written = monitoring({"--prometheus", out.path() / "snmp.yml", "--alerts", alerts,
                                          "--heartbeat", "pump", "--stale-after", "10m"});
  ASSERT_EQ(written.exit_code, 0) << written.err;
  // The pump counts up to minute 5, then its device stops: the gateway holds 5. The gateway
  // answers the exporter until minute 3.
  const std::string labels = "job: gw48153\n                instance: 'gw:161'\n";
  test::write_file(tests,
      "rule_files: [alerts.yml]\n"
      "evaluation_interval: 1m\n"
      "tests:\n"
      "  - interval: 1m\n"
      "    input_series:\n"
      "      - series: 'gw48153_pump{job=\"gw48153\", instance=\"gw:161\"}'\n"
      "        values: '0+1x5 5x25'\n"
      "      - series: 'up{job=\"gw48153\", instance=\"gw:161\"}'\n"
      "        values: '1x3 0x20'\n"
      "    alert_rule_test:\n"
      "      - {eval_time: 14m, alertname: BacnetDeviceStale, exp_alerts: []}\n"
      "      - eval_time: 16m\n"
      "        alertname: BacnetDeviceStale\n"
      "        exp_alerts:\n"
      "          - exp_labels:\n"
      "                severity: warning\n"
      "                bacnet_device: 10.0.0.5\n"
      "                " + labels +
      "            exp_annotations:\n"
      "              summary: 'BACnet device 10.0.0.5: its heartbeat pump has not changed for 10m; the gateway shows its last good values'\n"
      "      - {eval_time: 5m, alertname: GatewayDown, exp_alerts: []}\n"
      "      - eval_time: 7m\n"
      "        alertname: GatewayDown\n"
      "        exp_alerts:\n"
      "          - exp_labels:\n"
      "                severity: critical\n"
      "                " + labels +
      "            exp_annotations:\n"
      "              summary: 'The gateway gw:161 does not answer the exporter (module gw48153)'\n");
  const Program_Run check = test::run_program(test::program_on_path("promtool"), Args{"test", "rules", tests});
  EXPECT_EQ(check.exit_code, 0) << check.out_and_err();
  EXPECT_TRUE(contains(check.out_and_err(), "SUCCESS")) << check.out_and_err();
}

// The Zabbix template as Zabbix's own import reads and validates it (the frontend's classes
// run by php, offline: tests/data/monitoring/zabbix_template_check.php), with SNMPv2 and
// SNMPv3 logins; copies broken as a hand edit would break them are refused, so the check
// is not one that passes whatever it is given.
TEST_F(MonitoringCli, ZabbixsImportAcceptsTheTemplateAndRefusesBrokenCopies) {
  const fs::path frontend = "/usr/share/zabbix";
  if (const std::string why = test::unusable_tool("php", "php-cli"); !why.empty()) GTEST_SKIP() << why;
  if (!fs::exists(frontend / "include" / "classes" / "import")) GTEST_SKIP() << "zabbix-frontend-php is not installed";
  const fs::path check_script = fs::path(MOSAICOR_TEST_DATA) / "monitoring" / "zabbix_template_check.php";
  const auto check = [&](const fs::path& file) {
    return test::run_program(test::program_on_path("php"), Args{check_script, frontend, file});
  };
  write_project();
  const fs::path zabbix = out.path() / "template.yaml";
  ASSERT_EQ(monitoring({"--prometheus", out.path() / "snmp.yml", "--zabbix", zabbix, "--heartbeat", "pump"}).exit_code, 0);
  Program_Run r = check(zabbix);
  EXPECT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out, "accepted: Zabbix 6.0, templates GW48153 gw48153, 2 items, 1 triggers\n") << r.err;

  const std::string good = test::read_file(zabbix);
  const struct {
    std::string from, to, refusal;
  } broken[] = {
      {"type: SNMP_AGENT", "type: SNMP_AGENT_X", "unexpected constant \"SNMP_AGENT_X\""},
      {"\n          key: 'gw48153.temp'", "", "the tag \"key\" is missing"},
      {"key: 'gw48153.temp'", "key: 'gw48153.temp['", "item key"},
      {"max(/GW48153 gw48153/gw48153.pump,", "max(/GW48153 gw48153/gw48153.pumq,", "no item gw48153.pumq"},
      {"priority: WARNING", "priority: LOUD", "unexpected constant \"LOUD\""},
  };
  for (const auto& b : broken) {
    std::string text = good;
    const std::size_t at = text.find(b.from);
    ASSERT_NE(at, std::string::npos) << b.from;
    text.replace(at, b.from.size(), b.to);
    test::write_file(zabbix, text);
    r = check(zabbix);
    EXPECT_EQ(r.exit_code, 1) << b.from << "\n" << r.out_and_err();
    EXPECT_TRUE(contains(r.err, b.refusal)) << r.err;
  }

  test::write_file(project.path() / "ParGen.xml",
                   "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>0</SNMP_MapType>"
                   "<SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>watch</SNMP_VER3_USER>"
                   "<SNMP_VER3_SECURITY_LEVEL>AUTH PRIV</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY>secret-auth</SNMP_VER3_AUTHORITY>"
                   "<SNMP_VER3_PRIVACY>secret-priv</SNMP_VER3_PRIVACY></Par_Gen>");
  ASSERT_EQ(monitoring({"--prometheus", out.path() / "snmp.yml", "--zabbix", zabbix}).exit_code, 0);
  r = check(zabbix);
  EXPECT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_FALSE(contains(test::read_file(zabbix), "secret")) << "no pass phrase in the file";
}

// Connect marks the devices' heartbeats in the project (a row already served, a row it
// connects for that, even outside --rows), and monitoring's alert rules and Zabbix triggers
// then watch them without --heartbeat. A row no SNMP object can serve is refused with
// nothing saved; a mark that names an object the project lost says how to mend it.
TEST_F(MonitoringCli, ConnectMarksTheHeartbeatsThatTheAlertsWatch) {
  const fs::path plant = out.path() / "Plant";
  fs::copy(test::data_path("projects/Plant"), plant, fs::copy_options::recursive);
  const fs::path bacnet = plant / "BACnet_Master_Access.xml", snmp = plant / "SNMP_Trap.xml";
  const fs::path mark = plant / "heartbeats.txt";
  const auto read_row = [](const std::string& address, int position, int nbyte, const std::string& mnemonic) {
    return "<row Enable=\"Y\" IP_Address_Slave_ID=\"" + address + "\" Object_Type=\"Analog Value\" Instance=\"9\" "
           "Property=\"Present Value (85)\" NumByte=\"" + std::to_string(nbyte) + "\" Enable_Destination=\"N\" "
           "Destination_Network=\"\" Destination_Length=\"\" Destination_Address=\"\" PollTime=\"2000\" MaxError=\"3\" "
           "Position=\"" + std::to_string(position) + "\" StartBit=\"0\" ConvertFrom=\"None\" Mnemonic=\"" + mnemonic + "\"/>";
  };
  std::string doc = test::read_file(bacnet);
  const std::size_t end = doc.find("</BACnet_Read>");
  ASSERT_NE(end, std::string::npos);
  doc.insert(end, read_row("192.168.10.24", 40, 4, "Clock") + read_row("192.168.10.25", 60, 20, "Long text"));
  test::write_file(bacnet, doc);

  // Read row 1 is served already; row 3 is connected for its heartbeat, --rows naming another.
  Program_Run r = run_cli({"connect", plant, "--rows", "r2", "--heartbeat", "r1,r3"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  EXPECT_EQ(r.out, "SNMP read rows added: 1\nSNMP write rows added: 0\nRead row 2 not connected: already connected\n"
                   "Heartbeat of 192.168.10.21: read row 1 (boilerFlow)\nHeartbeat of 192.168.10.24: read row 3 (clock)\n");
  EXPECT_TRUE(contains(test::read_file(mark), "\nboilerFlow\nclock\n")) << test::read_file(mark);

  const fs::path alerts = out.path() / "alerts.yml", zabbix = out.path() / "gw.yaml";
  r = run_cli({"monitoring", plant, "--prometheus", out.path() / "snmp.yml", "--alerts", alerts, "--zabbix", zabbix});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  const std::string rules = test::read_file(alerts), items = test::read_file(zabbix);
  EXPECT_TRUE(contains(rules, "changes(plant_boilerFlow[15m]) == 0")) << rules;
  EXPECT_TRUE(contains(rules, "changes(plant_clock[15m]) == 0")) << rules;
  EXPECT_TRUE(contains(items, "max(/GW48153 plant/plant.clock,15m)=min(/GW48153 plant/plant.clock,15m)")) << items;
  // --heartbeat of monitoring still chooses for itself.
  r = run_cli({"monitoring", plant, "--prometheus", out.path() / "snmp.yml", "--alerts", "-", "--heartbeat", "clock"});
  EXPECT_FALSE(contains(r.out, "boilerFlow[")) << r.out;

  // Refused, and nothing saved: the mark and both tables as they were.
  const std::string bacnet_before = test::read_file(bacnet), snmp_before = test::read_file(snmp);
  const std::string mark_before = test::read_file(mark);
  const struct {
    std::string rows, message;
  } refused[] = {
      {"r4", "No SNMP read row reads the heartbeat row 4"},  // 20 bytes: no SNMP object holds them
      {"r9", "The heartbeat row 9 is no enabled read row"},
      {"w1", "a heartbeat is a read row (r5), not a write row"},
      {"", "no row named"},
  };
  for (const auto& c : refused) {
    r = run_cli({"connect", plant, "--heartbeat", c.rows});
    EXPECT_EQ(r.exit_code, 1) << c.rows;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    EXPECT_EQ(test::read_file(mark), mark_before);
    EXPECT_EQ(test::read_file(bacnet), bacnet_before);
    EXPECT_EQ(test::read_file(snmp), snmp_before);
  }

  // The SNMP object renamed in the SNMP window after the mark, then a damaged mark.
  std::string renamed = snmp_before;
  renamed.replace(renamed.find("\"clock\""), 7, "\"clockB\"");
  test::write_file(snmp, renamed);
  r = run_cli({"monitoring", plant, "--prometheus", out.path() / "snmp.yml", "--alerts", alerts});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(contains(r.err, "heartbeats.txt: the heartbeat clock is no SNMP read object of the project "
                              "(mark the heartbeats again: connect --heartbeat)")) << r.err;
  test::write_file(mark, "boilerFlow\nclock B\n");
  r = run_cli({"monitoring", plant, "--prometheus", out.path() / "snmp.yml", "--alerts", alerts});
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_TRUE(contains(r.err, "heartbeats.txt, line 2: not a MIB name")) << r.err;
}

// The README's excerpts of the monitoring files, each under a comment naming the command that
// writes it for the sample project: each is what that command writes now.
TEST_F(MonitoringCli, TheReadmeShowsWhatMonitoringWrites) {
  const std::string readme = test::read_file(fs::path(MOSAICOR_TEST_DATA) / ".." / ".." / "README.md");
  const fs::path plant = out.path() / "Plant";
  fs::copy(test::data_path("projects/Plant"), plant, fs::copy_options::recursive);
  const std::string marker = "<!-- mosaicor-cli monitoring Plant ";
  int excerpts = 0;
  for (std::size_t at = readme.find(marker); at != std::string::npos; at = readme.find(marker, at + 1)) {
    const std::size_t end = readme.find(" -->\n", at);
    ASSERT_NE(end, std::string::npos);
    Args args{"monitoring", plant};
    std::istringstream words(readme.substr(at + marker.size(), end - at - marker.size()));
    for (std::string word; words >> word;) args.push_back(word == "snmp.yml" ? (out.path() / word).string() : word);
    const std::size_t open = readme.find('\n', end + 5), close = readme.find("\n```\n", open);
    ASSERT_EQ(readme.compare(end + 5, 3, "```"), 0) << "a code block under the comment";
    ASSERT_NE(close, std::string::npos);
    const std::string excerpt = readme.substr(open + 1, close - open);
    const Program_Run r = run_cli(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(contains(r.out, excerpt)) << readme.substr(at, end - at) << "\n--- the README shows\n" << excerpt
                                          << "--- the command writes\n" << r.out;
    ++excerpts;
  }
  EXPECT_EQ(excerpts, 5);
}

}  // namespace
}  // namespace mosaicor
