// read and discover against hosts that answer for other devices: each hostile host is a
// socket of the test that keeps sending datagrams written byte by byte from the BACnet/IP
// annex (no codec of ours), to the command directly or through a BBMD of tests/peers that
// passes on what a peer BBMD forwards, as real BBMDs do.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/udp_socket.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"

namespace mosaicor::test {
namespace {

using namespace std::chrono_literals;

std::string u16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string address_bytes(const std::string& address, std::uint16_t port) {
  const std::uint32_t a = *parse_ipv4_literal(address);
  return std::string{static_cast<char>(a >> 24), static_cast<char>(a >> 16), static_cast<char>(a >> 8),
                     static_cast<char>(a)} + u16(port);
}
// BVLC 0x81, function, length; NPDU version 1, no control bits; then the APDU.
std::string original_unicast(const std::string& apdu) {
  return "\x81\x0A" + u16(static_cast<unsigned>(apdu.size()) + 6) + std::string("\x01\x00", 2) + apdu;
}
std::string forwarded(const std::string& origin, std::uint16_t port, const std::string& apdu) {
  return "\x81\x04" + u16(static_cast<unsigned>(apdu.size()) + 12) + address_bytes(origin, port) +
         std::string("\x01\x00", 2) + apdu;
}
// Complex-ACK of ReadProperty under each invoke id: Analog Value 1, Present Value, Real 66.6.
std::vector<std::string> forged_acks() {
  std::vector<std::string> out;
  for (int id = 0; id < 256; ++id)
    out.push_back(std::string("\x30", 1) + static_cast<char>(id) +
                  std::string("\x0C\x0C\x00\x80\x00\x01\x19\x55\x3E\x44\x42\x85\x33\x33\x3F", 15));
  return out;
}
// I-Am of device 6666.
const std::string kIAm("\x10\x00\xC4\x02\x00\x1A\x0A\x22\x05\xC4\x91\x03\x21\x63", 14);

// Sends `datagrams` to `to` again and again until destroyed.
class Hostile_Host {
 public:
  Hostile_Host(const std::string& address, std::vector<std::string> datagrams, platform::Udp_Peer to)
      : socket_(platform::Udp_Socket::bind(address, 0)), datagrams_(std::move(datagrams)), to_(to) {
    EXPECT_TRUE(socket_) << socket_.error();
    if (socket_) thread_ = std::thread([this] { run(); });
  }
  ~Hostile_Host() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  std::uint16_t port() const { return socket_ ? socket_->local_peer()->port : 0; }

 private:
  void run() {
    while (!stop_) {
      for (const std::string& d : datagrams_) (void)socket_->send_to(d, to_);
      std::this_thread::sleep_for(20ms);
    }
  }
  Result<platform::Udp_Socket> socket_;
  std::vector<std::string> datagrams_;
  platform::Udp_Peer to_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

platform::Udp_Peer peer(const std::string& address, std::uint16_t port) { return {*parse_ipv4_literal(address), port}; }

TEST(BacnetSenderTrust, ReadPrintsNoValueForgedByAnotherHost) {
  const std::string local = "127.0.0.71";
  const std::uint16_t local_port = free_udp_port(local);
  const std::string silent = "127.0.0.72";
  const std::uint16_t silent_port = free_udp_port(silent);

  // A Forwarded-NPDU naming the silent device, sent by a host that is no BBMD.
  std::vector<std::string> wrapped;
  for (const std::string& ack : forged_acks()) wrapped.push_back(forwarded(silent, silent_port, ack));
  const Hostile_Host forger("127.0.0.73", wrapped, peer(local, local_port));
  const Program_Run r = run_cli({"read", silent + ":" + std::to_string(silent_port), "2", "1", "85", "--local",
                                 local + ":" + std::to_string(local_port), "--timeout", "0.6"});
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 4) << r.out_and_err();
  EXPECT_FALSE(contains(r.out, "66.6")) << r.out;
}

TEST(BacnetSenderTrust, ReadThroughABbmdTakesNoAnswerTheBbmdForwards) {
  // A served host that answers only by unicast to the BBMD, which forwards it to its foreign
  // devices as a Forwarded-NPDU from the host's own address: the address the read asks.
  const std::string hostile = "127.0.0.74";
  const std::uint16_t hostile_port = free_udp_port(hostile);
  Bbmd_Peer bbmd({.address = "127.0.0.75", .serve = {hostile + ":" + std::to_string(hostile_port)}});
  ASSERT_BACNET_PEER(bbmd);
  std::vector<std::string> unicast;
  for (const std::string& ack : forged_acks()) unicast.push_back(original_unicast(ack));
  Result<platform::Udp_Socket> socket = platform::Udp_Socket::bind(hostile, hostile_port);
  ASSERT_TRUE(socket) << socket.error();
  std::atomic<bool> stop{false};
  std::thread forger([&] {
    while (!stop) {
      for (const std::string& d : unicast) (void)socket->send_to(d, peer("127.0.0.75", bbmd.port()));
      std::this_thread::sleep_for(20ms);
    }
  });
  const Program_Run r = run_cli({"read", hostile + ":" + std::to_string(hostile_port), "2", "1", "85", "--bbmd",
                                 bbmd.endpoint(), "--local", "127.0.0.76:0", "--timeout", "0.6"});
  stop = true;
  forger.join();
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 4) << r.out_and_err();
  EXPECT_FALSE(contains(r.out, "66.6")) << r.out;
  EXPECT_EQ(bbmd.events("registered").size(), 1u) << r.err;
}

TEST(BacnetSenderTrust, DiscoveryThroughABbmdListsOnlyRealDevices) {
  Bacnet_Peer device({.address = "127.0.0.77", .instance = 7777});
  ASSERT_BACNET_PEER(device);
  const std::string peer_bbmd = "127.0.0.78";
  const std::uint16_t peer_port = free_udp_port(peer_bbmd);
  Bbmd_Peer bbmd({.address = "127.0.0.79", .serve = {device.endpoint(), peer_bbmd + ":" + std::to_string(peer_port)}});
  ASSERT_BACNET_PEER(bbmd);
  const std::string local = "127.0.0.80";
  const std::uint16_t local_port = free_udp_port(local);

  // What a hostile peer BBMD forwards (the BBMD passes it on as it came), and what a host that
  // is no BBMD sends the command itself.
  Result<platform::Udp_Socket> socket = platform::Udp_Socket::bind(peer_bbmd, peer_port);
  ASSERT_TRUE(socket) << socket.error();
  const std::vector<std::string> through_bbmd = {
      forwarded("0.0.0.0", 0, kIAm), forwarded("255.255.255.255", 47808, kIAm),
      forwarded("127.255.255.255", 47808, kIAm), forwarded(local, local_port, kIAm)};
  std::atomic<bool> stop{false};
  std::thread relay([&] {
    while (!stop) {
      for (const std::string& d : through_bbmd) (void)socket->send_to(d, peer("127.0.0.79", bbmd.port()));
      std::this_thread::sleep_for(20ms);
    }
  });
  const Hostile_Host stranger("127.0.0.81", {forwarded("127.0.0.82", 47808, kIAm)}, peer(local, local_port));

  const Program_Run r = run_cli({"discover", "--bbmd", bbmd.endpoint(), "--local", local + ":" + std::to_string(local_port),
                                 "--timeout", "1.5", "--json"});
  stop = true;
  relay.join();
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(contains(r.out, "\"instance\": 7777")) << r.out;
  for (const std::string& forged : {std::string("6666"), std::string("0.0.0.0"), std::string("255.255.255.255"),
                                    std::string("127.255.255.255"), local, std::string("127.0.0.82")})
    EXPECT_FALSE(contains(r.out, forged)) << forged << "\n" << r.out;
}

}  // namespace
}  // namespace mosaicor::test
