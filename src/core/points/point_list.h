#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/mapping/byte_map.h"
#include "core/mapping/map_rows.h"
#include "core/mapping/own_side.h"

namespace mosaicor {

// A BACnet row as the point list shows it: the texts as the engineer typed them (trimmed),
// the numbers as the compiler takes them.
struct BACnetPoint {
  MapTable table = MapTable::Read;
  int row = 0;                 // in its table, from 1
  std::string device;          // IP address (BACnet/IP) or MAC address (MS/TP)
  std::string object_type;
  std::string instance;
  std::string property;
  std::string conversion;      // "None" when the cell is empty
  std::string mnemonic;
  std::string data_type;       // write rows: the Data Type cell; read rows carry none
  std::uint32_t period_ms = 0;  // read rows: the poll time; write rows: the timer (0: off)
  bool on_change = false;       // write rows: written when the value changes
  std::string where;            // the row's bits in the shared array
};

// An SNMP row with the object the MIB module makes of it.
struct SnmpPoint {
  MapTable table = MapTable::SnmpRead;
  int row = 0;
  std::size_t number = 0;  // object number in its branch of the module
  std::string mib_name;
  std::string oid;         // full numeric OID of the value object
  std::string trap_oid;    // read rows: the trap object's OID
  std::string community;
  bool is_int = false;
  std::string conversion;  // "None" when the cell is empty
  std::uint8_t trap_flags = 0;  // kSnmpTrapOnChange, kSnmpTrapOnCommand, kSnmpTrapOnTimer
  std::uint32_t trap_time_ms = 0;
  std::string trap_address;
  std::string where;
};

// A BACnet row and an SNMP row that meet in the shared array: one fills bits the other reads.
struct PointLine {
  bool bacnet_fills = true;  // BACnet read row to SNMP read row; else SNMP write row to BACnet write row
  BitSpan shared;            // the bits both cover
  BACnetPoint bacnet;
  SnmpPoint snmp;
};

struct PointList {
  std::vector<PointLine> lines;  // in position order
  std::vector<OwnSideMeeting> own_side;
};

// Joins the rows of the map drawn from `docs` (byte_map_of(docs)) pair by pair, wherever a
// writer and a reader share bits.
PointList build_point_list(const Project_Documents& docs, const ByteMap& map);

// Every SNMP row of the map as the point list shows it, read rows first, in table order.
std::vector<SnmpPoint> snmp_points(const Project_Documents& docs, const ByteMap& map);

}  // namespace mosaicor
