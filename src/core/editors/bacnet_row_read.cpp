/*
 * Turns one row of the BACnet read or write table into the device address and property reference
 * of a request. The cells are checked in the order address, object type, instance, property, and
 * the first one that cannot be read returns a Refused failure. The result is filled only after
 * those four have passed, so the dereferences further down need no checks of their own.
 */
#include "core/editors/bacnet_row_read.h"

#include "core/common/ip_address.h"
#include "core/common/integer_text.h"
#include "core/common/strings.h"
#include "core/compiler/bacnet_records.h"
#include "core/editors/bacnet_table_names.h"
#include "core/editors/bacnet_tables.h"
#include "core/mstp/mstp_port.h"

namespace mosaicor::bacnet {

Result<Row_Read> row_read(const CellTable& table, int row, bool write_table, std::uint16_t port, bool mstp) {
  using R = Result<Row_Read>;
  // The two tables number their columns differently, so a cell is asked for by both numbers and
  // write_table picks one.
  const auto col = [&](int read, int write) { return trim(table.cell(row, write_table ? write : read)); };
  const std::string_view address_cell = col(read_col::Address, write_col::Address);
  const IpText ip = Check_IP_Text(address_cell);
  const std::optional<std::int32_t> slave_id = read_integer(address_cell);
  if (mstp && (!slave_id || *slave_id < 0 || *slave_id > 254))
    return R::failure("the row's Slave ID is no MS/TP MAC (0 to 254)", Error_Kind::Refused);
  if (!mstp && (ip.error || is_blank(address_cell)))
    return R::failure("the row's address is no IP address", Error_Kind::Refused);
  const auto type = object_type_named(col(read_col::ObjectType, write_col::ObjectType));
  if (!type) return R::failure("the row names no object type", Error_Kind::Refused);
  const auto instance = read_integer64(col(read_col::Instance, write_col::Instance));
  if (!instance || *instance < 0 || *instance > kAnyInstance)
    return R::failure("the row's instance is no instance number", Error_Kind::Refused);
  const auto property = property_named(col(read_col::Property, write_col::Property));
  if (!property) return R::failure("the row names no property", Error_Kind::Refused);

  Row_Read r;
  std::uint32_t address = 0;
  // Shifts the first octet into the highest byte: the octets 10, 0, 0, 5 give 0x0A000005. For an
  // MS/TP row the number goes unused.
  for (int octet : ip.octets) address = (address << 8) | static_cast<std::uint32_t>(octet);
  // The cast keeps the whole MAC, since only 0 to 254 gets past the check above.
  r.to.ip = mstp ? mstp::mac_endpoint(static_cast<std::uint8_t>(*slave_id)) : Ip_Endpoint{address, port};
  if (is_yes(col(read_col::EnDest, write_col::EnDest))) {
    const BACnet_Destination d = Destination_Of(col(read_col::DLen, write_col::DLen), col(read_col::DAdd, write_col::DAdd));
    Network_Address routed;
    routed.network = static_cast<std::uint16_t>(read_integer_or(col(read_col::DNet, write_col::DNet), 1));
    routed.mac.assign(d.bytes.begin(), d.bytes.begin() + d.length);
    r.to.routed = routed;
  }
  r.ref = {{*type, static_cast<std::uint32_t>(*instance)}, *property};
  return r;
}

}  // namespace mosaicor::bacnet
