// discover, objects and read as a foreign device of a BBMD of tests/peers: the devices it
// serves sit on addresses of their own that no local broadcast reaches. The client sends
// from 127.0.0.1 on a port the system chooses.
#include <gtest/gtest.h>

#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {
namespace {

Program_Run cli(Args args) {
  args.insert(args.end(), {"--local", "127.0.0.1:0"});
  return run_cli(args);
}

// "registered 127.0.0.1:40000 ttl 60" -> "127.0.0.1:40000"
std::string entry_of(const std::string& event) {
  const auto start = event.find(' ') + 1;
  return event.substr(start, event.find(' ', start) - start);
}

TEST(BacnetForeignDevice, DiscoveryThroughTheBbmdFindsADeviceNoBroadcastReaches) {
  Bacnet_Peer device({.address = "127.0.0.21", .instance = 2121});
  ASSERT_BACNET_PEER(device);
  Bbmd_Peer bbmd({.address = "127.0.0.20", .serve = {device.endpoint()}});
  ASSERT_BACNET_PEER(bbmd);

  const Program_Run local = cli({"discover", "--broadcast", "127.255.255.255", "--port",
                                 std::to_string(device.port()), "--timeout", "1"});
  EXPECT_EQ(local.exit_code, 4) << local.out_and_err();

  const Program_Run r = cli({"discover", "--bbmd", bbmd.endpoint(), "--timeout", "2", "--json"});
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Listed at its own address (the Forwarded-NPDU's original source), its name read directly.
  for (const std::string& expected : {std::string("\"address\": \"127.0.0.21\""),
                                     "\"port\": " + std::to_string(device.port()), std::string("\"instance\": 2121"),
                                     std::string("\"name\": \"Test device 2121\"")})
    EXPECT_TRUE(contains(r.out, expected)) << expected << "\n" << r.out;

  const std::vector<std::string> registered = bbmd.events("registered");
  ASSERT_EQ(registered.size(), 1u) << r.err;
  EXPECT_TRUE(contains(registered[0], " ttl 60")) << registered[0];
  EXPECT_EQ(bbmd.events("distributed").size(), 1u);
  // Unregistered at the end, by the very entry it registered.
  const std::vector<std::string> deleted = bbmd.events("deleted");
  ASSERT_EQ(deleted.size(), 1u);
  EXPECT_EQ(deleted[0], "deleted " + entry_of(registered[0]));

  // The device found so is read by unicast as usual.
  const Program_Run objects = cli({"objects", device.endpoint()});
  EXPECT_EQ(objects.exit_code, 0) << objects.err;
  EXPECT_TRUE(contains(objects.out, "device 2121: 7 objects")) << objects.out;
}

TEST(BacnetForeignDevice, ARegistrationNotMadeIsAClearError) {
  Bbmd_Peer refusing({.address = "127.0.0.22", .refuse = true});
  ASSERT_BACNET_PEER(refusing);
  const std::string silent = "127.0.0.29:" + std::to_string(free_udp_port("127.0.0.29"));
  struct Case {
    Args args;
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {{"discover", "--bbmd", refusing.endpoint()}, 6,
       "the BBMD at " + refusing.endpoint() + " refused the registration as a foreign device (Register-Foreign-Device NAK)"},
      {{"read", "127.0.0.21", "8", "1", "77", "--bbmd", refusing.endpoint()}, 6, "refused the registration"},
      // Nobody there: every attempt waits its share of --timeout, then a clear end.
      {{"discover", "--bbmd", silent, "--timeout", "0.6"}, 4,
       "no answer from the BBMD at " + silent + " to the registration as a foreign device (3 attempts in 0.6 s)"},
      {{"objects", "127.0.0.21", "--bbmd", "127.0.0.300"}, 1, "--bbmd: "},
      {{"discover", "--ttl", "30"}, 107, "--ttl requires --bbmd"},
  };
  for (const Case& c : cases) {
    const Program_Run r = cli(c.args);
    ASSERT_TRUE(r.ended) << c.message;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.message << "\n" << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << c.message << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
  EXPECT_EQ(refusing.events("refused").size(), 2u);
}

TEST(BacnetForeignDevice, TheRegistrationIsRenewedDuringAReadThatOutlastsIt) {
  // Every read answered 4 s late; the registration lives 2 s and is renewed every second.
  Bacnet_Peer device({.address = "127.0.0.23", .instance = 2323, .delay_ms = 4000});
  ASSERT_BACNET_PEER(device);
  Bbmd_Peer bbmd({.address = "127.0.0.24", .serve = {device.endpoint()}});
  ASSERT_BACNET_PEER(bbmd);
  const Program_Run r =
      cli({"read", device.endpoint(), "8", "2323", "77", "--bbmd", bbmd.endpoint(), "--ttl", "2", "--timeout", "15"});
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "Test device 2323")) << r.out;
  EXPECT_GE(bbmd.events("registered").size(), 3u) << r.err;
  EXPECT_TRUE(bbmd.events("expired").empty()) << bbmd.events("expired").front();
  EXPECT_EQ(bbmd.events("deleted").size(), 1u);
  EXPECT_TRUE(r.err.empty()) << r.err;
}

}  // namespace
}  // namespace mosaicor::test
