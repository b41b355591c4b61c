#pragma once
// The checkout's SNMP manager: GETs and SETs to the gateway with net-snmp's client library
// (Linux build; the Windows build has none and says so). Every net-snmp call of mosaicor-cli
// is made here, on the thread that runs the command.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/checkout/checkout_run.h"
#include "core/common/result.h"
#include "core/twin/snmp_access.h"

namespace mosaicor::platform {

struct Snmp_Manager_Options {
  std::string host;
  std::uint16_t port = 161;
  enum class Version : std::uint8_t { V1, V2c, V3 } version = Version::V2c;
  std::optional<twin::Snmp_Access::User> user;  // V3; its pass phrases are never printed
  std::chrono::milliseconds timeout{1000};      // per attempt
  int retries = 1;
  std::size_t max_in_flight = 16;
};

// The version a checkout asks the gateway with unless told: the first of v2c, v1 and v3 that
// the settings enable.
inline Snmp_Manager_Options::Version default_snmp_version(const twin::Snmp_Access& access) {
  using V = Snmp_Manager_Options::Version;
  return access.v2c ? V::V2c : access.v1 ? V::V1 : V::V3;
}

class Snmp_Manager {
 public:
  // A manager for the gateway, or why there is none (no net-snmp in this build, a v3 user
  // net-snmp cannot take).
  static Result<std::unique_ptr<Snmp_Manager>> open(const Snmp_Manager_Options& options);
  virtual ~Snmp_Manager() = default;
  // Every request's answer by its id; a request without an answer within the timeout and
  // retries is Silent. A cancel ends the wait within 100 ms (what is left unanswered is left out).
  virtual std::vector<std::pair<std::size_t, checkout::Snmp_Answer>> run(const std::vector<checkout::Snmp_Request>& requests,
                                                                         const std::atomic<bool>* cancel) = 0;
};

}  // namespace mosaicor::platform
