// Octets from an RS-485 line: whatever arrives, and whenever, the receive state machine takes
// a frame only when it is whole and both CRCs hold (it then encodes to the same octets), and
// the master node fed them sends only well-formed frames from its own MAC.
#include "core/mstp/master_node.h"
#include "fuzz/fuzz_support.h"

using namespace mosaicor;
using namespace mosaicor::mstp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first octet spaces the octets in time (0: all at once; high values cut frames off).
  const auto gap = std::chrono::microseconds(data[0]) * 50;
  const std::string_view octets = fuzz::as_text(data + 1, size - 1);
  Node_Settings settings;
  settings.mac = 3;
  settings.max_master = 10;
  settings.max_info_frames = 2;
  settings.timing = timing_for_baud(38400);
  Clock::time_point t{};
  Receiver receiver;
  Master_Node node(settings, t);
  node.queue(5, std::string(20, 'q'), true);
  Receiver sent;
  for (char ch : octets) {
    t += gap;
    if (receiver.feed(static_cast<std::uint8_t>(ch), t) == Receive_Event::Valid_Frame) {
      const Frame f = receiver.frame();
      FUZZ_CHECK(f.data.size() <= kMaxData);
      Receiver again;
      const std::string encoded = encode_frame(f);
      Receive_Event last = Receive_Event::None;
      for (char e : encoded) last = again.feed(static_cast<std::uint8_t>(e), t);
      FUZZ_CHECK(last == Receive_Event::Valid_Frame && again.frame() == f);
    }
    node.receive(std::string_view(&ch, 1), t);
    node.run(t);
    while (std::optional<Transmission> out = node.take_transmission(t + std::chrono::seconds(1))) {
      for (char o : out->octets)
        if (sent.feed(static_cast<std::uint8_t>(o), out->at) == Receive_Event::Valid_Frame)
          FUZZ_CHECK(sent.frame().source == settings.mac);
      FUZZ_CHECK(sent.counts().dropped() == 0);
    }
    while (node.take_received()) {
    }
  }
  FUZZ_CHECK(receiver.counts().frames == node.receive_counts().frames);
  return 0;
}
