#include "core/update/update_client.h"

#include <algorithm>

#include "core/common/strings.h"
#include "core/update/update_protocol.h"

namespace mosaicor::update {
namespace {

using Clock = std::chrono::steady_clock;

// The division rounds up, so a partly filled last block counts: 1025 bytes give (1025 + 1023) /
// 1024 = 2 blocks, and 0 bytes give 0.
std::string blocks_text(std::size_t bytes) {
  const std::size_t blocks = (bytes + kBlockSize - 1) / kBlockSize;
  return std::to_string(bytes) + " bytes, " + std::to_string(blocks) +
         (blocks == 1 ? " block" : " blocks");
}

// One run of the protocol; the first failure is kept in `outcome` and ends the run.
class Update_Run {
 public:
  // The link and the progress function are kept by reference and must outlive the run; the policy
  // is copied.
  Update_Run(Datagram_Link& link, std::uint32_t session, const Retry_Policy& policy,
             const Progress& progress)
      : link_(link), session_(session), policy_(policy), progress_(progress) {}

  bool hello() {
    Message request;
    request.type = MessageType::Hello;
    const std::optional<Message> reply = exchange(request, "the greeting");
    if (!reply) return false;
    say("Device answered: " + (reply->data.empty() ? std::string("(no description)") : printable_line(reply->data)));
    return true;
  }

  // WriteBegin announces size and checksum, the blocks follow in ascending order, each waiting for
  // its Accepted, and WriteEnd closes the transfer. An empty image sends just the first and last
  // of these.
  bool write_image(Target target, const std::string& bytes, const std::string& label) {
    say("Writing " + label + " (" + blocks_text(bytes.size()) + ")");
    Message begin;
    begin.type = MessageType::WriteBegin;
    begin.target = target;
    // Sizes and offsets travel as 32-bit fields, so images have to be smaller than 4 GiB.
    begin.size = static_cast<std::uint32_t>(bytes.size());
    begin.image_crc = crc32(bytes);
    if (!exchange(begin, label)) return false;

    const std::size_t blocks = (bytes.size() + kBlockSize - 1) / kBlockSize;
    // The next quarter to report. The test is multiplied out to stay in whole numbers: 10 blocks
    // report after blocks 3, 5, 8 and 10. When one block passes several quarters, the inner loop
    // skips them all, so a one-block image gets one line.
    std::size_t next_report = 1;
    for (std::size_t b = 0; b < blocks; ++b) {
      Message data;
      data.type = MessageType::WriteData;
      data.target = target;
      data.offset = static_cast<std::uint32_t>(b * kBlockSize);
      // substr stops at the end of the image, so 2500 bytes go out as 1024, 1024 and 452.
      data.data = bytes.substr(b * kBlockSize, kBlockSize);
      if (!exchange(data, label + " block " + std::to_string(b))) return false;
      // A line at every quarter keeps the output short for large images.
      if ((b + 1) * 4 >= next_report * blocks) {
        say("  " + label + ": " + std::to_string(b + 1) + " of " + std::to_string(blocks) +
            " blocks sent");
        while (next_report * blocks <= (b + 1) * 4) ++next_report;
      }
    }
    Message end;
    end.type = MessageType::WriteEnd;
    end.target = target;
    if (!exchange(end, label)) return false;
    say("Device accepted " + label);
    return true;
  }

  // Compares in three stages, size, bytes and then checksum, and stops at the first difference. It
  // needs no preceding write, only the file's bytes in `expected`.
  bool read_back(Target target, const std::string& expected, const std::string& label) {
    say("Reading back " + label);
    Message info_request;
    info_request.type = MessageType::ReadBegin;
    info_request.target = target;
    const std::optional<Message> info = exchange(info_request, "the read-back of " + label);
    if (!info) return false;
    if (info->size != expected.size())
      return differs("the device holds " + std::to_string(info->size) + " bytes of " + label +
                     ", the file has " + std::to_string(expected.size()));
    for (std::size_t at = 0; at < expected.size(); at += kBlockSize) {
      Message read;
      read.type = MessageType::ReadData;
      read.target = target;
      read.offset = static_cast<std::uint32_t>(at);
      read.size = static_cast<std::uint32_t>(std::min(kBlockSize, expected.size() - at));
      const std::optional<Message> block =
          exchange(read, label + " read-back block " + std::to_string(at / kBlockSize));
      if (!block) return false;
      // The length test also protects the comparison below: std::mismatch is given only the end of
      // the reply, so a longer block would run past the end of `expected`.
      if (block->offset != at || block->data.size() != read.size)
        return differs("the device answered the read of " + label + " at byte " +
                       std::to_string(at) + " with the wrong block");
      const auto [mine, theirs] =
          std::mismatch(block->data.begin(), block->data.end(), expected.begin() + at);
      // Stopping early marks the first differing byte: the third byte of the block at 1024 is
      // reported as byte 1026.
      if (mine != block->data.end())
        return differs(label + " read back differs from the file at byte " +
                       std::to_string(at + (mine - block->data.begin())));
    }
    // Checked last, so that differing bytes are reported by position; what remains is a device
    // whose stated checksum disagrees with matching bytes.
    if (info->image_crc != crc32(expected))
      return differs("the device reports a different checksum for " + label);
    say("Read back " + label + ": identical to the file");
    return true;
  }

  // Calling an empty std::function throws, so a caller without interest in progress can pass an
  // empty one.
  void say(const std::string& line) {
    if (progress_) progress_(line);
  }

  // Read only after a step has returned false; until then it holds its default, a success status
  // with no message.
  Update_Outcome outcome;

 private:
  // Returning false lets a step record its failure and leave in one statement.
  bool fail(int status, std::string message) {
    outcome = {status, std::move(message)};
    return false;
  }
  bool differs(std::string message) { return fail(kExitReadBackDiffers, std::move(message)); }

  // Sends the request until its reply comes; nullopt (and `outcome` set) on failure.
  std::optional<Message> exchange(Message request, const std::string& what) {
    request.session = session_;
    request.sequence = ++sequence_;
    const std::string datagram = encode(request);
    for (int attempt = 1; attempt <= policy_.attempts; ++attempt) {
      if (attempt > 1)
        say("  no answer, sending " + what + " again (attempt " + std::to_string(attempt) +
            " of " + std::to_string(policy_.attempts) + ")");
      if (Status s = link_.send(datagram); !s) {
        fail(kExitNetwork, "Cannot send to the device: " + s.error());
        return std::nullopt;
      }
      if (std::optional<Message> reply = await_reply(request)) {
        if (reply->type == MessageType::Refused) {
          fail(kExitRefused, "The device refused " + what + ": " + printable_line(reply->data));
          return std::nullopt;
        }
        if (reply->type != expected_reply(request.type)) {
          fail(kExitRefused, "The device answered " + what + " with " +
                                 std::string(type_name(reply->type)));
          return std::nullopt;
        }
        return reply;
      }
    }
    fail(kExitNoAnswer, "No answer from the device to " + what + " after " +
                            std::to_string(policy_.attempts) + " attempts; giving up");
    return std::nullopt;
  }

  // The reply to `request` within one reply time-out; stale and foreign datagrams are
  // skipped.
  std::optional<Message> await_reply(const Message& request) {
    // Fixed before the loop, so skipped datagrams do not lengthen the wait. The steady clock keeps
    // it independent of changes to the system time.
    const auto deadline = Clock::now() + policy_.reply_timeout;
    for (;;) {
      // The deadline may already have passed when the loop comes round, and receive must not be
      // given a negative time-out.
      const auto left = std::max(
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()),
          std::chrono::milliseconds(0));
      std::optional<std::string> datagram = link_.receive(left);
      if (!datagram) return std::nullopt;
      Result<Message> reply = decode(*datagram);
      // Datagrams that fail to decode are dropped like those of another session or sequence,
      // without ending the wait.
      if (reply && !is_request(reply->type) && reply->session == request.session &&
          reply->sequence == request.sequence)
        return std::move(*reply);
      if (Clock::now() >= deadline) return std::nullopt;
    }
  }

  Datagram_Link& link_;
  std::uint32_t session_;
  std::uint32_t sequence_ = 0;
  Retry_Policy policy_;
  const Progress& progress_;
};

}  // namespace

// A step that is not asked for counts as true and lets the chain go on. Bank1 precedes bank2, so
// when bank1 fails bank2 is not attempted.
Update_Outcome Run_Update(Datagram_Link& link, const Update_Job& job, std::uint32_t session,
                          const Retry_Policy& policy, const Progress& progress) {
  Update_Run run(link, session, policy, progress);
  const bool ok = run.hello() &&
                  (!job.write_firmware || run.write_image(Target::Firmware, job.firmware, "firmware")) &&
                  (!job.read_firmware || run.read_back(Target::Firmware, job.firmware, "firmware")) &&
                  (!job.write_banks || (run.write_image(Target::Bank1, job.bank1, "bank1") &&
                                        run.write_image(Target::Bank2, job.bank2, "bank2"))) &&
                  (!job.read_banks || (run.read_back(Target::Bank1, job.bank1, "bank1") &&
                                       run.read_back(Target::Bank2, job.bank2, "bank2")));
  if (!ok) return run.outcome;
  return {kExitSuccess, "Update finished: every step succeeded"};
}

}  // namespace mosaicor::update
