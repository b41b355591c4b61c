/*
 * Runs one piece of work at a time on its own thread and brings results back as queued calls on
 * the job's thread. After the work, a queued step joins the thread, clears running_ and then calls
 * done, in that order, so done can start the next work at once.
 */
#include "gui/bacnet/network_job.h"

#include <QMetaObject>

namespace mosaicor::gui {

Network_Job::~Network_Job() {
  cancel_ = true;
  // The thread uses this object's members, so it must end before they go.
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

platform::Session_Setup window_session(std::optional<bacnet::Ip_Endpoint> bbmd) {
  const Bacnet_Local& local = bacnet_local();
  platform::Session_Setup s;
  s.local_address = local.address;
  // Port 0 leaves the choice to the system.
  s.local_port = local.standard_port_first ? bacnet::kDefaultPort : 0;
  s.any_port_when_taken = true;
  s.bbmd = bbmd;
  s.client = window_client_options();
  return s;
}

}  // namespace mosaicor::gui
