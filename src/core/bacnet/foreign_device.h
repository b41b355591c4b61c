#pragma once
// Foreign-device registration with a BBMD: a client on another IP subnet registers for a
// time to live, sends its broadcasts to the BBMD for distribution, receives what the BBMD's
// subnet broadcasts as Forwarded-NPDU (decode_message gives their original sender,
// sender_rule.h says when to believe it), renews before the time runs out and unregisters at
// the end.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/bacnet/datagram_port.h"

namespace mosaicor::bacnet {

// BVLC-Result codes.
inline constexpr std::uint16_t kBvlcSuccess = 0x0000;
inline constexpr std::uint16_t kRegisterForeignDeviceNak = 0x0030;
inline constexpr std::uint16_t kDeleteForeignDeviceEntryNak = 0x0050;
inline constexpr std::uint16_t kDistributeBroadcastNak = 0x0060;
// The time to live a registration asks for when none is given.
inline constexpr std::uint16_t kDefaultForeignDeviceTtl = 60;

std::string encode_register_foreign_device(std::uint16_t ttl_seconds);
std::string encode_delete_foreign_device_entry(const Ip_Endpoint& entry);
// An Original-Broadcast datagram as the Distribute-Broadcast-To-Network of the same NPDU;
// nullopt for any other datagram.
std::optional<std::string> distribute_broadcast_of(std::string_view datagram);
// "Register-Foreign-Device NAK", "successful completion", "result 0x0090".
std::string bvlc_result_text(std::uint16_t code);

struct Foreign_Device_Options {
  Ip_Endpoint bbmd;
  std::uint16_t ttl_seconds = kDefaultForeignDeviceTtl;
  // This port's address as the BBMD sees it: the entry Delete-Foreign-Device-Table-Entry names.
  Ip_Endpoint self;
  std::chrono::milliseconds attempt_timeout{1000};  // per attempt of a registration or removal
  int retries = 2;
};

// How a registration or a removal ended.
struct Registration {
  enum class Outcome : std::uint8_t { Done, Refused, No_Answer, Send_Failed, Cancelled };
  Outcome outcome = Outcome::No_Answer;
  std::string message;  // what went wrong, with the BBMD's address
  bool ok() const { return outcome == Outcome::Done; }
};

// A datagram port registered with a BBMD as a foreign device, over the port that sends.
// Broadcasts sent through it go to the BBMD as Distribute-Broadcast-To-Network; while
// registered, every send and receive renews the registration once half its time to live
// has passed (the BBMD's Result is taken here, unseen by the client). Destroying it while
// registered sends the removal without waiting for its Result.
class Foreign_Device_Port final : public Datagram_Port {
 public:
  using Clock = std::chrono::steady_clock;
  using Now = std::function<Clock::time_point()>;

  Foreign_Device_Port(Datagram_Port& link, Foreign_Device_Options options, Now now = &Clock::now);
  ~Foreign_Device_Port() override;
  Foreign_Device_Port(const Foreign_Device_Port&) = delete;
  Foreign_Device_Port& operator=(const Foreign_Device_Port&) = delete;

  // Register-Foreign-Device and its Result, each attempt within attempt_timeout; `cancel`
  // set from another thread ends the wait within a tenth of a second.
  Registration register_device(const std::atomic<bool>* cancel = nullptr);
  // Delete-Foreign-Device-Table-Entry of `self` and its Result, bounded as above.
  Registration unregister();

  Status send(std::string_view bytes, const Ip_Endpoint& to) override;
  std::optional<Datagram> receive(std::chrono::milliseconds timeout) override;
  // The link's rule with this BBMD, whose Forwarded-NPDUs are taken, and `self`.
  Sender_Rule sender_rule() const override;

  bool registered() const { return registered_; }
  int registrations() const { return registrations_; }  // Results that confirmed one
  // Why a renewal failed (the BBMD refused it), empty while none did.
  const std::string& renewal_failure() const { return renewal_failure_; }
  const Foreign_Device_Options& options() const { return options_; }

 private:
  Registration request(const std::string& datagram, std::uint16_t nak, const char* what,
                       const std::atomic<bool>* cancel);
  std::chrono::milliseconds half_ttl() const;  // renewals are due this long after a registration
  Clock::time_point next_renewal() const;
  void renew_when_due();
  // True when `d` is the BBMD's Result, which is then dealt with here; a Distribute NAK is
  // dealt with and passed on, for the client that waits on the Who-Is.
  bool take_result(const Datagram& d);

  Datagram_Port& link_;
  Foreign_Device_Options options_;
  Now now_;
  bool registered_ = false;
  int registrations_ = 0;
  Clock::time_point renew_at_{};
  std::optional<Clock::time_point> renewal_sent_;
  std::string renewal_failure_;
};

}  // namespace mosaicor::bacnet
