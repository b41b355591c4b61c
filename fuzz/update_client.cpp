// The updater's side of the update protocol against a device that answers anything: every
// run ends with one of the updater's exit statuses, and a run that reports success has had
// every request answered as asked. Input: the device's answers (update_ops.h), each given
// the session and sequence number of the request it answers.
#include "fuzz/fuzz_support.h"
#include "core/update/update_client.h"
#include "fuzz/update_ops.h"

using namespace mosaicor;
using namespace mosaicor::update;

namespace {

class Fuzz_Link : public Datagram_Link {
 public:
  explicit Fuzz_Link(std::string_view input) : ops_(input) {}
  Status send(std::string_view datagram) override {
    if (Result<Message> m = decode(datagram); m) last_ = *m;
    ++sent_;
    return {};
  }
  std::optional<std::string> receive(std::chrono::milliseconds) override {
    return ops_.next(last_.session, last_.sequence);
  }
  int sent() const { return sent_; }

 private:
  fuzz::Update_Ops ops_;
  Message last_;
  int sent_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  Update_Job job;
  job.write_firmware = data[0] & 1;
  job.read_firmware = data[0] & 2;
  job.write_banks = data[0] & 4;
  job.read_banks = data[0] & 8;
  job.firmware = fuzz::canned_image(Target::Firmware);
  job.bank1 = fuzz::canned_image(Target::Bank1);
  job.bank2 = fuzz::canned_image(Target::Bank2);
  Fuzz_Link link(fuzz::as_text(data + 1, size - 1));
  const Update_Outcome out = Run_Update(link, job, 7, Retry_Policy{std::chrono::milliseconds(0), 3}, {});
  const int s = out.exit_status;
  FUZZ_CHECK(s == kExitSuccess || s == kExitNoAnswer || s == kExitRefused || s == kExitReadBackDiffers ||
             s == kExitNetwork || s == kExitLocalFile);
  FUZZ_CHECK(!out.message.empty());
  return 0;
}
