/*
 * Plays the device's side of the update protocol, one request datagram in and one reply out.
 * handle decodes and filters requests and repeats its last reply for a resent one; answer passes
 * new ones to the write or read steps. A write runs from begin_write through write_block to
 * end_write, which hands a complete image to accept for checking and storing. A new bank1 waits
 * until bank2 of the same session passes, so the running pair changes together.
 */
#include "core/twin/gateway_device.h"

#include <algorithm>
#include <utility>

#include "core/twin/bank_check.h"

namespace mosaicor::twin {
using namespace update;  // the device answers in the update protocol's words

namespace {

// What the boot loader has room for.
constexpr std::uint32_t kFirmwareCapacity = 8u * 1024 * 1024;
constexpr std::uint32_t kBankCapacity = 200000;

// Anything but firmware gets the bank limit, None included, so begin_write refuses None
// beforehand.
std::uint32_t capacity(Target target) {
  return target == Target::Firmware ? kFirmwareCapacity : kBankCapacity;
}

std::string image_text(Target target) {
  return std::string(target_name(target));
}

}  // namespace

// The store and report callbacks may be empty; each is tested before it is called.
Gateway_Device::Gateway_Device(std::string description, Store store, Report report)
    : description_(std::move(description)), store_(std::move(store)), report_(std::move(report)) {}

// None falls to the default and yields the firmware, so the read steps test for None themselves.
const std::optional<std::string>& Gateway_Device::stored(Target target) const {
  switch (target) {
    case Target::Bank1: return bank1_;
    case Target::Bank2: return bank2_;
    default: return firmware_;
  }
}

// Shares the switch with the const version; casting const away is valid because this object is not
// const here.
std::optional<std::string>& Gateway_Device::slot(Target target) {
  return const_cast<std::optional<std::string>&>(std::as_const(*this).stored(target));
}

// The image skips the bank checks and the store callbacks, so the caller answers for its content.
void Gateway_Device::restore(Target target, std::string bytes) { slot(target) = std::move(bytes); }

std::string Gateway_Device::handle(std::string_view datagram) {
  Result<Message> request = decode(datagram);
  if (!request) {
    if (report_) report_("ignored a datagram: " + request.error());
    return {};
  }
  // An empty string means that nothing is to be sent. Replies that arrive here are dropped without
  // a report and leave the remembered request alone.
  if (!is_request(request->type)) return {};
  // Only the latest request is remembered. Without this a resent WriteEnd would be refused, since
  // the first one has already used up the transfer, and the updater would take a success for a
  // failure.
  const std::pair<std::uint32_t, std::uint32_t> key{request->session, request->sequence};
  if (last_request_ == key) return last_reply_;  // the updater missed our reply
  last_request_ = key;
  last_reply_ = encode(answer(*request));
  return last_reply_;
}

Message Gateway_Device::answer(const Message& request) {
  switch (request.type) {
    case MessageType::Hello: {
      Message r = reply_to(request, MessageType::HelloReply);
      r.data = description_;
      return r;
    }
    case MessageType::WriteBegin: return begin_write(request);
    case MessageType::WriteData: return write_block(request);
    case MessageType::WriteEnd: return end_write(request);
    case MessageType::ReadBegin: return begin_read(request);
    case MessageType::ReadData: return read_block(request);
    default: return refusal(request, "not a request");
  }
}

Message Gateway_Device::begin_write(const Message& request) {
  if (request.target == Target::None) return refusal(request, "no target named");
  // Tested before the buffer is allocated, so a request cannot make the device reserve more than
  // the target's capacity.
  if (request.size > capacity(request.target))
    return refusal(request, image_text(request.target) + " of " + std::to_string(request.size) +
                                " bytes does not fit in " + std::to_string(capacity(request.target)));
  Incoming in;
  in.target = request.target;
  in.session = request.session;
  in.image_crc = request.image_crc;
  in.bytes.assign(request.size, '\0');
  // One flag per block, rounded up: an image one byte longer than two blocks needs three. An empty
  // image has no flags and counts as complete at once.
  in.received.assign((request.size + kBlockSize - 1) / kBlockSize, false);
  // There is one transfer at a time; a new begin drops an unfinished one, even from another
  // session.
  incoming_ = std::move(in);
  return reply_to(request, MessageType::Accepted);
}

Message Gateway_Device::write_block(const Message& request) {
  if (!incoming_ || incoming_->session != request.session || incoming_->target != request.target)
    return refusal(request, "no " + image_text(request.target) + " transfer begun");
  Incoming& in = *incoming_;
  const std::size_t size = in.bytes.size();
  // Refusing offsets at or past the end also keeps the subtraction below from wrapping.
  if (request.offset % kBlockSize != 0 || request.offset >= size)
    return refusal(request, "block offset " + std::to_string(request.offset) + " out of place");
  // Every block is full except perhaps the last: one byte past two blocks makes a third block of 1
  // byte.
  const std::size_t expected = std::min(kBlockSize, size - request.offset);
  if (request.data.size() != expected)
    return refusal(request, "block at " + std::to_string(request.offset) + " carries " +
                                std::to_string(request.data.size()) + " bytes, expected " +
                                std::to_string(expected));
  // Old and new parts have equal length, so the image keeps its size. Blocks may arrive in any
  // order, and a repeated one overwrites itself.
  in.bytes.replace(request.offset, expected, request.data);
  in.received[request.offset / kBlockSize] = true;
  return reply_to(request, MessageType::Accepted);
}

Message Gateway_Device::end_write(const Message& request) {
  if (!incoming_ || incoming_->session != request.session || incoming_->target != request.target)
    return refusal(request, "no " + image_text(request.target) + " transfer begun");
  // The transfer is taken out before it is judged, so after any refusal from here on the updater
  // has to start again with WriteBegin.
  Incoming in = std::move(*incoming_);
  incoming_.reset();
  // The message gives the index of the first missing block, not its byte offset.
  const auto missing = std::find(in.received.begin(), in.received.end(), false);
  if (missing != in.received.end())
    return refusal(request, image_text(in.target) + " incomplete: block " +
                                std::to_string(missing - in.received.begin()) + " never arrived");
  // Compared with the CRC announced in WriteBegin, over the whole image.
  if (crc32(in.bytes) != in.image_crc)
    return refusal(request, image_text(in.target) + " arrived damaged (image CRC differs)");
  return accept(request, in);
}

Message Gateway_Device::accept(const Message& request, const Incoming& in) {
  const auto refuse = [&](const std::string& why) {
    if (report_) report_("refused " + image_text(in.target) + ": " + why);
    return refusal(request, why);
  };
  if (in.target == Target::Firmware) {
    if (in.bytes.empty()) return refuse("firmware image is empty");
    // Stored before the member changes, so a failed store leaves the old firmware in place.
    if (store_.firmware)
      if (Status s = store_.firmware(in.bytes); !s) return refuse(s.error());
    firmware_ = in.bytes;
    if (report_) report_("firmware stored: " + std::to_string(in.bytes.size()) + " bytes");
    return reply_to(request, MessageType::Accepted);
  }
  if (in.target == Target::Bank1) {
    if (Status s = check_bank1(in.bytes); !s) return refuse(s.error());
    // Nothing runs or is stored yet: reading bank1 still returns the old image until the matching
    // bank2 is accepted.
    pending_bank1_ = in.bytes;
    pending_session_ = request.session;
    return reply_to(request, MessageType::Accepted);
  }
  // bank2 goes with the bank1 of the same session, or else with the one already running.
  const bool paired = pending_bank1_ && pending_session_ == request.session;
  // If session 7 sends bank1 and session 8 then sends only bank2, that bank2 is checked against
  // the running bank1 and the pending one stays.
  const std::optional<std::string>& bank1 = paired ? pending_bank1_ : bank1_;
  if (!bank1) return refuse("bank2 needs a bank1 first");
  if (Status s = check_bank2(in.bytes, *bank1); !s) return refuse(s.error());
  // Both images go to the store together and before any member changes. On failure the running
  // pair and the pending bank1 remain, so the same session can send bank2 again.
  if (store_.configuration)
    if (Status s = store_.configuration(*bank1, in.bytes); !s) return refuse(s.error());
  // `bank1` may refer to pending_bank1_, so it must be copied before the reset below. Unpaired, it
  // refers to bank1_ itself and the assignment changes nothing.
  bank1_ = *bank1;
  bank2_ = in.bytes;
  if (paired) pending_bank1_.reset();
  if (report_) {
    report_("configuration stored; now running:");
    for (const std::string& line : configuration_summary(*bank1_)) report_("  " + line);
  }
  return reply_to(request, MessageType::Accepted);
}

Message Gateway_Device::begin_read(const Message& request) const {
  const std::optional<std::string>& image = stored(request.target);
  if (request.target == Target::None || !image)
    return refusal(request, "no " + image_text(request.target) + " stored");
  Message r = reply_to(request, MessageType::ReadInfo);
  // Size and CRC let the reader plan its blocks and verify the assembled image.
  r.size = static_cast<std::uint32_t>(image->size());
  r.image_crc = crc32(*image);
  return r;
}

Message Gateway_Device::read_block(const Message& request) const {
  const std::optional<std::string>& image = stored(request.target);
  if (request.target == Target::None || !image)
    return refusal(request, "no " + image_text(request.target) + " stored");
  // Comparing with the remaining length avoids a sum of offset and size that could wrap, and the
  // offset test must come first to keep that subtraction valid. For 100 bytes, 10 at 90 pass and
  // 11 do not. Reads need not start on a block boundary.
  if (request.size > kBlockSize || request.offset > image->size() ||
      request.size > image->size() - request.offset)
    return refusal(request, "read of " + std::to_string(request.size) + " bytes at " +
                                std::to_string(request.offset) + " outside the " +
                                image_text(request.target));
  Message r = reply_to(request, MessageType::ReadReply);
  r.offset = request.offset;
  r.data = image->substr(request.offset, request.size);
  return r;
}

}  // namespace mosaicor::twin
