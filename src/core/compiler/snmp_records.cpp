#include "core/compiler/snmp_records.h"

#include <algorithm>

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/common/little_endian.h"
#include "core/compiler/passes.h"
#include "core/compiler/text_field.h"

namespace mosaicor {
namespace {

// Names keep one zero byte behind them in their 16-byte field, also when a document edited
// by hand holds a longer name: the gateway reads them as zero-terminated texts.
constexpr std::size_t kNameChars = 15;

// An attribute that says yes; a missing one does not.
bool says_yes(const std::optional<std::string>& v) { return v && is_snmp_yes(*v); }

template <std::size_t N>
void put_name(std::array<std::uint8_t, N>& field, const std::optional<std::string>& text) {
  if (!text) return;
  const std::string bytes = Text_Field_Bytes(*text, std::min(kNameChars, N - 1));
  std::copy(bytes.begin(), bytes.end(), field.begin());
}

std::int32_t number_or(const std::optional<std::string>& v, std::int32_t not_a_number, std::int32_t missing) {
  return v ? read_integer_or(*v, not_a_number) : missing;
}

std::uint32_t ip_value(const std::optional<std::string>& v) {
  if (!v || v->empty()) return 0;
  // A part that is no number 0..255 gives 0 for its byte; the rest is kept.
  const IpText ip = Check_IP_Text(*v);
  std::uint32_t value = 0;
  for (int octet : ip.octets) value = (value << 8) | static_cast<std::uint32_t>(octet & 0xFF);
  return value;
}

// Compiles the enabled rows into `table` from index 0; rows beyond its 256 records are
// dropped (only a document edited by hand has them).
std::uint32_t compile_rows(const std::vector<SnmpDocRow>& rows, SnmpTable which,
                           std::array<TSNMP_Rec, kSNMPTableRecords>& table) {
  std::uint32_t count = 0;
  for (const SnmpDocRow& row : rows) {
    if (!snmp_row_enabled(row)) continue;
    if (count == table.size()) break;
    table[count++] = compile_snmp_row(row, which);
  }
  return count;
}

}  // namespace

std::uint8_t Conversion_Code(std::string_view text) {
  if (text == "FLOAT") return 1;
  if (text == "FLOAT * 10") return 2;
  if (text == "FLOAT * 100") return 3;
  return 0;
}

bool snmp_row_enabled(const SnmpDocRow& row) { return says_yes(row.get(SnmpAttr::Enable)); }

TSNMP_Rec compile_snmp_row(const SnmpDocRow& row, SnmpTable table) {
  TSNMP_Rec rec;
  put_name(rec.Community_Name, row.get(SnmpAttr::Community_Name));
  const auto& type = row.get(SnmpAttr::Type);
  if (type && upper_ascii(*type) == "INT") rec.Flags |= kSnmpTypeInt;
  if (table == SnmpTable::Read) {
    if (says_yes(row.get(SnmpAttr::On_Change))) rec.Flags |= kSnmpTrapOnChange;
    if (says_yes(row.get(SnmpAttr::On_Command))) rec.Flags |= kSnmpTrapOnCommand;
    if (says_yes(row.get(SnmpAttr::On_Timer))) rec.Flags |= kSnmpTrapOnTimer;
    rec.Time = static_cast<std::uint32_t>(number_or(row.get(SnmpAttr::Time), 0, 0));
    rec.IP_Address = ip_value(row.get(SnmpAttr::IP_Address));
  }
  rec.Position = static_cast<std::uint16_t>(number_or(row.get(SnmpAttr::Position), 0, 0));
  rec.Bit = static_cast<std::uint16_t>(number_or(row.get(SnmpAttr::Bit), 0, 0));
  // String sizes are entered in bytes and compiled in bits; unsigned arithmetic keeps the
  // low bits of any value a hand-edited document holds.
  auto bits = static_cast<std::uint32_t>(number_or(row.get(SnmpAttr::NumBits), 1, 0));
  if (!(rec.Flags & kSnmpTypeInt)) bits *= 8;
  rec.NumBits = static_cast<std::uint16_t>(bits);
  put_name(rec.Description, row.get(SnmpAttr::Description));
  if (const auto& conv = row.get(SnmpAttr::Conversion)) rec.Conversion = Conversion_Code(normalized(*conv));
  return rec;
}

void put_snmp_record(const TSNMP_Rec& rec, std::uint8_t* out) {
  put_le16(out + 0, rec.Position);
  put_le16(out + 2, rec.Bit);
  put_le16(out + 4, rec.NumBits);
  out[6] = rec.Conversion;
  out[7] = rec.Flags;
  put_le32(out + 8, rec.Time);
  std::copy(rec.Community_Name.begin(), rec.Community_Name.end(), out + 12);
  std::copy(rec.Description.begin(), rec.Description.end(), out + 28);
  put_le32(out + 44, rec.IP_Address);
}

TSNMP_Rec get_snmp_record(const std::uint8_t* in) {
  TSNMP_Rec rec;
  rec.Position = get_le16(in + 0);
  rec.Bit = get_le16(in + 2);
  rec.NumBits = get_le16(in + 4);
  rec.Conversion = in[6];
  rec.Flags = in[7];
  rec.Time = get_le32(in + 8);
  std::copy(in + 12, in + 28, rec.Community_Name.begin());
  std::copy(in + 28, in + 44, rec.Description.begin());
  rec.IP_Address = get_le32(in + 44);
  return rec;
}

void Clear_SNMP_Records(Compile_State& state) {
  state.SNMP_Read_Table.fill(TSNMP_Rec{});
  state.SNMP_Write_Table.fill(TSNMP_Rec{});
}

Status Read_SNMP_Trap(Compile_State& state, const std::string& path) {
  state.SNMP_Read_Count = 0;
  state.SNMP_Write_Count = 0;
  state.SNMP_Read_Address = kSNMPReadAddress;
  state.SNMP_Write_Address = kSNMPWriteAddress;
  auto doc = read_snmp_trap_document(path);  // no file: two empty tables
  if (!doc) return doc.status();
  Read_SNMP_Trap(state, *doc);
  return {};
}

void Read_SNMP_Trap(Compile_State& state, const SnmpTrapDocument& doc) {
  state.SNMP_Read_Address = kSNMPReadAddress;
  state.SNMP_Write_Address = kSNMPWriteAddress;
  state.SNMP_Read_Count = compile_rows(doc.read, SnmpTable::Read, state.SNMP_Read_Table);
  state.SNMP_Write_Count = compile_rows(doc.write, SnmpTable::Write, state.SNMP_Write_Table);
}

std::int32_t Put_SNMP_Records(Compile_State& state, std::int32_t offset) {
  const std::size_t size = 2 * kSNMPTableBytes;
  // The driver puts the tables behind the settings block; an offset that would leave the
  // bank buffer writes nothing rather than past its end.
  if (offset < 0 || static_cast<std::size_t>(offset) + size > state.Bank1.size()) return offset;
  std::uint8_t* out = state.Bank1.data() + offset;
  for (const auto* table : {&state.SNMP_Read_Table, &state.SNMP_Write_Table}) {
    for (const TSNMP_Rec& rec : *table) {
      put_snmp_record(rec, out);
      out += kRecordSize;
    }
  }
  return offset + static_cast<std::int32_t>(size);
}

}  // namespace mosaicor
