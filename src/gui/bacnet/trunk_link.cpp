/*
 * Joins an MS/TP trunk for a window, puts a failed join into words and sets the client options
 * that suit the link. join_trunk() fills the Serial_Outcome that serial_status() later reads, so
 * the text can be made on another thread than the join.
 */
#include "gui/bacnet/trunk_link.h"

#include "core/texts/own_texts.h"
#include "gui/bacnet/network_job.h"
#include "gui/common/qt_text.h"

namespace mosaicor::gui {

std::unique_ptr<platform::Mstp_Serial_Link> join_trunk(const Mstp_Link_Choice& link, const std::atomic<bool>& cancel,
                                                       Serial_Outcome& out) {
  platform::Trunk_Join joined =
      platform::Mstp_Serial_Link::join(link.port, link.baud, mstp::adapter_node_settings(link.own_mac, link.baud, link.max_master),
                                       std::chrono::seconds(30), &cancel);
  out.failure = std::move(joined.failure);
  out.no_token = joined.outcome == platform::Trunk_Join::Outcome::No_Token;
  return std::move(joined.link);
}

QString serial_status(const Serial_Outcome& s, const Mstp_Link_Choice& link) {
  namespace own = texts::own;
  if (!s.failure.empty()) return qtr(own::kDiscoverSerialFailed).arg(qstr(s.failure));
  // Looked at after the failure text, which wins when both are set. With neither set the result is
  // empty, even if the link is null.
  if (s.no_token) return qtr(own::kDiscoverNoToken).arg(link.own_mac).arg(qstr(link.port));
  return {};
}

bacnet::Client_Options client_options_over(const bacnet::Datagram_Port* trunk) {
  bacnet::Client_Options options = window_client_options();
  if (trunk) {
    options.max_apdu_code = mstp::kMstpMaxApduCode;
    options.max_in_flight = 1;
  }
  return options;
}

}  // namespace mosaicor::gui
