/*
 * Runs one piece of work at a time on a std::thread and brings its results back through the event
 * loop of the object's thread. The worker itself touches only cancel_; running_ and the join
 * belong to the object's thread. The rest chooses the UDP port the BACnet client sends from.
 */
#include "gui/bacnet/network_job.h"

#include <QMetaObject>

namespace mosaicor::gui {

Network_Job::~Network_Job() {
  // Set before the join, which would otherwise wait for the work's full length.
  cancel_ = true;
  if (thread_.joinable()) thread_.join();
}

bool Network_Job::start(Work work, std::function<void()> done) {
  if (running_) return false;
  if (thread_.joinable()) thread_.join();
  cancel_ = false;
  running_ = true;
  thread_ = std::thread([this, work = std::move(work), done = std::move(done)]() mutable {
    work(cancel_);
    // Queued: runs after every post of the work, and never once this object is gone.
    QMetaObject::invokeMethod(
        this,
        [this, done = std::move(done)] {
          if (thread_.joinable()) thread_.join();
          // Cleared before done(), so that done may start the next work.
          running_ = false;
          done();
        },
        Qt::QueuedConnection);
  });
  return true;
}

void Network_Job::post(std::function<void()> f) {
  QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

Bacnet_Local& bacnet_local() {
  static Bacnet_Local local;
  return local;
}

Result<platform::Bacnet_Udp_Port> open_bacnet_port() {
  const Bacnet_Local& local = bacnet_local();
  if (local.standard_port_first) {
    auto standard = platform::Bacnet_Udp_Port::open(local.address, bacnet::kDefaultPort);
    if (standard) return standard;
  }
  return platform::Bacnet_Udp_Port::open(local.address, 0);
}

}  // namespace mosaicor::gui
