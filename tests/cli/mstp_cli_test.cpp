// discover, objects and read over an MS/TP trunk: the program's serial port on one end of a
// pseudo-terminal, a trunk of devices of tests/peers/mstp_trunk.py (written from the
// standard, not from our codec) on the other, including its hostile stations.
#include <gtest/gtest.h>

#include "tests/support/mstp_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {
namespace {

// The program as station 10 of a trunk whose masters poll up to 15 (a short poll round).
Program_Run mstp_cli(const Mstp_Trunk_Peer& trunk, const std::string& command, Args more,
                     const std::string& own_mac_option = "--own-mac", const std::string& own_mac = "10",
                     const std::string& max_master = "15") {
  Args args{command, "--mstp", trunk.path(), "--baud", "38400", own_mac_option, own_mac, "--max-master", max_master,
            "--join-timeout", "20"};
  args.insert(args.end(), more.begin(), more.end());
  return run_cli(args, std::chrono::seconds(90));
}

TEST(MstpCli, DiscoverListsTheTrunksDevicesWithTheirMacs) {
  Mstp_Trunk_Peer trunk({"--masters", "4", "--max-master", "15", "--postpone", "2"});
  ASSERT_MSTP_TRUNK(trunk);
  const Program_Run r = mstp_cli(trunk, "discover", {}, "--mac");
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (int mac = 1; mac <= 4; ++mac) {
    const std::string line = "MAC " + std::to_string(mac) + "  device " + std::to_string(2000 + mac) + "  vendor 260";
    EXPECT_TRUE(contains(r.out, line)) << line << "\n" << r.out;
    EXPECT_TRUE(contains(r.out, "\"MSTP-" + std::to_string(2000 + mac) + "\"")) << r.out;
  }
  const Program_Run json = mstp_cli(trunk, "discover", {"--json"}, "--mac");
  EXPECT_EQ(json.exit_code, 0) << json.err;
  EXPECT_TRUE(contains(json.out, "\"mstp_mac\": 3")) << json.out;
  EXPECT_FALSE(contains(json.out, "\"address\"")) << json.out;
}

TEST(MstpCli, ATrunkOf32MastersAnd10Slaves) {
  Mstp_Trunk_Peer trunk({"--masters", "32", "--slaves", "10", "--max-master", "40"});
  ASSERT_MSTP_TRUNK(trunk);
  const Program_Run r = mstp_cli(trunk, "discover", {"--json"}, "--mac", "33", "40");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (int mac = 1; mac <= 32; ++mac)
    EXPECT_TRUE(contains(r.out, "\"mstp_mac\": " + std::to_string(mac) + ",")) << mac << "\n" << r.out;
  // Slaves send nothing of their own (no I-Am): they are read by MAC.
  EXPECT_FALSE(contains(r.out, "\"mstp_mac\": 131,")) << r.out;
  const Program_Run slave = mstp_cli(trunk, "read", {"--mac-of-device", "131", "8", "2504", "77"},
                                     "--own-mac", "33", "40");
  EXPECT_EQ(slave.exit_code, 0) << slave.err;
  EXPECT_EQ(slave.out, "MSTP-2504\tCharacter String\n");
}

TEST(MstpCli, ObjectsAndReadOfOneDeviceOnTheTrunk) {
  Mstp_Trunk_Peer trunk({"--masters", "3", "--max-master", "15", "--postpone", "2", "--objects", "3"});
  ASSERT_MSTP_TRUNK(trunk);
  const Program_Run objects = mstp_cli(trunk, "objects", {"--mac-of-device", "2", "--ede", "-"});
  EXPECT_EQ(objects.exit_code, 0) << objects.err;
  for (const char* expected : {"AI-1", "AI-3", "input 2", "MSTP-2002"})
    EXPECT_TRUE(contains(objects.out, expected)) << expected << "\n" << objects.out;

  const Program_Run read = mstp_cli(trunk, "read", {"--mac-of-device", "3", "Analog Input", "2", "Present Value (85)"});
  EXPECT_EQ(read.exit_code, 0) << read.err;
  EXPECT_EQ(read.out, "22.5\tReal\n");
  // Found by its instance: the Who-Is goes to the whole trunk, the I-Am gives its MAC.
  const Program_Run by_instance = mstp_cli(trunk, "objects", {"--device", "2003", "--json"});
  EXPECT_EQ(by_instance.exit_code, 0) << by_instance.err;
  EXPECT_TRUE(contains(by_instance.out, "\"device\": 2003")) << by_instance.out;
  const Program_Run nobody = mstp_cli(trunk, "read", {"--device", "4040", "--timeout", "1", "Analog Input", "1", "85"});
  EXPECT_EQ(nobody.exit_code, 4) << nobody.err;
  EXPECT_TRUE(contains(nobody.err, "device 4040 did not answer on the trunk")) << nobody.err;
  const Program_Run missing = mstp_cli(trunk, "read", {"--mac-of-device", "3", "Analog Input", "9", "85"});
  EXPECT_EQ(missing.exit_code, 6) << missing.err;
  EXPECT_TRUE(contains(missing.out, "unknown-object")) << missing.out;
}

TEST(MstpCli, HostileStationsOnTheTrunk) {
  struct Case {
    const char* name;
    std::vector<std::string> trunk;
    std::vector<int> found, not_found;
  } cases[] = {
      // Garbage, a frame with a bad CRC and one longer than allowed before many of its frames.
      {"noise", {"--masters", "3", "--noise"}, {1, 2, 3}, {}},
      // Station 2 takes the token once and falls silent: the token is lost and made again.
      {"keeps the token", {"--masters", "3", "--keeps-token", "2"}, {1, 3}, {}},
      // Station 2 answers Poll-For-Master and nothing else: the token passed to it is retried,
      // then its successor looked for.
      {"answers polls only", {"--masters", "3", "--pfm-only", "2"}, {1, 3}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> args = c.trunk;
    args.insert(args.end(), {"--max-master", "15"});
    Mstp_Trunk_Peer trunk(args);
    ASSERT_MSTP_TRUNK(trunk);
    const Program_Run r = mstp_cli(trunk, "discover", {"--timeout", "5"}, "--mac");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    for (int mac : c.found) EXPECT_TRUE(contains(r.out, "MAC " + std::to_string(mac) + "  device")) << r.out;
    for (int mac : c.not_found) EXPECT_FALSE(contains(r.out, "MAC " + std::to_string(mac) + "  device")) << r.out;
  }
}

TEST(MstpCli, ADuplicateMacAndLocalFaultsSayWhy) {
  Mstp_Trunk_Peer clash({"--masters", "2", "--max-master", "15", "--duplicate", "10"});
  ASSERT_MSTP_TRUNK(clash);
  const Program_Run dup = mstp_cli(clash, "discover", {}, "--mac");
  EXPECT_EQ(dup.exit_code, 1) << dup.err;
  EXPECT_TRUE(contains(dup.err, "another MS/TP station sends with MAC 10")) << dup.err;

  Mstp_Trunk_Peer empty({"--masters", "0"});
  ASSERT_MSTP_TRUNK(empty);
  struct Case {
    Args args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"discover", "--mstp", "/dev/ttyUSB-no-such-port", "--mac", "10"}, 1, "no serial port /dev/ttyUSB-no-such-port"},
      {{"discover", "--mstp", empty.path(), "--mac", "10", "--target", "127.0.0.2"}, 1, "no --target or --broadcast"},
      {{"discover", "--mstp", empty.path()}, 1, "give --mac OWN"},
      {{"discover", "--mstp", empty.path(), "--mac", "20", "--max-master", "15"}, 1, "above --max-master 15"},
      {{"objects", "--mstp", empty.path(), "--own-mac", "10"}, 1, "give --mac-of-device N (or --device INSTANCE)"},
      {{"objects", "127.0.0.2", "--mstp", empty.path(), "--own-mac", "10", "--mac-of-device", "3"}, 1, "not an address"},
      {{"objects"}, 1, "give the device's ADDRESS"},
      {{"discover", "--baud", "38400"}, 107, "--baud requires --mstp"},
      // A line without any other station: this one makes the token, alone, and nobody answers.
      {{"discover", "--mstp", empty.path(), "--mac", "10", "--max-master", "15", "--timeout", "1"}, 4, "no device answered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const Program_Run r = run_cli(c.args, std::chrono::seconds(60));
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  }
}

}  // namespace
}  // namespace mosaicor::test
