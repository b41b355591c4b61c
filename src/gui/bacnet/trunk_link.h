#pragma once
// A window's MS/TP trunk, joined off the window's thread: Discover's Who-Is and Read objects,
// and Read now of an MS/TP project's rows.
#include <QString>
#include <atomic>
#include <memory>
#include <string>

#include "core/bacnet/client.h"
#include "core/editors/discover_choices.h"
#include "platform/mstp_link.h"

namespace mosaicor::gui {

// Why a trunk did not come up; both empty when it did.
struct Serial_Outcome {
  std::string failure;  // the port cannot be opened, the adapter failed, a duplicate MAC
  bool no_token = false;
};

// The link in the ring (30 s at most for the token), or nullptr with `out` saying why.
std::unique_ptr<platform::Mstp_Serial_Link> join_trunk(const Mstp_Link_Choice& link, const std::atomic<bool>& cancel,
                                                       Serial_Outcome& out);
// What a window says of a trunk that did not come up; empty when it did.
QString serial_status(const Serial_Outcome& s, const Mstp_Link_Choice& link);
// A window's client, over the trunk (when given) with the APDUs MS/TP carries and one
// request at a time.
bacnet::Client_Options client_options_over(const bacnet::Datagram_Port* trunk);

}  // namespace mosaicor::gui
