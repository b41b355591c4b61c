#include "core/connect/connect_rows.h"

#include <algorithm>
#include <optional>

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/connect/free_bytes.h"
#include "core/connect/mib_names.h"
#include "core/editors/snmp_validation.h"
#include "core/editors/table_maps.h"
#include "core/project/bacnet_access_document.h"
#include "core/project/bacnet_vocabulary.h"
#include "core/texts/own_texts.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

constexpr int kMaxIntBytes = 4;      // an SNMP INTEGER: 32 bits
constexpr int kMaxStringBytes = 16;  // an SNMP String row: 16 bytes
constexpr const char* kNoTrapAddress = "0.0.0.0";

// Object kinds of Check_Object_Type whose present value is a Real: the analog objects.
bool is_analog(std::string_view object_type, int table) {
  const int kind = Check_Object_Type(object_type, table);
  return kind == 4 || kind == 5 || kind == 12;
}

// The start of a Description for objects of a type, and for names that start with a digit.
std::string type_prefix(std::string_view object_type) {
  switch (Check_Object_Type(object_type, kReadTable)) {
    case 1: return "acc";
    case 2: return "msi";
    case 3: return "mso";
    case 4: return "ai";
    case 5: return "ao";
    case 6: return "bi";
    case 7: return "bo";
    case 8: return "iv";
    case 9: return "lav";
    case 10: return "piv";
    case 11: return "msv";
    case 12: return "av";
    case 13: return "bv";
    case 14: return "lsp";
    case 15: return "lsz";
    case 16: return "bsv";
    default: return "obj";
  }
}

// The Description for a BACnet row: its object name (the Mnemonic up to " - ", as an import
// writes it, else the whole Mnemonic), or the type and instance when that gives nothing.
std::string row_base_name(std::string_view mnemonic, std::string_view object_type, std::string_view instance) {
  std::string_view source = trim(mnemonic);
  if (const std::size_t dash = source.find(" - "); dash != std::string_view::npos && dash > 0)
    source = source.substr(0, dash);
  const std::string prefix = type_prefix(object_type);
  std::string name = mib_identifier(source, prefix);
  if (name == prefix) name = mib_identifier(prefix + " " + std::string(trim(instance)), prefix);
  return name;
}

// The conversion of a scale in a list of four (None, then factors 1, 10, 100): the BACnet
// vocabulary's lists and the SNMP tables' Conversion column.
template <typename List>
std::string conversion_of(const List& items, Connect_Scale scale) {
  return std::string(items[1 + static_cast<std::size_t>(scale)]);
}

// The first row of an SNMP table after the rows in use (up to the first empty Community
// Name), or 0 when the table has none left.
int first_free_snmp_row(const CellTable& t) {
  for (int r = 1; r < t.row_count(); ++r)
    if (is_blank(t.cell(r, snmp_read_col::Community_Name))) return r;
  return 0;
}

// The SNMP object of a BACnet row of `nbyte` bytes: Int of NByte x 8 bits (one bit for
// NByte 0), a String of NByte bytes above 4.
struct Snmp_Shape {
  bool is_int = true;
  int bit = 0;
  int size = 0;  // bits for Int, bytes for String
};
Snmp_Shape shape_of(int nbyte, int start_bit) {
  if (nbyte == 0) return {true, start_bit, 1};
  if (nbyte <= kMaxIntBytes) return {true, 0, nbyte * 8};
  return {false, 0, nbyte};
}

// Puts the scale of an analog Int row where the map type keeps conversions: the BACnet row's
// Conversion (map type 0), or the SNMP row's (map type 1, four-byte rows only: the array then
// holds the Real itself and the BACnet row converts nothing). Gives the SNMP row's conversion.
template <typename Bacnet_List, typename Snmp_List>
std::string place_scale(CellTable& table, int row, int conversion_col, bool scaled, int nbyte, bool snmp_converts,
                        const Bacnet_List& bacnet_items, const Snmp_List& snmp_items, Connect_Scale scale) {
  if (!scaled || nbyte == 0) return "None";
  if (!snmp_converts) {
    table.set_cell(row, conversion_col, conversion_of(bacnet_items, scale));
    return "None";
  }
  if (nbyte != kMaxIntBytes) return "None";
  table.set_cell(row, conversion_col, "None");
  return conversion_of(snmp_items, scale);
}

// The columns both SNMP tables have, where each has them.
struct Snmp_Columns {
  int enable, community, type, position, bit, num_bits, description, conversion, mnemonic;
};
constexpr Snmp_Columns kSnmpReadColumns{
    snmp_read_col::Enable,   snmp_read_col::Community_Name, snmp_read_col::Type,
    snmp_read_col::Position, snmp_read_col::Bit,            snmp_read_col::NumBits,
    snmp_read_col::Description, snmp_read_col::Conversion,  snmp_read_col::Mnemonic};
constexpr Snmp_Columns kSnmpWriteColumns{
    snmp_write_col::Enable,   snmp_write_col::Community_Name, snmp_write_col::Type,
    snmp_write_col::Position, snmp_write_col::Bit,            snmp_write_col::NumBits,
    snmp_write_col::Description, snmp_write_col::Conversion,  snmp_write_col::Mnemonic};

// What an SNMP row says of the BACnet row it serves at byte `position`.
struct Snmp_Object {
  const std::string& community;
  Snmp_Shape shape;
  int position = 0;
  const std::string& name;
  const std::string& conversion;
  std::string_view mnemonic;
};

// Row `k` of an SNMP table as the object of a BACnet row: the cells both tables have.
void fill_snmp_row(CellTable& s, int k, const Snmp_Columns& c, const Snmp_Object& o) {
  s.set_cell(k, c.enable, "Y");
  s.set_cell(k, c.community, o.community);
  s.set_cell(k, c.type, o.shape.is_int ? "Int" : "String");
  s.set_cell(k, c.position, std::to_string(o.position));
  s.set_cell(k, c.bit, std::to_string(o.shape.bit));
  s.set_cell(k, c.num_bits, std::to_string(o.shape.size));
  s.set_cell(k, c.description, o.name);
  s.set_cell(k, c.conversion, o.conversion);
  s.set_cell(k, c.mnemonic, std::string(trim(o.mnemonic)));
}

bool chosen(const std::vector<int>& rows, int row) { return std::find(rows.begin(), rows.end(), row) != rows.end(); }

// Connect's plan over the tables: the map before, which bits are filled and served, the
// free bytes, the names taken, the next SNMP rows; each BACnet row is then read_row or
// write_row, and what happened goes into the outcome.
class Connect_Plan {
 public:
  Connect_Plan(BACnetAccessTables& bacnet, SnmpTables& snmp, const Connect_Options& options)
      : bacnet_(bacnet), snmp_(snmp), options_(options), before_(tables_map(bacnet, snmp)),
        snmp_converts_(bacnet.map_type == 1), traps_(!is_blank(options.traps_to)),
        trap_address_(traps_ ? std::string(trim(options.traps_to)) : kNoTrapAddress),
        free_bytes_(before_) {
    for (const MapRow& row : before_.rows) {
      switch (row.table) {
        case MapTable::Read: bacnet_filled_.set(row.bits); reads_.push_back(&row); break;
        case MapTable::Write: writes_.push_back(&row); break;
        case MapTable::SnmpRead: snmp_read_.set(row.bits); break;
        case MapTable::SnmpWrite: snmp_filled_.set(row.bits); break;
      }
    }
    read_served_before_ = snmp_read_;
    write_served_before_ = snmp_filled_;
    for (const CellTable* t : {&snmp.read, &snmp.write})
      for (int r = 1; r < t->row_count(); ++r)
        if (const int col = t == &snmp.read ? int{snmp_read_col::Description} : int{snmp_write_col::Description};
            !is_blank(t->cell(r, col)))
          names_.reserve(trim(t->cell(r, col)));
    next_read_ = first_free_snmp_row(snmp.read);
    next_write_ = first_free_snmp_row(snmp.write);
    if (!options.all_rows) {
      note_absent(reads_, options.read_rows, MapTable::Read);
      note_absent(writes_, options.write_rows, MapTable::Write);
    }
  }

  Connect_Outcome run() {
    for (const MapRow* m : reads_) read_row(*m);
    for (const MapRow* m : writes_) write_row(*m);
    Index_Row_Build(snmp_.read);
    Index_Row_Build(snmp_.write);
    return std::move(out_);
  }

 private:
  // A BACnet read row becomes an SNMP read row on its bits.
  void read_row(const MapRow& m) {
    CellTable& read = bacnet_.read;
    const int r = m.row;
    const int nbyte = read_integer_or(read.cell(r, read_col::NByte), 0);
    if (!to_connect(m, options_.read_rows, snmp_read_, nbyte, next_read_)) return;

    const Snmp_Shape shape = shape_of(nbyte, m.first_bit % 8);
    const std::string conversion =
        place_scale(read, r, read_col::Conversion, shape.is_int && is_analog(read.cell(r, read_col::ObjectType), kReadTable),
                    nbyte, snmp_converts_, kReadConversionItems, snmp_.read.column(snmp_read_col::Conversion).items,
                    options_.scale);
    const std::string name = names_.take(row_base_name(read.cell(r, read_col::Mnemonic),
                                                       read.cell(r, read_col::ObjectType), read.cell(r, read_col::Instance)));
    CellTable& s = snmp_.read;
    const int k = next_read_;
    fill_snmp_row(s, k, kSnmpReadColumns,
                  {options_.read_community, shape, m.first_bit / 8, name, conversion, read.cell(r, read_col::Mnemonic)});
    using namespace snmp_read_col;
    s.set_cell(k, On_Change, traps_ ? "Y" : "N");
    s.set_cell(k, On_Command, "N");
    s.set_cell(k, On_Timer, "N");
    s.set_cell(k, Time, "");
    s.set_cell(k, IP_Address, trap_address_);
    snmp_read_.set(m.bits);
    connected_now_[0].emplace_back(m.bits, r);
    out_.connected.push_back({MapTable::Read, r, k, name});
    next_read_ = first_free_snmp_row(snmp_.read);
  }

  // A BACnet write row becomes an SNMP write row, moved first to free bytes when a read row
  // fills its bits.
  void write_row(const MapRow& m) {
    CellTable& write = bacnet_.write;
    const int r = m.row;
    const int nbyte = read_integer_or(write.cell(r, write_col::NByte), 0);
    if (!to_connect(m, options_.write_rows, snmp_filled_, nbyte, next_write_)) return;

    int position = m.first_bit / 8;
    BitSpan bits = m.bits;
    if (bacnet_filled_.any_in(bits)) {
      const std::optional<Write_Row_Move> move = move_to_free_bytes(write, m, nbyte, free_bytes_);
      if (!move) {
        out_.left.push_back({m.table, r, Not_Connected::No_Free_Bytes});
        return;
      }
      out_.moves.push_back(*move);
      position = move->to;
      bits = array_part(move->to * 8 + (nbyte == 0 ? m.first_bit % 8 : 0), m.bit_count);
    }
    const Snmp_Shape shape = shape_of(nbyte, m.first_bit % 8);
    const std::string conversion =
        place_scale(write, r, write_col::Conversion, shape.is_int && is_analog(write.cell(r, write_col::ObjectType), kWriteTable),
                    nbyte, snmp_converts_, kWriteConversionItems, snmp_.write.column(snmp_write_col::Conversion).items,
                    options_.scale);
    // A write row that is neither written on change nor on a timer never reaches its device.
    write.set_cell(r, write_col::OnChange, "Y");
    const std::string name = names_.take(row_base_name(write.cell(r, write_col::Mnemonic),
                                                       write.cell(r, write_col::ObjectType), write.cell(r, write_col::Instance)),
                                         "Set");
    const int k = next_write_;
    fill_snmp_row(snmp_.write, k, kSnmpWriteColumns,
                  {options_.write_community, shape, position, name, conversion, write.cell(r, write_col::Mnemonic)});
    snmp_filled_.set(bits);
    connected_now_[1].emplace_back(bits, r);
    out_.connected.push_back({MapTable::Write, r, k, name});
    next_write_ = first_free_snmp_row(snmp_.write);
  }

  // The rows asked for by number that are not enabled rows of the tables in use.
  void note_absent(const std::vector<const MapRow*>& rows, const std::vector<int>& asked, MapTable table) {
    for (int r : asked)
      if (std::none_of(rows.begin(), rows.end(), [&](const MapRow* m) { return m->row == r; }))
        out_.left.push_back({table, r, Not_Connected::Not_A_Row});
  }

  // The row connected in this run whose bits overlap `bits`, or 0.
  int overlapped(MapTable table, BitSpan bits) const {
    for (const auto& [span, row] : connected_now_[table == MapTable::Write])
      if (span.overlaps(bits)) return row;
    return 0;
  }

  // Whether a row is one to connect now: chosen, not yet served by an SNMP row on its bits
  // (`served`), inside the array, of a size an SNMP object holds, with an SNMP row left.
  // A row that is not says why in the outcome (rows already served only when asked for).
  // Rows served before this run are connected; rows whose bits only a row connected now
  // serves overlap that row, and are always named (they were asked for, if only by "all").
  bool to_connect(const MapRow& m, const std::vector<int>& asked, const ArrayBits& served, int nbyte,
                  int next_snmp_row) {
    if (!options_.all_rows && !chosen(asked, m.row)) return false;
    const ArrayBits& before = m.table == MapTable::Write ? write_served_before_ : read_served_before_;
    std::optional<Not_Connected> why;
    int other = 0;
    if (before.any_in(m.bits)) why = Not_Connected::Already_Connected;
    else if (served.any_in(m.bits)) why = Not_Connected::Overlaps, other = overlapped(m.table, m.bits);
    else if (m.past_end()) why = Not_Connected::Past_End;
    else if (nbyte > kMaxStringBytes) why = Not_Connected::Too_Long;
    else if (next_snmp_row == 0) why = Not_Connected::Snmp_Table_Full;
    if (why && (*why != Not_Connected::Already_Connected || !options_.all_rows))
      out_.left.push_back({m.table, m.row, *why, other});
    return !why;
  }

  BACnetAccessTables& bacnet_;
  SnmpTables& snmp_;
  const Connect_Options& options_;
  const ByteMap before_;
  const bool snmp_converts_;
  const bool traps_;
  const std::string trap_address_;
  Free_Bytes free_bytes_;
  std::vector<const MapRow*> reads_, writes_;
  ArrayBits bacnet_filled_, snmp_read_, snmp_filled_;  // filled by BACnet read rows; served by SNMP rows
  ArrayBits read_served_before_, write_served_before_;
  std::vector<std::pair<BitSpan, int>> connected_now_[2];  // [0] read rows, [1] write rows
  Mib_Name_Pool names_;
  int next_read_ = 0, next_write_ = 0;
  Connect_Outcome out_;
};

}  // namespace

int Connect_Outcome::read_count() const {
  return static_cast<int>(std::count_if(connected.begin(), connected.end(),
                                        [](const Connected_Row& c) { return c.table == MapTable::Read; }));
}
int Connect_Outcome::write_count() const { return static_cast<int>(connected.size()) - read_count(); }

Result<Connect_Scale> connect_scale_named(std::string_view text) {
  const std::string t = lower_ascii(trim(text));
  if (t == "none" || t == "1") return Connect_Scale::None;
  if (t == "10") return Connect_Scale::Times10;
  if (t == "100") return Connect_Scale::Times100;
  return Result<Connect_Scale>::failure("the scale is none, 10 or 100, not " + std::string(text), Error_Kind::Refused);
}

Status parse_connect_rows(std::string_view text, Connect_Options& options) {
  options.all_rows = false;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t comma = std::min(rest.find(','), rest.size());
    const std::string item = std::string(trim(rest.substr(0, comma)));
    rest.remove_prefix(std::min(comma + 1, rest.size()));
    const auto wrong = [&] {
      return Status::failure("not a row or a range of rows: \"" + item + "\" (write r1-20 for read rows, w3 for a write row)",
                             Error_Kind::Refused);
    };
    if (item.size() < 2) return wrong();
    const char table = static_cast<char>(item[0] | 0x20);
    if (table != 'r' && table != 'w') return wrong();
    const std::string_view range = std::string_view(item).substr(1);
    const std::size_t dash = range.find('-');
    const std::string first(range.substr(0, dash));
    const std::string last(dash == std::string_view::npos ? range : range.substr(dash + 1));
    if (!is_integer_in(first, 1, kBACnetTableRows) || !is_integer_in(last, 1, kBACnetTableRows)) return wrong();
    const int a = read_integer_or(first, 0), b = read_integer_or(last, 0);
    if (b < a) return wrong();
    std::vector<int>& into = table == 'r' ? options.read_rows : options.write_rows;
    for (int r = a; r <= b; ++r) into.push_back(r);
  }
  return {};
}

Status check_connect_options(const Connect_Options& options) {
  for (const std::string* community : {&options.read_community, &options.write_community})
    if (community->empty() || community->size() > kMibNameLength || Check_Error_CommName_Desc(*community, 0))
      return Status::failure(texts::tr_filled(texts::own::kConnectBadCommunity, {*community}), Error_Kind::Refused);
  if (!options.traps_to.empty() && Check_IP_Text(trim(options.traps_to)).error)
    return Status::failure(texts::tr_filled(texts::own::kConnectBadTrapAddress, {options.traps_to}),
                           Error_Kind::Refused);
  return {};
}

Connect_Outcome Connect_To_SNMP(BACnetAccessTables& bacnet, SnmpTables& snmp, const Connect_Options& options) {
  return Connect_Plan(bacnet, snmp, options).run();
}

std::vector<std::string> connect_map_problems(const ByteMap& map, const Connect_Outcome& outcome) {
  // Connect adds writers only as SNMP write rows and readers as SNMP read rows and fed
  // BACnet write rows: what it may have caused is a conflict of the former or an orphan of
  // the latter. Findings the project had before stay the engineer's.
  const auto added = [&](const MapRow& row) {
    return std::any_of(outcome.connected.begin(), outcome.connected.end(), [&](const Connected_Row& c) {
      switch (row.table) {
        case MapTable::SnmpRead: return c.table == MapTable::Read && row.row == c.snmp_row;
        case MapTable::SnmpWrite: return c.table == MapTable::Write && row.row == c.snmp_row;
        case MapTable::Write: return c.table == MapTable::Write && row.row == c.row;
        case MapTable::Read: return false;
      }
      return false;
    });
  };
  const auto label = [](const MapRow& row) { return std::string(map_table_name(row.table)) + " row " + std::to_string(row.row); };
  std::vector<std::string> problems;
  for (const MapRange& c : map.conflicts)
    for (int w : c.writers)
      if (added(map.rows[w])) problems.push_back(label(map.rows[w]) + ": fills bits another row fills");
  for (const OrphanRead& o : map.orphan_reads)
    if (added(map.rows[o.reader])) problems.push_back(label(map.rows[o.reader]) + ": reads bits no row fills");
  return problems;
}

std::string connect_summary(const Connect_Outcome& outcome) {
  using namespace texts::own;
  std::string text = texts::tr_filled(kConnectReadRowsAdded, {std::to_string(outcome.read_count())}) + "\n" +
                     texts::tr_filled(kConnectWriteRowsAdded, {std::to_string(outcome.write_count())}) + "\n";
  for (const Write_Row_Move& m : outcome.moves) text += move_line(m);
  for (const Row_Not_Connected& l : outcome.left) {
    const std::string reason = l.why == Not_Connected::Overlaps
                                   ? texts::tr_filled(kConnectWhyOverlaps, {std::to_string(l.other)})
                                   : texts::tr(kConnectWhyNotARow + static_cast<int>(l.why));
    text += texts::tr_filled(l.table == MapTable::Read ? kConnectReadRowLeft : kConnectWriteRowLeft,
                             {std::to_string(l.row), reason}) + "\n";
  }
  return text;
}

}  // namespace mosaicor
