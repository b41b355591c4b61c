/*
 * Translates between the codec's Value and the Field_Value the twin stores, and turns a compiled
 * record into the address, property and write that a request needs. row_write combines
 * row_property with bacnet_value_of; the functions share no state and report no errors. Both
 * directions must agree on storage: dates, times and object identifiers are strings of four bytes,
 * bit strings are lists with one entry per bit.
 */
#include "core/twin/bacnet_values.h"

#include "core/compiler/bacnet_records.h"
#include "core/common/little_endian.h"

namespace mosaicor::twin {
namespace {

using bacnet::App_Tag;
using bacnet::Value;

// Least significant byte first, so 0x02000005 becomes the bytes 05 00 00 02. u32_of must read the
// same order.
std::string four_bytes(std::uint32_t v) {
  std::string out(4, '\0');
  put_le32(reinterpret_cast<std::uint8_t*>(out.data()), v);
  return out;
}

// A short string counts as padded with zero high bytes, so a lone 05 gives 5 and an empty string
// gives 0; bytes after the fourth are ignored.
std::uint32_t u32_of(const std::string& bytes) {
  std::uint8_t b[4] = {};
  for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) b[i] = static_cast<std::uint8_t>(bytes[i]);
  return get_le32(b);
}

}  // namespace

Field_Value field_value_of(const Value& v) {
  switch (v.tag) {
    case App_Tag::Null: return Null_Value{};
    case App_Tag::Boolean: return std::uint64_t{v.boolean};
    case App_Tag::Unsigned:
    case App_Tag::Enumerated: return v.unsigned_value;
    case App_Tag::Signed: return v.signed_value;
    case App_Tag::Real: return v.real;
    case App_Tag::Double: return v.double_value;
    case App_Tag::Octet_String:
    case App_Tag::Character_String: return v.bytes;
    case App_Tag::Bit_String: {
      // The codec keeps the octets as sent: bit 0 of the string is the first octet's highest.
      const std::size_t count = v.bytes.size() * 8 - std::min<std::size_t>(v.unused_bits, v.bytes.size() * 8);
      // Two octets with 3 unused bits give 13 entries. The min above keeps the unsigned
      // subtraction from wrapping when more bits are declared unused than the octets hold; the
      // list is then empty.
      Bit_List bits(count);
      // Bit 9 is read from octet 1 shifted right by 6, and an octet A0 starts 1, 0, 1.
      for (std::size_t i = 0; i < count; ++i) bits[i] = (static_cast<std::uint8_t>(v.bytes[i / 8]) >> (7 - i % 8)) & 1u;
      return bits;
    }
    case App_Tag::Date:
    case App_Tag::Time: return std::string(v.date_time.begin(), v.date_time.end());
    case App_Tag::Object_Id: return four_bytes(v.object.packed());
  }
  return Null_Value{};
}

// The stored alternative must match the data type exactly, as numbers are not converted: a signed
// 5 sent as Unsigned goes out as 0. A mismatch gives zero or empty content in the requested type,
// and a data type without a case gives null.
Value bacnet_value_of(const Field_Value& value, std::uint8_t data_type) {
  const auto as_unsigned = [&] { return std::holds_alternative<std::uint64_t>(value) ? std::get<std::uint64_t>(value) : 0; };
  const auto as_bytes = [&] { return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : std::string(); };
  switch (static_cast<App_Tag>(data_type)) {
    case App_Tag::Boolean: return Value::of_boolean(as_unsigned() != 0);
    case App_Tag::Unsigned: return Value::of_unsigned(as_unsigned());
    case App_Tag::Enumerated: return Value::of_enumerated(as_unsigned());
    case App_Tag::Signed:
      return Value::of_signed(std::holds_alternative<std::int64_t>(value) ? std::get<std::int64_t>(value) : 0);
    case App_Tag::Real: return Value::of_real(std::holds_alternative<float>(value) ? std::get<float>(value) : 0.0f);
    case App_Tag::Double: return Value::of_double(std::holds_alternative<double>(value) ? std::get<double>(value) : 0.0);
    case App_Tag::Octet_String: return Value::of_octets(as_bytes());
    case App_Tag::Character_String: return Value::of_text(as_bytes());
    case App_Tag::Bit_String: {
      const Bit_List bits = std::holds_alternative<Bit_List>(value) ? std::get<Bit_List>(value) : Bit_List{};
      // Rounded up to whole octets: 13 bits take 2 octets, bit 9 sets 0x40 in the second, and 3 is
      // passed as the unused count. An empty list gives no octets and 0 unused bits.
      std::string octets((bits.size() + 7) / 8, '\0');
      for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i]) octets[i / 8] = static_cast<char>(octets[i / 8] | (0x80 >> (i % 8)));
      return Value::of_bits(octets, static_cast<std::uint8_t>(octets.size() * 8 - bits.size()));
    }
    case App_Tag::Date:
    case App_Tag::Time: {
      Value v;
      v.tag = static_cast<App_Tag>(data_type);
      const std::string b = as_bytes();
      // Octets missing from a short string keep what a new Value holds.
      for (std::size_t i = 0; i < 4 && i < b.size(); ++i) v.date_time[i] = static_cast<std::uint8_t>(b[i]);
      return v;
    }
    case App_Tag::Object_Id: return Value::of_object(bacnet::Object_Id::unpacked(u32_of(as_bytes())));
    default: return Value::null();
  }
}

bacnet::Device_Address row_device(const BACnet_Record& rec, std::uint16_t port) {
  bacnet::Device_Address to;
  to.ip.address = get_le32(rec.Device_Address.data());
  to.ip.port = port;
  if (rec.Destination_Flags & kDestinationEnabled) {
    // The length comes from the record, so it is capped at the array's size to keep the copied
    // range inside it.
    const std::size_t length = std::min<std::size_t>(rec.Destination_Length, rec.Destination_Address.size());
    to.routed = bacnet::Network_Address{rec.Destination_Network,
                                        std::string(rec.Destination_Address.begin(), rec.Destination_Address.begin() + length)};
  }
  return to;
}

bacnet::Property_Ref row_property(const BACnet_Record& rec) {
  // The mask keeps the 22 bits BACnet gives an instance number, at most 4194303.
  return {bacnet::Object_Id{rec.Object_Type, rec.Instance & 0x3FFFFF}, rec.Property, bacnet::kWholeArray};
}

bacnet::Write_Property row_write(const BACnet_Record& rec, const Field_Value& value) {
  bacnet::Write_Property w;
  w.ref = row_property(rec);
  w.values = {bacnet_value_of(value, rec.Data_Type)};
  // BACnet has priorities 1 to 16; a value such as 17 is left out of the request just like 0.
  if (rec.Priority >= 1 && rec.Priority <= 16) w.priority = rec.Priority;
  return w;
}

}  // namespace mosaicor::twin
