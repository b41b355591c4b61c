/*
 * Works out from a configuration's rows and settings which SNMP objects exist, which of them each
 * community reaches and whether an SNMPv3 user can be set up. snmp_objects lists the objects, and
 * snmp_access takes the fixed ones from that list as the base of every community. It then adds the
 * objects of each row to the row's community and shortens complete sets to their parent node. A
 * name or pass phrase that does not pass is left out with a note, and the rest goes on.
 */
#include "core/twin/snmp_access.h"

#include <algorithm>

#include "core/compiler/settings_block.h"
#include "core/compiler/snmp_records.h"

namespace mosaicor::twin {
namespace {

Snmp_Object fixed(mib::Oid oid, Snmp_Object_Kind kind, bool writable, bool is_int, int index = 0) {
  return {std::move(oid), kind, index, writable, is_int};
}

// Finds the community or appends an empty entry, so rows that share a name share one entry. The
// reference points into the vector and holds until the next append.
Community_Access& entry(std::vector<Community_Access>& list, const std::string& community) {
  auto it = std::find_if(list.begin(), list.end(), [&](const Community_Access& c) { return c.community == community; });
  if (it != list.end()) return *it;
  list.push_back({community, {}, {}});
  return list.back();
}

// Accepts an empty text and a blank; callers that mind either test for it themselves.
bool printable(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '"' && c != '\\'; });
}

// True for direct children alone: exactly one number longer than the node, with the node as its
// beginning.
bool is_under(const mib::Oid& oid, const mib::Oid& node) {
  return oid.size() == node.size() + 1 && std::equal(node.begin(), node.end(), oid.begin());
}

// Replaces the objects of `list` under `node` by the node when they are all `total` of them.
void fold(std::vector<mib::Oid>& list, const mib::Oid& node, std::size_t total) {
  // Compares counts, not contents, so it relies on each object being listed once. With three read
  // rows, a community that owns all three gets the node in their place; one that owns two keeps
  // its two entries. A total of 0 must stop here, or an empty table would match 0 with 0 and add
  // its node.
  const auto n = static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const mib::Oid& o) { return is_under(o, node); }));
  if (total == 0 || n != total) return;
  std::erase_if(list, [&](const mib::Oid& o) { return is_under(o, node); });
  list.push_back(node);
}

}  // namespace

bool is_plain_name(std::string_view name) {
  return !name.empty() && name.size() <= 32 && printable(name) && name.find(' ') == std::string_view::npos &&
         name.find('\'') == std::string_view::npos;
}

// Row and block numbers in the OIDs start at 1 while Snmp_Object::index starts at 0, so the first
// read row has number 1 and index 0.
std::vector<Snmp_Object> snmp_objects(const Twin_Banks& banks) {
  std::vector<Snmp_Object> out;
  out.push_back(fixed(mib::data_oid(mib::kHelloString), Snmp_Object_Kind::HelloString, false, false));
  out.push_back(fixed(mib::data_oid(mib::kCountIn), Snmp_Object_Kind::CountIn, false, true));
  // The counters are the twin's own: read-only, whatever the template says.
  out.push_back(fixed(mib::data_oid(mib::kCountOut), Snmp_Object_Kind::CountOut, false, true));
  for (std::uint32_t n = 1; n <= mib::kBlocks; ++n)
    out.push_back(fixed(mib::read_block_oid(n), Snmp_Object_Kind::ReadBlock, false, false, static_cast<int>(n - 1)));
  for (std::size_t i = 0; i < banks.snmp_reads.size(); ++i)
    out.push_back(fixed(mib::read_value_oid(static_cast<std::uint32_t>(i + 1)), Snmp_Object_Kind::ReadRow, false,
                        banks.snmp_reads[i].Flags & kSnmpTypeInt, static_cast<int>(i)));
  for (std::uint32_t n = 1; n <= mib::kBlocks; ++n)
    out.push_back(fixed(mib::write_block_oid(n), Snmp_Object_Kind::WriteBlock, false, false, static_cast<int>(n - 1)));
  for (std::size_t i = 0; i < banks.snmp_writes.size(); ++i)
    out.push_back(fixed(mib::write_value_oid(static_cast<std::uint32_t>(i + 1)), Snmp_Object_Kind::WriteRow, true,
                        banks.snmp_writes[i].Flags & kSnmpTypeInt, static_cast<int>(i)));
  // A trap object shares the index and the integer type of its read row: both point into
  // snmp_reads.
  for (std::size_t i = 0; i < banks.snmp_reads.size(); ++i)
    out.push_back(fixed(mib::trap_oid(static_cast<std::uint32_t>(i + 1)), Snmp_Object_Kind::TrapRow, false,
                        banks.snmp_reads[i].Flags & kSnmpTypeInt, static_cast<int>(i)));
  return out;
}

Snmp_Access snmp_access(const Twin_Banks& banks) {
  Snmp_Access a;
  const std::uint32_t flags = banks.settings.snmp_flags;
  a.v1 = flags & snmp_flag::Version1;
  a.v2c = flags & snmp_flag::Version2;
  a.v3 = flags & snmp_flag::Version3;

  std::vector<mib::Oid> fixed_objects;
  for (const Snmp_Object& o : snmp_objects(banks))
    if (o.kind != Snmp_Object_Kind::ReadRow && o.kind != Snmp_Object_Kind::WriteRow && o.kind != Snmp_Object_Kind::TrapRow)
      fixed_objects.push_back(o.oid);
  // Gives the community's entry, or null with a note when the name does not pass. The pointer goes
  // into a.communities, which a later call may reallocate, so each loop below uses it for its own
  // row and drops it.
  auto take = [&](const std::string& community, const std::string& row) -> Community_Access* {
    if (!is_plain_name(community)) {
      // The note goes out as text, so a name with unprintable characters is replaced by a question
      // mark.
      a.notes.push_back(row + ": community \"" + (printable(community) ? community : "?") +
                        "\" left out (only printable characters without blanks or quotes)");
      return nullptr;
    }
    Community_Access& c = entry(a.communities, community);
    // An empty list marks a new entry. The fixed objects are never an empty set, so a community's
    // second row does not add them again.
    if (c.readable.empty()) c.readable = fixed_objects;
    return &c;
  };
  for (std::size_t i = 0; i < banks.snmp_reads.size(); ++i)
    if (Community_Access* c = take(field_text(banks.snmp_reads[i].Community_Name), "SNMP Read row " + std::to_string(i + 1))) {
      c->readable.push_back(mib::read_value_oid(static_cast<std::uint32_t>(i + 1)));
      c->readable.push_back(mib::trap_oid(static_cast<std::uint32_t>(i + 1)));
    }
  for (std::size_t i = 0; i < banks.snmp_writes.size(); ++i)
    if (Community_Access* c = take(field_text(banks.snmp_writes[i].Community_Name), "SNMP Write row " + std::to_string(i + 1))) {
      // A write row goes into both lists, so its community can read back what it sets.
      c->readable.push_back(mib::write_value_oid(static_cast<std::uint32_t>(i + 1)));
      c->writable.push_back(mib::write_value_oid(static_cast<std::uint32_t>(i + 1)));
    }
  // Folding has to wait until every row is in, because the rows of one community may lie anywhere
  // in the tables.
  for (Community_Access& c : a.communities) {
    fold(c.readable, mib::read_values_oid(), banks.snmp_reads.size());
    fold(c.readable, mib::traps_oid(), banks.snmp_reads.size());
    fold(c.readable, mib::write_values_oid(), banks.snmp_writes.size());
    fold(c.writable, mib::write_values_oid(), banks.snmp_writes.size());
  }
  if (!a.v1 && !a.v2c && !a.communities.empty()) a.notes.push_back("SNMP versions 1 and 2c are off: communities get no answer");

  if (a.v3) {
    const Twin_Settings& s = banks.settings;
    Snmp_Access::User u;
    u.name = s.v3_user;
    // The strongest flag decides: Priv gives the Priv level even where the Auth flag is not set,
    // and the checks below then ask for both pass phrases.
    u.level = (flags & snmp_flag::Priv) ? Snmp_Access::User::Level::Priv
              : (flags & snmp_flag::Auth) ? Snmp_Access::User::Level::Auth
                                          : Snmp_Access::User::Level::NoAuth;
    u.sha = flags & snmp_flag::Auth_SHA;
    u.aes = flags & snmp_flag::Priv_AES;
    u.auth_pass = s.v3_auth_pass;
    u.priv_pass = s.v3_privacy;
    const bool auth = u.level != Snmp_Access::User::Level::NoAuth;
    const bool priv = u.level == Snmp_Access::User::Level::Priv;
    // The first check that fails gives the single note. The user is set only when all pass, so v3
    // can be true while user is empty.
    if (!is_plain_name(u.name))
      a.notes.push_back("SNMPv3 user left out: its name must be printable characters without blanks or quotes");
    else if (auth && (u.auth_pass.size() < kMinPassPhrase || !printable(u.auth_pass)))
      a.notes.push_back("SNMPv3 user left out: the authentication pass phrase needs 8 printable characters or more");
    else if (priv && (u.priv_pass.size() < kMinPassPhrase || !printable(u.priv_pass)))
      a.notes.push_back("SNMPv3 user left out: the privacy pass phrase needs 8 printable characters or more");
    else
      a.user = std::move(u);
  }
  return a;
}

}  // namespace mosaicor::twin
