// Foreign-device registration over a fake link to a BBMD that answers as the test says,
// on a clock that moves only as the port waits: registration and its failures, broadcasts
// distributed by the BBMD, forwarded I-Ams, renewals at half the time to live, removal.
#include <gtest/gtest.h>

#include <deque>

#include "core/bacnet/client.h"
#include "core/bacnet/foreign_device.h"

namespace mosaicor::bacnet {
namespace {

using namespace std::chrono_literals;
using Clock = Foreign_Device_Port::Clock;

const Ip_Endpoint kBbmd{0x0A000001, 47808};   // 10.0.0.1
const Ip_Endpoint kSelf{0xC0A80105, 47809};   // 192.168.1.5
const Ip_Endpoint kDevice{0x0A000005, 47808}; // 10.0.0.5, behind the BBMD

std::string result_datagram(std::uint16_t code) {
  return encode_bvlc(Bvlc_Function::Result, std::string{static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)});
}

// The link to the BBMD: it answers each Register-Foreign-Device (and removal) with
// `answer` (none: silent), a distributed Who-Is with `forwarded`; time passes only in receive.
class Fake_Link final : public Datagram_Port {
 public:
  Clock::time_point now{};
  std::optional<std::uint16_t> answer = kBvlcSuccess;
  std::optional<std::string> forwarded;
  std::vector<std::pair<std::string, Ip_Endpoint>> sent;
  std::deque<Datagram> incoming;

  int sent_of(Bvlc_Function f) const {
    int n = 0;
    for (const auto& [bytes, to] : sent) n += static_cast<std::uint8_t>(bytes[1]) == static_cast<std::uint8_t>(f);
    return n;
  }
  Status send(std::string_view bytes, const Ip_Endpoint& to) override {
    sent.emplace_back(std::string(bytes), to);
    const auto f = static_cast<Bvlc_Function>(bytes[1]);
    if (to != kBbmd) return {};
    if ((f == Bvlc_Function::Register_Foreign_Device || f == Bvlc_Function::Delete_Foreign_Device_Table_Entry) && answer)
      incoming.push_back({result_datagram(*answer), kBbmd});
    if (f == Bvlc_Function::Distribute_Broadcast_To_Network && forwarded) incoming.push_back({*forwarded, kBbmd});
    return {};
  }
  std::optional<Datagram> receive(std::chrono::milliseconds timeout) override {
    if (incoming.empty()) {
      now += timeout;
      return std::nullopt;
    }
    Datagram d = incoming.front();
    incoming.pop_front();
    return d;
  }
};

struct Fixture {
  Fake_Link link;
  Foreign_Device_Port port;
  explicit Fixture(std::uint16_t ttl = 10)
      : port(link, {kBbmd, ttl, kSelf, 1000ms, 2}, [this] { return link.now; }) {}
};

TEST(ForeignDevice, TheCodecsBytes) {
  EXPECT_EQ(encode_register_foreign_device(300), std::string("\x81\x05\x00\x06\x01\x2C", 6));
  EXPECT_EQ(encode_delete_foreign_device_entry(kSelf), std::string("\x81\x08\x00\x0A\xC0\xA8\x01\x05\xBA\xC1", 10));
  const std::string who_is = encode_message(unconfirmed_request(service::kWhoIs, encode_who_is({})), std::nullopt, true);
  const std::optional<std::string> distributed = distribute_broadcast_of(who_is);
  ASSERT_TRUE(distributed);
  EXPECT_EQ(*distributed, "\x81\x09" + who_is.substr(2));
  EXPECT_FALSE(distribute_broadcast_of(encode_message(unconfirmed_request(service::kWhoIs, ""), std::nullopt, false)));
  EXPECT_EQ(bvlc_result_text(0x0030), "Register-Foreign-Device NAK");
  EXPECT_EQ(bvlc_result_text(0x0090), "result 0x0090");
}

TEST(ForeignDevice, RegistrationDoneRefusedOrUnanswered) {
  struct Case {
    std::optional<std::uint16_t> answer;
    Registration::Outcome outcome;
    std::string message;
    int attempts;
  };
  const Case cases[] = {
      {kBvlcSuccess, Registration::Outcome::Done, "", 1},
      {kRegisterForeignDeviceNak, Registration::Outcome::Refused,
       "the BBMD at 10.0.0.1:47808 refused the registration as a foreign device (Register-Foreign-Device NAK)", 1},
      {std::nullopt, Registration::Outcome::No_Answer,
       "no answer from the BBMD at 10.0.0.1:47808 to the registration as a foreign device (3 attempts in 3 s)", 3},
  };
  for (const Case& c : cases) {
    Fixture f;
    f.link.answer = c.answer;
    const Registration r = f.port.register_device();
    EXPECT_EQ(r.outcome, c.outcome) << r.message;
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(f.port.registered(), r.ok());
    EXPECT_EQ(f.link.sent_of(Bvlc_Function::Register_Foreign_Device), c.attempts);
    EXPECT_EQ(f.link.sent.back().second, kBbmd);
  }
  // A cancel ends the wait at once.
  Fixture f;
  f.link.answer.reset();
  const std::atomic<bool> cancel{true};
  EXPECT_EQ(f.port.register_device(&cancel).outcome, Registration::Outcome::Cancelled);
}

TEST(ForeignDevice, WhoIsGoesThroughTheBbmdAndForwardedIAmsListTheirOrigin) {
  Fixture f;
  ASSERT_TRUE(f.port.register_device().ok());
  // The I-Am as the BBMD relays it: the device's own address in front of its NPDU.
  const std::string i_am = encode_message(unconfirmed_request(service::kIAm, encode_i_am({4711, 1476, 3, 999})),
                                          std::nullopt, false);
  f.link.forwarded = encode_bvlc(Bvlc_Function::Forwarded_Npdu,
                                 std::string("\x0A\x00\x00\x05\xBA\xC0", 6) + i_am.substr(4));
  Client client(f.port);
  ASSERT_TRUE(client.send_who_is({0xFFFFFFFF, 47808}, true));
  EXPECT_EQ(f.link.sent.back().second, kBbmd);
  EXPECT_EQ(f.link.sent_of(Bvlc_Function::Distribute_Broadcast_To_Network), 1);
  const std::vector<Found_Device> found = client.collect_i_ams(50ms);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].address, (Device_Address{kDevice, std::nullopt}));
  EXPECT_EQ(found[0].i_am.device_instance, 4711u);
  // A unicast goes where it was sent.
  ASSERT_TRUE(client.send_who_is(kDevice, false));
  EXPECT_EQ(f.link.sent.back().second, kDevice);
}

TEST(ForeignDevice, RenewedAtHalfTheTimeToLiveAndTheResultsStayInside) {
  Fixture f(10);
  ASSERT_TRUE(f.port.register_device().ok());
  EXPECT_FALSE(f.port.receive(4900ms));
  EXPECT_EQ(f.port.registrations(), 1);
  // The renewal goes out at 5 s; its Result stays inside, a device's datagram comes through.
  EXPECT_FALSE(f.port.receive(200ms));
  EXPECT_EQ(f.port.registrations(), 2);
  f.link.incoming.push_back({"device datagram", kDevice});
  const std::optional<Datagram> d = f.port.receive(100ms);
  ASSERT_TRUE(d);
  EXPECT_EQ(d->bytes, "device datagram");
  // Behind a Result, a waiting datagram comes out even of a look that does not wait.
  f.link.incoming.push_back({result_datagram(kBvlcSuccess), kBbmd});
  f.link.incoming.push_back({"device datagram", kDevice});
  EXPECT_TRUE(f.port.receive(0ms));
  EXPECT_EQ(f.link.sent_of(Bvlc_Function::Register_Foreign_Device), 2);
  // Long waits keep renewing: at 10 s, 15 s, 20 s.
  EXPECT_FALSE(f.port.receive(15000ms));
  EXPECT_EQ(f.port.registrations(), 5);

  // A renewal that goes unanswered is sent again after one attempt's wait; a refused one is told.
  f.link.answer.reset();
  EXPECT_FALSE(f.port.receive(6500ms));
  EXPECT_EQ(f.link.sent_of(Bvlc_Function::Register_Foreign_Device), 7);
  f.link.answer = kRegisterForeignDeviceNak;
  EXPECT_FALSE(f.port.receive(1000ms));
  EXPECT_EQ(f.port.renewal_failure(),
            "the BBMD at 10.0.0.1:47808 refused to renew the registration (Register-Foreign-Device NAK)");

  // A BBMD that forgot the device (Distribute-Broadcast-To-Network NAK) gets a registration at
  // once; the NAK goes on to the client, whose Who-Is was not distributed.
  f.link.answer = kBvlcSuccess;
  const int before = f.link.sent_of(Bvlc_Function::Register_Foreign_Device);
  f.link.incoming.push_back({result_datagram(kDistributeBroadcastNak), kBbmd});
  const std::optional<Datagram> passed = f.port.receive(10ms);
  ASSERT_TRUE(passed);
  EXPECT_EQ(passed->bytes, result_datagram(kDistributeBroadcastNak));
  EXPECT_FALSE(f.port.receive(10ms));  // the new registration's Result, taken inside
  EXPECT_EQ(f.link.sent_of(Bvlc_Function::Register_Foreign_Device), before + 1);
  EXPECT_TRUE(f.port.renewal_failure().empty());
}

TEST(ForeignDevice, UnregisteredByItsOwnEntry) {
  const std::string removal = encode_delete_foreign_device_entry(kSelf);
  {
    Fixture f;
    ASSERT_TRUE(f.port.register_device().ok());
    EXPECT_TRUE(f.port.unregister().ok());
    EXPECT_EQ(f.link.sent.back(), std::make_pair(removal, kBbmd));
    EXPECT_FALSE(f.port.registered());
  }
  {
    // Refused: told, and no renewal follows.
    Fixture f;
    ASSERT_TRUE(f.port.register_device().ok());
    f.link.answer = kDeleteForeignDeviceEntryNak;
    const Registration r = f.port.unregister();
    EXPECT_EQ(r.outcome, Registration::Outcome::Refused);
    EXPECT_EQ(r.message, "the BBMD at 10.0.0.1:47808 refused the removal of the foreign-device registration "
                         "(Delete-Foreign-Device-Table-Entry NAK)");
    const std::size_t sent = f.link.sent.size();
    EXPECT_FALSE(f.port.receive(20000ms));
    EXPECT_EQ(f.link.sent.size(), sent);
  }
  // Still registered when it goes: the removal is sent without waiting.
  Fake_Link link;
  {
    Foreign_Device_Port port(link, {kBbmd, 10, kSelf, 1000ms, 2}, [&] { return link.now; });
    ASSERT_TRUE(port.register_device().ok());
  }
  EXPECT_EQ(link.sent.back(), std::make_pair(removal, kBbmd));
}

}  // namespace
}  // namespace mosaicor::bacnet
