/*
 * Works out which mapped rows can be proved end to end between BACnet and SNMP, and what value
 * each end should then show. The plan joins each SNMP row to the BACnet rows that share its bits,
 * and a row left out of the chains is listed with a reason. Settings and access come from
 * compiling the same documents. The expected-value functions run a chain's records through a fresh
 * Shared_Array, so one calculation leaves nothing behind for the next.
 */
#include "core/checkout/checkout_plan.h"

#include <algorithm>
#include <memory>

#include "core/compiler/bacnet_records.h"
#include "core/compiler/compile_driver.h"
#include "core/compiler/snmp_records.h"
#include "core/editors/bacnet_table_names.h"
#include "core/mapping/map_rows.h"
#include "core/mapping/own_side.h"
#include "core/points/point_list.h"

namespace mosaicor::checkout {
namespace {

// Expects a row of one of the two BACnet tables, since whatever is not Read is looked up among the
// write rows. Row numbers start at 1, hence the subtraction.
Bacnet_End bacnet_end(const Project_Documents& docs, const MapRow& m) {
  Bacnet_End e;
  e.row = m.row;
  e.rec = m.table == MapTable::Read ? compile_bacnet_read_row(docs.bacnet->read_rows()[m.row - 1], docs.bacnet_type())
                                    : compile_bacnet_write_row(docs.bacnet->write_rows()[m.row - 1], docs.bacnet_type());
  // An unnamed row is called by its object type and instance, so that problem texts still identify
  // it.
  e.name = !m.name.empty() ? m.name : bacnet::object_type_text(e.rec.Object_Type) + " " + std::to_string(e.rec.Instance);
  return e;
}

Snmp_End snmp_end(const Project_Documents& docs, const MapRow& m, const SnmpPoint& p) {
  Snmp_End e;
  e.row = m.row;
  e.name = p.mib_name;
  // In SNMP a scalar object is addressed by its OID followed by instance 0.
  e.oid = p.oid + ".0";
  e.community = p.community;
  const bool read = m.table == MapTable::SnmpRead;
  e.rec = compile_snmp_row((read ? docs.snmp.read : docs.snmp.write)[m.row - 1], read ? SnmpTable::Read : SnmpTable::Write);
  return e;
}

// Spans include begin and exclude end: 0 to 8 and 8 to 16 only touch, since 8 < 8 is false, and do
// not overlap.
bool overlaps(BitSpan a, BitSpan b) { return std::max(a.begin, b.begin) < std::min(a.end, b.end); }

// Why a chain whose rows all met cannot be proved; empty when it can.
std::string chain_problem(const std::vector<Bacnet_End>& ends, const TSNMP_Rec& snmp, bool ip_side) {
  // The first problem found is the one reported: the link for the whole project, then the SNMP
  // row, then the BACnet rows in chain order.
  if (!ip_side) return "the BACnet side is not BACnet/IP: the checkout reaches BACnet/IP devices only";
  if (auto p = twin::snmp_row_problem(snmp)) return *p;
  for (const Bacnet_End& e : ends)
    if (auto p = twin::bacnet_row_problem(e.rec)) return e.name + ": " + *p;
  return {};
}

}  // namespace

Result<Checkout_Plan> make_checkout_plan(const Project_Documents& docs) {
  Result<ByteMap> loaded = load_byte_map(docs);
  if (!loaded) return Result<Checkout_Plan>::failure(loaded);
  const ByteMap& map = *loaded;

  // The settings and SNMP access as the gateway takes them from the compiled banks.
  auto state = std::make_unique<Compile_State>();
  if (auto compiled = Compile_Banks(*state, docs); !compiled) return Result<Checkout_Plan>::failure(compiled);
  // These views point into the buffers owned by state, which must stay alive while the banks are
  // read.
  const std::string_view bank1(reinterpret_cast<const char*>(state->Bank1.data()), static_cast<std::size_t>(state->Bank1_Length));
  const std::string_view bank2(reinterpret_cast<const char*>(state->Bank2.data()), static_cast<std::size_t>(state->Bank2_Length));
  Result<twin::Twin_Banks> banks = twin::read_twin_banks(bank1, bank2);
  if (!banks) return Result<Checkout_Plan>::failure(banks);

  Checkout_Plan plan;
  plan.settings = banks->settings;
  plan.access = twin::snmp_access(*banks);
  const bool ip_side = plan.settings.bacnet == twin::BACnet_Side::IP;

  const std::vector<SnmpPoint> points = snmp_points(docs, map);
  std::vector<const SnmpPoint*> point_of(map.rows.size(), nullptr);
  // Relies on snmp_points giving one point for each row outside the BACnet tables, in map order.
  // The pointers refer into points, which must not change size afterwards.
  for (std::size_t i = 0, p = 0; i < map.rows.size(); ++i)
    if (!is_bacnet_table(map.rows[i].table)) point_of[i] = &points[p++];

  const auto pairs = meeting_pairs(map);
  std::vector<bool> in_chain(map.rows.size(), false);
  // Takes an index into map.rows, starting at 0, while the entry stores the row's number within
  // its own table.
  const auto unchecked = [&](int index, std::string reason) {
    const MapRow& m = map.rows[index];
    plan.unchecked.push_back({m.table, m.row, m.name, std::move(reason)});
  };

  for (int r = 0; r < static_cast<int>(map.rows.size()); ++r) {
    const MapRow& reader = map.rows[r];
    if (reader.table != MapTable::SnmpRead && reader.table != MapTable::SnmpWrite) continue;
    const bool read = reader.table == MapTable::SnmpRead;
    std::vector<int> others;  // BACnet rows of the chain
    bool own_side = false;
    // Each pair holds indexes into map.rows: first the row that fills the bits, then the row that
    // reads them. An SNMP read row therefore finds its partners as the first member, an SNMP write
    // row as the second.
    for (const auto& [w, rd] : pairs) {
      if (read && rd == r) (is_bacnet_table(map.rows[w].table) ? others.push_back(w) : void(own_side = true));
      if (!read && w == r && is_bacnet_table(map.rows[rd].table)) others.push_back(rd);
    }
    std::vector<Bacnet_End> ends;
    for (int o : others) ends.push_back(bacnet_end(docs, map.rows[o]));
    Snmp_End snmp = snmp_end(docs, reader, *point_of[r]);
    std::string problem;
    // The order decides the reason given. A read row filled only by an SNMP write row is reported
    // as lacking a BACnet row, and chain_problem runs only once the row has partners and its bits
    // have a single kind of source.
    if (others.empty()) problem = read ? "no BACnet read row fills its bits" : "no BACnet write row sends its bits";
    else if (own_side) problem = "an SNMP write row fills its bits too: its value is what a manager set";
    else if (read && std::any_of(map.conflicts.begin(), map.conflicts.end(),
                                 [&](const MapRange& c) { return overlaps(c.bits, reader.bits); }))
      problem = "two rows or more fill its bits";
    else problem = chain_problem(ends, snmp.rec, ip_side);
    if (!problem.empty()) {
      unchecked(r, problem);
      continue;
    }
    // Marked only after the chain has passed. A BACnet row shared by a checkable and an
    // uncheckable chain thus counts as covered and is not listed below.
    for (int o : others) in_chain[o] = true;
    in_chain[r] = true;
    if (read) plan.reads.push_back({std::move(snmp), std::move(ends)});
    else plan.writes.push_back({std::move(snmp), std::move(ends)});
  }
  // BACnet rows that no checkable chain takes.
  for (int i = 0; i < static_cast<int>(map.rows.size()); ++i) {
    const MapRow& m = map.rows[i];
    if (!is_bacnet_table(m.table) || in_chain[i]) continue;
    // Looks for an SNMP partner on the opposite side of the pair; -1 means the pair does not
    // involve this row. With a partner, the reason is already listed at the SNMP row, so the text
    // points there.
    const bool any_snmp = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
      const int other = m.table == MapTable::Read ? (p.first == i ? p.second : -1) : (p.second == i ? p.first : -1);
      return other >= 0 && !is_bacnet_table(map.rows[other].table);
    });
    unchecked(i, any_snmp ? "its SNMP row cannot be checked (see that row)"
                          : m.table == MapTable::Read ? "no SNMP read row reads its bits" : "no SNMP write row fills its bits");
  }
  return plan;
}

// Stores each source's value as its BACnet read row would, then reads the combined bits through
// the SNMP row. Values match sources by position; if there are fewer values, the remaining sources
// are not stored. A failed store names its source and keeps the error kind.
Result<twin::Snmp_Value> expected_snmp_value(const Read_Chain& chain, const std::vector<twin::Field_Value>& values) {
  twin::Shared_Array scratch;
  for (std::size_t i = 0; i < chain.sources.size() && i < values.size(); ++i)
    if (Result<twin::Stored> s = twin::store_bacnet_read(scratch, chain.sources[i].rec, values[i]); !s)
      return Result<twin::Snmp_Value>::failure(chain.sources[i].name + ": " + s.error(), s.error_kind());
  return twin::snmp_read_value(scratch, chain.snmp.rec);
}

// The opposite direction: one SNMP value is stored, then read through a single target row. A
// target index outside the chain throws from at(), but only after the store has succeeded.
Result<twin::Field_Value> expected_bacnet_value(const Write_Chain& chain, std::size_t target, const twin::Snmp_Value& value) {
  twin::Shared_Array scratch;
  if (Status s = twin::store_snmp_write(scratch, chain.snmp.rec, value); !s) return Result<twin::Field_Value>::failure(s);
  return twin::bacnet_write_value(scratch, chain.targets.at(target).rec);
}

std::string bacnet_rows_text(MapTable table, const std::vector<Bacnet_End>& ends) {
  std::string text = map_table_name(table);
  // The first number follows a space and later ones a comma, so rows 3 and 7 give the table name
  // followed by " 3, 7".
  for (std::size_t i = 0; i < ends.size(); ++i) text += (i ? ", " : " ") + std::to_string(ends[i].row);
  return text;
}

}  // namespace mosaicor::checkout
