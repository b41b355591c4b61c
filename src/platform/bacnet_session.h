#pragma once
// One BACnet session of a front end (the command line's discover, objects and read, the
// Discover window, the live read): the bound port, registered with a BBMD as a foreign device
// when one is named, the link the client talks through, and the removal of the registration
// at the end. The front ends choose the settings and say the outcomes in their own words.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/bacnet/client.h"
#include "core/bacnet/foreign_device.h"
#include "platform/bacnet_port.h"

namespace mosaicor::platform {

struct Session_Setup {
  std::string local_address = "0.0.0.0";
  std::uint16_t local_port = bacnet::kDefaultPort;  // 0: the system chooses
  // When the local port is taken, one the system chooses (devices that answer by broadcast
  // reach only the standard port, so it is tried first).
  bool any_port_when_taken = false;
  std::optional<bacnet::Ip_Endpoint> bbmd;  // none: no registration
  std::uint16_t ttl_seconds = bacnet::kDefaultForeignDeviceTtl;
  bacnet::Client_Options client;  // the registration's attempts: timeout and retries
};

// Why a session did not open: the port (why), or the BBMD did not confirm the registration.
struct Session_Failure {
  std::string port;
  std::optional<bacnet::Registration> registration;
};

// How a registered session ended.
struct Session_End {
  std::string renewal_failure;                       // a renewal the BBMD refused; empty: none
  std::optional<bacnet::Registration> unregistered;  // the removal's Result; none: not registered
};

class Bacnet_Session {
 public:
  // nullopt once open (and registered); `cancel` set from another thread ends the registration's wait.
  std::optional<Session_Failure> open(const Session_Setup& setup, const std::atomic<bool>* cancel = nullptr);
  bacnet::Datagram_Port& link();
  bool registered() const { return foreign_ != nullptr; }
  // Removes the registration and waits for its Result; once.
  Session_End close();
  // Without close(), the removal is sent without waiting for its Result.
  ~Bacnet_Session();

 private:
  std::unique_ptr<Bacnet_Udp_Port> udp_;
  std::unique_ptr<bacnet::Foreign_Device_Port> foreign_;
};

}  // namespace mosaicor::platform
