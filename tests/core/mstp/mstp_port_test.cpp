// The BACnet client over the MS/TP data link, on a simulated line to a device that is a
// master node of its own (time moves only as the port waits): the client's Who-Is and
// ReadProperty cross the token ring unchanged, and what the port refuses or reports.
#include <gtest/gtest.h>

#include "core/bacnet/apdu.h"
#include "core/bacnet/client.h"
#include "core/bacnet/npdu.h"
#include "core/bacnet/services.h"
#include "core/mstp/mstp_port.h"

namespace mosaicor::mstp {
namespace {

using namespace std::chrono_literals;
using namespace mosaicor::bacnet;

Node_Settings node_settings(std::uint8_t mac) {
  Node_Settings s;
  s.mac = mac;
  s.max_master = 5;
  s.timing = timing_for_baud(38400);
  return s;
}

// The line to one device at MAC 1 (instance 1001, named "AHU-1").
class Device_Line final : public Byte_Link {
 public:
  Clock::time_point t{};
  Master_Node device;
  explicit Device_Line(std::uint8_t mac = 1) : device(node_settings(mac), t) {}
  int read_property_requests = 0;

  Status write(std::string_view octets) override {
    t += device.settings().timing.octet_time() * static_cast<long>(octets.size());
    device.receive(octets, t);
    answer();
    return {};
  }
  Result<Received_Octets> read(std::chrono::microseconds wait) override {
    const Clock::time_point end = t + wait;
    for (;;) {
      device.run(t);
      answer();
      std::string out;
      while (std::optional<Transmission> tx = device.take_transmission(t)) out += tx->octets;
      if (!out.empty()) {
        t += device.settings().timing.octet_time() * static_cast<long>(out.size());
        return Received_Octets{out, t};
      }
      if (t >= end) return Received_Octets{{}, t};
      t = std::min(end, std::max(t + 1us, device.next_deadline()));
    }
  }
  Clock::time_point now() const override { return t; }

 private:
  void answer() {
    while (std::optional<Received_Npdu> r = device.take_received()) {
      const std::optional<Npdu> n = decode_npdu(r->npdu);
      if (!n) continue;
      const std::optional<Apdu> a = decode_apdu(n->apdu);
      if (!a) continue;
      if (a->type == Pdu_Type::Unconfirmed_Request && a->service == service::kWhoIs) {
        const std::string i_am = encode_i_am(I_Am{1001, 480, 3, 260});
        device.queue(kBroadcastMac, encode_npdu(Npdu{}, encode_apdu(unconfirmed_request(service::kIAm, i_am))), false);
      } else if (a->type == Pdu_Type::Confirmed_Request && a->service == service::kReadProperty) {
        ++read_property_requests;
        const std::optional<Property_Ref> ref = decode_read_property(a->service_data);
        const std::string ack = encode_read_property_ack(*ref, {Value::of_text("AHU-1")});
        device.queue(r->source, encode_npdu(Npdu{}, encode_apdu(complex_ack(a->invoke_id, service::kReadProperty, ack))), false);
      }
    }
  }
};

TEST(MstpPort, TheClientFindsAndReadsADeviceAcrossTheTokenRing) {
  Device_Line line;
  Mstp_Port port(line, node_settings(3));
  ASSERT_TRUE(port.join(60s));  // the device makes the token and polls 2, then 3
  Client client(port, Client_Options{1000ms, 2, 5, kMstpMaxApduCode});
  ASSERT_TRUE(client.send_who_is(Ip_Endpoint{0xFFFFFFFF, kDefaultPort}, true));
  const std::vector<Found_Device> found = client.collect_i_ams(500ms, [](const Found_Device&) { return true; });
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].i_am.device_instance, 1001u);
  EXPECT_EQ(mac_of(found[0].address.ip), std::optional<std::uint8_t>(1));

  const Property_Read name = client.read_property(found[0].address, {{8, 1001}, property::kObjectName});
  ASSERT_TRUE(name.ok()) << outcome_text(name.outcome, name.error, name.reason, name.message);
  ASSERT_EQ(name.values.size(), 1u);
  EXPECT_EQ(name.values[0].bytes, "AHU-1");
  EXPECT_EQ(line.read_property_requests, 1);  // answered after a Reply-Postponed, not retried
  EXPECT_GE(port.node().counts().replies_postponed, 1u);
  EXPECT_EQ(port.node().next_station(), 1);
}

TEST(MstpPort, RefusesWhatNoFrameCarriesAndReportsADuplicateMac) {
  Device_Line line;
  Mstp_Port port(line, node_settings(3));
  const std::string too_long = encode_message(unconfirmed_request(service::kWhoIs, std::string(600, 'x')), std::nullopt);
  const Status s = port.send(too_long, mac_endpoint(1));
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().find("longer than an MS/TP frame carries (501)"), std::string::npos) << s.error();
  EXPECT_FALSE(port.send(encode_message(unconfirmed_request(service::kWhoIs, ""), std::nullopt),
                         Ip_Endpoint{0x7F000001, kDefaultPort}));

  Device_Line twin(3);  // the device has the port's MAC
  Mstp_Port clash(twin, node_settings(3));
  EXPECT_FALSE(clash.join(5s));
  EXPECT_NE(clash.failure().find("another MS/TP station sends with MAC 3"), std::string::npos) << clash.failure();
  EXPECT_FALSE(clash.send(encode_message(unconfirmed_request(service::kWhoIs, ""), std::nullopt), mac_endpoint(1)));
}

// A station is a MAC with port 0 on this link (where BACnet/IP would take port 0 for no
// device); MAC 255 and the node's own MAC never are, and no Forwarded-NPDU is believed.
TEST(MstpPort, BelievesStationsByMacButNeverTheBroadcastOrItself) {
  Device_Line line;
  Mstp_Port port(line, node_settings(3));
  const Sender_Rule rule = port.sender_rule();
  for (const std::uint8_t mac : {0, 1, 127, 200})
    EXPECT_FALSE(never_a_device(mac_endpoint(mac), rule)) << int(mac);
  EXPECT_TRUE(never_a_device(mac_endpoint(kBroadcastMac), rule));
  EXPECT_TRUE(never_a_device(mac_endpoint(3), rule));
  EXPECT_TRUE(never_a_device(Ip_Endpoint{0x7F000005, kDefaultPort}, rule));
  EXPECT_TRUE(never_a_device(mac_endpoint(1), Sender_Rule{}));  // the same endpoint over BACnet/IP

  Message forwarded;
  forwarded.from.ip = mac_endpoint(1);
  forwarded.link_from = mac_endpoint(1);
  forwarded.forwarded = true;
  forwarded.apdu.type = Pdu_Type::Unconfirmed_Request;
  EXPECT_FALSE(untrusted_sender(forwarded, rule).empty());
  forwarded.forwarded = false;
  EXPECT_EQ(untrusted_sender(forwarded, rule), "");
}

}  // namespace
}  // namespace mosaicor::mstp
