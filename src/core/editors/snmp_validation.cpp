/*
 * Checks the enabled rows of the two SNMP grids and gives the message of the first rule that
 * fails. Both tables go through the same row check; a constant rule set per table tells it which
 * column each rule reads and which text it shows. Descriptions of rows that pass are collected
 * over both tables, and they are compared only once each table has passed on its own. The document
 * variant loads a temporary set of grids and runs the same check on it.
 */
#include "core/editors/snmp_validation.h"

#include <string>
#include <vector>

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/editors/project_validation.h"
#include "core/project/project_files.h"
#include "core/texts/text_table.h"

namespace mosaicor {
namespace {

// Where a table keeps each examined cell and which text each rule shows. Column 0 means
// the table has no such cell and the rule does not apply.
struct TableRules {
  // Only on_timer and ip are tested for 0 before use; the other columns are read without a test,
  // so both tables must have them. 0 is free as the mark because column 0 is N, which no rule
  // examines.
  int community, type, on_timer, time, position, bit, num_bits, description, ip, conversion;
  int t_community, t_type, t_time, t_position, t_bit, t_string_bit, t_int_bits, t_string_bytes,
      t_description, t_ip, t_conversion;
};

// Filled by position: ten columns, then eleven texts, in the order the members are declared. A
// member added in the middle shifts every value after it in both tables.
constexpr TableRules kReadRules = {
    snmp_read_col::Community_Name, snmp_read_col::Type, snmp_read_col::On_Timer, snmp_read_col::Time,
    snmp_read_col::Position, snmp_read_col::Bit, snmp_read_col::NumBits, snmp_read_col::Description,
    snmp_read_col::IP_Address, snmp_read_col::Conversion,
    2576, 2561, 2562, 2563, 2564, 2565, 2566, 2567, 2577, 2568, 2585};

// The write table has no timer and no IP address cell, so those columns and their two texts are 0.
// The texts are never reached, because the rules that use them are skipped.
constexpr TableRules kWriteRules = {
    snmp_write_col::Community_Name, snmp_write_col::Type, 0, 0,
    snmp_write_col::Position, snmp_write_col::Bit, snmp_write_col::NumBits, snmp_write_col::Description,
    0, snmp_write_col::Conversion,
    2578, 2569, 0, 2570, 2571, 2572, 2573, 2574, 2579, 0, 2586};

// The first rule a row breaks: its text index and the column it examines; text 0 for none.
struct Broken {
  int text = 0;
  int col = 0;
};

// The descriptions of the checked rows with their cells, for the rule that they differ.
using Descriptions = std::vector<std::pair<std::string, CellPlace>>;

// The order of the tests decides which message a row with several errors gets, since the first
// broken rule returns.
Broken row_error(const CellTable& g, int r, const TableRules& k, bool check_conversion) {
  if (Check_Error_CommName_Desc(g.cell(r, k.community), 0)) return {k.t_community, k.community};
  if (trim(g.cell(r, k.type)).empty()) return {k.t_type, k.type};
  const bool is_int = upper_ascii(g.cell(r, k.type)) == "INT";
  // Time matters only when the row is sent on a timer; otherwise its cell may hold anything.
  if (k.on_timer && is_snmp_yes(g.cell(r, k.on_timer)) && !is_integer_in(g.cell(r, k.time), 1, 1000000000))
    return {k.t_time, k.time};
  if (trim(g.cell(r, k.position)).empty()) return {k.t_position, k.position};
  const std::string_view bit = trim(g.cell(r, k.bit));
  if (bit.empty()) return {k.t_bit, k.bit};
  // Any type other than INT must start on a byte boundary, and the text must be exactly "0": "00"
  // is refused.
  if (!is_int && bit != "0") return {k.t_string_bit, k.bit};
  // The same cell has two ranges: 1 to 32 for INT, 1 to 16 for the other types. With 20 an INT row
  // passes and a String row fails.
  if (is_int && !is_integer_in(g.cell(r, k.num_bits), 1, 32)) return {k.t_int_bits, k.num_bits};
  if (!is_int && !is_integer_in(g.cell(r, k.num_bits), 1, 16)) return {k.t_string_bytes, k.num_bits};
  if (Check_Error_CommName_Desc(g.cell(r, k.description), 1)) return {k.t_description, k.description};
  if (k.ip && Check_IP_Text(g.cell(r, k.ip)).error) return {k.t_ip, k.ip};
  if (check_conversion && trim(g.cell(r, k.conversion)).empty()) return {k.t_conversion, k.conversion};
  return {};
}

Status check_table(const CellTable& g, int which, const TableRules& k, bool check_conversion,
                   Descriptions& descriptions, CellPlace* where) {
  for (int r = 1; r < g.row_count(); ++r) {
    // Ends at the same row as snmp_tables_document, so rows that would not be saved are not
    // checked either.
    if (trim(g.cell(r, k.community)).empty()) break;
    // A disabled row is passed over without ending the table, and its description may repeat
    // another's.
    if (!is_snmp_yes(g.cell(r, 1))) continue;
    if (const Broken broken = row_error(g, r, k, check_conversion); broken.text) {
      if (where) *where = {which, r, broken.col};
      return Status::failure(texts::tr(2560) + std::to_string(r) + texts::tr(broken.text), Error_Kind::Refused);
    }
    descriptions.push_back({g.cell(r, k.description), {which, r, k.description}});
  }
  return {};
}

}  // namespace

// Check_Type 1 adds only the test of the first character: "1a" passes as a community name but not
// as a description, "a1B" passes as both. A space or any non-ASCII byte fails.
bool Check_Error_CommName_Desc(std::string_view text, int Check_Type) {
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (!ok) return true;
  }
  if (Check_Type == 1 && !text.empty() && !(text[0] >= 'a' && text[0] <= 'z')) return true;
  return false;
}

Status Controllo_dati(const SnmpTables& t, CellPlace* where) {
  Descriptions SL_Check_Desc;
  const bool check_conversion = t.conversion_shown();
  if (Status s = check_table(t.read, 0, kReadRules, check_conversion, SL_Check_Desc, where); !s) return s;
  if (Status s = check_table(t.write, 1, kWriteRules, check_conversion, SL_Check_Desc, where); !s) return s;
  // Compares every pair over both tables, so a read row and a write row may not share a
  // description either. Letter case counts: "tempA" and "tempa" differ. Two empty descriptions are
  // equal and are refused here, though each passes its row check.
  for (std::size_t i = 0; i < SL_Check_Desc.size(); ++i)
    for (std::size_t j = i + 1; j < SL_Check_Desc.size(); ++j)
      if (SL_Check_Desc[i].first == SL_Check_Desc[j].first) {
        // The message names no row: the window leads to the second of the pair.
        if (where) *where = SL_Check_Desc[j].second;
        return Status::failure(texts::tr(2580), Error_Kind::Refused);
      }
  return {};
}

// A document that cannot be shown gives the loading error instead of a rule's message.
Status validate_snmp_document(const Project_Documents& docs) {
  SnmpTables tables;
  if (Status s = Show_SNMP_Tables(tables, docs); !s) return s;
  return Controllo_dati(tables);
}

}  // namespace mosaicor
