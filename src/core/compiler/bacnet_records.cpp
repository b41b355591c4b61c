/*
 * Compiles the rows of a BACnet access document into fixed-size records and lays these out as
 * bytes in a bank buffer. Loading sets the record count to 0, then sends the enabled read rows and
 * after them the enabled write rows through compile_common until the list is full.
 * Write_BACnet_Records stores the list record by record with put_bacnet_record, whose layout
 * get_bacnet_record reads back. Compile_State carries the bank type, the list and its count
 * between these steps, so loading has to come before writing.
 */
#include "core/compiler/bacnet_records.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <limits>

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/little_endian.h"
#include "core/compiler/passes.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

constexpr std::size_t kAddressBytes = 8;

// An attribute's text; an absent attribute reads as an empty text.
template <std::size_t N>
std::string_view text_of(const DocumentRow<N>& row, int index) {
  return row[index].value_or(std::string_view());
}

std::uint8_t type_flag(int bank_type) {
  switch (bank_type) {
    case 0: return kFlagBACnetIP;
    case 1: return kFlagMSTP;
    case 2: return kFlagType2;
    default: return 0;
  }
}

// Instances up to 4294967295 do not fit the 32-bit integer rule; they are read in 64 bits
// and stored unsigned. A negative number keeps its 32-bit two's complement.
std::uint32_t instance_of(std::string_view text) {
  const auto v = read_integer64(text);
  if (!v || *v < std::numeric_limits<std::int32_t>::min() ||
      *v > std::numeric_limits<std::uint32_t>::max())
    return 0;
  // 4294967295 and -1 both end as 0xFFFFFFFF; 4294967296 is out of range and has become 0 above.
  return static_cast<std::uint32_t>(*v);
}

void put_device_address(BACnet_Record& rec, std::string_view text, int bank_type) {
  const std::uint32_t code = Get_Address_Code(text, bank_type);
  if (bank_type == 0) {
    put_le32(rec.Device_Address.data(), code);
  } else if (bank_type == 1) {
    rec.Device_Address[0] = static_cast<std::uint8_t>(code);
  }
}

// The address field holds 8 bytes: a longer length is stored as 8, and items beyond the
// eighth are dropped.
std::uint8_t length_byte(std::int32_t length) {
  return static_cast<std::uint8_t>(std::clamp<std::int32_t>(length, 0, kAddressBytes));
}

void put_destination(BACnet_Record& rec, std::string_view length_text, std::string_view address) {
  const BACnet_Destination d = Destination_Of(length_text, address);
  rec.Destination_Length = d.length;
  std::copy(d.bytes.begin(), d.bytes.end(), rec.Destination_Address.begin());
}

// The fields read and write records fill alike; the attribute indexes differ by table.
struct CommonAttributes {
  int address, object_type, property, num_byte, enable_destination, destination_network,
      destination_length, destination_address, max_error, position, start_bit, instance,
      convert_from;
};
// Filled by position, and all members are int: an index out of the struct's order still compiles
// and puts an attribute into the wrong field.
constexpr CommonAttributes kReadCommon{
    read_attr::Address,  read_attr::ObjectType,         read_attr::Property,
    read_attr::NumByte,  read_attr::EnableDestination,  read_attr::DestinationNetwork,
    read_attr::DestinationLength, read_attr::DestinationAddress, read_attr::MaxError,
    read_attr::Position, read_attr::StartBit,           read_attr::Instance,
    read_attr::ConvertFrom};
constexpr CommonAttributes kWriteCommon{
    write_attr::Address,  write_attr::ObjectType,        write_attr::Property,
    write_attr::NumByte,  write_attr::EnableDestination, write_attr::DestinationNetwork,
    write_attr::DestinationLength, write_attr::DestinationAddress, write_attr::MaxError,
    write_attr::Position, write_attr::StartBit,          write_attr::Instance,
    write_attr::ConvertFrom};

template <std::size_t N>
BACnet_Record compile_common(const DocumentRow<N>& row, const CommonAttributes& a, int table,
                             int bank_type) {
  BACnet_Record rec;
  put_device_address(rec, text_of(row, a.address), bank_type);
  rec.Byte_Count = static_cast<std::uint8_t>(read_integer_or(text_of(row, a.num_byte), 0));
  rec.Flags = type_flag(bank_type);
  rec.Property = static_cast<std::uint16_t>(Get_Property_Code(text_of(row, a.property)));
  rec.Object_Type = static_cast<std::uint16_t>(Get_Object_Type_Code(text_of(row, a.object_type)));
  rec.Max_Errors = static_cast<std::uint16_t>(read_integer_or(text_of(row, a.max_error), 0));
  rec.Position = static_cast<std::uint16_t>(read_integer_or(text_of(row, a.position), 0));
  rec.Start_Bit = static_cast<std::uint8_t>(read_integer_or(text_of(row, a.start_bit), 0));
  rec.Instance = instance_of(text_of(row, a.instance));
  if (is_yes(text_of(row, a.enable_destination))) rec.Destination_Flags = kDestinationEnabled;
  rec.Conversion = static_cast<std::uint8_t>(Get_Conversion_Code(text_of(row, a.convert_from), table));
  // Network, length and address are filled even when the destination is not enabled; only the flag
  // above differs.
  rec.Destination_Network =
      static_cast<std::uint16_t>(read_integer_or(text_of(row, a.destination_network), 1));
  put_destination(rec, text_of(row, a.destination_length), text_of(row, a.destination_address));
  return rec;
}

}  // namespace

// A length text with an M takes the address as a comma list of bytes; otherwise 1 means one byte,
// 2 a 16-bit number and any other length an IP address with port. An address that does not parse
// as one leaves the bytes as they started.
BACnet_Destination Destination_Of(std::string_view length_text, std::string_view address) {
  BACnet_Destination d;
  const std::string length = normalized(length_text);
  auto& bytes = d.bytes;
  if (const std::size_t m = length.find('M'); m != std::string::npos) {
    d.length = length_byte(read_integer_or(trim(std::string_view(length).substr(m + 1)), 1));
    std::size_t n = 0;
    for (std::string_view item : split(address, ',')) {
      if (n == kAddressBytes) break;
      const auto v = read_integer(trim(item));
      if (v && *v >= 0 && *v <= 255) bytes[n] = static_cast<std::uint8_t>(*v);
      // An unreadable or out-of-range item still uses up its place, so later ones keep theirs:
      // "10,300,12" sets bytes 0 and 2 and leaves byte 1 alone.
      ++n;
    }
    return d;
  }
  const std::int32_t n = read_integer_or(length, 1);
  d.length = length_byte(n);
  if (n == 1) {
    bytes[0] = static_cast<std::uint8_t>(read_integer_or(address, 0));
  } else if (n == 2) {
    const std::int32_t v = read_integer_or(address, 1);
    // High byte first: 258 gives 1, 2.
    bytes[0] = static_cast<std::uint8_t>(v >> 8);
    bytes[1] = static_cast<std::uint8_t>(v);
  } else if (const IpPort ip = Parse_IP_Port(address); ip.ok) {
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(ip.octets[i]);
    // The port follows the four octets, high byte first as well: 47808 is 0xBAC0 and gives BA C0.
    bytes[4] = static_cast<std::uint8_t>(ip.port >> 8);
    bytes[5] = static_cast<std::uint8_t>(ip.port);
  }
  return d;
}

std::uint32_t Get_Address_Code(std::string_view text, int bank_type) {
  // Trimmed as the validation trims it, so " 5" and "5 " compile to the MAC they passed as.
  if (bank_type == 1) return static_cast<std::uint8_t>(read_integer_or(trim(text), 1));
  if (bank_type != 0) return 0;
  std::string_view rest = trim(text);
  std::uint32_t code = 0;
  for (int part = 0; part < 4; ++part) {
    std::string_view number = rest;
    if (part < 3) {
      const std::size_t dot = rest.find('.');
      if (dot == std::string_view::npos) return 0;
      number = rest.substr(0, dot);
      rest = rest.substr(dot + 1);
    }
    code = (code << 8) + static_cast<std::uint32_t>(read_integer_or(trim(number), 0));
  }
  return code;
}

BACnet_Record compile_bacnet_read_row(const ReadDocumentRow& row, int bank_type) {
  BACnet_Record rec = compile_common(row, kReadCommon, kReadTable, bank_type);
  rec.Service = kReadPropertyService;
  rec.Period = static_cast<std::uint32_t>(read_integer_or(text_of(row, read_attr::PollTime), 1000));
  return rec;
}

BACnet_Record compile_bacnet_write_row(const WriteDocumentRow& row, int bank_type) {
  BACnet_Record rec = compile_common(row, kWriteCommon, kWriteTable, bank_type);
  rec.Service = kWritePropertyService;
  rec.Data_Type = static_cast<std::uint8_t>(Get_Data_Type_Code(text_of(row, write_attr::DataType)));
  rec.Priority = static_cast<std::uint8_t>(read_integer_or(text_of(row, write_attr::Priority), 0));
  // Added with |= because compile_common has already put the bank type's flag here.
  if (is_yes(text_of(row, write_attr::OnChange))) rec.Flags |= kFlagOnChange;
  if (is_yes(text_of(row, write_attr::OnTimer))) {
    // Without OnTimer the period keeps its initial value. With it, an absent poll time gives 0,
    // whereas an unreadable one gives 1000; read rows use 1000 for both.
    const auto& poll = row[write_attr::PollTime];
    rec.Period = poll ? static_cast<std::uint32_t>(read_integer_or(*poll, 1000)) : 0;
  }
  return rec;
}

void load_bacnet_records(Compile_State& state, const BACnetAccessDocument& doc) {
  state.BACnet_Record_Count = 0;
  auto take = [&](const auto& rows, auto compile) {
    const std::size_t n = rows_in_use(rows, state.Bank_Type);
    for (std::size_t i = 0; i < n && state.BACnet_Record_Count < kMaxBACnetRecords; ++i)
      if (is_row_enabled(rows[i]))
        state.BACnet_Records[state.BACnet_Record_Count++] = compile(rows[i], state.Bank_Type);
  };
  // Read rows go first: when they fill kMaxBACnetRecords, no write row is taken.
  take(doc.read_rows(), compile_bacnet_read_row);
  take(doc.write_rows(), compile_bacnet_write_row);
}

// Writes 48 bytes at fixed offsets, each wider number low byte first whatever the machine's own
// order; out must have room for all of them. get_bacnet_record mirrors these offsets, so both must
// change together.
void put_bacnet_record(const BACnet_Record& r, std::uint8_t* out) {
  std::copy(r.Device_Address.begin(), r.Device_Address.end(), out);
  out[8] = r.Service;
  out[9] = r.Data_Type;
  out[10] = r.Priority;
  out[11] = r.Byte_Count;
  out[12] = r.Flags;
  out[13] = r.Start_Bit;
  out[14] = r.Destination_Flags;
  out[15] = r.Conversion;
  put_le16(out + 16, r.Property);
  put_le16(out + 18, r.Object_Type);
  put_le16(out + 20, r.Max_Errors);
  put_le16(out + 22, r.Position);
  put_le32(out + 24, r.Period);
  put_le32(out + 28, r.Instance);
  put_le16(out + 32, r.Destination_Network);
  out[34] = r.Destination_Length;
  std::copy(r.Destination_Address.begin(), r.Destination_Address.end(), out + 35);
  out[43] = r.Reserved;
  std::uint32_t factor;
  // Copies the bits of Factor unchanged into an integer, so that put_le32 can fix their byte
  // order; a cast would convert the value instead.
  std::memcpy(&factor, &r.Factor, sizeof factor);
  put_le32(out + 44, factor);
}

BACnet_Record get_bacnet_record(const std::uint8_t* in) {
  BACnet_Record r;
  std::copy(in, in + 8, r.Device_Address.begin());
  r.Service = in[8];
  r.Data_Type = in[9];
  r.Priority = in[10];
  r.Byte_Count = in[11];
  r.Flags = in[12];
  r.Start_Bit = in[13];
  r.Destination_Flags = in[14];
  r.Conversion = in[15];
  r.Property = get_le16(in + 16);
  r.Object_Type = get_le16(in + 18);
  r.Max_Errors = get_le16(in + 20);
  r.Position = get_le16(in + 22);
  r.Period = get_le32(in + 24);
  r.Instance = get_le32(in + 28);
  r.Destination_Network = get_le16(in + 32);
  r.Destination_Length = in[34];
  std::copy(in + 35, in + 43, r.Destination_Address.begin());
  r.Reserved = in[43];
  const std::uint32_t factor = get_le32(in + 44);
  std::memcpy(&r.Factor, &factor, sizeof factor);
  return r;
}

// Resets the stored records as well; loading sets only the count to 0 and leaves older entries in
// place, so nothing past BACnet_Record_Count may be taken as current.
void Clear_BACnet_Records(Compile_State& state) {
  state.BACnet_Records.fill(BACnet_Record{});
  state.BACnet_Record_Count = 0;
}

Status Load_BACnet_Records(Compile_State& state, const std::string& path) {
  state.BACnet_Record_Count = 0;
  std::error_code ec;
  // A missing file is a success with no records, not an error.
  if (!std::filesystem::exists(file_path(path), ec)) return {};
  auto doc = BACnetAccessDocument::load_file(path);
  // The count is already 0 here, so a document that fails to load leaves no records of an earlier
  // one in use.
  if (!doc) return doc.status();
  load_bacnet_records(state, *doc);
  return {};
}

void Load_BACnet_Records(Compile_State& state, const BACnetAccessDocument* doc) {
  state.BACnet_Record_Count = 0;
  if (doc) load_bacnet_records(state, *doc);
}

std::int32_t Write_BACnet_Records(Compile_State& state, std::int32_t offset) {
  // Never past the bank buffer, whatever the offset.
  for (std::uint32_t i = 0; i < state.BACnet_Record_Count; ++i) {
    // The sign is tested first: -1 as size_t plus kRecordSize would wrap round to a small number
    // and pass the size test.
    if (offset < 0 || static_cast<std::size_t>(offset) + kRecordSize > state.Bank2.size()) break;
    put_bacnet_record(state.BACnet_Records[i], state.Bank2.data() + offset);
    offset += static_cast<std::int32_t>(kRecordSize);
  }
  // The offset just behind the last record written; records that did not fit are not counted in
  // it.
  return offset;
}

}  // namespace mosaicor
