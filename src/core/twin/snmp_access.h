#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/mib/mib_tree.h"
#include "core/twin/twin_banks.h"

// What the twin's SNMP agent serves and to whom, from a configuration: the objects where
// the generated MIB puts them, the communities with the objects each reaches, the SNMPv3
// user. The agent itself (src/sim) turns this into its library's terms.
namespace mosaicor::twin {

enum class Snmp_Object_Kind : std::uint8_t { ReadRow, WriteRow, TrapRow, HelloString, CountIn, CountOut, ReadBlock, WriteBlock };

// One scalar object (served at instance 0).
struct Snmp_Object {
  mib::Oid oid;  // the OBJECT-TYPE, without the instance
  Snmp_Object_Kind kind = Snmp_Object_Kind::ReadRow;
  int index = 0;  // ReadRow, TrapRow: snmp_reads index; WriteRow: snmp_writes index; blocks: 0 to 7
  bool writable = false;
  bool is_int = false;
};

// Every object of the configuration: the fixed ones of the template, one per read row, write
// row and trap.
std::vector<Snmp_Object> snmp_objects(const Twin_Banks& banks);

// Bytes of the array that data block n (0 to 7) serves.
inline constexpr int kDataBlockBytes = 128;

// A community and the objects it reaches: the fixed objects and its own rows (read rows with
// their trap objects read-only, write rows read-write). Where a community reaches every
// object under bufferinval, bufferoutval or trapsval, the list names that node instead: the
// agent checks every request against the list.
struct Community_Access {
  std::string community;
  std::vector<mib::Oid> readable;
  std::vector<mib::Oid> writable;
};

struct Snmp_Access {
  bool v1 = false, v2c = false, v3 = false;
  std::vector<Community_Access> communities;
  // SNMPv3: the settings' user; it reaches every object, writable ones read-write.
  struct User {
    std::string name;
    enum class Level : std::uint8_t { NoAuth, Auth, Priv } level = Level::NoAuth;
    bool sha = false;  // else MD5
    bool aes = false;  // else DES
    std::string auth_pass, priv_pass;  // secrets: never printed
  };
  std::optional<User> user;
  // What the agent leaves out and why (a community or user name it cannot take, a pass
  // phrase that is too short); shown when the twin starts.
  std::vector<std::string> notes;
};

// Pass phrases shorter than this are refused by SNMPv3 key localisation.
inline constexpr std::size_t kMinPassPhrase = 8;

// A community or user name the agent takes: 1 to 32 printable ASCII characters, none of them
// a blank, a quote or a backslash (the names reach the agent library as configuration text).
bool is_plain_name(std::string_view name);

Snmp_Access snmp_access(const Twin_Banks& banks);

}  // namespace mosaicor::twin
