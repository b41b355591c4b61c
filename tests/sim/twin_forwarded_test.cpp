// Who-Is as other hosts send it to the twin as a device: datagrams written byte by byte from
// the standard's BVLL (no codec of the program's). A BBMD forwards broadcasts only, so a
// forwarded Who-Is is answered to the asker the Forwarded-NPDU names, and a confirmed
// request in one (which no BBMD sends) is not answered at all. A Who-Is to the limited
// broadcast 255.255.255.255 (what many tools send) is answered once; sent from a loopback
// address it goes out on lo alone (the kernel routes a limited broadcast by its source).
#include <string>

#include "platform/udp_socket.h"
#include "tests/sim/twin_fixture.h"

namespace mosaicor {
namespace {

using namespace std::string_literals;

// BVLC type 0x81, a function, the whole length, then what follows.
std::string bvlc(char function, const std::string& rest) {
  const std::size_t n = rest.size() + 4;
  return "\x81"s + function + static_cast<char>(n >> 8) + static_cast<char>(n & 0xFF) + rest;
}
// The originator's B/IP address as a Forwarded-NPDU carries it: four octets and the port.
std::string bip_address(const platform::Udp_Peer& p) {
  std::string out;
  for (int shift : {24, 16, 8, 0}) out += static_cast<char>((p.address >> shift) & 0xFF);
  return out + static_cast<char>(p.port >> 8) + static_cast<char>(p.port & 0xFF);
}
const std::string kWhoIs = "\x01\x00\x10\x08"s;  // NPDU version 1, no control bits; Who-Is, no range
// ReadProperty (invoke 7) of the Device object's name, the wildcard instance, expecting a reply.
const std::string kReadName = "\x01\x04\x00\x05\x07\x0C\x0C\x02\x3F\xFF\xFF\x19\x4D"s;

bool is_i_am(const std::optional<platform::Udp_Datagram>& d) {
  return d && d->bytes.find("\x10\x00\xC4\x02"s) != std::string::npos;
}

TEST_F(TwinSnmp, AForwardedWhoIsIsAnsweredToItsAskerAndAForwardedRequestNotAtAll) {
  start_twin();
  wait_for_output(*twin, twin_output, "BACnet/IP device");
  Result<platform::Udp_Socket> bbmd = platform::Udp_Socket::bind(random_loopback(rd), 0);
  Result<platform::Udp_Socket> asker = platform::Udp_Socket::bind(random_loopback(rd), 0);
  ASSERT_TRUE(bbmd && asker);
  const Result<platform::Udp_Peer> asker_at = asker->local_peer();
  ASSERT_TRUE(asker_at) << asker_at.error();
  const Result<std::uint32_t> twin_ip = platform::resolve_ipv4(address);
  ASSERT_TRUE(twin_ip);
  const platform::Udp_Peer twin_at{*twin_ip, 47808};

  ASSERT_TRUE(bbmd->send_to(bvlc('\x04', bip_address(*asker_at) + kWhoIs), twin_at));
  EXPECT_TRUE(is_i_am(asker->receive(3s))) << "the I-Am goes to the asker the BBMD named\n" << twin_output;
  EXPECT_FALSE(bbmd->receive(300ms)) << "nothing goes back to the BBMD";

  ASSERT_TRUE(bbmd->send_to(bvlc('\x04', bip_address(*asker_at) + kReadName), twin_at));
  EXPECT_FALSE(asker->receive(1s)) << "a forwarded confirmed request is forged: no answer";
  EXPECT_FALSE(bbmd->receive(100ms));
  // The same request as the asker's own unicast is answered: the request itself was sound.
  ASSERT_TRUE(asker->send_to(bvlc('\x0A', kReadName), twin_at));
  const std::optional<platform::Udp_Datagram> ack = asker->receive(3s);
  ASSERT_TRUE(ack);
  EXPECT_NE(ack->bytes.find("\x30\x07\x0C"s), std::string::npos);  // Complex-ACK of invoke 7, ReadProperty
}

TEST_F(TwinSnmp, AWhoIsToTheLimitedBroadcastIsAnsweredOnce) {
  const std::uint16_t bacnet_port = static_cast<std::uint16_t>(20000 + rd() % 20000);
  std::vector<std::string> args = twin_args();
  args.insert(args.end(), {"--bacnet-port", std::to_string(bacnet_port)});
  auto child = platform::Child_Process::start(program_path("gw48153-sim").string(), args, true);
  ASSERT_TRUE(child) << child.error();
  twin.emplace(std::move(*child));
  wait_for_output(*twin, twin_output, "BACnet/IP device");
  EXPECT_FALSE(contains(twin_output, "255.255.255.255 not received")) << twin_output;
  Result<platform::Udp_Socket> asker = platform::Udp_Socket::bind(random_loopback(rd), 0);
  ASSERT_TRUE(asker && asker->allow_broadcast());
  const Result<std::uint32_t> limited = platform::resolve_ipv4("255.255.255.255");
  ASSERT_TRUE(limited);
  ASSERT_TRUE(asker->send_to(bvlc('\x0B', kWhoIs), platform::Udp_Peer{*limited, bacnet_port}));
  EXPECT_TRUE(is_i_am(asker->receive(3s))) << twin_output;
  EXPECT_FALSE(asker->receive(300ms)) << "one I-Am, not one a socket";
}

}  // namespace
}  // namespace mosaicor
