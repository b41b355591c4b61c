#pragma once
#include <QObject>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "core/common/result.h"
#include <chrono>
#include <optional>

#include "platform/bacnet_session.h"

namespace mosaicor::gui {

// Network work of a window on a thread of its own, so the window stays responsive; what
// the work reports comes back on the window's thread. Cancel asks the work to stop (the
// BACnet client stops within a tenth of a second); destroying the job cancels and waits.
class Network_Job : public QObject {
  Q_OBJECT
 public:
  using Work = std::function<void(const std::atomic<bool>& cancel)>;
  explicit Network_Job(QObject* parent = nullptr) : QObject(parent) {}
  ~Network_Job() override;

  bool running() const { return running_; }
  // Starts `work`; `done` runs on this object's thread once it has ended. Refused (false)
  // while another work runs.
  bool start(Work work, std::function<void()> done);
  void cancel() { cancel_ = true; }
  // From the work: runs `f` on this object's thread.
  void post(std::function<void()> f);

 private:
  std::thread thread_;
  std::atomic<bool> cancel_{false};
  bool running_ = false;
};

// Where the windows' BACnet client sends from: the standard port on every local address
// when it is free (devices that answer Who-Is by broadcast reach it), else a port the
// system chooses. Tests send from 127.0.0.1.
struct Bacnet_Local {
  std::string address = "0.0.0.0";
  bool standard_port_first = true;
};
Bacnet_Local& bacnet_local();
// How long the windows wait for a device's answer, retries included.
inline constexpr std::chrono::milliseconds kWindowWait{3000};
// The windows' session: from bacnet_local(), through `bbmd` when one is given, with the
// client the windows use.
platform::Session_Setup window_session(std::optional<bacnet::Ip_Endpoint> bbmd = std::nullopt);
inline bacnet::Client_Options window_client_options() { return bacnet::client_options_for(kWindowWait); }

}  // namespace mosaicor::gui
