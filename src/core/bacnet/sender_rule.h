#pragma once
// Whose datagrams are believed to come from the device they name. Any host can send a
// Forwarded-NPDU naming any original source, so one is taken only from the BBMD this port
// registered with, and only for what a BBMD forwards (broadcasts: unconfirmed requests such as
// I-Am); an answer to a request counts only from the device's own address (or its router),
// which answer_mismatch checks. No datagram names the unspecified address, a broadcast
// address or this port's own endpoint as a device. The client (commands and windows) and the
// twin's BACnet side both ask this one rule; asker_of says where a device's answer goes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bacnet/message.h"

namespace mosaicor::bacnet {

struct Sender_Rule {
  std::optional<Ip_Endpoint> bbmd;  // the BBMD registered with; none: no Forwarded-NPDU is taken
  std::optional<Ip_Endpoint> self;  // this port as the peers see it, when known
  std::vector<std::uint32_t> broadcasts;  // broadcast addresses known beyond the fixed ones (a subnet's)
  // A link that names each station by its MAC as the address with port 0 (MS/TP), and this
  // MAC its broadcast; none: BACnet/IP, where port 0 is no device. Such a link has no IP
  // broadcast either.
  std::optional<std::uint32_t> link_broadcast_mac;
};

// True for an endpoint that is never a device: address 0.0.0.0 or port 0, 255.255.255.255,
// the loopback broadcast 127.255.255.255, one of `rule.broadcasts`, or `rule.self`; on a
// link of MACs (`link_broadcast_mac`) any port but 0, the broadcast MAC, or `rule.self`.
bool never_a_device(const Ip_Endpoint& e, const Sender_Rule& rule);

// Why `m` is not believed to come from `m.from`; empty when it is.
std::string untrusted_sender(const Message& m, const Sender_Rule& rule);

// Where a device sends its answer to request `m`: to the datagram's sender, or for one a BBMD
// forwarded to the asker it names (the BBMD would not pass on an answer sent to itself). A
// BBMD forwards broadcasts only: a forwarded confirmed request is forged. nullopt: no answer
// (forged, or an asker that is never a device). A device hears the BBMD of its own network,
// not one registered with, so `rule.bbmd` plays no part.
std::optional<Ip_Endpoint> asker_of(const Message& m, const Sender_Rule& rule);

}  // namespace mosaicor::bacnet
