#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/mapping/bit_array.h"

namespace mosaicor {

// The four tables whose rows meet in the shared byte array. BACnet read rows and SNMP
// write rows fill it; BACnet write rows and SNMP read rows take values out of it.
enum class MapTable : std::uint8_t { Read, Write, SnmpRead, SnmpWrite };

// The table's name as the validation messages name it: "Read", "Write", "SNMP Read",
// "SNMP Write".
const char* map_table_name(MapTable t);
bool fills_array(MapTable t);
bool is_bacnet_table(MapTable t);

// One enabled row as the compiler hands it to the gateway.
struct MapRow {
  MapTable table = MapTable::Read;
  int row = 0;           // row number in its table, from 1
  std::string name;      // Mnemonic of a BACnet row, Description of an SNMP row
  int first_bit = 0;     // Position * 8 + start bit, as the row states it
  int bit_count = 0;     // its size in bits
  BitSpan bits;          // the part inside the array: empty when it lies wholly past it

  bool fills() const { return fills_array(table); }
  bool past_end() const { return bits.size() < bit_count; }
};

// A stretch of bits covered by the same rows (indexes into ByteMap::rows, in table order).
struct MapRange {
  BitSpan bits;
  std::vector<int> writers;
  std::vector<int> readers;
};

// A reader with the bits of its span that no row fills.
struct OrphanRead {
  int reader = 0;
  std::vector<BitSpan> unfilled;
};

// Who writes and reads every bit of the shared array, and what is wrong with it.
struct ByteMap {
  std::vector<MapRow> rows;  // BACnet read, BACnet write, SNMP read, SNMP write; by row
  std::vector<MapRange> ranges;     // every covered stretch, in position order
  std::vector<MapRange> conflicts;  // stretches that two writers or more fill
  std::vector<OrphanRead> orphan_reads;
  std::vector<int> unused_writes;   // writers none of whose bits any row reads
  std::vector<int> past_end;        // rows that run past byte 1023 (only their part inside counts)

  ArrayBits bacnet;    // covered by a BACnet row
  ArrayBits snmp;      // covered by an SNMP row
  ArrayBits filled;    // filled by a writer
  ArrayBits read;      // read by a reader
  ArrayBits conflict;  // filled by two writers or more
};

// Works out the map of the given rows (spans already cut to the array).
ByteMap compute_byte_map(std::vector<MapRow> rows);

// What a byte shows on the map, most urgent first.
enum class ByteCover : std::uint8_t { Conflict, Orphan, BothSides, BACnet, SNMP, Free };
struct ByteState {
  ByteCover cover = ByteCover::Free;
  bool partial = false;  // rows cover only some of its bits
};
ByteState byte_state(const ByteMap& map, int byte);

// Indexes of the rows that cover any bit of the byte, in table order.
std::vector<int> rows_at_byte(const ByteMap& map, int byte);

}  // namespace mosaicor
