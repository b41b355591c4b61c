/*
 * Runs a batch of SNMP GETs and SETs as asynchronous net-snmp requests on a single thread. Opening
 * the manager sets the library up and tests the v3 user's keys; a session to the gateway opens
 * when the first request needs it. The run loop keeps a bounded number of requests in flight and
 * lets net-snmp read replies or handle timeouts, which calls back into the manager. The callback
 * turns a request id into the caller's id, stores the answer and so frees a slot for the next
 * request.
 */
#include <sys/select.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include <net-snmp/net-snmp-config.h>
#include <net-snmp/net-snmp-includes.h>

#include "platform/snmp_manager.h"

namespace mosaicor::platform {
namespace {

using checkout::Snmp_Answer;
using checkout::Snmp_Request;
using Clock = std::chrono::steady_clock;

// The library once per program: no configuration files, no MIBs, no state saved anywhere.
void init_library() {
  // A static local's initializer runs once, so later calls do nothing. The settings come before
  // init_snmp because that call acts on them.
  static const bool done = [] {
    setenv("MIBS", "", 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DONT_READ_CONFIGS, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_LOAD, 1);
    netsnmp_ds_set_boolean(NETSNMP_DS_LIBRARY_ID, NETSNMP_DS_LIB_DISABLE_PERSISTENT_SAVE, 1);
    snmp_disable_log();
    init_snmp("mosaicor-cli");
    return true;
  }();
  (void)done;
}

// A pass phrase's key (Ku), made with the session's authentication hash: USM derives the
// privacy key with it too. The pass phrases become keys here and go nowhere else: never into
// a message.
bool make_key(const netsnmp_session& s, const std::string& pass, u_char* key, size_t& length) {
  // `length` goes in as the room in `key` and comes back as the key's length, so the caller sets
  // it before each call.
  return generate_Ku(s.securityAuthProto, static_cast<u_int>(s.securityAuthProtoLen),
                     reinterpret_cast<const u_char*>(pass.data()), pass.size(), key, &length) == SNMPERR_SUCCESS;
}

// snmp_error allocates the text it hands back; it is copied, then freed here.
std::string error_of(netsnmp_session* s) {
  char* text = nullptr;
  snmp_error(s, nullptr, nullptr, &text);
  std::string message = text ? text : "unknown error";
  free(text);
  return message;
}

class Netsnmp_Manager final : public Snmp_Manager {
 public:
  explicit Netsnmp_Manager(const Snmp_Manager_Options& o) : options_(o) {}
  ~Netsnmp_Manager() override {
    // A session that failed to open stays in the map as nullptr and has nothing to close.
    for (auto& [community, session] : sessions_)
      if (session) snmp_close(session);
  }

  // Derives the v3 keys into a throwaway session, so that a missing user or a bad pass phrase
  // fails at opening. session() relies on this: it dereferences the user through fill_v3 and does
  // not look at the Status.
  Status check_user() {
    if (options_.version != Snmp_Manager_Options::Version::V3) return {};
    if (!options_.user) return Status::failure("SNMPv3: the settings name no user", Error_Kind::Refused);
    netsnmp_session probe;
    return fill_v3(probe);
  }

  // Answers come back in the order they were settled, not in the order of `requests`; the id ties
  // them together.
  std::vector<std::pair<std::size_t, Snmp_Answer>> run(const std::vector<Snmp_Request>& requests,
                                                       const std::atomic<bool>* cancel) override {
    answers_.clear();
    std::size_t next = 0;
    // At least one slot is kept even when max_in_flight is 0, as otherwise nothing would be sent
    // and the loop would not end.
    while ((next < requests.size() || !waiting_.empty()) && !(cancel && cancel->load())) {
      while (next < requests.size() && waiting_.size() < std::max<std::size_t>(options_.max_in_flight, 1)) send(requests[next++]);
      // Each request just sent may have failed at once and been answered by send(), which leaves
      // nothing to wait for.
      if (waiting_.empty()) continue;
      int fds = 0, block = 1;
      fd_set read_fds;
      FD_ZERO(&read_fds);
      timeval wait{0, 100000};
      snmp_select_info(&fds, &read_fds, &wait, &block);
      // Waits for the library's next deadline or 100 ms, whichever is shorter, so that `cancel` is
      // looked at regularly: a resend due in 700 ms gives a wait of 100 ms, one due in 30 ms gives
      // 30 ms.
      wait = std::min(wait, timeval{0, 100000}, [](const timeval& a, const timeval& b) {
        return a.tv_sec != b.tv_sec ? a.tv_sec < b.tv_sec : a.tv_usec < b.tv_usec;
      });
      const int ready = select(fds, &read_fds, nullptr, nullptr, &wait);
      // Both calls run received() on this thread before they return, so waiting_ and answers_ need
      // no lock.
      if (ready > 0) snmp_read(&read_fds);
      else snmp_timeout();
    }
    return std::move(answers_);
  }

 private:
  // Fills in only what the security level uses: NoAuth stops after the name, Auth after the
  // authentication key. The authentication protocol has to be set before either make_key call,
  // which reads it from the session. The name and protocols are borrowed pointers, not copies.
  Status fill_v3(netsnmp_session& s) {
    const twin::Snmp_Access::User& u = *options_.user;
    using L = twin::Snmp_Access::User::Level;
    s.securityName = const_cast<char*>(u.name.c_str());
    s.securityNameLen = u.name.size();
    s.securityLevel = u.level == L::Priv ? SNMP_SEC_LEVEL_AUTHPRIV : u.level == L::Auth ? SNMP_SEC_LEVEL_AUTHNOPRIV
                                                                                           : SNMP_SEC_LEVEL_NOAUTH;
    if (u.level == L::NoAuth) return {};
    s.securityAuthProto = const_cast<oid*>(u.sha ? usmHMACSHA1AuthProtocol : usmHMACMD5AuthProtocol);
    s.securityAuthProtoLen = u.sha ? OID_LENGTH(usmHMACSHA1AuthProtocol) : OID_LENGTH(usmHMACMD5AuthProtocol);
    s.securityAuthKeyLen = USM_AUTH_KU_LEN;
    if (!make_key(s, u.auth_pass, s.securityAuthKey, s.securityAuthKeyLen))
      return Status::failure("SNMPv3: the authentication pass phrase of the settings gives no key", Error_Kind::Refused);
    if (u.level != L::Priv) return {};
    s.securityPrivProto = const_cast<oid*>(u.aes ? usmAESPrivProtocol : usmDESPrivProtocol);
    s.securityPrivProtoLen = u.aes ? OID_LENGTH(usmAESPrivProtocol) : OID_LENGTH(usmDESPrivProtocol);
    s.securityPrivKeyLen = USM_PRIV_KU_LEN;
    if (!make_key(s, u.priv_pass, s.securityPrivKey, s.securityPrivKeyLen))
      return Status::failure("SNMPv3: the privacy pass phrase of the settings gives no key", Error_Kind::Refused);
    return {};
  }

  // The session of a community (v1, v2c) or of the v3 user, opened on first use; nullptr
  // once it could not be opened (`open_error_`).
  netsnmp_session* session(const std::string& community) {
    // Version 3 has no community, so its requests share one session under one key.
    const std::string key = options_.version == Snmp_Manager_Options::Version::V3 ? std::string() : community;
    // A remembered nullptr is returned as well: a failed open is not tried again for later
    // requests.
    if (const auto it = sessions_.find(key); it != sessions_.end()) return it->second;
    netsnmp_session s;
    snmp_sess_init(&s);
    const std::string peer = "udp:" + options_.host + ":" + std::to_string(options_.port);
    s.peername = const_cast<char*>(peer.c_str());
    // net-snmp counts in microseconds: 1000 ms becomes 1000000. With `retries` at 1, a request
    // goes out at most twice.
    s.timeout = static_cast<long>(options_.timeout.count()) * 1000;
    s.retries = options_.retries;
    s.callback = &Netsnmp_Manager::received;
    s.callback_magic = this;
    switch (options_.version) {
      case Snmp_Manager_Options::Version::V1: s.version = SNMP_VERSION_1; break;
      case Snmp_Manager_Options::Version::V2c: s.version = SNMP_VERSION_2c; break;
      case Snmp_Manager_Options::Version::V3: s.version = SNMP_VERSION_3; break;
    }
    if (s.version == SNMP_VERSION_3) fill_v3(s);
    else {
      s.community = reinterpret_cast<u_char*>(const_cast<char*>(community.data()));
      s.community_len = community.size();
    }
    // snmp_open copies the session and its strings, so `peer` and the other borrowed pointers need
    // to last only until it returns.
    netsnmp_session* opened = snmp_open(&s);  // SNMPv3 asks the agent's engine ID here
    if (!opened) open_error_ = error_of(&s);
    sessions_[key] = opened;
    return opened;
  }

  // Either records an answer at once or leaves an entry in waiting_ for received() to settle.
  void send(const Snmp_Request& r) {
    netsnmp_session* s = session(r.community);
    if (!s) {
      answers_.push_back({r.id, {Snmp_Answer::Kind::Silent, std::int32_t{0}, open_error_}});
      return;
    }
    oid name[MAX_OID_LEN];
    size_t length = MAX_OID_LEN;
    if (!read_objid(r.oid.c_str(), name, &length)) {
      answers_.push_back({r.id, {Snmp_Answer::Kind::Refused, std::int32_t{0}, "no OID: " + r.oid}});
      return;
    }
    netsnmp_pdu* pdu = snmp_pdu_create(r.set ? SNMP_MSG_SET : SNMP_MSG_GET);
    if (!r.set) snmp_add_null_var(pdu, name, length);
    else if (const auto* i = std::get_if<std::int32_t>(&*r.set)) {
      // net-snmp takes an ASN_INTEGER as a long, so the 32-bit value is widened first and its size
      // passed to match.
      const long v = *i;
      snmp_pdu_add_variable(pdu, name, length, ASN_INTEGER, &v, sizeof v);
    } else {
      const std::string& text = std::get<std::string>(*r.set);
      snmp_pdu_add_variable(pdu, name, length, ASN_OCTET_STR, text.data(), text.size());
    }
    // A successful snmp_send takes over the PDU, so its id is read beforehand; after a failed send
    // the PDU is still ours to free.
    const int request_id = pdu->reqid;
    if (!snmp_send(s, pdu)) {
      const std::string why = error_of(s);
      snmp_free_pdu(pdu);
      answers_.push_back({r.id, {Snmp_Answer::Kind::Silent, std::int32_t{0}, why}});
      return;
    }
    waiting_[request_id] = r.id;
  }

  // A static function, because net-snmp takes a plain function pointer; `magic` is the manager
  // that session() stored. Returning 1 tells the library that the request is dealt with.
  static int received(int operation, netsnmp_session*, int request_id, netsnmp_pdu* pdu, void* magic) {
    auto* self = static_cast<Netsnmp_Manager*>(magic);
    const auto it = self->waiting_.find(request_id);
    if (it == self->waiting_.end()) return 1;  // a request of a wait that was cancelled
    const std::size_t id = it->second;
    self->waiting_.erase(it);
    self->answers_.push_back({id, answer_of(operation, pdu)});
    return 1;
  }

  // Silent means that no reply came, Refused that one came without a usable value. The operation
  // is checked first, since on a timeout the PDU is not a reply.
  static Snmp_Answer answer_of(int operation, netsnmp_pdu* pdu) {
    if (operation == NETSNMP_CALLBACK_OP_TIMED_OUT) return {Snmp_Answer::Kind::Silent, std::int32_t{0}, "no answer"};
    if (operation != NETSNMP_CALLBACK_OP_RECEIVED_MESSAGE || !pdu)
      return {Snmp_Answer::Kind::Silent, std::int32_t{0}, "the request failed"};
    if (pdu->command == SNMP_MSG_REPORT) return {Snmp_Answer::Kind::Refused, std::int32_t{0}, "a report (SNMPv3 user refused)"};
    // A v1 agent reports a missing object here, as an error status; v2c and v3 report it as the
    // type of the value below.
    if (pdu->errstat != SNMP_ERR_NOERROR) return {Snmp_Answer::Kind::Refused, std::int32_t{0}, snmp_errstring(static_cast<int>(pdu->errstat))};
    // Only the first variable is read, as send() puts one in each PDU.
    const netsnmp_variable_list* v = pdu->variables;
    if (!v) return {Snmp_Answer::Kind::Refused, std::int32_t{0}, "an answer without a value"};
    switch (v->type) {
      case ASN_INTEGER: return {Snmp_Answer::Kind::Value, static_cast<std::int32_t>(*v->val.integer), ""};
      case ASN_OCTET_STR:
        // The length is given explicitly because the octets may contain zeros and need no
        // terminator.
        return {Snmp_Answer::Kind::Value, std::string(reinterpret_cast<const char*>(v->val.string), v->val_len), ""};
      case SNMP_NOSUCHOBJECT: return {Snmp_Answer::Kind::Refused, std::int32_t{0}, "noSuchObject"};
      case SNMP_NOSUCHINSTANCE: return {Snmp_Answer::Kind::Refused, std::int32_t{0}, "noSuchInstance"};
      case SNMP_ENDOFMIBVIEW: return {Snmp_Answer::Kind::Refused, std::int32_t{0}, "endOfMibView"};
      // Counters and gauges end here too: a Counter32 gives "a value of ASN.1 type 65".
      default: return {Snmp_Answer::Kind::Refused, std::int32_t{0}, "a value of ASN.1 type " + std::to_string(v->type)};
    }
  }

  Snmp_Manager_Options options_;
  std::map<std::string, netsnmp_session*> sessions_;
  std::map<int, std::size_t> waiting_;  // net-snmp's request id -> the checkout's
  std::vector<std::pair<std::size_t, Snmp_Answer>> answers_;
  std::string open_error_;
};

}  // namespace

// Contacts nobody yet: an unreachable gateway shows up later, as Silent answers from run().
Result<std::unique_ptr<Snmp_Manager>> Snmp_Manager::open(const Snmp_Manager_Options& options) {
  init_library();
  auto manager = std::make_unique<Netsnmp_Manager>(options);
  if (Status s = manager->check_user(); !s) return Result<std::unique_ptr<Snmp_Manager>>::failure(s);
  return std::unique_ptr<Snmp_Manager>(std::move(manager));
}

}  // namespace mosaicor::platform
