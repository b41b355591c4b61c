/*
 * Turns the enabled rows of the BACnet and SNMP documents into map rows carrying the shared-array
 * bits their compiled records cover, and builds the byte map from them. Each row goes through the
 * compiler's own row functions first, so the spans come from the record's position and size and
 * not from a second reading of the attributes. Loading checks the documents' read status before it
 * gathers rows, because the gathering step does not look at that status itself.
 */
#include "core/mapping/map_rows.h"

#include <algorithm>
#include <filesystem>

#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/compiler/bacnet_records.h"
#include "core/project/project_files.h"
#include "core/compiler/snmp_records.h"
#include "core/project/par_gen.h"
#include "core/common/paths.h"

namespace mosaicor {
namespace {

// Keeps the range twice: first_bit and bit_count as compiled, and bits cut to the array. A row
// that runs past the end thus still shows its full extent beside the part that can be drawn.
MapRow map_row(MapTable table, int row, std::string_view name, int first_bit, int bit_count) {
  MapRow m;
  m.table = table;
  m.row = row;
  m.name = trim_copy(name);
  m.first_bit = first_bit;
  m.bit_count = bit_count;
  m.bits = array_part(first_bit, bit_count);
  return m;
}

MapRow bacnet_row(MapTable table, int row, const BACnet_Record& rec, std::string_view name) {
  const RowBits b = bacnet_record_bits(rec);
  return map_row(table, row, name, b.first_bit, b.bit_count);
}

MapRow snmp_row(MapTable table, int row, const TSNMP_Rec& rec, std::string_view name) {
  const RowBits b = snmp_record_bits(rec);
  return map_row(table, row, name, b.first_bit, b.bit_count);
}

std::string file_error(const char* file, const std::string& message) { return std::string(file) + ": " + message; }

}  // namespace

BitSpan array_part(int first_bit, int bit_count) {
  const int begin = std::clamp(first_bit, 0, kSharedArrayBits);
  // The end is taken from the uncut first_bit, so a start of -8 with 16 bits gives 0 to 8, not 0
  // to 16. With begin as the lower bound, a row wholly past the end or with a negative count
  // becomes an empty span.
  const int end = std::clamp(first_bit + std::max(bit_count, 0), begin, kSharedArrayBits);
  return {begin, end};
}

RowBits bacnet_record_bits(const BACnet_Record& rec) {
  // Position 4 with Start_Bit 3 gives bit 35, one bit long. With a byte count the start bit is
  // ignored: position 10 and 2 bytes give bits 80 to 95.
  if (rec.Byte_Count == 0) return {rec.Position * 8 + rec.Start_Bit, 1};
  return {rec.Position * 8, rec.Byte_Count * 8};
}

// May cross a byte boundary: position 4, bit 4 and 8 bits start at bit 36 and end in byte 5 at bit
// 3.
RowBits snmp_record_bits(const TSNMP_Rec& rec) { return {rec.Position * 8 + rec.Bit, rec.NumBits}; }

std::vector<MapRow> bacnet_map_rows(const BACnetAccessDocument& doc, int bacnet_type) {
  std::vector<MapRow> out;
  int records = 0;  // the compiler's 1,024 slots, read rows first
  auto take = [&](const auto& rows, MapTable table, auto compile, int mnemonic) {
    const std::size_t n = rows_in_use(rows, bacnet_type);
    for (std::size_t i = 0; i < n && records < kMaxBACnetRecords; ++i) {
      // A disabled row uses no record slot but still counts in the row number, which is the place
      // in the document's table.
      if (!is_row_enabled(rows[i])) continue;
      ++records;
      out.push_back(bacnet_row(table, static_cast<int>(i) + 1, compile(rows[i], bacnet_type),
                               rows[i][mnemonic].value_or(std::string_view())));
    }
  };
  // The slot counter is shared by both calls, so read rows must go first: write rows get what is
  // left of the limit.
  take(doc.read_rows(), MapTable::Read, compile_bacnet_read_row, read_attr::Mnemonic);
  take(doc.write_rows(), MapTable::Write, compile_bacnet_write_row, write_attr::Mnemonic);
  return out;
}

std::vector<MapRow> snmp_map_rows(const SnmpTrapDocument& doc) {
  std::vector<MapRow> out;
  auto take = [&](const std::vector<SnmpDocRow>& rows, SnmpTable which, MapTable table) {
    // Counted inside the lambda, unlike the BACnet rows: the read and write tables each have the
    // full limit.
    int records = 0;
    for (std::size_t i = 0; i < rows.size() && records < kSNMPTableRecords; ++i) {
      if (!snmp_row_enabled(rows[i])) continue;
      ++records;
      out.push_back(snmp_row(table, static_cast<int>(i) + 1, compile_snmp_row(rows[i], which),
                             rows[i].get(SnmpAttr::Description).value_or("")));
    }
  };
  take(doc.read, SnmpTable::Read, MapTable::SnmpRead);
  take(doc.write, SnmpTable::Write, MapTable::SnmpWrite);
  return out;
}

Status map_documents_status(const Project_Documents& docs) {
  // Refused, not the reading's own kind: the map's commands, and monitoring that asks this
  // first, answer a document that cannot be read with exit code 1.
  const auto unread = [](const char* file, const Status& read) {
    return Status::failure(file_error(file, read.error()), Error_Kind::Refused);
  };
  // The first document that failed decides the message; later ones are not reported.
  if (!docs.par_gen_read) return unread(kParGenFile, docs.par_gen_read);
  if (!docs.bacnet_read) return unread(kBACnetAccessFile, docs.bacnet_read);
  if (!docs.snmp_read) return unread(kSNMPTrapFile, docs.snmp_read);
  return {};
}

ByteMap byte_map_of(const Project_Documents& docs) {
  std::vector<MapRow> rows;
  // Without a BACnet document the map holds SNMP rows alone.
  if (docs.bacnet) rows = bacnet_map_rows(*docs.bacnet, docs.bacnet_type());
  std::vector<MapRow> snmp_rows = snmp_map_rows(docs.snmp);
  rows.insert(rows.end(), std::make_move_iterator(snmp_rows.begin()), std::make_move_iterator(snmp_rows.end()));
  return compute_byte_map(std::move(rows));
}

Result<ByteMap> load_byte_map(const Project_Documents& docs) {
  if (Status s = map_documents_status(docs); !s) return Result<ByteMap>::failure(s);
  return byte_map_of(docs);
}

Result<ByteMap> load_byte_map(const std::string& project_folder) {
  return load_byte_map(load_project_documents(project_folder));
}

}  // namespace mosaicor
