#pragma once
#include <cstdint>

#include "core/editors/cell_table.h"
#include "core/bacnet/message.h"
#include "core/bacnet/services.h"
#include "core/common/result.h"

// The table-to-request adapter of "Read now"; the codec knows no tables.
namespace mosaicor::bacnet {

// What "Read now" asks for a row of the BACnet read or write table: the device at the
// row's IP address on `port` (of an MS/TP project, `mstp`: the station at the row's Slave ID,
// 0 to 254), through the row's destination network and MAC when its Destination is
// enabled, and the row's object type, instance and property.
struct Row_Read {
  Device_Address to;
  Property_Ref ref;
};
// The failure message says which cell stands in the way.
Result<Row_Read> row_read(const CellTable& table, int row, bool write_table, std::uint16_t port, bool mstp = false);

}  // namespace mosaicor::bacnet
