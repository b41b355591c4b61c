// The core client through the platform's UDP port against a device of tests/peers: the
// services the command line does not reach on their own.
#include <gtest/gtest.h>

#include "core/bacnet/client.h"
#include "platform/bacnet_port.h"
#include "tests/support/bacnet_peer.h"

namespace mosaicor::test {
namespace {

using namespace mosaicor::bacnet;

// Each test gets a fresh peer, so values written by one test are not seen by another. The port and
// the client are optional because they can be made only in SetUp. The client is built on the port
// and declared after it, so it is destroyed first.
class BacnetClientPeer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_BACNET_PEER(peer_);
    auto port = platform::Bacnet_Udp_Port::open("127.0.0.1", 0);
    // A fatal failure in SetUp keeps the test body from running, which is why the tests may use
    // client_ without checking it.
    ASSERT_TRUE(port) << port.error();
    port_.emplace(std::move(*port));
    Client_Options o;
    o.timeout = std::chrono::milliseconds(3000);
    client_.emplace(*port_, o);
    to_ = {*platform::parse_endpoint(peer_.endpoint(), kDefaultPort), std::nullopt};
  }

  Bacnet_Peer peer_{{.address = "127.0.0.11", .instance = 1111, .objects = 9}};
  std::optional<platform::Bacnet_Udp_Port> port_;
  std::optional<Client> client_;
  Device_Address to_;
};

TEST_F(BacnetClientPeer, ReadPropertyMultipleWithOneFailingProperty) {
  const Object_Id ai1{0, 1};
  const auto reads = client_->read_property_multiple(
      to_, {{{ai1, {{property::kPresentValue}, {103 /* reliability */}, {property::kObjectName}}},
             {{5, 1}, {{property::kPriorityArray, 3}}}}});
  // Both objects travel in a single request, so there is one read to look at. Its results form one
  // flat list in the order asked: three properties of the first object, then one of the second.
  ASSERT_EQ(reads.size(), 1u);
  ASSERT_EQ(reads[0].outcome, Outcome::Ack);
  const auto& r = reads[0].results;
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].values.at(0), Value::of_real(9.5f));
  // The failing property carries its own error in its place, while the request as a whole is still
  // an Ack and its neighbours keep their values.
  EXPECT_EQ(r[1].error, (Error_Info{2, 32}));
  EXPECT_EQ(r[2].values.at(0), Value::of_text("AI_1"));
  EXPECT_EQ(r[3].ref, (Property_Ref{{5, 1}, property::kPriorityArray, 3}));
  EXPECT_EQ(r[3].values.at(0), Value::null());
}

TEST_F(BacnetClientPeer, WriteThenReadBack) {
  // The three objects take a real, an enumerated and an unsigned value, so each way of encoding is
  // written and read back once.
  struct Case {
    Object_Id object;
    Value value;
  } cases[] = {{{2, 1}, Value::of_real(42.25f)}, {{5, 1}, Value::of_enumerated(1)}, {{19, 1}, Value::of_unsigned(3)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.object.type);
    Write_Property w;
    w.ref = {c.object, property::kPresentValue};
    w.values = {c.value};
    w.priority = 8;
    EXPECT_EQ(client_->write_property(to_, w).outcome, Outcome::Ack);
    const Property_Read back = client_->read_property(to_, w.ref);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.values, std::vector<Value>{c.value});
  }
  // Refused: the device's answer is an Error, with class and code.
  Write_Property w;
  w.ref = {{0, 1}, property::kPresentValue};
  w.values = {Value::of_real(1)};
  const Confirmed_Result refused = client_->write_property(to_, w);
  EXPECT_EQ(refused.outcome, Outcome::Error);
  EXPECT_EQ(refused.error, (Error_Info{2, 40}));
}

}  // namespace
}  // namespace mosaicor::test
