#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mosaicor::bacnet {

enum class Pdu_Type : std::uint8_t {
  Confirmed_Request = 0,
  Unconfirmed_Request = 1,
  Simple_Ack = 2,
  Complex_Ack = 3,
  Segment_Ack = 4,
  Error = 5,
  Reject = 6,
  Abort = 7,
};

// Service choices the program speaks.
namespace service {
inline constexpr std::uint8_t kReadProperty = 12;
inline constexpr std::uint8_t kReadPropertyMultiple = 14;
inline constexpr std::uint8_t kWriteProperty = 15;
inline constexpr std::uint8_t kIAm = 0;    // unconfirmed
inline constexpr std::uint8_t kWhoIs = 8;  // unconfirmed
}  // namespace service

// Abort and Reject reasons the program answers or reads.
inline constexpr std::uint8_t kAbortSegmentationNotSupported = 4;
inline constexpr std::uint8_t kRejectUnrecognizedService = 9;

// The APDU header of any type; `service_data` is what follows it.
struct Apdu {
  Pdu_Type type = Pdu_Type::Confirmed_Request;
  bool segmented = false;         // Confirmed_Request, Complex_Ack
  bool more_follows = false;
  bool segmented_response_accepted = false;  // Confirmed_Request
  std::uint8_t max_segments_code = 0;        // Confirmed_Request
  std::uint8_t max_apdu_code = 5;            // Confirmed_Request
  std::uint8_t invoke_id = 0;
  std::uint8_t sequence_number = 0;          // segmented messages
  std::uint8_t window_size = 0;
  std::uint8_t service = 0;       // every type but Reject, Abort and Segment_Ack
  std::uint8_t reason = 0;        // Reject, Abort
  bool from_server = false;       // Abort, Segment_Ack
  std::string_view service_data;
};

// The largest APDU of each max-APDU code (codes above 5 are reserved: 50 bytes).
std::uint16_t max_apdu_of_code(std::uint8_t code);
std::uint8_t code_of_max_apdu(std::uint32_t bytes);

std::string encode_apdu(const Apdu& header);  // header and service_data
// nullopt for a header cut short or a reserved PDU type.
std::optional<Apdu> decode_apdu(std::string_view bytes);
// The APDU keeps views of the bytes: a temporary would be gone at once.
std::optional<Apdu> decode_apdu(std::string&&) = delete;

// The usual headers.
Apdu confirmed_request(std::uint8_t invoke_id, std::uint8_t service, std::string_view data,
                       std::uint8_t max_apdu_code = 5);
Apdu unconfirmed_request(std::uint8_t service, std::string_view data);
Apdu simple_ack(std::uint8_t invoke_id, std::uint8_t service);
Apdu complex_ack(std::uint8_t invoke_id, std::uint8_t service, std::string_view data);
Apdu error_pdu(std::uint8_t invoke_id, std::uint8_t service, std::string_view data);
Apdu reject_pdu(std::uint8_t invoke_id, std::uint8_t reason);
Apdu abort_pdu(std::uint8_t invoke_id, std::uint8_t reason, bool from_server);

}  // namespace mosaicor::bacnet
