/*
 * Checks the enabled rows of both BACnet tables and reports the first broken rule as a message
 * and, if asked, a cell. Controllo_dati runs check_table over the read table and then the write
 * table; check_table calls a row checker, which goes through the cells in a fixed order and
 * returns at the first that fails. An empty RowCheck means the row passed. Address and destination
 * rules are shared by both tables, which pass in their own column numbers and message texts.
 */
#include "core/editors/bacnet_validation.h"

#include <optional>
#include <string>

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/editors/project_validation.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/project/project_files.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

// Text indexes of the rules that both tables share, read table and write table.
struct SharedTexts {
  int prefix;
  int ip_address, slave_id;
  int dest_network, dest_length_number, dest_length_list;
  int dest_address_byte, dest_address_word, dest_address_ip;
  int dest_bytes_range, dest_too_many, dest_too_few;
};
// The fields are filled by position, so a field added to SharedTexts needs its number at the same
// place in both lists.
constexpr SharedTexts kReadTexts{637, 638, 639, 670, 671, 686, 672, 673, 674, 682, 684, 688};
constexpr SharedTexts kWriteTexts{646, 647, 648, 675, 676, 687, 677, 678, 679, 683, 685, 689};

const SharedTexts& texts_of(bool read_table) { return read_table ? kReadTexts : kWriteTexts; }

// The first rule a row breaks: its message and the column the rule examines.
struct Broken {
  std::string message;
  int col;
};
using RowCheck = std::optional<Broken>;

// The message is the table's prefix, the row number, the rule's text and the tail, which carries a
// detail such as the largest allowed byte count.
Broken row_error(const SharedTexts& t, int row, int col, int rule_text, std::string_view tail = {}) {
  return {texts::tr(t.prefix) + std::to_string(row) + texts::tr(rule_text) + std::string(tail), col};
}

RowCheck check_address(const SharedTexts& t, int row, int col, std::string_view cell, int bacnet_type) {
  const std::string_view address = trim(cell);
  if (bacnet_type == 0 && Check_IP_Text(address).error) return row_error(t, row, col, t.ip_address);
  // Types other than 0 and 1 have no address rule, in line with their hidden column.
  if (bacnet_type == 1 && !is_integer_in(address, 0, 254)) return row_error(t, row, col, t.slave_id);
  return {};
}

RowCheck dest_add_error(std::string_view values, int count, const SharedTexts& t, int row, int col) {
  const std::string_view list = trim(values);
  if (list.empty()) return row_error(t, row, col, t.dest_too_few);
  int items = 0;
  for (std::string_view item : split(list, ',')) {
    // The range is tested before the count: with count 2, "1,2,300" is out of range, "1,2,3" is
    // too many and "5" is too few.
    if (!is_integer_in(trim(item), 0, 255)) return row_error(t, row, col, t.dest_bytes_range);
    if (++items > count) return row_error(t, row, col, t.dest_too_many);
  }
  if (items < count) return row_error(t, row, col, t.dest_too_few);
  return {};
}

// The destination cells of a table: network, length, address.
struct DestColumns {
  int net, length, address;
};

// Destination rules, checked only when En Dest is ticked.
RowCheck check_destination(const SharedTexts& t, const CellTable& c, int row, DestColumns d) {
  const std::string_view net = c.cell(row, d.net);
  const std::string_view length = c.cell(row, d.length);
  const std::string_view address = c.cell(row, d.address);
  if (!is_integer_in(net, 1, 65535)) return row_error(t, row, d.net, t.dest_network);
  const auto number = read_integer(length);
  // A number selects one of three fixed forms, 1 for a byte, 2 for a word, 6 for an IP address
  // with port; -1 is not taken as a length and goes on to the M form below.
  if (number && *number != -1) {
    if (*number != 1 && *number != 2 && *number != 6) return row_error(t, row, d.length, t.dest_length_number);
    if (*number == 1 && !is_integer_in(address, 0, 255)) return row_error(t, row, d.address, t.dest_address_byte);
    if (*number == 2 && !is_integer_in(address, 1, 65535)) return row_error(t, row, d.address, t.dest_address_word);
    if (*number == 6 && !Parse_IP_Port(trim(address)).ok) return row_error(t, row, d.address, t.dest_address_ip);
    return {};
  }
  const std::string list = normalized(length);
  // The size is tested first, so list[0] and list[1] exist. M3 passes and asks for exactly 3
  // address bytes, as '3' - '0' is 3; M0 and M9 are refused.
  if (list.size() != 2 || list[0] != 'M' || list[1] < '1' || list[1] > '8')
    return row_error(t, row, d.length, t.dest_length_list);
  return dest_add_error(address, list[1] - '0', t, row, d.address);
}

RowCheck check_read_row(const CellTable& c, int r, int bacnet_type) {
  using namespace read_col;
  const SharedTexts& t = kReadTexts;
  if (auto s = check_address(t, r, Address, c.cell(r, Address), bacnet_type)) return s;
  // The property rule needs the object type's class, so an unknown type has to be turned away
  // before that rule runs.
  const int kind = Check_Object_Type(c.cell(r, ObjectType), kReadTable);
  if (kind == -1) return row_error(t, r, ObjectType, 640);
  if (!is_integer_in(c.cell(r, Instance), 0, 4294967295LL)) return row_error(t, r, Instance, 641);
  if (Check_Property(c.cell(r, Property), kReadTable, kind) == -1) return row_error(t, r, Property, 642);
  if (!is_integer_in(c.cell(r, NByte), 0, 255)) return row_error(t, r, NByte, 643);
  if (is_yes(c.cell(r, EnDest)))
    if (auto s = check_destination(t, c, r, {DNet, DLen, DAdd})) return s;
  if (!is_integer_in(c.cell(r, PollTime), 0, 100000000)) return row_error(t, r, PollTime, 644);
  if (!is_integer_in(c.cell(r, MaxErr), 0, 65535)) return row_error(t, r, MaxErr, 645);
  return {};
}

RowCheck check_write_row(const CellTable& c, int r, int bacnet_type) {
  using namespace write_col;
  const SharedTexts& t = kWriteTexts;
  if (auto s = check_address(t, r, Address, c.cell(r, Address), bacnet_type)) return s;
  const int kind = Check_Object_Type(c.cell(r, ObjectType), kWriteTable);
  if (kind == -1) return row_error(t, r, ObjectType, 649);
  if (!is_integer_in(c.cell(r, Instance), 0, 4294967295LL)) return row_error(t, r, Instance, 650);
  const int property_class = Check_Property(c.cell(r, Property), kWriteTable, kind);
  if (property_class == -1) return row_error(t, r, Property, 651);
  // The message names the expected data type when there is one for this object type and property,
  // else it falls back to the general text 652.
  if (Check_Data_Type(c.cell(r, DataType), kind, property_class) == -1) {
    const std::string expected = Aspected_Data_Type_Value(kind, property_class);
    return expected.empty() ? row_error(t, r, DataType, 652) : row_error(t, r, DataType, 658, expected);
  }
  if (!is_integer_in(c.cell(r, Priority), 0, 16)) return row_error(t, r, Priority, 653);
  // The upper limit depends on the object type, unlike the fixed 255 of the read table, and is
  // named in the message.
  const int bound = Check_Num_Byte_Max(c.cell(r, ObjectType));
  if (!is_integer_in(c.cell(r, NByte), 0, bound)) return row_error(t, r, NByte, 654, std::to_string(bound));
  if (is_yes(c.cell(r, EnDest)))
    if (auto s = check_destination(t, c, r, {DNet, DLen, DAdd})) return s;
  // Trimmed like the compiler reads it, so a timer the device runs always has a checked period.
  if (is_yes(c.cell(r, OnTimer)) && !is_integer_in(c.cell(r, PollTime), 0, 100000000))
    return row_error(t, r, PollTime, 655);
  if (!is_integer_in(c.cell(r, MaxErr), 0, 65535)) return row_error(t, r, MaxErr, 656);
  return {};
}

template <typename RowChecker>
Status check_table(const CellTable& table, int which, int bacnet_type, RowChecker check_row, CellPlace* where) {
  const int length = table_length(table, bacnet_type);
  for (int r = 1; r <= length; ++r) {
    // A disabled row is skipped but does not end the loop, so later rows are still checked.
    if (!is_enabled_text(table.cell(r, 1))) continue;
    if (auto broken = check_row(table, r, bacnet_type)) {
      // where may be null. It is written only on a failure, with 0 for the read table or 1 for the
      // write table, then the row and the column.
      if (where) *where = {which, r, broken->col};
      return Status::failure(std::move(broken->message), Error_Kind::Refused);
    }
  }
  return {};
}

}  // namespace

Status Check_Dest_Add(std::string_view values, int count, bool in_read_table, int row) {
  if (auto broken = dest_add_error(values, count, texts_of(in_read_table), row, 0))
    return Status::failure(std::move(broken->message), Error_Kind::Refused);
  return {};
}

Status Controllo_dati(const BACnetAccessTables& tables, CellPlace* where) {
  if (auto s = check_table(tables.read, 0, tables.bacnet_type, check_read_row, where); !s) return s;
  return check_table(tables.write, 1, tables.bacnet_type, check_write_row, where);
}

Status validate_bacnet_document(const Project_Documents& docs) {
  BACnetAccessTables tables;
  const BACnetShowOutcome shown = Show_BACnet_Tables(tables, docs);
  // Only an unreadable document stops the check here; messages in shown, such as text 657, do not
  // count as a failure. Without a document the tables have no keyed rows and the check passes.
  if (!shown.document) return Status::failure(shown.document.error(), Error_Kind::Malformed);
  return Controllo_dati(tables);
}

}  // namespace mosaicor
