#include "core/bacnet/foreign_device.h"

#include <algorithm>
#include <cstdio>

#include "core/bacnet/byte_reader.h"

namespace mosaicor::bacnet {
namespace {

using std::chrono::milliseconds;

milliseconds until(Foreign_Device_Port::Clock::time_point from, Foreign_Device_Port::Clock::time_point to) {
  // Never negative, and rounded up so that a remaining fraction of a millisecond counts as 1 ms; 0
  // therefore means the time has really been reached.
  return std::max(milliseconds(0), std::chrono::ceil<milliseconds>(to - from));
}

// "3 s", "0.6 s". The texts here are appended piece by piece, in order: GCC 12 warns falsely
// (-Wrestrict) about a prefix inserted in front of a temporary string.
std::string seconds_text(milliseconds t) {
  // Rounds to the nearest tenth: 1260 ms becomes 13 tenths, shown as "1.3 s".
  const long tenths = static_cast<long>((t.count() + 50) / 100);
  std::string out = std::to_string(tenths / 10);
  if (tenths % 10) out.append(".").append(std::to_string(tenths % 10));
  return out.append(" s");
}

std::string bbmd_message(const char* before, const Ip_Endpoint& bbmd, const std::string& after) {
  return std::string(before).append(bbmd.text()).append(after);
}

}  // namespace

std::string encode_register_foreign_device(std::uint16_t ttl_seconds) {
  std::string ttl;
  put_be16(ttl, ttl_seconds);
  return encode_bvlc(Bvlc_Function::Register_Foreign_Device, ttl);
}

std::string encode_delete_foreign_device_entry(const Ip_Endpoint& entry) {
  std::string address;
  put_be32(address, entry.address);
  put_be16(address, entry.port);
  return encode_bvlc(Bvlc_Function::Delete_Foreign_Device_Table_Entry, address);
}

std::optional<std::string> distribute_broadcast_of(std::string_view datagram) {
  const std::optional<Bvlc_Frame> frame = decode_bvlc(datagram);
  if (!frame || frame->function != Bvlc_Function::Original_Broadcast) return std::nullopt;
  return encode_bvlc(Bvlc_Function::Distribute_Broadcast_To_Network, frame->npdu);
}

std::string bvlc_result_text(std::uint16_t code) {
  switch (code) {
    case kBvlcSuccess: return "successful completion";
    case 0x0010: return "Write-Broadcast-Distribution-Table NAK";
    case 0x0020: return "Read-Broadcast-Distribution-Table NAK";
    case kRegisterForeignDeviceNak: return "Register-Foreign-Device NAK";
    case 0x0040: return "Read-Foreign-Device-Table NAK";
    case kDeleteForeignDeviceEntryNak: return "Delete-Foreign-Device-Table-Entry NAK";
    case kDistributeBroadcastNak: return "Distribute-Broadcast-To-Network NAK";
    default: {
      char text[16];
      std::snprintf(text, sizeof text, "result 0x%04X", code);
      return text;
    }
  }
}

Foreign_Device_Port::Foreign_Device_Port(Datagram_Port& link, Foreign_Device_Options options, Now now)
    : link_(link), options_(options), now_(std::move(now)) {
  // At least one attempt is made even with negative retries, and a time to live of at least 1 s
  // keeps half_ttl above zero.
  options_.retries = std::max(options_.retries, 0);
  options_.ttl_seconds = std::max<std::uint16_t>(options_.ttl_seconds, 1);
}

Foreign_Device_Port::~Foreign_Device_Port() {
  // Nobody is left to report a failure to, so the status is dropped. The link must outlive this
  // object.
  if (registered_) (void)link_.send(encode_delete_foreign_device_entry(options_.self), options_.bbmd);
}

Registration Foreign_Device_Port::request(const std::string& datagram, std::uint16_t nak, const char* what,
                                          const std::atomic<bool>* cancel) {
  using O = Registration::Outcome;
  const std::string bbmd = options_.bbmd.text();  // for the send failure
  const int attempts = options_.retries + 1;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    if (Status sent = link_.send(datagram, options_.bbmd); !sent)
      return {O::Send_Failed, std::string("the ").append(what).append(" cannot be sent to the BBMD at ").append(bbmd)
                                  .append(": ").append(sent.error())};
    // Fixed once per attempt, so unrelated datagrams use up the wait instead of extending it.
    const auto deadline = now_() + options_.attempt_timeout;
    for (;;) {
      if (cancel && cancel->load()) return {O::Cancelled, "cancelled"};
      const auto left = until(now_(), deadline);
      if (left.count() == 0) break;
      // Slices of at most 100 ms let the cancel flag be looked at between receives.
      const std::optional<Datagram> d = link_.receive(std::min(left, milliseconds(100)));
      if (!d || d->from != options_.bbmd) continue;  // nothing else is awaited before the answer
      const std::optional<Bvlc_Frame> f = decode_bvlc(d->bytes);
      if (!f || f->function != Bvlc_Function::Result) continue;
      if (f->result_code == kBvlcSuccess) return {O::Done, {}};
      // Only the NAK that belongs to this request refuses it; a Result with another code is
      // skipped and the wait goes on.
      if (f->result_code == nak)
        return {O::Refused, bbmd_message("the BBMD at ", options_.bbmd, std::string(" refused the ").append(what)
                                                                            .append(" (").append(bvlc_result_text(nak)).append(")"))};
    }
  }
  return {O::No_Answer, bbmd_message("no answer from the BBMD at ", options_.bbmd,
                                     std::string(" to the ").append(what).append(" (").append(std::to_string(attempts))
                                         .append(attempts == 1 ? " attempt in " : " attempts in ")
                                         .append(seconds_text(options_.attempt_timeout * attempts)).append(")"))};
}

Registration Foreign_Device_Port::register_device(const std::atomic<bool>* cancel) {
  // Taken before the first attempt, so the renewal falls due early rather than late: with a time
  // to live of 60 s and an answer after 2 s, it is due 28 s after the answer.
  const auto sent = now_();
  Registration r = request(encode_register_foreign_device(options_.ttl_seconds), kRegisterForeignDeviceNak,
                           "registration as a foreign device", cancel);
  if (r.ok()) {
    registered_ = true;
    ++registrations_;
    renew_at_ = sent + half_ttl();
    renewal_sent_.reset();
  }
  return r;
}

Registration Foreign_Device_Port::unregister() {
  if (!registered_) return {Registration::Outcome::Done, {}};
  // Cleared before the request, so the destructor sends no second removal even when this one fails
  // or goes unanswered.
  registered_ = false;
  return request(encode_delete_foreign_device_entry(options_.self), kDeleteForeignDeviceEntryNak,
                 "removal of the foreign-device registration", nullptr);
}

// Half of each second is 500 ms: 60 s gives 30000 ms.
milliseconds Foreign_Device_Port::half_ttl() const { return milliseconds(options_.ttl_seconds * 500); }

Foreign_Device_Port::Clock::time_point Foreign_Device_Port::next_renewal() const {
  // A renewal that went unanswered is sent again after one attempt's wait.
  return renewal_sent_ ? *renewal_sent_ + options_.attempt_timeout : renew_at_;
}

void Foreign_Device_Port::renew_when_due() {
  if (!registered_) return;
  const auto t = now_();
  if (t < next_renewal()) return;
  // Noted whether or not the send works, so a failed send is also repeated after attempt_timeout
  // and not on every call.
  renewal_sent_ = t;
  (void)link_.send(encode_register_foreign_device(options_.ttl_seconds), options_.bbmd);
}

bool Foreign_Device_Port::take_result(const Datagram& d) {
  if (d.from != options_.bbmd) return false;
  const std::optional<Bvlc_Frame> f = decode_bvlc(d.bytes);
  if (!f || f->function != Bvlc_Function::Result) return false;
  if (!registered_) return true;
  if (f->result_code == kDistributeBroadcastNak) {
    // The BBMD no longer knows this device (it restarted, say): register again at once. The
    // client sees the Result too: the Who-Is it waits on was not distributed.
    renew_at_ = now_();
    renewal_sent_.reset();
    renew_when_due();
    return false;
  } else if (renewal_sent_ && f->result_code == kBvlcSuccess) {
    ++registrations_;
    renew_at_ = *renewal_sent_ + half_ttl();
    renewal_sent_.reset();
    renewal_failure_.clear();
  } else if (renewal_sent_ && f->result_code == kRegisterForeignDeviceNak) {
    renewal_failure_ = bbmd_message("the BBMD at ", options_.bbmd,
                                    std::string(" refused to renew the registration (")
                                        .append(bvlc_result_text(f->result_code)).append(")"));
    renew_at_ = now_() + half_ttl();
    renewal_sent_.reset();
  }
  return true;
}

Status Foreign_Device_Port::send(std::string_view bytes, const Ip_Endpoint& to) {
  renew_when_due();
  // For a broadcast `to` is ignored, as the BBMD does the distributing; other datagrams go out
  // unchanged.
  if (std::optional<std::string> distribute = distribute_broadcast_of(bytes)) return link_.send(*distribute, options_.bbmd);
  return link_.send(bytes, to);
}

std::optional<Datagram> Foreign_Device_Port::receive(milliseconds timeout) {
  const auto deadline = now_() + timeout;
  for (;;) {
    renew_when_due();
    const auto t = now_();
    milliseconds wait = until(t, deadline);
    // Wakes up in time for the next renewal: with a timeout of 5000 ms and a renewal due in 1200
    // ms, it waits 1200 ms, renews, then waits for the rest. The 1 ms floor keeps a renewal that
    // has just fallen due from making this a zero wait.
    if (registered_) wait = std::min(wait, std::max(milliseconds(1), until(t, next_renewal())));
    std::optional<Datagram> d = link_.receive(wait);
    if (d && !take_result(*d)) return d;
    // After a Result taken here, look again: a datagram may be waiting behind it.
    if (!d && now_() >= deadline) return std::nullopt;
  }
}

Sender_Rule Foreign_Device_Port::sender_rule() const {
  Sender_Rule rule = link_.sender_rule();
  rule.bbmd = options_.bbmd;
  rule.self = options_.self;
  return rule;
}

}  // namespace mosaicor::bacnet
