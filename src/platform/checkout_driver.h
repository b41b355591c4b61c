#pragma once
// The checkout's I/O, for the command line and the window alike: the core's run fed with
// the answers of the BACnet client and the SNMP manager, round by round, on the calling
// thread (so every net-snmp call stays on it).
#include <atomic>
#include <functional>

#include "core/bacnet/client.h"
#include "core/checkout/checkout_run.h"
#include "platform/snmp_manager.h"

namespace mosaicor::platform {

// Runs `run` to its end. `cancel` cancels it (the waits end within 100 ms); the write tests
// under way still put back what they took. `round` is called after every round of answers.
void drive_checkout(checkout::Checkout_Run& run, bacnet::Client& client, Snmp_Manager& snmp,
                    const std::atomic<bool>& cancel, const std::function<void()>& round = {});

}  // namespace mosaicor::platform
