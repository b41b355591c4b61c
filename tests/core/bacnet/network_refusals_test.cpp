// Refusals from the way to a device end the wait at once and say what refused, by name: a
// router's Reject-Message-To-Network, a BBMD's Distribute-Broadcast-To-Network NAK and the
// device's own Reject. The refusing peers' datagrams are written byte by byte from the
// standard (BVLC, NPDU network message, APDU).
#include <gtest/gtest.h>

#include <algorithm>

#include "core/bacnet/client.h"
#include "core/bacnet/discovery.h"
#include "core/bacnet/foreign_device.h"
#include "tests/core/bacnet/queued_network.h"

namespace mosaicor::bacnet {
namespace {

using namespace std::chrono_literals;

const Ip_Endpoint kRouter{0x0A000001, 47808};   // 10.0.0.1
const Ip_Endpoint kOther{0x0A000009, 47808};    // 10.0.0.9
const Ip_Endpoint kSelf{0xC0A80105, 47809};

// Reject-Message-To-Network: BVLC Original-Unicast, NPDU version 1 with the network-message
// bit, message type 0x03, the reason and the network.
std::string router_reject(std::uint8_t reason, std::uint16_t network) {
  return std::string("\x81\x0A\x00\x0A\x01\x80\x03", 7) + static_cast<char>(reason) + static_cast<char>(network >> 8) +
         static_cast<char>(network & 0xFF);
}

// Answers each datagram sent with what `reply` gives (from whom it says), and counts them.
class Refusing_Network final : public Queued_Network {
 public:
  std::function<std::vector<Datagram>(std::string_view bytes)> reply;
  int sent = 0;

  Status send(std::string_view bytes, const Ip_Endpoint&) override {
    ++sent;
    for (Datagram& d : reply(bytes)) incoming.push_back(std::move(d));
    return {};
  }
};

TEST(NetworkRefusals, ARouterThatCannotReachTheNetworkEndsTheReadWithItsReason) {
  struct Case {
    const char* name;
    Datagram refusal;
    int sent;             // 1: ended at the refusal; 3: every attempt waited its time
    const char* message;  // in the result's message
  };
  // The datagram cut to nine bytes, its BVLC length saying nine: the NPDU ends early.
  const std::string cut_short = [] {
    std::string d = router_reject(1, 5).substr(0, 9);
    d[3] = '\x09';
    return d;
  }();
  const Case cases[] = {
      {"no route", {router_reject(1, 5), kRouter}, 1,
       "the router at 10.0.0.1:47808 rejected the message to network 5 (no route to the network)"},
      {"busy", {router_reject(2, 5), kRouter}, 1, "(the router is busy)"},
      {"a reason beyond the standard's", {router_reject(77, 5), kRouter}, 1, "(reason 77)"},
      {"another network", {router_reject(1, 6), kRouter}, 3, ""},
      {"from a host that is not the router", {router_reject(1, 5), kOther}, 3, ""},
      {"cut short", {cut_short, kRouter}, 3, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Refusing_Network network;
    network.reply = [&](std::string_view) { return std::vector<Datagram>{c.refusal}; };
    Client client(network, {30ms, 2, 5, 5});
    const Property_Read r = client.read_property({kRouter, Network_Address{5, "\x0C"}}, {{2, 1}, 85});
    EXPECT_EQ(r.outcome, Outcome::No_Answer);
    EXPECT_EQ(network.sent, c.sent);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

TEST(NetworkRefusals, ABbmdThatRefusesToDistributeEndsTheDiscoveryAtOnce) {
  const std::string nak("\x81\x00\x00\x06\x00\x60", 6);
  const std::string ok("\x81\x00\x00\x06\x00\x00", 6);
  const std::string i_am("\x81\x0A\x00\x14\x01\x00\x10\x00\xC4\x02\x00\x00\x07\x22\x05\xC4\x91\x03\x21\x63", 20);
  struct Case {
    const char* name;
    Ip_Endpoint nak_from;
    bool refused;
  };
  for (const Case& c : {Case{"from the BBMD", kRouter, true}, Case{"from another host", kOther, false}}) {
    SCOPED_TRACE(c.name);
    Refusing_Network network;
    network.reply = [&](std::string_view bytes) {
      if (bytes[1] == '\x05') return std::vector<Datagram>{{ok, kRouter}};
      if (bytes[1] == '\x09') return std::vector<Datagram>{{nak, c.nak_from}, {i_am, {0x0A000007, 47808}}};
      return std::vector<Datagram>{};
    };
    Foreign_Device_Port port(network, {kRouter, 60, kSelf, 100ms, 0});
    ASSERT_TRUE(port.register_device().ok());
    Client client(port, {30ms, 0, 5, 5});
    const Result<Discovery> found = discover_devices(client, {{{0xFFFFFFFF, 47808}, true, {}}}, 300ms);
    if (c.refused) {
      ASSERT_FALSE(found);
      EXPECT_EQ(found.error_kind(), Error_Kind::Refused);
      EXPECT_EQ(found.error(), "the BBMD at 10.0.0.1:47808 refused to distribute the Who-Is "
                               "(Distribute-Broadcast-To-Network NAK)");
      EXPECT_TRUE(std::any_of(network.incoming.begin(), network.incoming.end(),
                              [&](const Datagram& d) { return d.bytes == i_am; }))
          << "the I-Am after the refusal is not waited for";
    } else {
      ASSERT_TRUE(found) << found.error();
      EXPECT_EQ(found->devices.size(), 1u);
    }
  }
}

TEST(NetworkRefusals, RejectAndAbortReasonsByName) {
  EXPECT_EQ(outcome_text(Outcome::Reject, {}, 9), "Reject (unrecognized service)");
  EXPECT_EQ(outcome_text(Outcome::Reject, {}, 4), "Reject (invalid tag)");
  EXPECT_EQ(outcome_text(Outcome::Reject, {}, 200), "Reject (reason 200)");
  EXPECT_EQ(outcome_text(Outcome::Abort, {}, 4), "Abort (segmentation not supported)");
  EXPECT_EQ(outcome_text(Outcome::Abort, {}, 9), "Abort (out of resources)");
}

}  // namespace
}  // namespace mosaicor::bacnet
