// Whose datagrams the client believes: hostile senders written byte by byte from the
// BACnet/IP annex (BVLC, NPDU, APDU), not with the codec, over a fake network on which
// nothing answers but the hostile host and, where one is used, the BBMD.
#include <gtest/gtest.h>

#include "core/bacnet/client.h"
#include "core/bacnet/foreign_device.h"
#include "tests/core/bacnet/queued_network.h"

namespace mosaicor::bacnet {
namespace {

using namespace std::chrono_literals;

// Ready-made APDUs are wrapped in different envelopes (Original-Unicast or Forwarded-NPDU) and
// queued with different sender addresses, and the tests check which of them the client takes. A
// request leaves through the client, and through the foreign-device port where a BBMD is used,
// into the fake network's send, which queues the case's datagram at once; the client then finds it
// in receive. The replies must therefore be set on the network before the client sends. The last
// test needs no network: it decodes datagrams and asks asker_of where the answer goes.
const Ip_Endpoint kBbmd{0x0A000001, 47808};       // 10.0.0.1
const Ip_Endpoint kSelf{0xC0A80105, 47809};       // 192.168.1.5, this port as the BBMD sees it
const Ip_Endpoint kDevice{0x0A000005, 47808};     // 10.0.0.5: the device asked, silent
const Ip_Endpoint kHostile{0x0A000009, 47808};    // 10.0.0.9: any other host
constexpr std::uint32_t kSubnetBroadcast = 0xC0A801FF;  // 192.168.1.255

// High byte first, as BVLC lengths are written: 23 becomes 00 17.
std::string u16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }
std::string address_bytes(const Ip_Endpoint& e) {
  return {static_cast<char>(e.address >> 24), static_cast<char>(e.address >> 16), static_cast<char>(e.address >> 8),
          static_cast<char>(e.address), static_cast<char>(e.port >> 8), static_cast<char>(e.port & 0xFF)};
}
// BVLC type 0x81, function, length; NPDU version 1, no control bits.
std::string original_unicast(const std::string& apdu) {
  // The length counts the whole datagram: 4 bytes of BVLC, 2 of NPDU and the APDU, so the 17-byte
  // ACK gives 23. The NPDU needs its explicit size because a literal with a zero byte would
  // otherwise end there.
  return "\x81\x0A" + u16(static_cast<unsigned>(apdu.size()) + 6) + std::string("\x01\x00", 2) + apdu;
}
// Six bytes longer than the unicast form, for the origin between BVLC header and NPDU: the 17-byte
// ACK gives 29. The origin is only what the datagram claims; who really sent it is the Datagram's
// own address.
std::string forwarded(const Ip_Endpoint& origin, const std::string& apdu) {
  return "\x81\x04" + u16(static_cast<unsigned>(apdu.size()) + 12) + address_bytes(origin) +
         std::string("\x01\x00", 2) + apdu;
}
// Complex-ACK of ReadProperty: Analog Value 1, Present Value, Real 66.6.
std::string forged_ack(std::uint8_t invoke_id) {
  // The invoke id is the request's own, so the client cannot drop the ACK for a wrong id and only
  // the sender is left to judge.
  return std::string("\x30", 1) + static_cast<char>(invoke_id) +
         std::string("\x0C\x0C\x00\x80\x00\x01\x19\x55\x3E\x44\x42\x85\x33\x33\x3F", 15);
}
// I-Am of device 7: max APDU 1476, no segmentation, vendor 99.
const std::string kIAm("\x10\x00\xC4\x02\x00\x00\x07\x22\x05\xC4\x91\x03\x21\x63", 14);

// The network: a BBMD that takes every registration, and a hostile host that answers each
// request (or each Who-Is) with the datagram the case gives, whoever was asked.
class Hostile_Network final : public Queued_Network {
 public:
  // An empty function leaves confirmed requests unanswered.
  std::function<Datagram(std::uint8_t invoke_id)> answer;  // to a confirmed request
  std::vector<Datagram> i_ams;                             // to a Who-Is

  Status send(std::string_view bytes, const Ip_Endpoint& to) override {
    const auto function = static_cast<std::uint8_t>(bytes[1]);
    // Result code 0 accepts the registration, but only one sent to the BBMD's address.
    if (function == 0x05 && to == kBbmd) incoming.push_back({std::string("\x81\x00\x00\x06\x00\x00", 6), kBbmd});
    // The APDU starts after 4 bytes of BVLC and 2 of NPDU; a Who-Is distributed by the BBMD keeps
    // that layout. A shorter datagram gives an empty view, since substr throws on a start beyond
    // the end.
    const std::string_view apdu = bytes.substr(bytes.size() >= 6 ? 6 : bytes.size());
    // A high nibble of 0 marks a Confirmed-Request, whose invoke id is its third byte, hence the
    // size above 2. A registration is just 6 bytes, leaves no APDU and gets no forged answer.
    if (!apdu.empty() && (static_cast<std::uint8_t>(apdu[0]) >> 4) == 0 && answer && apdu.size() > 2)
      incoming.push_back(answer(static_cast<std::uint8_t>(apdu[2])));
    if (apdu.size() >= 2 && apdu[0] == '\x10' && apdu[1] == '\x08') incoming.insert(incoming.end(), i_ams.begin(), i_ams.end());
    return {};
  }
};

// The network is declared before the foreign-device port because that port sends its removal
// through the network when it is destroyed; members go in reverse order, so the network must be
// the one that outlives it.
struct Ports {
  Hostile_Network network;
  std::optional<Foreign_Device_Port> foreign;
  explicit Ports(bool with_bbmd) {
    if (!with_bbmd) return;
    // No retries and a 100 ms wait: the Result is queued during the send, so one attempt is
    // enough. With 60 s to live the renewal is due at 30 s, long after a case has ended.
    foreign.emplace(network, Foreign_Device_Options{kBbmd, 60, kSelf, 100ms, 0});
    // EXPECT and not ASSERT, which returns from the function and does not compile in a
    // constructor.
    EXPECT_TRUE(foreign->register_device().ok());
  }
  // The cast gives both arms of the conditional a common type; the two port classes do not convert
  // to each other.
  Datagram_Port& port() { return foreign ? static_cast<Datagram_Port&>(*foreign) : network; }
};

// One retry of 30 ms, so a read that ends in No_Answer has been sent twice and had the forged
// datagram offered both times.
const Client_Options kQuick{30ms, 1, 5, 5};

TEST(SenderRule, AReadTakesAnAnswerOnlyFromTheDeviceAsked) {
  struct Case {
    const char* name;
    bool with_bbmd;
    std::function<Datagram(std::uint8_t)> answer;
    Outcome outcome;
  };
  // The ACK is the same throughout, and only envelope and sender change. Even the BBMD cannot
  // forward it: a Forwarded-NPDU carries a broadcast, while the answer to a read comes by unicast
  // from the device itself.
  const Case cases[] = {
      {"forwarded by a host where no BBMD is used", false,
       [](std::uint8_t id) { return Datagram{forwarded(kDevice, forged_ack(id)), kHostile}; }, Outcome::No_Answer},
      {"forwarded by a host that is not the BBMD", true,
       [](std::uint8_t id) { return Datagram{forwarded(kDevice, forged_ack(id)), kHostile}; }, Outcome::No_Answer},
      {"an answer forwarded by the BBMD itself", true,
       [](std::uint8_t id) { return Datagram{forwarded(kDevice, forged_ack(id)), kBbmd}; }, Outcome::No_Answer},
      {"a unicast answer from another host", true,
       [](std::uint8_t id) { return Datagram{original_unicast(forged_ack(id)), kHostile}; }, Outcome::No_Answer},
      {"the device's own unicast answer", true,
       [](std::uint8_t id) { return Datagram{original_unicast(forged_ack(id)), kDevice}; }, Outcome::Ack},
      {"the device's own answer where no BBMD is used", false,
       [](std::uint8_t id) { return Datagram{original_unicast(forged_ack(id)), kDevice}; }, Outcome::Ack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ports ports(c.with_bbmd);
    ports.network.answer = c.answer;
    Client client(ports.port(), kQuick);
    const Property_Read r = client.read_property({kDevice, std::nullopt}, {{2, 1}, 85});
    EXPECT_EQ(r.outcome, c.outcome) << outcome_text(r.outcome, r.error, r.reason, r.message);
  }
}

TEST(SenderRule, DiscoveryListsOnlyDevicesItsBbmdForwardsFromRealAddresses) {
  struct Case {
    const char* name;
    Datagram i_am;
    bool listed;
  };
  // The I-Am is always device 7's, so a case is listed or not by its origin alone. The loopback
  // broadcast is 127.255.255.255.
  const Case cases[] = {
      {"claiming 0.0.0.0:0", {forwarded({0, 0}, kIAm), kBbmd}, false},
      {"claiming 255.255.255.255", {forwarded({0xFFFFFFFF, 47808}, kIAm), kBbmd}, false},
      {"claiming the loopback broadcast", {forwarded({0x7FFFFFFF, 47808}, kIAm), kBbmd}, false},
      {"claiming the subnet broadcast the Who-Is went to", {forwarded({kSubnetBroadcast, 47808}, kIAm), kBbmd}, false},
      {"claiming this port's own address", {forwarded(kSelf, kIAm), kBbmd}, false},
      {"claiming port 0", {forwarded({0x0A000007, 0}, kIAm), kBbmd}, false},
      {"relayed by a host that is not the BBMD", {forwarded({0x0A000007, 47808}, kIAm), kHostile}, false},
      {"forwarded by the BBMD", {forwarded({0x0A000007, 47808}, kIAm), kBbmd}, true},
      {"sent by the device itself", {original_unicast(kIAm), {0x0A000007, 47808}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ports ports(true);
    ports.network.i_ams = {c.i_am};
    Client client(ports.port(), kQuick);
    // The port sends this to the BBMD, yet the address given here still counts: an I-Am claiming
    // it as its origin is dropped.
    ASSERT_TRUE(client.send_who_is({kSubnetBroadcast, 47808}, true));
    const std::vector<Found_Device> found = client.collect_i_ams(100ms);
    // ASSERT, since found[0] is read below.
    ASSERT_EQ(found.size(), c.listed ? 1u : 0u);
    if (c.listed) {
      EXPECT_EQ(found[0].address.ip, (Ip_Endpoint{0x0A000007, 47808}));
    }
  }
}

TEST(SenderRule, WithoutABbmdNoForwardedIAmCounts) {
  Hostile_Network network;
  // Both I-Ams name device 7 but come from different addresses, so the address found tells which
  // one was taken.
  network.i_ams = {{forwarded({0x0A000007, 47808}, kIAm), kHostile}, {original_unicast(kIAm), {0x0A000008, 47808}}};
  Client client(network, kQuick);
  ASSERT_TRUE(client.send_who_is({0x7FFFFFFF, 47808}, true));
  const std::vector<Found_Device> found = client.collect_i_ams(100ms);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].address.ip, (Ip_Endpoint{0x0A000008, 47808}));
}

// The device's side of the rule (the twin's): where a request is answered.
TEST(SenderRule, ADeviceAnswersTheSenderOrTheAskerAForwardedWhoIsNames) {
  const std::string who_is("\x10\x08", 2);
  // ReadProperty of Analog Value 1, Present Value, invoke id 1.
  const std::string read_property("\x00\x05\x01\x0C\x0C\x00\x80\x00\x01\x19\x55", 11);
  const Ip_Endpoint asker{0x0A000007, 47808};
  // The device's own address and its subnet broadcast are given to the rule; the last two cases
  // name them as asker and get no answer.
  const Sender_Rule rule{std::nullopt, kSelf, {kSubnetBroadcast}, std::nullopt};
  struct Case {
    const char* name;
    Datagram datagram;
    // Empty: nobody is answered, not even the BBMD that sent the datagram.
    std::optional<Ip_Endpoint> answered;
  };
  const Case cases[] = {
      {"a Who-Is from its sender", {original_unicast(who_is), kHostile}, kHostile},
      {"a ReadProperty from its sender", {original_unicast(read_property), kHostile}, kHostile},
      {"a Who-Is forwarded by a BBMD", {forwarded(asker, who_is), kBbmd}, asker},
      {"a forwarded ReadProperty, which no BBMD sends", {forwarded(asker, read_property), kBbmd}, std::nullopt},
      {"a forwarded Who-Is naming 0.0.0.0:0", {forwarded({0, 0}, who_is), kBbmd}, std::nullopt},
      {"a forwarded Who-Is naming the subnet broadcast", {forwarded({kSubnetBroadcast, 47808}, who_is), kBbmd},
       std::nullopt},
      {"a forwarded Who-Is naming the device itself", {forwarded(kSelf, who_is), kBbmd}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Message> m = decode_message(c.datagram.bytes, c.datagram.from);
    // Every datagram must decode, so an empty asker below comes from the rule and not from
    // malformed bytes.
    ASSERT_TRUE(m);
    EXPECT_EQ(asker_of(*m, rule), c.answered);
  }
}

}  // namespace
}  // namespace mosaicor::bacnet
