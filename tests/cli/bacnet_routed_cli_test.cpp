// discover, objects, read and import-ede with devices behind a BACnet router (tests/peers
// bacnet_router.js: network 5 of one-byte MACs behind 127.0.0.31), beside a device of the
// local network.
#include <gtest/gtest.h>

#include "core/project/bacnet_access_document.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {
namespace {

// Port 0 leaves the choice of the local port to the system, so runs do not collide. The import and
// validate steps below use run_cli and so get no --local.
Program_Run cli(Args args) {
  args.insert(args.end(), {"--local", "127.0.0.1:0"});
  return run_cli(args);
}

// A single --target at the router has to give three devices, since the ones behind it answer
// through the same address and port. Only network and MAC tell them apart.
TEST(BacnetRouted, DiscoverListsTheDevicesBehindTheRouterWithNetworkAndMac) {
  Bacnet_Router_Peer router({.address = "127.0.0.31", .count = 3, .instance = 5001, .segment = "127.0.5"});
  Bacnet_Peer local({.address = "127.0.0.33", .instance = 3300});
  ASSERT_BACNET_PEER(router);
  ASSERT_BACNET_PEER(local);
  const std::string at = router.endpoint();
  Program_Run r = cli({"discover", "--target", local.endpoint(), "--target", at, "--timeout", "2"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(contains(r.out, local.endpoint() + "  device 3300  vendor 999")) << r.out;
  // MAC and instance rise together from the first instance 5001, so MAC 2 must appear as "net 5
  // mac 0x02" with device 5002.
  for (int mac = 1; mac <= 3; ++mac)
    EXPECT_TRUE(contains(r.out, at + " net 5 mac 0x0" + std::to_string(mac) + "  device 500" + std::to_string(mac) +
                                    "  vendor 999  max APDU 1482  segmentation none  \"Test device 500" +
                                    std::to_string(mac) + "\"\n"))
        << r.out;

  // An instance range: only the devices inside it answer. JSON names network and MAC of the
  // routed ones only.
  r = cli({"discover", "--target", local.endpoint(), "--target", at, "--low", "3300", "--high", "5002", "--timeout", "2",
           "--json"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The instance follows the port directly, which shows that the local device has no network or
  // MAC fields.
  EXPECT_TRUE(contains(r.out, "{\"address\": \"127.0.0.33\", \"port\": " + std::to_string(local.port()) +
                                  ", \"instance\": 3300,"))
      << r.out;
  // The range 3300 to 5002 takes in the local device and the first two routed ones, and leaves out
  // 5003.
  EXPECT_TRUE(contains(r.out, "\"network\": 5, \"mac\": \"0x02\", \"instance\": 5002,")) << r.out;
  EXPECT_FALSE(contains(r.out, "5003")) << r.out;

  // BACnet instance numbers have 22 bits, so the highest is 4194303 and 4194304 is the first value
  // out of range.
  struct Bad {
    Args args;
    const char* message;
  } bad[] = {{{"discover", "--target", at, "--low", "5"}, "give --low and --high together"},
             {{"discover", "--target", at, "--low", "6", "--high", "5"}, "--low not above --high"},
             {{"discover", "--target", at, "--low", "0", "--high", "4194304"}, "--high: Value 4194304 not in range"}};
  for (const Bad& b : bad) {
    r = cli(b.args);
    // Only failure as such is required here; the message tells which check refused the arguments.
    EXPECT_NE(r.exit_code, 0) << b.message;
    EXPECT_TRUE(contains(r.err, b.message)) << r.err;
  }
}

TEST(BacnetRouted, ObjectsAndReadReachADeviceBehindTheRouter) {
  Bacnet_Router_Peer router({.address = "127.0.0.31", .count = 3, .instance = 5001, .segment = "127.0.6"});
  ASSERT_BACNET_PEER(router);
  const std::string at = router.endpoint();
  // By instance (a Who-Is for it through the router), and by network and MAC.
  for (const Args& which : {Args{"--device", "5002"}, Args{"--network", "5", "--mac", "0x02"}}) {
    Args args{"objects", at, "--timeout", "6"};
    args.insert(args.end(), which.begin(), which.end());
    const Program_Run r = cli(args);
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(contains(r.out, "device 5002: 7 objects")) << r.out;
    EXPECT_TRUE(contains(r.out, "Analog Output 1\tAO_1\tPoint 2 of device 5002\tunits 62\tcommandable")) << r.out;
  }
  struct Case {
    Args args;
    int exit_code;
    const char* out;
    std::string err;
  } cases[] = {
      {{"read", at, "Analog Input", "1", "85", "--device", "5003"}, 0, "9.5\tReal\n", ""},
      {{"read", at, "8", "5001", "77", "--network", "5", "--mac", "1"}, 0,
       "Test device 5001\tCharacter String\n", ""},
      // No device 9 behind the router: the router drops the request.
      {{"read", at, "Analog Input", "1", "85", "--network", "5", "--mac", "0x09", "--timeout", "0.6"}, 4, "",
       "no answer from 127.0.0.31:" + std::to_string(router.port()) + " net 5 mac 0x09"},
      // No network 9 behind it: the router says so (Reject-Message-To-Network), and the read
      // ends with its reason instead of waiting out the 20 s.
      {{"read", at, "Analog Input", "1", "85", "--network", "9", "--mac", "1", "--timeout", "20"}, 4, "",
       "no answer from 127.0.0.31:" + std::to_string(router.port()) + " net 9 mac 0x01: the router at 127.0.0.31:" +
           std::to_string(router.port()) + " rejected the message to network 9 (no route to the network)"},
      {{"objects", at, "--network", "5"}, 1, "", "give --network and --mac together"},
      {{"read", at, "0", "1", "85", "--network", "5", "--mac", "0xZZ"}, 1, "", "'0xZZ' is no MAC address"},
      // 65535 is every network, no device's.
      {{"read", at, "0", "1", "85", "--network", "65535", "--mac", "1"}, 105, "", "--network: Value 65535 not in range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back().text);
    const Program_Run r = cli(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_EQ(r.out, c.out);
    EXPECT_TRUE(contains(r.err, c.err)) << r.err;
  }
}

// The router passes the answers of MAC 2 back without the device's network and MAC: from the
// router's address, but not from the device asked, so no answer of it.
TEST(BacnetRouted, AnAnswerWithoutTheDevicesSourceIsNotItsAnswer) {
  // The last option names the MAC whose answers lose their source, so the device at MAC 1 behind
  // the same router stays a normal one.
  Bacnet_Router_Peer router({.address = "127.0.0.32", .count = 2, .instance = 5101, .segment = "127.0.7", .unrouted = 2});
  ASSERT_BACNET_PEER(router);
  // The short wait is meant to run out: an answer does come back, but it must be ignored, so the
  // command ends as if the device were silent.
  Program_Run r = cli({"read", router.endpoint(), "Analog Input", "1", "85", "--network", "5", "--mac", "2", "--timeout", "0.6"});
  EXPECT_EQ(r.exit_code, 4) << r.out << r.err;
  // This is the counter-check. The same router delivers the answer of MAC 1, so the failure above
  // comes from the missing source and not from a router that does not work.
  r = cli({"read", router.endpoint(), "Analog Input", "1", "85", "--network", "5", "--mac", "1", "--timeout", "3"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
}

// objects --ede of a routed device, then import-ede with its network and MAC: rows that
// reach it through the router, which validate.
TEST(BacnetRouted, ImportedObjectsOfARoutedDeviceRouteThroughTheRouter) {
  Bacnet_Router_Peer router({.address = "127.0.0.31", .count = 2, .instance = 5201, .segment = "127.0.8"});
  ASSERT_BACNET_PEER(router);
  TempDir dir;
  const auto ede = dir.path() / "device5202.csv";
  Program_Run r = cli({"objects", router.endpoint(), "--device", "5202", "--ede", ede, "--timeout", "6"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // The hint has to carry the very options that the import below is given, since the address alone
  // would lead only to the router.
  EXPECT_TRUE(contains(r.err, "the device is behind a router: import-ede --address 127.0.0.31 --network 5 --mac 0x02 "
                              "routes its rows"))
      << r.err;
  const auto project = dir.path() / "project";
  std::filesystem::create_directories(project);
  // The project starts with this one small file; the access document read below comes from the
  // import.
  write_file(project / "ParGen.xml", "<ParGen><BACnet_Master_Type>0</BACnet_Master_Type></ParGen>");
  r = run_cli({"import-ede", ede, project, "--address", "127.0.0.31", "--network", "5", "--mac", "0x02"});
  ASSERT_EQ(r.exit_code, 0) << r.out_and_err();
  const auto doc = BACnetAccessDocument::load_file((project / "BACnet_Master_Access.xml").string());
  ASSERT_TRUE(doc);
  // The device shows 7 objects, and the device object itself gets no row, which leaves 6.
  ASSERT_EQ(doc->read_rows().size(), 6u);
  for (const auto& row : doc->read_rows()) {
    // Each row keeps the router's address as the place to send to, and the destination fields name
    // the device behind it: network 5, a MAC of one byte, and that byte written as 2 although it
    // was given as 0x02.
    EXPECT_EQ(row[read_attr::Address], "127.0.0.31");
    EXPECT_EQ(row[read_attr::EnableDestination], "Y");
    EXPECT_EQ(row[read_attr::DestinationNetwork], "5");
    EXPECT_EQ(row[read_attr::DestinationLength], "1");
    EXPECT_EQ(row[read_attr::DestinationAddress], "2");
  }
  // The rows must also pass the project's own validation, not just hold the expected text.
  EXPECT_EQ(run_cli({"validate", project}).exit_code, 0);
  // This is the other half of the pair rule: a MAC without a network is refused just as a network
  // without a MAC is in the test of objects and read.
  r = run_cli({"import-ede", ede, project, "--address", "127.0.0.31", "--mac", "0x02"});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(contains(r.err, "give --network and --mac together")) << r.err;
}

}  // namespace
}  // namespace mosaicor::test
