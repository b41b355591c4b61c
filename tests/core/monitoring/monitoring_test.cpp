// The monitoring side: snmp_exporter modules and the CSV point list written from a project's
// saved documents, with the BACnet object, unit and scale of every SNMP object.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/mib/snmp_mib.h"
#include "core/monitoring/monitoring_files.h"
#include "core/monitoring/monitoring_points.h"
#include "core/monitoring/snmp_exporter_config.h"
#include "core/project/par_gen.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// Runs the monitoring export end to end on a small project in a temporary directory and looks for
// exact fragments in the text it writes. The fixture saves the BACnet, SNMP and EDE documents but
// no ParGen.xml, so a test based on it must write that file, with the SNMP version it needs,
// before it starts the export. Most of them go through run(), which asks for the 0.21 layout,
// while the tests of the scrape jobs and alert rules build their own request and reuse it with one
// setting changed. The plain tests call the CSV writer and the module naming directly, without the
// whole export.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Wraps the given SNMP settings in an otherwise fixed Par_Gen document. An empty string gives
// settings that enable no SNMP version.
std::string par_gen(const std::string& snmp) {
  return "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type><SNMP_MapType>0</SNMP_MapType>" + snmp + "</Par_Gen>";
}

// A temperature read with "(Float to Int) * 10" into bytes 0-3 and served by "temp"; a pump
// status served by "pump" under another community; a set point fed by "spSet".
class MonitoringFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    // The first mnemonic holds a comma and double quotes, so the same text has to be escaped one
    // way in YAML and another way in CSV.
    write_file(project.path() / "BACnet_Master_Access.xml",
               "<BACnet_Master_Access><BACnet_Read>"
               "<row Enable='Y' IP_Address_Slave_ID='10.0.0.5' Object_Type='Analog Input' Instance='3' "
               "Property='Present Value (85)' NumByte='4' Position='0' StartBit='0' ConvertFrom='(Float to Int) * 10' "
               "Mnemonic='Outside, \"north\" side'/>"
               "<row Enable='Y' IP_Address_Slave_ID='10.0.0.5' Object_Type='Binary Input' Instance='1' "
               "Property='Present Value (85)' NumByte='1' Position='4' StartBit='0' ConvertFrom='None' Mnemonic='Pump'/>"
               "</BACnet_Read><BACnet_Write>"
               "<row Enable='Y' IP_Address_Slave_ID='10.0.0.5' Object_Type='Analog Value' Data_Type='Real' Instance='2' "
               "Property='Present Value (85)' NumByte='4' Position='8' StartBit='0' ConvertFrom='(Int to Float) / 10' "
               "Mnemonic='Set point'/></BACnet_Write></BACnet_Master_Access>");
    // An SNMP row finds its BACnet object through the bytes it covers: "temp" is 32 bits at
    // position 0, which is bytes 0 to 3 of the analog input, and "pump" is 8 bits at position 4,
    // the binary input. "spSet" covers bytes 8 to 11, which feed the analog value. The order of
    // the rows also fixes the MIB index, counted from 1 in each branch.
    write_file(project.path() / "SNMP_Trap.xml",
               "<SNMP_Trap><SNMP_Trap_Read>"
               "<row Enable='Y' Community_Name='Public' Type='Int' Position='0' Bit='0' NumBits='32' Description='temp'/>"
               "<row Enable='Y' Community_Name='Status' Type='Int' Position='4' Bit='0' NumBits='8' Description='pump'/>"
               "</SNMP_Trap_Read><SNMP_Trap_Write>"
               "<row Enable='Y' Community_Name='Private' Type='Int' Position='8' Bit='0' NumBits='32' Description='spSet'/>"
               "</SNMP_Trap_Write></SNMP_Trap>");
    // The unit comes from this list and not from the project. The row with object type 0 and
    // instance 3 is the analog input, and its unit code 62 comes out as degrees-celsius. The other
    // objects have no row here.
    write_file(ede, "PROJECT_NAME;x\nVERSION_OF_REFERENCEFILE;1\nTIMESTAMP_OF_LAST_CHANGE;x\nAUTHOR_OF_LAST_CHANGE;x\n"
                    "VERSION_OF_LAYOUT;2\n\n#mandatory;mandatory;mandatory;mandatory;mandatory\n"
                    "# keyname;device obj.-instance;object-name;object-type;object-instance;description;"
                    "present-value-default;min-present-value;max-present-value;settable;supports COV;hi-limit;"
                    "low-limit;state-text-reference;unit-code;vendor-specific-address\n"
                    "AI3;1001;Outside;0;3;;;;;N;N;;;;62;\n");
  }
  Result<std::vector<std::string>> run() {
    Monitoring_Request request{project.str(), yml.string(), csv.string(), {ede.string()}};
    // A fixed name keeps the expected module names independent of the temporary directory's name.
    request.module_name = "gw48153";
    // This layout keeps the login inside the module and has no scale, so the help text has to
    // explain the raw value.
    request.layout = Exporter_Layout::V0_21;
    return Write_Monitoring_Files(request);
  }
  // The order of these members matters: the paths on the next line are built from out.path()
  // during construction, so `out` has to be declared before them.
  test::TempDir project, out;
  fs::path yml = out.path() / "snmp.yml", csv = out.path() / "points.csv", ede = out.path() / "device.csv";
};

TEST_F(MonitoringFiles, OneModulePerCommunityWithTheBacnetObjectUnitAndScaleInTheHelp) {
  write_file(project.path() / "ParGen.xml", par_gen("<SNMP_VERSION2>1</SNMP_VERSION2>"));
  const auto modules = run();
  ASSERT_TRUE(modules) << modules.error();
  // The module name is the requested name plus the community in lower case. "Private" gets no
  // module because only a write row uses it.
  EXPECT_EQ(*modules, (std::vector<std::string>{"gw48153_public", "gw48153_status"}));
  const std::string y = read_file(yml);
  EXPECT_TRUE(has(y, "gw48153_public:\n  walk:\n  - " + mib_object_oid(MibBranch::ReadValues, 1).substr(
                                                         0, mib_object_oid(MibBranch::ReadValues, 1).rfind('.')) + "\n"))
      << y;
  // The conversion multiplies by 10 and this layout cannot undo it, so the help says so: 21.5
  // degrees is exported as 215. The quotes of the mnemonic are escaped with a backslash, as a
  // double-quoted YAML scalar needs.
  EXPECT_TRUE(has(y, "  - name: \"temp\"\n    oid: " + mib_object_oid(MibBranch::ReadValues, 1) + "\n    type: gauge\n"
                     "    help: \"BACnet Analog Input 3 at 10.0.0.5, Present Value (85) (Outside, \\\"north\\\" side); "
                     "unit degrees-celsius; raw value: the BACnet value x 10; the gateway holds the last good value when the device "
                     "stops answering\"\n"))
      << y;
  // The login keeps the community as it was typed, with its capital, because SNMP compares
  // communities exactly. Only the module name is lowered.
  EXPECT_TRUE(has(y, "  version: 2\n  auth:\n    community: \"Status\"\n")) << y;
  EXPECT_FALSE(has(y, "spSet")) << "write objects are not scraped";

  const std::string c = read_file(csv);
  // The list gives the OID of the instance, with .0 appended, where the exporter file has the bare
  // object. Quotes inside a cell are doubled and the row ends in CR LF.
  EXPECT_TRUE(has(c, "temp," + mib_object_oid(MibBranch::ReadValues, 1) +
                         ".0,INTEGER,read-only,10,Public,10.0.0.5,Analog Input,3,Present Value (85),degrees-celsius,"
                         "\"Outside, \"\"north\"\" side\"\r\n"))
      << c;
  // Write objects do belong in the point list. Their scale is derived from the opposite
  // conversion: "(Int to Float) / 10" means a client writes 215 for 21.5, so the factor is again
  // 10.
  EXPECT_TRUE(has(c, "spSet," + mib_object_oid(MibBranch::WriteValues, 1) + ".0,INTEGER,read-write,10,Private,")) << c;
}

TEST_F(MonitoringFiles, SnmpV3GivesOneModuleWithTheUserAndTheFileIsTheOwnersAlone) {
  // Versions 2 and 3 are both enabled here, and version 3 decides the result: no module per
  // community is made.
  write_file(project.path() / "ParGen.xml",
             par_gen("<SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER>ops</SNMP_VER3_USER>"
                     "<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"
                     "<SNMP_VER3_AUTHORITY>authpass123</SNMP_VER3_AUTHORITY><SNMP_VER3_AUTHORITY_MODE>SHA</SNMP_VER3_AUTHORITY_MODE>"
                     "<SNMP_VER3_PRIVACY>privpass123</SNMP_VER3_PRIVACY><SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"));
  const auto modules = run();
  ASSERT_TRUE(modules) << modules.error();
  EXPECT_EQ(*modules, std::vector<std::string>{"gw48153"});
  const std::string y = read_file(yml);
  // The gateway's own wording is translated: "Auth Priv" in the settings becomes authPriv, the
  // spelling snmp_exporter expects.
  EXPECT_TRUE(has(y, "  version: 3\n  auth:\n    username: \"ops\"\n    security_level: authPriv\n"
                     "    password: \"authpass123\"\n    auth_protocol: SHA\n    priv_protocol: AES\n"
                     "    priv_password: \"privpass123\"\n"))
      << y;
  EXPECT_TRUE(has(y, "name: \"pump\"")) << "the user reaches every object";
  // The skip leaves the test at once, so it stands after the checks of the content, which still
  // run on Windows.
  if (test::kOnWindows) GTEST_SKIP() << test::kNoModeBits;
  // The file holds both passwords in clear text. Masking with the group and other bits must leave
  // nothing: 0600 passes, while 0640 would leave 0040 and fail.
  EXPECT_EQ(fs::status(yml).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

TEST_F(MonitoringFiles, NothingToMonitorOrNoVersionIsRefusedAndNothingWritten) {
  write_file(project.path() / "ParGen.xml", par_gen(""));
  auto r = run();
  ASSERT_FALSE(r);
  EXPECT_TRUE(has(r.error(), "no SNMP version")) << r.error();
  // With a version enabled the first refusal no longer applies, so the next run gets as far as the
  // empty SNMP tables.
  write_file(project.path() / "ParGen.xml", par_gen("<SNMP_VERSION1>1</SNMP_VERSION1>"));
  write_file(project.path() / "SNMP_Trap.xml", "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap>");
  r = run();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error_kind(), Error_Kind::Refused);
  // Neither of the two runs wrote this file, so one check after both covers them.
  EXPECT_FALSE(fs::exists(yml));
}

// A Description that would inject lines into snmp.yml (or break the MIB) is refused, naming
// the row; every name the file holds is a quoted scalar.
TEST_F(MonitoringFiles, ADescriptionThatCannotNameAMetricIsRefusedAndNamesAreQuoted) {
  write_file(project.path() / "ParGen.xml", par_gen("<SNMP_VERSION2>1</SNMP_VERSION2>"));
  std::string snmp = read_file(project.path() / "SNMP_Trap.xml");
  // Kept so that the second half can start again from the unchanged rows.
  const std::string clean = snmp;
  // 18 is the length of Description='pump' with both quotes. The line breaks are written as &#10;
  // because an XML parser turns a literal line break in an attribute into a space. Once parsed,
  // the description has three lines, the last two shaped like a metric entry of snmp.yml.
  snmp.replace(snmp.find("Description='pump'"), 18, "Description='pump&#10;  - name: x&#10;    oid: 1.3.6'");
  write_file(project.path() / "SNMP_Trap.xml", snmp);
  auto r = run();
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error_kind(), Error_Kind::Refused);
  // rfind with position 0 tests for a prefix. Rows are counted from 1, so "pump" is row 2.
  EXPECT_EQ(r.error().rfind("SNMP read row 2: ", 0), 0u) << r.error();
  // Both outputs are checked, since a refusal must come before either file is written.
  EXPECT_FALSE(fs::exists(yml));
  EXPECT_FALSE(fs::exists(csv));

  // A hyphen the MIB allows is no part of a Prometheus name.
  snmp = clean;
  snmp.replace(snmp.find("Description='pump'"), 18, "Description='pump-2'");
  write_file(project.path() / "SNMP_Trap.xml", snmp);
  r = run();
  ASSERT_TRUE(r) << r.error();
  EXPECT_TRUE(has(read_file(yml), "  - name: \"pump_2\"\n")) << read_file(yml);
}

// Device names a spreadsheet would run as formulas, as OWASP lists them: a single quote
// before them, and quoted; the list is UTF-8 with a byte-order mark, in either separator;
// the file is its owner's alone (it lists the communities).
TEST(MonitoringCsv, FormulaCellsAreDefusedAndQuotedInEitherSeparator) {
  const char* hostile[] = {"=HYPERLINK(\"http://x\",\"y\")", "+cmd|' /C calc'!A0", "-2+3", "@SUM(A1)", "\tTab", "\rCR"};
  // In the first pair the apostrophe goes in front, the four inner quotes are doubled and the
  // whole cell is quoted. "@SUM(A1)" holds neither a separator nor a quote and is still quoted, so
  // the prefix alone is reason enough.
  const char* expected[] = {"\"'=HYPERLINK(\"\"http://x\"\",\"\"y\"\")\"", "\"'+cmd|' /C calc'!A0\"", "\"'-2+3\"",
                            "\"'@SUM(A1)\"", "\"'\tTab\"", "\"'\rCR\""};
  for (std::size_t i = 0; i < std::size(hostile); ++i) {
    Monitoring_Point p;
    p.name = "t";
    p.oid = "1.3";
    p.device = hostile[i];
    // This text holds both separators, so it needs quotes whichever one is in use.
    p.mnemonic = "a;b,c";
    const std::string comma = monitoring_csv({p}, ',');
    // The byte-order mark has to be the very first thing in the file. The escape \xBF ends where
    // it should because the "m" after it is no hexadecimal digit.
    ASSERT_EQ(comma.rfind("\xEF\xBB\xBFmib_name,oid,", 0), 0u);
    // The device column follows the community, which this point leaves at its default, so the
    // check accepts either Public or an empty cell before it.
    EXPECT_TRUE(has(comma, ",Public," + std::string(expected[i]) + ",") || has(comma, ",," + std::string(expected[i]) + ","))
        << comma;
    EXPECT_TRUE(has(comma, ",\"a;b,c\"\r\n")) << comma;
    const std::string semicolon = monitoring_csv({p}, ';');
    ASSERT_EQ(semicolon.rfind("\xEF\xBB\xBFmib_name;oid;", 0), 0u);
    EXPECT_TRUE(has(semicolon, ";;" + std::string(expected[i]) + ";")) << semicolon;
    EXPECT_TRUE(has(semicolon, ";\"a;b,c\"\r\n")) << semicolon;
  }
  EXPECT_EQ(csv_separator_of(";"), ';');
  EXPECT_EQ(csv_separator_of(","), ',');
  // Anything other than a semicolon or a comma falls back to the comma.
  EXPECT_EQ(csv_separator_of("x"), ',');
}

// A Large Analog Value's Double in a String row is no text: exported as DisplayString, bytes
// that are no UTF-8 make the exporter fail the whole scrape.
TEST_F(MonitoringFiles, StringRowsOfBytesThatAreNoTextAreOctetStrings) {
  write_file(project.path() / "ParGen.xml", par_gen("<SNMP_VERSION2>1</SNMP_VERSION2>"));
  // Replaces the fixture's document: the only source is now an 8-byte value in bytes 0 to 7.
  write_file(project.path() / "BACnet_Master_Access.xml",
             "<BACnet_Master_Access><BACnet_Read>"
             "<row Enable='Y' IP_Address_Slave_ID='10.0.0.5' Object_Type='Large Analog Value' Instance='1' "
             "Property='Present Value (85)' NumByte='8' Position='0' StartBit='0' ConvertFrom='None' Mnemonic='Energy'/>"
             "</BACnet_Read><BACnet_Write/></BACnet_Master_Access>");
  // "energy" starts at that value, while "free" at position 20 lies beyond every byte the BACnet
  // rows fill, so no object type is known for it.
  write_file(project.path() / "SNMP_Trap.xml",
             "<SNMP_Trap><SNMP_Trap_Read>"
             "<row Enable='Y' Community_Name='Public' Type='String' Position='0' Bit='0' NumBits='8' Description='energy'/>"
             "<row Enable='Y' Community_Name='Public' Type='String' Position='20' Bit='0' NumBits='4' Description='free'/>"
             "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap>");
  ASSERT_TRUE(run());
  const std::string y = read_file(yml);
  EXPECT_TRUE(has(y, "  - name: \"energy\"\n    oid: " + mib_object_oid(MibBranch::ReadValues, 1) + "\n    type: OctetString\n"))
      << y;
  // A row without a BACnet source is still exported and keeps its place in the numbering, here 2.
  // With nothing known about its bytes it gets the type that accepts any.
  EXPECT_TRUE(has(y, "  - name: \"free\"\n    oid: " + mib_object_oid(MibBranch::ReadValues, 2) + "\n    type: OctetString\n"))
      << y;
  EXPECT_FALSE(has(y, "DisplayString")) << y;
}

TEST(MonitoringModules, NamesAreIdentifiersFromTheProjectAndUniqueWhateverTheCase) {
  // Letters are lowered and other characters become underscores. "48153-site" starts with a digit,
  // which an identifier may not, so it gets the prefix gw. "!!!" leaves nothing usable and takes
  // the default name. The two UTF-8 bytes of the umlaut collapse into a single underscore.
  const std::pair<const char*, const char*> projects[] = {
      {"Plant 3 North", "plant_3_north"}, {"48153-site", "gw48153_site"}, {"!!!", "gw48153"}, {"M\xC3\xBCller", "m_ller"}};
  for (const auto& [folder, name] : projects) {
    EXPECT_EQ(module_name_of_project(folder), name) << folder;
    EXPECT_TRUE(is_module_name(name));
  }
  // One reason for each: empty, a capital, a leading digit, a hyphen, a space.
  for (const char* bad : {"", "Plant", "1a", "a-b", "a b"}) EXPECT_FALSE(is_module_name(bad)) << bad;

  test::TempDir dir;
  write_file(dir.path() / "ParGen.xml", par_gen("<SNMP_VERSION2>1</SNMP_VERSION2>"));
  const auto loaded = ParGen_Document::load((dir.path() / "ParGen.xml").string());
  ASSERT_TRUE(loaded);
  // Only a reference into `loaded`, so it may be taken only after the check above and is valid as
  // long as `loaded` lives.
  const ParGen_Document& settings = *loaded;
  std::vector<Monitoring_Point> points(3);
  // The first two differ only in case. They are different logins and may not be merged, yet both
  // lower to "public", so the second module gets the suffix _2.
  const char* communities[] = {"Public", "public", "Pub lic"};
  for (int i = 0; i < 3; ++i) {
    points[i].name = "p" + std::to_string(i);
    points[i].community = communities[i];
  }
  const auto modules = exporter_modules(settings, points, "site");
  ASSERT_TRUE(modules) << modules.error();
  ASSERT_EQ(modules->size(), 3u);
  EXPECT_EQ((*modules)[0].name, "site_public");
  EXPECT_EQ((*modules)[1].name, "site_public_2");
  EXPECT_EQ((*modules)[2].name, "site_pub_lic");
  // The renamed module must still log in with its own community, not with that of the module it
  // clashed with.
  EXPECT_EQ((*modules)[1].auth.community, "public");
}

// The 0.23 layout: logins under auths:, the modules apart, scaled metrics with scale:; the
// scrape jobs add the labels and rename the metrics with the prefix and the unit.
TEST_F(MonitoringFiles, TheNewerLayoutAndTheScrapeJobs) {
  write_file(project.path() / "ParGen.xml", par_gen("<SNMP_VERSION2>1</SNMP_VERSION2>"));
  // The empty third path asks for no point list, and the layout stays at its default, which is the
  // newer one.
  Monitoring_Request request{project.str(), yml.string(), "", {ede.string()}};
  request.module_name = "site";
  const fs::path job = out.path() / "job.yml";
  request.job_file = job.string();
  ASSERT_TRUE(Write_Monitoring_Files(request));
  const std::string y = read_file(yml);
  EXPECT_TRUE(has(y, "\nauths:\n  site_public:\n    version: 2\n    community: \"Public\"\n  site_status:\n")) << y;
  EXPECT_TRUE(has(y, "\nmodules:\n  site_public:\n    walk:\n    - ")) << y;
  // The scale undoes the conversion: 215 x 0.1 is 21.5. The value is then in the stated unit, so
  // the help drops its note on the raw value.
  EXPECT_TRUE(has(y, "    - name: \"temp\"\n      oid: " + mib_object_oid(MibBranch::ReadValues, 1) +
                     "\n      type: gauge\n      help: \"BACnet Analog Input 3 at 10.0.0.5, Present Value (85) (Outside, "
                     "\\\"north\\\" side); unit degrees-celsius; the gateway holds the last good value when the device "
                     "stops answering\"\n      scale: 0.1\n"))
      << y;
  // In this layout a version under auths: is indented by four spaces, so a line with exactly two
  // could only come from a login placed as in 0.21.
  EXPECT_FALSE(has(y, "\n  version:")) << "no login inside a module";

  const std::string j = read_file(job);
  EXPECT_TRUE(has(j, "- job_name: \"site_public\"\n  metrics_path: /snmp\n  params:\n    module: [\"site_public\"]\n"
                     "    auth: [\"site_public\"]\n"))
      << j;
  const std::string match = "  - source_labels: [__name__]\n    regex: \"temp\"\n";
  // The rename has to come last. Prometheus applies these rules in order and each of them selects
  // the metric by the name "temp"; once renamed, the metric would no longer match the rules that
  // add the labels.
  EXPECT_TRUE(has(j, match + "    target_label: bacnet_device\n    replacement: \"10.0.0.5\"\n" + match +
                         "    target_label: bacnet_object\n    replacement: \"Analog Input 3\"\n" + match +
                         "    target_label: unit\n    replacement: \"degrees-celsius\"\n" + match +
                         "    target_label: __name__\n    replacement: \"site_temp_celsius\"\n"))
      << j;

  request.layout = Exporter_Layout::V0_21;
  ASSERT_TRUE(Write_Monitoring_Files(request));
  // The suffix shows that the value is still multiplied, so 215 is not mistaken for degrees.
  EXPECT_TRUE(has(read_file(job), "replacement: \"site_temp_celsius_x10\"\n")) << "0.21 exports the raw value";
  // A capital is not allowed in a module name. A name given in the request is refused, not lowered
  // as a project folder's name is.
  request.module_name = "Site";
  const auto refused = Write_Monitoring_Files(request);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error_kind(), Error_Kind::Refused);
}

// The gateway down per module; a device that stopped answering only by its heartbeat, which
// stops moving (the gateway holds the last good value).
TEST_F(MonitoringFiles, AlertRulesSeeADeadGatewayAndAStaleHeartbeat) {
  write_file(project.path() / "ParGen.xml", par_gen("<SNMP_VERSION2>1</SNMP_VERSION2>"));
  Monitoring_Request request{project.str(), yml.string(), "", {ede.string()}};
  request.module_name = "site";
  const fs::path alerts = out.path() / "alerts.yml";
  request.alerts_file = alerts.string();
  // A heartbeat is given by its name in the SNMP table, and the rule below uses the name the
  // metric has after the scrape job's rename.
  request.heartbeats = {"temp"};
  request.stale_after = "20m";
  ASSERT_TRUE(Write_Monitoring_Files(request));
  const std::string a = read_file(alerts);
  // The job label must equal the job name in the scrape file, which is the module name, so there
  // is one rule for each module.
  EXPECT_TRUE(has(a, "  - alert: GatewayDown\n    expr: \"up{job=\\\"site_public\\\"} == 0\"\n")) << a;
  EXPECT_TRUE(has(a, "  - alert: GatewayDown\n    expr: \"up{job=\\\"site_status\\\"} == 0\"\n")) << a;
  // changes() counts how often the value moved within the window, so 0 means it stood still for 20
  // minutes. The metric has no _x10 suffix because the default layout scales it.
  EXPECT_TRUE(has(a, "  - alert: BacnetDeviceStale\n    expr: \"changes(site_temp_celsius[20m]) == 0\"\n    labels:\n"
                     "      severity: warning\n      bacnet_device: \"10.0.0.5\"\n"))
      << a;

  request.heartbeats = {"spSet"};  // a write object is no metric
  auto refused = Write_Monitoring_Files(request);
  ASSERT_FALSE(refused);
  EXPECT_TRUE(has(refused.error(), "spSet")) << refused.error();
  // Valid again, so that the next refusal can only come from the duration.
  request.heartbeats = {"temp"};
  // Prometheus writes durations as a number and a short unit, such as 15m.
  request.stale_after = "15 minutes";
  refused = Write_Monitoring_Files(request);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error_kind(), Error_Kind::Refused);
}

TEST_F(MonitoringFiles, ThePointListIsTheOwnersAlone) {
  write_file(project.path() / "ParGen.xml", par_gen("<SNMP_VERSION2>1</SNMP_VERSION2>"));
  ASSERT_TRUE(run());
  if (test::kOnWindows) GTEST_SKIP() << test::kNoModeBits;
  // The same mask as for snmp.yml, applied to the CSV file.
  EXPECT_EQ(fs::status(csv).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
}

}  // namespace
}  // namespace mosaicor
