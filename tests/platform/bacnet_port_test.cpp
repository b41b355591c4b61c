// The BACnet port as a BBMD sees it: the entry a foreign-device registration removes again.
#include <gtest/gtest.h>

#include "platform/bacnet_port.h"

namespace mosaicor::platform {
namespace {

TEST(BacnetPort, SeenFromIsTheBoundAddressOrTheOneTheRouteTakes) {
  const Ip_Endpoint bbmd{0x7F000014, 47808};  // 127.0.0.20
  auto bound = Bacnet_Udp_Port::open("127.0.0.1", 0);
  ASSERT_TRUE(bound) << bound.error();
  const Result<Ip_Endpoint> own = bound->seen_from(bbmd);
  ASSERT_TRUE(own) << own.error();
  EXPECT_EQ(*own, bound->local());

  // Bound to every address: the loopback address that sends toward the BBMD, the same port.
  auto wildcard = Bacnet_Udp_Port::open("0.0.0.0", 0);
  ASSERT_TRUE(wildcard) << wildcard.error();
  const Result<Ip_Endpoint> routed = wildcard->seen_from(bbmd);
  ASSERT_TRUE(routed) << routed.error();
  EXPECT_EQ(routed->address >> 24, 127u) << routed->text();
  EXPECT_NE(routed->address, 0u);
  EXPECT_EQ(routed->port, wildcard->local().port);
}

}  // namespace
}  // namespace mosaicor::platform
