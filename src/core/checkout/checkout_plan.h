#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/mapping/byte_map.h"
#include "core/project/project_documents.h"
#include "core/twin/snmp_access.h"
#include "core/twin/twin_banks.h"
#include "core/twin/value_rules.h"

// The point-to-point checkout's plan: every chain of the byte map from a BACnet device to an
// SNMP object (and back), with what each end must show for what the other holds. The values
// go through the twin's value rules over a scratch array: the rules the gateway runs.
namespace mosaicor::checkout {

// A BACnet row of a chain, compiled as the gateway runs it.
struct Bacnet_End {
  int row = 0;        // in its table (Read or Write), from 1
  std::string name;   // the Mnemonic, else "Analog Value 1"
  BACnet_Record rec;
};

// An SNMP row of a chain and the object the MIB makes of it (served at instance 0).
struct Snmp_End {
  int row = 0;
  std::string name;       // the MIB's object name
  std::string oid;        // numeric, with the instance: "1.3.6...0"
  std::string community;  // the row's community (SNMPv1 and v2c)
  TSNMP_Rec rec;
};

// BACnet read rows -> bytes -> one SNMP read object.
struct Read_Chain {
  Snmp_End snmp;
  std::vector<Bacnet_End> sources;  // every BACnet read row that fills bits the object reads
};

// One SNMP write object -> bytes -> BACnet write rows.
struct Write_Chain {
  Snmp_End snmp;
  std::vector<Bacnet_End> targets;  // every BACnet write row that sends bits the object fills
};

// A row the checkout cannot prove, with the reason.
struct Unchecked_Row {
  MapTable table = MapTable::Read;
  int row = 0;
  std::string name;
  std::string reason;
};

struct Checkout_Plan {
  twin::Twin_Settings settings;  // the BACnet port, the SNMP versions; secrets: never printed
  twin::Snmp_Access access;
  std::vector<Read_Chain> reads;    // in SNMP read row order
  std::vector<Write_Chain> writes;  // in SNMP write row order
  std::vector<Unchecked_Row> unchecked;
};

// The plan of a project's documents as the compiler compiles them; a document that cannot
// be read or a configuration the gateway refuses gives the reason.
Result<Checkout_Plan> make_checkout_plan(const Project_Documents& docs);

// What the SNMP object must show when its sources' devices hold `values` (one per source, in
// order): the values stored into a scratch array, the object's value read out of it.
Result<twin::Snmp_Value> expected_snmp_value(const Read_Chain& chain, const std::vector<twin::Field_Value>& values);
// What target `target` sends its device after a manager set `value` on the object.
Result<twin::Field_Value> expected_bacnet_value(const Write_Chain& chain, std::size_t target, const twin::Snmp_Value& value);

// "Read 3" / "Write 2": the BACnet rows of a chain as the results name them.
std::string bacnet_rows_text(MapTable table, const std::vector<Bacnet_End>& ends);

}  // namespace mosaicor::checkout
