/*
 * Runs a net-snmp master agent inside this process and serves the twin engine's values through it.
 * Starting sets the library's options, registers a handler for each object, hands over the access
 * rules as configuration lines and only then opens the port. The event loop calls prepare before
 * its select and handle after it; the library then calls back into answer, which reads or writes
 * the engine. Traps go the other way, from the engine's due jobs to sessions kept open for reuse.
 * The library's state belongs to the process, so one agent at a time can use it.
 */
#include "sim/snmp_agent.h"

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>
#include <net-snmp/agent/net-snmp-agent-includes.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/build_settings.h"
#include "core/common/ip_endpoint.h"
#include "core/common/strings.h"
#include "core/compiler/snmp_records.h"
#include "core/mib/mib_tree.h"

// Modules of net-snmp's MIB library that the agent needs for access control, SNMPv3 users
// and MIB-II's system group.
extern "C" {
void init_vacm_vars(void);
void init_usmUser(void);
void init_snmp_mib(void);
void init_system_mib(void);
}

namespace mosaicor::sim {
namespace {

constexpr const char* kAppName = "gw48153-sim";

using twin::Snmp_Object;
using twin::Snmp_Object_Kind;

// Copies arc by arc because the library's oid type need not have the width of the 32-bit arcs.
std::vector<oid> oids(const mib::Oid& o) { return std::vector<oid>(o.begin(), o.end()); }

// Each arc gets a dot in front, so 1, 3, 6 becomes ".1.3.6"; the leading dot marks an OID as
// absolute for net-snmp.
std::string oid_text(const mib::Oid& o) {
  std::string t;
  for (std::uint32_t arc : o) {
    t += '.';
    t += std::to_string(arc);
  }
  return t;
}

// A text for a configuration line, in double quotes (names and pass phrases hold no quote
// or backslash: snmp_access refuses those).
std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// The library takes a writable, zero-terminated text, hence the copy. The lines wait there until
// init_snmp works through them.
void remember(const std::string& line) {
  std::vector<char> buf(line.begin(), line.end());
  buf.push_back('\0');
  netsnmp_config_remember(buf.data());
}

// A text of the settings as one line of net-snmp's configuration: control characters as
// blanks, the ends trimmed.
std::string config_text(std::string text) {
  // A line break inside a name becomes a blank, so the text stays one directive. The cast matters
  // where char is signed: bytes from 0x80 up would be negative there, count as below 0x20 and be
  // lost.
  for (char& c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  return trim_copy(text);
}

void set_integer(netsnmp_request_info* r, long v) {
  snmp_set_var_typed_value(r->requestvb, ASN_INTEGER, reinterpret_cast<const u_char*>(&v), sizeof v);
}

void set_octets(netsnmp_request_info* r, const std::string& bytes) {
  snmp_set_var_typed_value(r->requestvb, ASN_OCTET_STR, reinterpret_cast<const u_char*>(bytes.data()), bytes.size());
}

void answer_value(netsnmp_request_info* r, const twin::Snmp_Value& v) {
  if (auto* i = std::get_if<std::int32_t>(&v)) set_integer(r, *i);
  else set_octets(r, std::get<std::string>(v));
}

// The value a SET carries, when it is of a type an object can take.
std::optional<twin::Snmp_Value> set_value(const netsnmp_variable_list* vb) {
  // Where long has 64 bits a SET can carry more than the engine's 32-bit value: 2147483648 gives
  // no value, and answer then reports a wrong type instead of cutting it off.
  if (vb->type == ASN_INTEGER && vb->val.integer) {
    const long v = *vb->val.integer;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return twin::Snmp_Value{static_cast<std::int32_t>(v)};
  }
  // The length comes from val_len, so zero bytes inside the octets are kept.
  if (vb->type == ASN_OCTET_STR)
    return twin::Snmp_Value{std::string(reinterpret_cast<const char*>(vb->val.string), vb->val_len)};
  return std::nullopt;
}

// net-snmp speaks a line on standard error for every malformed datagram: a flood of them
// would bury the status. A few lines a second pass; the rest are counted, and the count is
// told once the second is over.
constexpr int kLogLinesPerSecond = 5;
// The state of the current one-second window: when it began, how many messages came in and how
// many of them were not printed.
struct Log_Limit {
  std::chrono::steady_clock::time_point window;
  int lines = 0;
  long left_out = 0;
} log_limit;

// Does nothing until the window is a second old, then tells the count and opens a new window.
// Twelve messages within one window print five lines and later "7 more".
void tell_left_out(std::chrono::steady_clock::time_point now) {
  if (now - log_limit.window < std::chrono::seconds(1)) return;
  if (log_limit.left_out > 0)
    std::fprintf(stderr, "gw48153-sim: %ld more SNMP library messages left out\n", log_limit.left_out);
  log_limit = {now, 0, 0};
}

int log_line(int, int, void* message, void*) {
  const auto* m = static_cast<const snmp_log_message*>(message);
  tell_left_out(std::chrono::steady_clock::now());
  // The count is compared before it is raised, so the values 0 to 4 pass, which makes five lines.
  if (log_limit.lines++ < kLogLinesPerSecond) std::fputs(m->msg ? m->msg : "", stderr);
  else ++log_limit.left_out;
  return 0;
}

}  // namespace

// What the library hands back with each call for an object. The agent owns these in contexts_, and
// the registration holds only the raw pointer, so a context must live as long as its registration.
struct Snmp_Agent::Handler_Context {
  Snmp_Agent* agent = nullptr;
  Snmp_Object object;
};

namespace {

// The library calls a plain function, so this one finds the agent and the object through the
// handler's myvoid pointer.
int handle_request(netsnmp_mib_handler* handler, netsnmp_handler_registration*, netsnmp_agent_request_info* reqinfo,
                   netsnmp_request_info* requests) {
  auto* ctx = static_cast<Snmp_Agent::Handler_Context*>(handler->myvoid);
  return ctx->agent->answer(ctx->object, reqinfo, requests);
}

}  // namespace

// The access rules are worked out once here; configure and send_trap both rely on them.
Snmp_Agent::Snmp_Agent(twin::Twin_Engine& engine, Agent_Options options)
    : engine_(engine), options_(std::move(options)), access_(twin::snmp_access(engine.banks())) {}

// When a step fails, the local agent is destroyed on return, and its destructor shuts the library
// down again.
Result<std::unique_ptr<Snmp_Agent>> Snmp_Agent::start(twin::Twin_Engine& engine, const Agent_Options& options) {
  using R = Result<std::unique_ptr<Snmp_Agent>>;
  std::unique_ptr<Snmp_Agent> agent(new Snmp_Agent(engine, options));
  // No configuration files, no MIB files: everything comes from the banks.
#ifndef _WIN32
  setenv("MIBS", "", 1);  // the Windows build of net-snmp has no MIB loading at all
#endif
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
  netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 0);
  netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_PERSISTENT_DIR, options.state_folder.c_str());
  // Naming the address keeps the agent off the machine's other interfaces. The setting must stand
  // before init_master_agent, which opens the ports listed in it.
  const std::string ports = "udp:" + options.address + ":" + std::to_string(options.port);
  netsnmp_ds_set_string(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_PORTS, ports.c_str());
  netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_ROLE, 0);  // master agent
  // Traps leave from the twin's own address, as they would from the gateway's.
  netsnmp_ds_set_string(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_CLIENT_ADDR, options.address.c_str());
  // Warnings and errors on standard error; not a line for every request.
  netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_DONT_LOG_TCPWRAPPERS_CONNECTS, 1);
  // A master agent with no SMUX and no AgentX: the twin listens only where --address says.
  netsnmp_ds_set_boolean(NETSNMP_DS_APPLICATION_ID, NETSNMP_DS_AGENT_AGENTX_MASTER, 0);
  // The minus sign puts the module on the list of those not to start, which must be done before
  // the modules are initialised. The array is there because the function takes a writable text.
  char no_smux[] = "-smux";
  add_to_init_list(no_smux);
  // Registered before init_agent so that messages from the library's own start also pass through
  // the line limit.
  snmp_register_callback(SNMP_CALLBACK_LIBRARY, SNMP_CALLBACK_LOGGING, log_line, nullptr);
  snmp_enable_calllog();
  init_agent(kAppName);
  // The modules come before init_snmp, so the directives they handle are known when the remembered
  // lines are read.
  init_vacm_vars();
  init_usmUser();
  init_snmp_mib();
  init_system_mib();
  if (Status s = agent->register_objects(); !s) return R::failure(s);
  if (Status s = agent->configure(); !s) return R::failure(s);
  // This applies the lines that configure remembered. The port opens only afterwards, so no
  // request is answered before the access rules are in force.
  init_snmp(kAppName);
  if (init_master_agent() != 0) return R::failure("SNMP agent cannot listen on " + ports, Error_Kind::Network);
  return agent;
}

// Trap sessions are closed while the library is still up. The handler contexts are members and are
// freed after this body, so they outlast the shutdown.
Snmp_Agent::~Snmp_Agent() {
  for (auto& [key, session] : trap_sessions_) snmp_close(static_cast<netsnmp_session*>(session));
  snmp_shutdown(kAppName);
}

Status Snmp_Agent::register_objects() {
  for (const Snmp_Object& object : twin::snmp_objects(engine_.banks())) {
    auto ctx = std::make_unique<Handler_Context>();
    ctx->agent = this;
    ctx->object = object;
    const std::vector<oid> o = oids(object.oid);
    const std::string name = "gw" + oid_text(object.oid);
    // An object without write access is registered read-only, and the library itself then refuses
    // a SET on it; answer sees the SET phases for writable objects only.
    netsnmp_handler_registration* reg = netsnmp_create_handler_registration(
        name.c_str(), handle_request, o.data(), o.size(), object.writable ? HANDLER_CAN_RWRITE : HANDLER_CAN_RONLY);
    if (!reg) return Status::failure("SNMP agent: cannot register " + oid_text(object.oid), Error_Kind::System);
    reg->handler->myvoid = ctx.get();
    // The scalar helper adds the instance 0 to the OID and turns a GETNEXT into a GET, which is
    // why answer has no case for GETNEXT.
    if (netsnmp_register_scalar(reg) != MIB_REGISTERED_OK)
      return Status::failure("SNMP agent: cannot register " + oid_text(object.oid), Error_Kind::System);
    contexts_.push_back(std::move(ctx));
  }
  return {};
}

// Access control as net-snmp reads it: per community a security name, a group for each
// version in force and a read view and a write view of its objects; the v3 user with its
// keys, reaching every object.
Status Snmp_Agent::configure() {
  const std::string all = oid_text(mib::enterprise_oid());
  // MIB-II's system group, as managers find a device (LibreNMS, Zabbix's templates): the
  // settings' names, set here and so read-only, and the gateway under the module's tree.
  const twin::Twin_Settings& settings = engine_.banks().settings;
  remember("sysdescr " + config_text(std::string("GW48153 BACnet Master / SNMP - Converter, gateway twin of Mosaicor ") +
                                     build::kSoftwareVersion));
  mib::Oid object_id = mib::enterprise_oid();
  object_id.push_back(mib::kGateway);
  remember("sysobjectid " + oid_text(object_id));
  remember("sysservices 72");  // applications (64) and end-to-end (8), as RFC 1213 counts
  // A name that is empty or all blanks gives no line, and that object keeps the library's default.
  for (const auto& [token, value] : {std::pair{"sysname", &settings.system_name}, {"syscontact", &settings.contact},
                                     {"syslocation", &settings.location}})
    if (!config_text(*value).empty()) remember(std::string(token) + " " + config_text(*value));
  const std::string system_group = "1.3.6.1.2.1.1";
  std::string write_all;
  // The index, not the community, names the entries, so any two communities stay apart. The first
  // community gets sec0, grp0 and r0, plus w0 if it may write; "default" accepts it from any
  // source address.
  for (std::size_t k = 0; k < access_.communities.size(); ++k) {
    const twin::Community_Access& c = access_.communities[k];
    const std::string n = std::to_string(k);
    remember("com2sec sec" + n + " default " + quoted(c.community));
    if (access_.v1) remember("group grp" + n + " v1 sec" + n);
    if (access_.v2c) remember("group grp" + n + " v2c sec" + n);
    remember("view r" + n + " included " + system_group);
    for (const mib::Oid& o : c.readable) remember("view r" + n + " included " + oid_text(o));
    for (const mib::Oid& o : c.writable) remember("view w" + n + " included " + oid_text(o));
    // The last three words are the read, write and notify views. A community without writable
    // objects gets "none" for writing, a view that is not defined here, so its SETs are refused.
    remember("access grp" + n + " \"\" any noauth exact r" + n + " " + (c.writable.empty() ? "none" : "w" + n) + " none");
  }
  if (access_.user) {
    const twin::Snmp_Access::User& u = *access_.user;
    using L = twin::Snmp_Access::User::Level;
    // The line grows with the level: the name alone, then the authentication method and pass
    // phrase, then the privacy ones. The order is fixed by the createUser syntax.
    std::string line = "createUser " + quoted(u.name);
    if (u.level != L::NoAuth) line += std::string(u.sha ? " SHA " : " MD5 ") + quoted(u.auth_pass);
    if (u.level == L::Priv) line += std::string(u.aes ? " AES " : " DES ") + quoted(u.priv_pass);
    remember(line);
    remember("group grpv3 usm " + quoted(u.name));
    remember("view rv3 included " + all);
    remember("view rv3 included " + system_group);
    // The user reads the whole enterprise tree but writes only below the write values.
    remember("view wv3 included " + oid_text(mib::write_values_oid()));
    // This is the least level a request must have, so a user set up for privacy is refused when
    // asking with authentication alone.
    const char* level = u.level == L::Priv ? "priv" : u.level == L::Auth ? "auth" : "noauth";
    remember(std::string("access grpv3 \"\" usm ") + level + " exact rv3 wv3 none");
  }
  return {};
}

// net-snmp calls an object's handler with that object's values of a request; the counters
// count requests, so a request counts at the first object it reaches.
bool Snmp_Agent::Request_Mark::first_time(const void* session, long request_id) {
  // A GET for three objects can reach answer three times with the same session and id, and only
  // the first call returns true. The session is compared as an address and not followed; it keeps
  // apart two managers that use the same id.
  if (session == this->session && request_id == this->request_id) return false;
  this->session = session;
  this->request_id = request_id;
  return true;
}

int Snmp_Agent::answer(const Snmp_Object& object, void* reqinfo_ptr, void* requests_ptr) {
  auto* reqinfo = static_cast<netsnmp_agent_request_info*>(reqinfo_ptr);
  const long request_id = reqinfo->asp && reqinfo->asp->pdu ? reqinfo->asp->pdu->reqid : -1;
  // Counted before the values are read, so a GET of the counter includes itself. A SET counts at
  // commit, so one refused in the first phase is not counted.
  if (reqinfo->mode == MODE_GET && last_get_.first_time(reqinfo->asp, request_id)) ++count_in;
  if (reqinfo->mode == MODE_SET_COMMIT && last_set_.first_time(reqinfo->asp, request_id)) ++count_out;
  for (auto* r = static_cast<netsnmp_request_info*>(requests_ptr); r; r = r->next) {
    switch (reqinfo->mode) {
      case MODE_GET: {
        switch (object.kind) {
          case Snmp_Object_Kind::HelloString: set_octets(r, engine_.banks().settings.system_name); break;
          case Snmp_Object_Kind::CountIn: set_integer(r, count_in); break;
          case Snmp_Object_Kind::CountOut: set_integer(r, count_out); break;
          case Snmp_Object_Kind::ReadBlock:
          case Snmp_Object_Kind::WriteBlock:
            // Block 2 starts at byte 2 * kDataBlockBytes; read and write blocks look into the same
            // array.
            set_octets(r, engine_.array().bytes(object.index * twin::kDataBlockBytes, twin::kDataBlockBytes));
            break;
          case Snmp_Object_Kind::WriteRow: answer_value(r, engine_.snmp_get_write_row(object.index)); break;
          default: {  // a read row or its trap object
            answer_value(r, engine_.snmp_get(object.index));
          }
        }
        break;
      }
      // All checks sit in this first phase. An error on one value keeps the library from reaching
      // the commit, so a SET of several objects is taken as a whole or not at all.
      case MODE_SET_RESERVE1: {
        const std::optional<twin::Snmp_Value> v = set_value(r->requestvb);
        if (!v) {
          netsnmp_set_request_error(reqinfo, r, SNMP_ERR_WRONGTYPE);
          break;
        }
        const TSNMP_Rec& rec = engine_.banks().snmp_writes[static_cast<std::size_t>(object.index)];
        const bool is_int = rec.Flags & kSnmpTypeInt;
        // The wrong type is reported first; a value of the right type that the engine refuses is a
        // wrong value for an integer and a wrong length for a text.
        if (is_int != std::holds_alternative<std::int32_t>(*v))
          netsnmp_set_request_error(reqinfo, r, SNMP_ERR_WRONGTYPE);
        else if (!engine_.snmp_check_set(object.index, *v))
          netsnmp_set_request_error(reqinfo, r, is_int ? SNMP_ERR_WRONGVALUE : SNMP_ERR_WRONGLENGTH);
        break;
      }
      case MODE_SET_COMMIT: {
        // The value can be taken without a test because the first phase has refused every request
        // for which set_value gives nothing.
        const twin::Snmp_Value v = *set_value(r->requestvb);
        engine_.snmp_set(object.index, v);
        engine_.snmp_command();
        break;
      }
      default: break;  // RESERVE2, ACTION, FREE, UNDO: nothing held between the phases
    }
  }
  return SNMP_ERR_NOERROR;
}

void Snmp_Agent::prepare(int& max_fd, fd_set& readable, timeval& timeout) {
  // Zero tells the library that the caller's timeout is valid, so it may shorten it for its own
  // timers but not lengthen it.
  int block = 0;
  int fds = max_fd;
  snmp_select_info(&fds, &readable, &timeout, &block);
  max_fd = std::max(max_fd, fds);
}

// ready is the result of select. A negative one means select failed and the set cannot be relied
// on, so nothing is read, but the timers below still run.
void Snmp_Agent::handle(fd_set& readable, int ready) {
  if (ready > 0) snmp_read(&readable);
  else if (ready == 0) snmp_timeout();
  run_alarms();
  netsnmp_check_outstanding_agent_requests();
  // Also called here so that the count is told when a flood has stopped and no further message
  // arrives.
  tell_left_out(std::chrono::steady_clock::now());
}

void Snmp_Agent::send_due_traps(twin::Time now) {
  for (const twin::Twin_Engine::Trap_Job& job : engine_.due_traps(now))
    engine_.trap_sent(job.row, send_trap(job.row, job.value));
}

// Returns an empty text on success and otherwise the reason, which send_due_traps passes on to the
// engine.
std::string Snmp_Agent::send_trap(int row, const twin::Snmp_Value& value) {
  const TSNMP_Rec& rec = engine_.banks().snmp_reads[static_cast<std::size_t>(row)];
  if (rec.IP_Address == 0) return "no trap address";
  const std::string community = twin::field_text(rec.Community_Name);
  if (!twin::is_plain_name(community)) return "community cannot be used";
  const std::uint32_t ip = rec.IP_Address;
  const std::string peer = "udp:" + ipv4_text(ip) + ":" + std::to_string(options_.trap_port);
  // Version 1 traps are sent only when it is the sole version in force; with v3 alone the trap
  // still goes out as v2c.
  const bool v1_only = access_.v1 && !access_.v2c && !access_.v3;
  // Rows with the same peer, community and version share one session.
  const std::string key = peer + " " + community + (v1_only ? " v1" : " v2c");
  auto& slot = trap_sessions_[key];
  if (!slot) {
    netsnmp_session s;
    snmp_sess_init(&s);
    s.version = v1_only ? SNMP_VERSION_1 : SNMP_VERSION_2c;
    s.peername = const_cast<char*>(peer.c_str());
    s.community = reinterpret_cast<u_char*>(const_cast<char*>(community.c_str()));
    s.community_len = community.size();
    // snmp_open makes its own copy of the session, so the pointers into local strings need to hold
    // only during this call.
    slot = snmp_open(&s);
    if (!slot) {
      // Removes the empty slot made by the lookup, so the map holds only open sessions for the
      // destructor to close.
      trap_sessions_.erase(key);
      return "cannot open a session to " + peer;
    }
  }
  auto* session = static_cast<netsnmp_session*>(slot);
  // Rows count from 0 and traps from 1, so row 0 sends trap 1.
  const std::vector<oid> trap = oids(mib::trap_oid(static_cast<std::uint32_t>(row + 1)));
  std::vector<oid> instance = trap;
  instance.push_back(0);
  netsnmp_pdu* pdu = nullptr;
  const u_long uptime = netsnmp_get_agent_uptime();
  if (v1_only) {
    pdu = snmp_pdu_create(SNMP_MSG_TRAP);
    // Version 1 has no trap OID field: the OID without its last arc goes out as the enterprise and
    // row + 1 as the specific type.
    const std::vector<oid> enterprise(trap.begin(), trap.end() - 1);
    // Allocated with malloc because the library releases it with free along with the PDU.
    pdu->enterprise = static_cast<oid*>(malloc(enterprise.size() * sizeof(oid)));
    std::memcpy(pdu->enterprise, enterprise.data(), enterprise.size() * sizeof(oid));
    pdu->enterprise_length = enterprise.size();
    pdu->trap_type = SNMP_TRAP_ENTERPRISESPECIFIC;
    pdu->specific_type = row + 1;
    pdu->time = uptime;
    // The bytes go out highest first, so 0x7F000001 becomes 127, 0, 0, 1; an address that does not
    // parse is sent as 0.0.0.0.
    const std::uint32_t a = parse_ipv4_literal(options_.address).value_or(0);
    const unsigned char agent_addr[4] = {static_cast<unsigned char>(a >> 24), static_cast<unsigned char>(a >> 16),
                                         static_cast<unsigned char>(a >> 8), static_cast<unsigned char>(a)};
    std::memcpy(pdu->agent_addr, agent_addr, 4);
  } else {
    pdu = snmp_pdu_create(SNMP_MSG_TRAP2);
    // A version 2 trap must begin with sysUpTime.0 and then snmpTrapOID.0, so these two are added
    // before the value.
    static const oid kSysUpTime[] = {1, 3, 6, 1, 2, 1, 1, 3, 0};
    static const oid kSnmpTrapOid[] = {1, 3, 6, 1, 6, 3, 1, 1, 4, 1, 0};
    snmp_pdu_add_variable(pdu, kSysUpTime, OID_LENGTH(kSysUpTime), ASN_TIMETICKS,
                          reinterpret_cast<const u_char*>(&uptime), sizeof uptime);
    // The name's length counts arcs, but the value's length counts bytes, hence the factor
    // sizeof(oid).
    snmp_pdu_add_variable(pdu, kSnmpTrapOid, OID_LENGTH(kSnmpTrapOid), ASN_OBJECT_ID,
                          reinterpret_cast<const u_char*>(trap.data()), trap.size() * sizeof(oid));
  }
  if (auto* i = std::get_if<std::int32_t>(&value)) {
    const long v = *i;
    snmp_pdu_add_variable(pdu, instance.data(), instance.size(), ASN_INTEGER, reinterpret_cast<const u_char*>(&v), sizeof v);
  } else {
    const std::string& bytes = std::get<std::string>(value);
    snmp_pdu_add_variable(pdu, instance.data(), instance.size(), ASN_OCTET_STR,
                          reinterpret_cast<const u_char*>(bytes.data()), bytes.size());
  }
  // A successful send takes over the PDU and frees it; after a failure it still belongs to the
  // caller, so it is freed only here.
  if (snmp_send(session, pdu) == 0) {
    snmp_free_pdu(pdu);
    return "trap to " + peer + " not sent";
  }
  return "";
}

}  // namespace mosaicor::sim
