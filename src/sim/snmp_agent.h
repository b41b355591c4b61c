#pragma once
#ifdef _WIN32
#include <winsock2.h>  // fd_set, timeval, select()
#else
#include <sys/select.h>
#endif

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/twin/snmp_access.h"
#include "core/twin/twin_engine.h"

namespace mosaicor::sim {

struct Agent_Options {
  std::string address;        // the agent's and the traps' source address
  std::uint16_t port = 161;
  std::uint16_t trap_port = 162;  // where traps go on each row's IP address
  std::string state_folder;   // net-snmp's persistent state (engine ID, boots); absolute
};

// The twin's SNMP agent, net-snmp's agent library embedded: serves the objects of the
// configuration from the engine, with the communities, versions and SNMPv3 user of the
// settings, and sends the engine's traps. net-snmp keeps global state: one agent per
// process, and every call from the thread that started it.
class Snmp_Agent {
 public:
  static Result<std::unique_ptr<Snmp_Agent>> start(twin::Twin_Engine& engine, const Agent_Options& options);
  ~Snmp_Agent();
  Snmp_Agent(const Snmp_Agent&) = delete;
  Snmp_Agent& operator=(const Snmp_Agent&) = delete;

  // What the agent left out of the configuration, and why.
  const std::vector<std::string>& notes() const { return access_.notes; }

  // Event loop: adds the agent's sockets and its next timer to a select() call, then
  // handles what the select found (`ready` its result).
  void prepare(int& max_fd, fd_set& readable, timeval& timeout);
  void handle(fd_set& readable, int ready);

  // Sends the traps that are due.
  void send_due_traps(twin::Time now);

  struct Handler_Context;  // one per registered object
  // Answers the requests of one object (net-snmp's request info, passed through).
  int answer(const twin::Snmp_Object& object, void* reqinfo, void* requests);

 private:
  Snmp_Agent(twin::Twin_Engine& engine, Agent_Options options);
  Status configure();
  Status register_objects();
  std::string send_trap(int row, const twin::Snmp_Value& value);

  twin::Twin_Engine& engine_;
  Agent_Options options_;
  twin::Snmp_Access access_;
  std::vector<std::unique_ptr<Handler_Context>> contexts_;
  std::map<std::string, void*> trap_sessions_;  // by destination, community and version
 public:
  // Served by the fixed objects: GET requests served (a walk's GETNEXTs each, a GETBULK once),
  // SET requests accepted, whatever the number of values each carries.
  std::int32_t count_in = 0;
  std::int32_t count_out = 0;

 private:
  // The request last counted: its session and request id.
  struct Request_Mark {
    const void* session = nullptr;
    long request_id = -1;
    bool first_time(const void* session, long request_id);
  };
  Request_Mark last_get_, last_set_;
};

}  // namespace mosaicor::sim
