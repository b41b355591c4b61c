/*
 * Judges from a message's addresses alone, without keeping state, whether its named source can be
 * a device. never_a_device tests one endpoint; untrusted_sender turns the rule into a reason text
 * for a received answer or announcement, and asker_of picks where a request's answer goes. Both
 * apply never_a_device to the source a forwarded message names.
 */
#include "core/bacnet/sender_rule.h"

#include <algorithm>

namespace mosaicor::bacnet {
namespace {

constexpr std::uint32_t kLimitedBroadcast = 0xFFFFFFFF;
constexpr std::uint32_t kLoopbackBroadcast = 0x7FFFFFFF;

}  // namespace

bool never_a_device(const Ip_Endpoint& e, const Sender_Rule& rule) {
  // Here the address is a MAC and port 0 is normal, so this branch must return before the IP
  // tests, which would refuse every station for its port.
  if (rule.link_broadcast_mac)
    return e.port != 0 || e.address == *rule.link_broadcast_mac || (rule.self && e == *rule.self);
  if (e.address == 0 || e.port == 0 || e.address == kLimitedBroadcast || e.address == kLoopbackBroadcast) return true;
  if (std::find(rule.broadcasts.begin(), rule.broadcasts.end(), e.address) != rule.broadcasts.end()) return true;
  return rule.self && e == *rule.self;
}

std::string untrusted_sender(const Message& m, const Sender_Rule& rule) {
  if (m.forwarded) {
    if (!rule.bbmd) return "a Forwarded-NPDU from " + m.link_from.text() + " where no BBMD is used";
    if (!(m.link_from == *rule.bbmd))
      return "a Forwarded-NPDU from " + m.link_from.text() + ", not from the BBMD at " + rule.bbmd->text();
    // A BBMD forwards broadcasts; an answer comes to the asker from the device itself.
    if (m.apdu.type != Pdu_Type::Unconfirmed_Request) return "an answer forwarded by the BBMD";
  }
  if (never_a_device(m.from.ip, rule)) return "naming " + m.from.ip.text() + ", which is no device's address";
  return {};
}

std::optional<Ip_Endpoint> asker_of(const Message& m, const Sender_Rule& rule) {
  if (!m.forwarded) return m.link_from;
  if (m.apdu.type != Pdu_Type::Unconfirmed_Request || never_a_device(m.from.ip, rule)) return std::nullopt;
  return m.from.ip;
}

}  // namespace mosaicor::bacnet
