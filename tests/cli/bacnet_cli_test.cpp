// discover, objects and read against BACnet devices of tests/peers (@bacnet-js/client), each
// on its own 127.0.0.x address and port. The client sends from an address and port of its
// own (never 127.0.0.1:47808, which the devices ignore).
#include <gtest/gtest.h>

#include "core/project/ede_reader.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {
namespace {

using Peer = Bacnet_Peer;

// Port 0 lets the system choose a free local port. Tests that need their own --local or a time
// limit call run_cli directly instead.
Program_Run cli(Args args) {
  args.insert(args.end(), {"--local", "127.0.0.1:0"});
  return run_cli(args);
}

#define ASSERT_PEER(p) ASSERT_BACNET_PEER(p)

// The instance, vendor, APDU size and segmentation come with a device's I-Am. The name does not,
// so finding it in the output shows that discover also read it from the device.
TEST(BacnetDiscover, DirectedWhoIsFindsThreeDevices) {
  Peer a({.address = "127.0.0.2", .instance = 2002});
  Peer b({.address = "127.0.0.3", .instance = 3003});
  Peer c({.address = "127.0.0.4", .instance = 4004});
  ASSERT_PEER(a);
  ASSERT_PEER(b);
  ASSERT_PEER(c);
  const Program_Run r = cli({"discover", "--target", a.endpoint(), "--target", b.endpoint(), "--target",
                             c.endpoint(), "--timeout", "3", "--json"});
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  for (const char* expected : {"\"instance\": 2002", "\"instance\": 3003", "\"instance\": 4004",
                               "\"name\": \"Test device 3003\"", "\"address\": \"127.0.0.4\"",
                               "\"vendor_id\": 999", "\"max_apdu\": 1482", "\"segmentation\": \"none\""})
    EXPECT_TRUE(contains(r.out, expected)) << expected << "\n" << r.out;
}

TEST(BacnetDiscover, BroadcastReachesTheWildcardDeviceOnly) {
  // Both on one port: the Who-Is to 127.255.255.255 reaches the socket bound to 0.0.0.0.
  Peer wildcard({.address = "0.0.0.0", .instance = 5005, .reuse = true});
  ASSERT_PEER(wildcard);
  // Takes the wildcard's port, with reuse set on both sockets, so that the address alone decides
  // who hears the broadcast. Without the shared port, the missing device 6006 would prove nothing.
  Peer specific({.address = "127.0.0.6", .port = wildcard.port(), .instance = 6006, .reuse = true});
  ASSERT_PEER(specific);
  const Program_Run r = cli({"discover", "--broadcast", "127.255.255.255", "--port",
                             std::to_string(wildcard.port()), "--timeout", "3"});
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "device 5005")) << r.out;
  EXPECT_FALSE(contains(r.out, "device 6006")) << r.out;
}

TEST(BacnetDiscover, ExitCodesWithoutDevices) {
  const std::uint16_t nobody = free_udp_port("127.0.0.9");
  // Held open until the test ends, so that its port is still taken when the last run asks for it.
  // Port 0 in the bind means the number has to be asked back from the socket.
  auto busy = platform::Udp_Socket::bind("127.0.0.1", 0);
  ASSERT_TRUE(busy);
  const std::string busy_local = "127.0.0.1:" + std::to_string(busy->local_peer()->port);
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* message;
  } cases[] = {
      {{"discover", "--target", "127.0.0.9:" + std::to_string(nobody), "--timeout", "0.3"}, 4, "no device answered"},
      {{"discover", "--target", "127.0.0.300", "--timeout", "0.3"}, 1, "not an IPv4 address"},
      // Never a name server's question: a typo or a name is refused as it stands.
      {{"discover", "--target", "999.1.1.1", "--timeout", "0.3"}, 1, "'999.1.1.1' is not an IPv4 address"},
      {{"objects", "gateway.invalid", "--timeout", "0.3"}, 1, "'gateway.invalid' is not an IPv4 address"},
      {{"read", "127.1", "0", "1", "85"}, 1, "'127.1' is not an IPv4 address"},
      {{"discover", "--target", "127.0.0.9:0", "--timeout", "0.3"}, 1, "port must be"},
      {{"objects", "127.0.0.9:" + std::to_string(nobody), "--timeout", "0.3"}, 4, "no device answered"},
      {{"read", "127.0.0.9:" + std::to_string(nobody), "Analog Input", "1", "85", "--timeout", "0.3"}, 4, "no answer"},
      {{"read", "127.0.0.9", "Analog Thing", "1", "85"}, 1, "no object type"},
      {{"read", "127.0.0.9", "0", "1", "Present Thing"}, 1, "no property"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const Program_Run r = cli(c.args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
  }
  // The local port in use.
  const Program_Run r = run_cli({"discover", "--target", "127.0.0.9", "--timeout", "0.3", "--local", busy_local});
  // Started through run_cli, because cli() would add a second --local. A taken port counts as a
  // wrong argument, hence 1 and not 4.
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(contains(r.err, "cannot listen")) << r.err;
}

TEST(BacnetObjects, EveryRouteToTheObjectListGivesTheSameObjects) {
  // Five mixes of a whole-list read answered, aborted or dropped, with and without rpm. The
  // expectations below are the same for all five, so a fallback route that loses, reorders or
  // mislabels an object shows up.
  struct Case {
    const char* whole_list;
    bool rpm;
    bool rpm_silent = false;
  } cases[] = {{"answer", true}, {"abort", true}, {"drop", true}, {"abort", false}, {"drop", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.whole_list) + (c.rpm ? " rpm" : " no rpm") + (c.rpm_silent ? " silent" : ""));
    Peer d({.address = "127.0.0.7", .instance = 707, .objects = 12, .whole_list = c.whole_list, .rpm = c.rpm,
            .rpm_silent = c.rpm_silent});
    ASSERT_PEER(d);
    // Generous waits: a loaded machine slows the device (the silent cases wait them out).
    const bool silences = c.whole_list == std::string("drop");
    // A dropped request costs its full wait, so those cases get the shorter time-out. The
    // comparison above goes through std::string to compare the text, not the two pointers.
    const Program_Run r = cli({"objects", d.endpoint(), "--timeout", silences ? "3" : "10"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    // The 12 points plus the device object itself.
    EXPECT_TRUE(contains(r.out, "device 707: 13 objects")) << r.out;
    // The peer deals nine object types in turn, so a point's number gives its type and instance.
    // Point 2 is the first Analog Output; point 12 is the third type's second round, since 11 % 9
    // = 2 and 11 / 9 + 1 = 2, so Analog Value 2.
    EXPECT_TRUE(contains(r.out, "Analog Output 1\tAO_1\tPoint 2 of device 707\tunits 62\tcommandable")) << r.out;
    // The two tabs at the end are the empty units and commandable columns, which stay in place for
    // an input without either.
    EXPECT_TRUE(contains(r.out, "Binary Input 1\tBI_1\tPoint 4 of device 707\t\t\n")) << r.out;
    EXPECT_TRUE(contains(r.out, "Analog Value 2\tAV_2\tPoint 12 of device 707\tunits 62\tcommandable\n")) << r.out;
    EXPECT_TRUE(contains(r.err, "reading object list: 13/13\n")) << r.err;
    // Standard error is a pipe here: whole lines, no carriage return for a log to keep.
    EXPECT_FALSE(contains(r.err, "\r")) << r.err;
  }
}

TEST(BacnetObjects, TheEdeFileAloneOnStandardOutput) {
  Peer d({.address = "127.0.0.7", .instance = 717, .objects = 3});
  ASSERT_PEER(d);
  const Program_Run r = cli({"objects", d.endpoint(), "--device", "717", "--ede", "-", "--timeout", "10"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // rfind with position 0 can match only at the start, so this asks that the byte order mark and
  // the header come first, with no progress or list line ahead of them.
  EXPECT_EQ(r.out.rfind("\xEF\xBB\xBF#Engineering-Data-Exchange", 0), 0u) << r.out;
  EXPECT_FALSE(contains(r.out, "device 717: ")) << r.out;  // no list beside it
  EXPECT_TRUE(contains(r.out, ";717;AI_1;0;1;")) << r.out;
  // "-" must mean standard output, not a file of that name in the working folder.
  EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST(BacnetObjects, ThousandObjectsAndTheirEdeFileReadBack) {
  Peer d({.address = "127.0.0.8", .instance = 808, .objects = 1000});
  ASSERT_PEER(d);
  TempDir dir;
  const std::string ede = (dir.path() / "device808.csv").string();
  // --device skips the Who-Is.
  const Program_Run r = cli({"objects", d.endpoint(), "--device", "808", "--ede", ede, "--json", "--timeout", "15"});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  // Point 999 worked out: index 998 gives 998 % 9 = 8, the last type in the table below (19), and
  // 998 / 9 + 1 = 111 as its instance.
  EXPECT_TRUE(contains(r.out, "{\"type\": 19, \"instance\": 111, \"name\": \"MSV_111\", \"description\": "
                              "\"Point 999 of device 808\", \"units\": null, \"commandable\": true}"))
      << r.out.substr(0, 2000);

  // Read back with the project's own EDE reader, so writer and reader are checked against each
  // other over the whole list.
  const Result<EdeFile> back = Load_EDE_File(ede);
  ASSERT_TRUE(back) << back.error();
  ASSERT_TRUE(back->mandatory_line_found);
  // Every object but the device object is of a type the tables know.
  ASSERT_EQ(back->variables.size(), 1000u);
  // The order in which the peer deals its types. Index 0 is type 0 instance 1, index 8 is type 19
  // instance 1, and index 9 starts over with type 0 instance 2. The checks also rely on the file
  // keeping the device's order.
  const int types[] = {0, 1, 2, 3, 4, 5, 13, 14, 19};
  for (int i = 0; i < 1000; ++i) {
    const TBACnet_Var& v = back->variables[static_cast<std::size_t>(i)];
    SCOPED_TRACE(i);
    const int type = types[i % 9];
    // ASSERT rather than EXPECT: one shifted row would otherwise report up to a thousand rows as
    // failures.
    ASSERT_EQ(v.object_type, type);
    ASSERT_EQ(v.object_instance, i / 9 + 1);
    ASSERT_EQ(v.device_obj_instance, 808);
    ASSERT_EQ(v.description, "Point " + std::to_string(i + 1) + " of device 808");
    // Outputs and values are commandable, the three input types (0, 3, 13) are not. Units belong
    // to the analog types 0 to 2 alone; the others must give an empty string, not a zero.
    ASSERT_EQ(v.commandable, type == 1 || type == 2 || type == 4 || type == 5 || type == 14 || type == 19);
    ASSERT_EQ(v.unit_code, type <= 2 ? "62" : "");
  }
  EXPECT_EQ(back->variables[2].object_name, "AV_1");
}

// Devices that would keep a command busy for hours: each command ends within the bounds
// that README's "Discovering devices" gives, says why, and exits with its code. The run's
// own limit is the check: a command still running then is stopped and the test fails.
TEST(BacnetBounds, DiscoverListsAFloodWithoutNamesWithinTheNameBound) {
  // 10,000 devices that never answer a read: the wait (3 s), then at most 10 s of names.
  Peer d({.address = "127.0.0.14", .instance = 200000, .flood = 10000});
  ASSERT_PEER(d);
  // run_cli takes the time limit that cli() does not offer, so --local is written out. The 3 s
  // wait and 10 s of names fit well within 40 s, while waiting for 10,000 silent devices one after
  // another would not.
  const Program_Run r = run_cli({"discover", "--target", d.endpoint(), "--timeout", "3", "--local", "127.0.0.1:0"},
                                std::chrono::seconds(40));
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Device 200000, the peer itself, has its name. The line of 200001 must end right after the
  // segmentation, so the line break in the next check is what proves the name missing.
  EXPECT_TRUE(contains(r.out, "device 200000  vendor 999  max APDU 1482  segmentation none  \"Test device 200000\""))
      << r.out.substr(0, 1000);
  EXPECT_TRUE(contains(r.out, "device 200001  vendor 999  max APDU 1482  segmentation none\n")) << r.out.substr(0, 1000);
  // Running out of time for names is a remark on standard error and not a failure: the exit code
  // stays 0, since the devices were found.
  EXPECT_TRUE(contains(r.err, "devices are listed without a name: the time for reading names ran out")) << r.err;
  EXPECT_TRUE(contains(r.err, "reading names: ")) << r.err;
}

TEST(BacnetBounds, ObjectsStopsAtADeviceThatClaimsWhatItCannotGive) {
  // The claims sit on both sides of the limit. 100000 is accepted, so the run fails at reading the
  // elements: 6 when the device aborts, 4 when it stays silent. 100001 is refused for the count
  // alone.
  struct Case {
    std::uint32_t claim;
    const char* elements;
    int exit_code;
    const char* message;
  } cases[] = {
      {100000, "abort", 6, "the object list could not be read: Abort (segmentation not supported)"},
      {100000, "drop", 4, "the object list could not be read: no answer"},
      {100001, "abort", 6, "unusable answer (an object count of 100001, above the 100000 objects that can be read)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.claim) + " " + c.elements);
    Peer d({.address = "127.0.0.15", .instance = 1515, .claim = c.claim, .elements = c.elements});
    ASSERT_PEER(d);
    // The limit of 30 s shows that the client gives up early: waiting 1 s for each of 100000
    // silent elements would take more than 27 hours.
    const Program_Run r = run_cli({"objects", d.endpoint(), "--timeout", "1", "--local", "127.0.0.1:0"},
                                  std::chrono::seconds(30));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    EXPECT_TRUE(contains(r.err, c.message)) << r.err;
    // A list that could not be completed must leave nothing on standard output, where a script
    // might take a part for the whole.
    EXPECT_TRUE(r.out.empty()) << r.out;
  }
}

TEST(BacnetRead, ValuesAndErrors) {
  // Nine points make one object of each type, so instance 1 exists for all of them and Analog
  // Value 99 does not.
  Peer d({.address = "127.0.0.10", .instance = 1010, .objects = 9});
  ASSERT_PEER(d);
  // Types and properties are given by name, by number and as "name (number)", all of which must
  // work. An error the device returns is the answer to the read: it is expected on standard
  // output, with exit code 6.
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    const char* out;
  } cases[] = {
      {{"Analog Input", "1", "Present Value (85)"}, 0, "9.5\tReal\n"},
      {{"2", "1", "85"}, 0, "11.5\tReal\n"},
      {{"Analog Output", "1", "87", "--index", "0"}, 0, "16\tUnsigned Int\n"},
      {{"8", "1010", "77"}, 0, "Test device 1010\tCharacter String\n"},
      {{"Binary Value", "1", "Object Identifier (75)"}, 0, "Binary Value 1\tObject ID\n"},
      {{"Analog Value", "99", "85"}, 6, "Error: object / unknown-object (1/31)\n"},
      {{"Analog Value", "1", "Scale (187)"}, 6, "Error: property / unknown-property (2/32)\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"read", d.endpoint(), "--timeout", "10"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.out);
    const Program_Run r = cli(args);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    // Compares the whole output, so a stray extra line fails as well.
    EXPECT_EQ(r.out, c.out);
  }
}

// Structured values as an independent stack's demo device answered them
// (tests/peers/structured_device.js, written from the standard's encoding): printed as the
// tagged structure they are, an element of such an array read alone, and the same as JSON.
TEST(BacnetRead, StructuredValuesShowTheirTaggedStructure) {
  const std::string at = "127.0.0.23";
  // Chosen before the peer starts, because the script is told its port on the command line.
  const std::uint16_t port = free_udp_port(at);
  Node_Peer d({MOSAICOR_PEERS_DIR "/structured_device.js", "--interface", at, "--port", std::to_string(port)});
  ASSERT_BACNET_PEER(d);
  const std::string endpoint = at + ":" + std::to_string(port);
  const std::string day = "[0] {}\tConstructed\n";
  // Values with an application tag carry their type and print it, as the dates do. A context tag
  // does not say what its content is, so such a value appears as raw hex with the same number in
  // decimal: 0x10 is 16.
  const std::string first_event =
      "[0] {[1] {****-01-01 (Date), ****-12-31 (Date)}}\tConstructed\n[2] {}\tConstructed\n[3] 0x10 (16)\tContext\n";
  // Each array is read whole and by element, and the texts are built from the same pieces. Index 0
  // gives the count, 7, matching the seven `day` lines of the whole read; index 3 gives one of
  // them; index 1 of the other array gives exactly the `first_event` that its whole read begins
  // with.
  struct Case {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"17", "1", "123"}, day + day + day + day + day + day + day},
      {{"17", "1", "123", "--index", "0"}, "7\tUnsigned Int\n"},
      {{"17", "1", "123", "--index", "3"}, day},
      {{"17", "1", "38"},
       first_event + "[1] 0x01800001 (25165825)\tContext\n[2] {08:00:00.00 (Time), 21 (Real)}\tConstructed\n"
                     "[3] 0x08 (8)\tContext\n"},
      {{"17", "1", "38", "--index", "1"}, first_event},
      {{"17", "1", "32"}, "****-01-01\tDate\n****-12-31\tDate\n"},
      {{"17", "1", "54"}, "[0] 0x00800001 (8388609)\tContext\n[1] 0x55 (85)\tContext\n"},
      {{"20", "1", "142"}, "2023-01-03\tDate\n12:00:00.00\tTime\n"},
      {{"17", "1", "123", "--index", "3", "--json"},
       "{\n  \"values\": [\n    {\"constructed\": 0, \"items\": []}\n  ]\n}\n"},
      {{"17", "1", "38", "--index", "1", "--json"},
       "{\n  \"values\": [\n    {\"constructed\": 0, \"items\": [{\"constructed\": 1, \"items\": [{\"type\": \"Date\", "
       "\"value\": \"****-01-01\"}, {\"type\": \"Date\", \"value\": \"****-12-31\"}]}]},\n"
       "    {\"constructed\": 2, \"items\": []},\n    {\"context\": 3, \"hex\": \"10\"}\n  ]\n}\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args{"read", endpoint, "--timeout", "5"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // Names the property, and the option and its value where there are any; the size check keeps
    // cases of three arguments from being read past their end.
    SCOPED_TRACE(c.args[2] + (c.args.size() > 3 ? " " + c.args[3] + " " + c.args[4] : ""));
    const Program_Run r = cli(args);
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.out, c.out);
  }
}

}  // namespace
}  // namespace mosaicor::test
