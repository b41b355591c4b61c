#pragma once
#include <array>
#include <cstdint>
#include <string_view>

#include "core/bacnet/apdu.h"
#include "core/compiler/compile_state.h"
#include "core/project/bacnet_access_document.h"

// The BACnet pass (Clear_BACnet_Records, Load_BACnet_Records, Write_BACnet_Records) is
// declared in compiler/passes.h; these are its parts that tests, the dump and the
// benchmark reuse.
namespace mosaicor {

// Services of the records.
inline constexpr std::uint8_t kReadPropertyService = bacnet::service::kReadProperty;
inline constexpr std::uint8_t kWritePropertyService = bacnet::service::kWriteProperty;
// Bits of BACnet_Record::Flags and ::Destination_Flags.
inline constexpr std::uint8_t kFlagBACnetIP = 0x02;
inline constexpr std::uint8_t kFlagMSTP = 0x04;
inline constexpr std::uint8_t kFlagType2 = 0x08;
inline constexpr std::uint8_t kFlagOnChange = 0x10;
inline constexpr std::uint8_t kDestinationEnabled = 0x02;

// The device address of a row for the bank type: BACnet/IP the four numbers as one 32-bit
// value (first number highest), MS/TP the MAC address (1 when no number), else 0.
std::uint32_t Get_Address_Code(std::string_view text, int bank_type);

// The destination MAC of a routed row: its Dest. Len. and Dest. Address cells as the
// record stores them (length clamped to the 8 bytes of the field).
struct BACnet_Destination {
  std::uint8_t length = 0;
  std::array<std::uint8_t, 8> bytes{};
};
BACnet_Destination Destination_Of(std::string_view length_text, std::string_view address);

// One row compiled as the pass does it (the caller decides whether the row is enabled).
BACnet_Record compile_bacnet_read_row(const ReadDocumentRow& row, int bank_type);
BACnet_Record compile_bacnet_write_row(const WriteDocumentRow& row, int bank_type);

// The pass over a loaded document: enabled read rows, then enabled write rows, from slot 0;
// rows beyond the 1,024 slots are dropped.
void load_bacnet_records(Compile_State& state, const BACnetAccessDocument& doc);

// The 48-byte bank image of a record, little-endian.
void put_bacnet_record(const BACnet_Record& rec, std::uint8_t* out);
BACnet_Record get_bacnet_record(const std::uint8_t* in);

}  // namespace mosaicor
