#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/workspace.h"
#include "core/common/atomic_file.h"
#include "tests/support/test_support.h"

namespace mosaicor {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

class SettingsFile : public ::testing::Test {
 protected:
  std::string path() const { return (dir_.path() / "Mosaicor.xml").string(); }
  // Replaces the file at path() before reading it, so one test can try several contents in turn.
  AppSettings read_xml(const std::string& xml) {
    write_file(path(), xml);
    return read_settings(path());
  }
  // The full set of fallback values; a change to a default in the settings code has to be made
  // here too.
  static void expect_defaults(const AppSettings& s) {
    EXPECT_EQ(s.project_name, "");
    EXPECT_EQ(s.ip_address, "192.168.2.205");
    EXPECT_EQ(s.language, "English");
    EXPECT_FALSE(s.enable_internet);
    EXPECT_FALSE(s.enable_update);
    EXPECT_EQ(s.ede_folder, "");
  }
  TempDir dir_;
};

TEST_F(SettingsFile, RoundTripsXmlSpecialCharacters) {
  AppSettings s;
  s.project_name = "A&B <x> \"q\" 'a'";
  s.ip_address = "10.0.0.7";
  // The literal is split after \xA7 because a hex escape takes in as many hex digits as follow:
  // the "a" of "ais" would otherwise become part of it.
  s.language = "Fran\xC3\xA7" "ais & <Co>";
  s.enable_internet = true;
  s.enable_update = false;
  s.ede_folder = "/data/\"EDE\" & <files>\r\n\rend";  // CRs an XML reader would turn into LF
  ASSERT_TRUE(write_settings(path(), s));

  const std::string xml = read_file(path());
  // rfind with position 0 can match at the very start alone, which makes this a prefix test.
  EXPECT_EQ(xml.rfind("<Conf_Settings>", 0), 0u) << xml;  // no declaration, root first
  // The version is spelled out here, so this line has to follow the version that the writer puts
  // into the file.
  EXPECT_NE(xml.find("<!--SW_VERSION = 1.203-->"), std::string::npos);
  EXPECT_NE(xml.find("<enable_internet>1</enable_internet>"), std::string::npos);
  EXPECT_NE(xml.find("<enable_update>0</enable_update>"), std::string::npos);
  // These three comparisons fix the order of the sections in the file, not just their presence.
  EXPECT_LT(xml.find("<lastproj>"), xml.find("<lastipadd>"));
  EXPECT_LT(xml.find("<lastlang>"), xml.find("<lastinternet>"));
  EXPECT_LT(xml.find("<lastinternet>"), xml.find("<EDE_File_Path>"));

  const AppSettings r = read_settings(path());
  EXPECT_EQ(r.project_name, s.project_name);
  EXPECT_EQ(r.ip_address, s.ip_address);
  EXPECT_EQ(r.language, s.language);
  EXPECT_TRUE(r.enable_internet);
  EXPECT_FALSE(r.enable_update);
  EXPECT_EQ(r.ede_folder, s.ede_folder);
}

TEST_F(SettingsFile, MissingMalformedOrForeignFileGivesDefaults) {
  expect_defaults(read_settings(path()));  // no file
  // The root is never closed, so the project name "x", though readable, must not be taken over: a
  // malformed file counts as a whole.
  expect_defaults(read_xml("<Conf_Settings><lastproj><projectname>x</projectname>"));
  expect_defaults(read_xml("not xml at all"));
  expect_defaults(read_xml("<Other><unknown>1</unknown></Other>"));
  // A comment ahead of an empty root is well-formed XML; the defaults come from the missing
  // elements here, not from a parse failure.
  expect_defaults(read_xml("<!-- comment first --><Conf_Settings/>"));
}

TEST_F(SettingsFile, EachValueIsReadOnItsOwn) {
  // Root name does not matter; missing elements take their defaults one by one.
  const AppSettings s = read_xml(
      "<AnyRoot><lastlang><language>Deutsch</language></lastlang>"
      "<lastinternet><enable_internet>1</enable_internet></lastinternet>"
      "<lastipadd><other>1.2.3.4</other></lastipadd>"
      "<EDE_File_Path><EDE_File_Path>   </EDE_File_Path></EDE_File_Path></AnyRoot>");
  EXPECT_EQ(s.language, "Deutsch");
  EXPECT_TRUE(s.enable_internet);
  EXPECT_FALSE(s.enable_update);  // lastinternet without enable_update
  // The lastipadd section is there but lacks the expected element inside, which counts the same as
  // a missing section.
  EXPECT_EQ(s.ip_address, "192.168.2.205");
  EXPECT_EQ(s.project_name, "");
  EXPECT_EQ(s.ede_folder, "");  // blank counts as empty

  const AppSettings flags = read_xml(
      "<Conf_Settings><lastinternet><enable_internet>yes</enable_internet>"
      "<enable_update>1</enable_update></lastinternet>"
      "<EDE_File_Path><EDE_File_Path>/no/such/folder</EDE_File_Path></EDE_File_Path></Conf_Settings>");
  EXPECT_FALSE(flags.enable_internet);  // on exactly when "1"
  EXPECT_TRUE(flags.enable_update);
  EXPECT_EQ(flags.ede_folder, "/no/such/folder");  // kept whether or not it exists
}

TEST_F(SettingsFile, FailedSaveKeepsTheOldFile) {
  Workspace ws;
  ws.settings_file = path();
  ws.language = "Old";
  ASSERT_TRUE(Save_Setting(ws));
  const std::string old = read_file(path());

  ws.language = "New";
  // The fault hits the rename, after the new content has been prepared, so this shows that the old
  // file is not touched before that last step.
  set_write_fault_injector([](WriteStep step, const std::string&) { return step == WriteStep::Rename; });
  const Status st = Save_Setting(ws);
  // The injector is global: it is removed before the checks so that it cannot break later writes.
  set_write_fault_injector(nullptr);
  EXPECT_FALSE(st);
  EXPECT_EQ(read_file(path()), old);
}

TEST_F(SettingsFile, TableFlagsAreNeverSaved) {
  Workspace ws;
  ws.settings_file = path();
  ws.jump_next_field = true;
  ws.auto_size_columns = true;
  ws.project_name = std::string("P");  // not = "P": GCC 12 warns falsely at -O2 (-Wrestrict)
  ws.ede_folder = "/e";
  ASSERT_TRUE(Save_Setting(ws));

  // A second Workspace starts from its own defaults, so a flag found set in it could only have
  // come from the file.
  Workspace loaded;
  loaded.settings_file = path();
  load_settings(loaded);
  EXPECT_FALSE(loaded.jump_next_field);
  EXPECT_FALSE(loaded.auto_size_columns);
  EXPECT_EQ(loaded.project_name, "P");  // remembered; the folder is set when it is reopened
  EXPECT_FALSE(loaded.has_project());
  EXPECT_EQ(loaded.ede_folder, "/e");
}

// The configurations opened last: most recent first, once each (letter case aside), at most
// kRecentProjects, kept in the settings under a key of their own.
TEST_F(SettingsFile, RecentProjectsComeFirstOnceEachAndRoundTrip) {
  AppSettings s;
  for (int k = 0; k < 10; ++k) note_recent_project(s, std::string("P").append(std::to_string(k)));
  note_recent_project(s, "p3");
  ASSERT_EQ(s.recent_projects.size(), kRecentProjects);
  EXPECT_EQ(s.recent_projects[0], "p3");
  EXPECT_EQ(s.recent_projects[1], "P9");
  EXPECT_EQ(std::count(s.recent_projects.begin(), s.recent_projects.end(), "P3"), 0);
  ASSERT_TRUE(write_settings(path(), s));
  EXPECT_EQ(read_settings(path()).recent_projects, s.recent_projects);
  EXPECT_EQ(recent_first({"A", "B", "C", "D"}, {"c", "x", "A"}), (std::vector<std::string>{"C", "A", "B", "D"}));
}

// The windows' places are kept under a key of their own, only once there is one, and a
// place that is not four numbers with a size is dropped.
TEST_F(SettingsFile, WindowPlacesRoundTripAndOnlyWhenThere) {
  AppSettings s;
  ASSERT_TRUE(write_settings(path(), s));
  EXPECT_EQ(read_file(path()).find("window_places"), std::string::npos);
  s.window_places["TFBACnetAccess"] = "-10,20,1300,700";
  s.window_places["TFSNMP_Trap_Access"] = "0,0,0,300";  // no width
  ASSERT_TRUE(write_settings(path(), s));
  const AppSettings back = read_settings(path());
  EXPECT_EQ(back.window_places, (std::map<std::string, std::string>{{"TFBACnetAccess", "-10,20,1300,700"}}));
  const auto g = window_geometry_of("-10,20,1300,700");
  ASSERT_TRUE(g);
  EXPECT_EQ(g->x, -10);
  EXPECT_EQ(g->height, 700);
  for (const char* wrong : {"", "1,2,3", "a,b,c,d", "1,2,3,4,5", "1,2,-3,4"}) EXPECT_FALSE(window_geometry_of(wrong)) << wrong;
}

}  // namespace
}  // namespace mosaicor
