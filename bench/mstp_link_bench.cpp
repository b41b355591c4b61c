// The MS/TP data link: frames per second through the master node (core CPU per frame), the
// same through the serial port on a pseudo-terminal pair, and the time a Who-Is takes to
// find 32 masters of a trunk at 38,400 baud on a simulated line (bit times of every frame,
// turnarounds and waits as the standard sets them) against the line's limit (10 bits an
// octet, nothing but the I-Ams' octets).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "core/bacnet/apdu.h"
#include "core/bacnet/npdu.h"
#include "core/bacnet/services.h"
#include "core/mstp/master_node.h"

#ifndef _WIN32
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include "platform/serial_port.h"
#endif

namespace {

using namespace mosaicor;
using namespace mosaicor::mstp;

Node_Settings settings(std::uint8_t mac, std::uint32_t baud = 38400) {
  Node_Settings s;
  s.mac = mac;
  s.timing = timing_for_baud(baud);
  return s;
}

// Frames of `size` octets of data for station 3, many back to back.
std::string frames_for_3(std::size_t size, int count) {
  std::string octets;
  for (int i = 0; i < count; ++i) octets += encode_frame({Frame_Type::Data_Not_Expecting_Reply, 3, 9, std::string(size, 'x')});
  return octets;
}

void BM_MstpNodeReceive(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  const std::string octets = frames_for_3(size, 100);
  Clock::time_point t{};
  Master_Node node(settings(3), t);
  for (auto _ : state) {
    t += std::chrono::milliseconds(1);
    node.receive(octets, t);
    while (node.take_received()) {
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(node.receive_counts().frames));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(octets.size()));
}
BENCHMARK(BM_MstpNodeReceive)->Arg(0)->Arg(50)->Arg(501);

#ifndef _WIN32
// Frames written to the terminal's other end, read by the serial port and taken by the node.
void BM_MstpFramesThroughPty(benchmark::State& state) {
  int master = -1, slave = -1;
  char path[256];
  if (::openpty(&master, &slave, path, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  Result<platform::Serial_Port> port = platform::Serial_Port::open(path, 38400);
  if (!port) {
    state.SkipWithError(port.error().c_str());
    return;
  }
  // A batch the terminal's buffer (4 KiB) holds whole: the writer does not wait for the reader.
  const auto size = static_cast<std::size_t>(state.range(0));
  const int batch = static_cast<int>(std::max<std::size_t>(1, 3500 / (size + kHeaderSize + 2)));
  const std::string octets = frames_for_3(size, batch);
  Master_Node node(settings(3), port->now());
  std::int64_t frames = 0;
  for (auto _ : state) {
    if (::write(master, octets.data(), octets.size()) != static_cast<ssize_t>(octets.size())) {
      state.SkipWithError("short write");
      break;
    }
    int got = 0;
    while (got < batch) {
      Result<Received_Octets> r = port->read(std::chrono::milliseconds(500));
      if (!r || r->octets.empty()) break;
      node.receive(r->octets, r->at);
      while (node.take_received()) ++got;
    }
    frames += got;
  }
  state.SetItemsProcessed(frames);
  ::close(master);
  ::close(slave);
}
BENCHMARK(BM_MstpFramesThroughPty)->Arg(50)->Arg(501)->UseRealTime();
#endif

// A trunk on a simulated line: every station's octets reach the others when their last
// bit is on the line.
struct Trunk {
  Clock::time_point now{};
  std::vector<Master_Node> nodes;
  std::uint64_t octets_on_line = 0;
  microseconds octet_time;

  void run_until(const std::function<bool()>& done, microseconds bound) {
    const Clock::time_point end = now + bound;
    while (!done() && now < end) {
      Clock::time_point next = end;
      for (Master_Node& n : nodes) {
        n.run(now);
        next = std::min(next, n.next_deadline());
      }
      for (std::size_t i = 0; i < nodes.size(); ++i) {
        while (std::optional<Transmission> t = nodes[i].take_transmission(now)) {
          octets_on_line += t->octets.size();
          const Clock::time_point heard = t->at + octet_time * static_cast<long>(t->octets.size());
          for (std::size_t j = 0; j < nodes.size(); ++j)
            if (j != i) nodes[j].receive(t->octets, heard);
          next = now;
        }
      }
      for (std::size_t i = 0; i + 1 < nodes.size(); ++i) answer_who_is(nodes[i]);  // the last is the program
      now = next > now ? next : now + microseconds(1);
    }
  }
  static void answer_who_is(Master_Node& n) {
    using namespace mosaicor::bacnet;
    while (std::optional<Received_Npdu> r = n.take_received()) {
      const std::optional<Npdu> npdu = decode_npdu(r->npdu);
      if (!npdu) continue;
      const std::optional<Apdu> apdu = decode_apdu(npdu->apdu);
      if (apdu && apdu->type == Pdu_Type::Unconfirmed_Request && apdu->service == service::kWhoIs) {
        const std::string i_am = encode_i_am(I_Am{1000u + n.settings().mac, 480, 3, 260});
        n.queue(kBroadcastMac, encode_npdu(Npdu{}, encode_apdu(unconfirmed_request(service::kIAm, i_am))), false);
      }
    }
  }
};

void BM_MstpDiscover32MastersAt38400(benchmark::State& state) {
  using namespace mosaicor::bacnet;
  double line_seconds = 0, limit_seconds = 0, octets = 0;
  for (auto _ : state) {
    Trunk trunk;
    trunk.octet_time = timing_for_baud(38400).octet_time();
    for (int mac = 0; mac < 32; ++mac) trunk.nodes.emplace_back(settings(static_cast<std::uint8_t>(mac)), trunk.now);
    trunk.nodes.emplace_back(settings(100), trunk.now);  // the program
    Master_Node& self = trunk.nodes.back();
    // The ring forms and the program is taken in.
    trunk.run_until([&] { return self.counts().tokens_received > 0 && self.next_station() != 100; }, std::chrono::seconds(600));
    const std::string who_is = encode_npdu(Npdu{}, encode_apdu(unconfirmed_request(service::kWhoIs, encode_who_is({}))));
    self.queue(kBroadcastMac, who_is, false);
    const Clock::time_point start = trunk.now;
    const std::uint64_t before = trunk.octets_on_line;
    int i_ams = 0;
    std::size_t i_am_octets = 0;
    trunk.run_until(
        [&] {
          while (std::optional<Received_Npdu> r = self.take_received()) {
            ++i_ams;
            i_am_octets += encode_frame({Frame_Type::Data_Not_Expecting_Reply, kBroadcastMac, r->source, r->npdu}).size();
          }
          return i_ams >= 32;
        },
        std::chrono::seconds(60));
    line_seconds = std::chrono::duration<double>(trunk.now - start).count();
    limit_seconds = static_cast<double>(i_am_octets) * 10 / 38400;
    octets = static_cast<double>(trunk.octets_on_line - before);
  }
  state.counters["line_s"] = line_seconds;
  state.counters["limit_s"] = limit_seconds;
  state.counters["ratio"] = limit_seconds > 0 ? line_seconds / limit_seconds : 0;
  state.counters["octets"] = octets;
}
BENCHMARK(BM_MstpDiscover32MastersAt38400)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
