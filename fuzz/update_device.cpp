// The gateway's side of the update protocol (what gw48153-sim's boot port runs) on any
// sequence of datagrams: it never fails, every reply is a reply of the protocol, and what it
// stores as banks passes the gateway's checks. Input: update_ops.h.
#include <map>

#include "fuzz/fuzz_support.h"
#include "core/twin/bank_check.h"
#include "core/twin/gateway_device.h"
#include "fuzz/update_ops.h"

using namespace mosaicor;
using namespace mosaicor::update;
using namespace mosaicor::twin;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::map<Target, std::string> stored;
  Gateway_Device::Store keep;
  keep.firmware = [&](std::string_view bytes) {
    stored[Target::Firmware] = std::string(bytes);
    return Status{};
  };
  keep.configuration = [&](std::string_view bank1, std::string_view bank2) {
    stored[Target::Bank1] = std::string(bank1);
    stored[Target::Bank2] = std::string(bank2);
    return Status{};
  };
  Gateway_Device device("fuzz", std::move(keep), {});
  fuzz::Update_Ops ops(fuzz::as_text(data, size));
  std::uint32_t sequence = 1;
  while (auto datagram = ops.next(7, sequence++)) {
    const std::string reply = device.handle(*datagram);
    if (reply.empty()) continue;
    const Result<Message> m = decode(reply);
    FUZZ_CHECK(m.ok());
    FUZZ_CHECK(!is_request(m->type));
  }
  if (stored.count(Target::Bank1)) FUZZ_CHECK(check_bank1(stored[Target::Bank1]).ok());
  // The pair is stored together, and is the pair the device then serves.
  FUZZ_CHECK(stored.count(Target::Bank1) == stored.count(Target::Bank2));
  if (stored.count(Target::Bank2)) {
    FUZZ_CHECK(check_bank2(stored[Target::Bank2], stored[Target::Bank1]).ok());
    FUZZ_CHECK(device.stored(Target::Bank1) == stored[Target::Bank1]);
    FUZZ_CHECK(device.stored(Target::Bank2) == stored[Target::Bank2]);
  }
  return 0;
}
