// What Read now asks for a row of the BACnet tables.
#include <gtest/gtest.h>

#include "core/editors/bacnet_row_read.h"
#include "core/editors/bacnet_tables.h"
#include "core/mstp/mstp_port.h"

namespace mosaicor::bacnet {
namespace {

TEST(BacnetRowRead, RowsOfBothTables) {
  CellTable read = make_bacnet_read_table();
  read.set_cell(1, read_col::Address, " 192.168.2.20 ");
  read.set_cell(1, read_col::ObjectType, "Analog Value");
  read.set_cell(1, read_col::Instance, "7");
  read.set_cell(1, read_col::Property, "Present Value (85)");
  const Result<Row_Read> plain = row_read(read, 1, false, 47809);
  ASSERT_TRUE(plain) << plain.error();
  EXPECT_EQ(plain->to.ip, (Ip_Endpoint{0xC0A80214, 47809}));
  EXPECT_FALSE(plain->to.routed);
  EXPECT_EQ(plain->ref, (Property_Ref{{2, 7}, property::kPresentValue}));

  // Behind a router: the destination network and MAC of the row.
  read.set_cell(1, read_col::EnDest, "Y");
  read.set_cell(1, read_col::DNet, "5");
  read.set_cell(1, read_col::DLen, "2");
  read.set_cell(1, read_col::DAdd, "258");
  const Result<Row_Read> routed = row_read(read, 1, false, 47808);
  ASSERT_TRUE(routed);
  EXPECT_EQ(routed->to.routed, (Network_Address{5, std::string("\x01\x02", 2)}));

  CellTable write = make_bacnet_write_table();
  write.set_cell(2, write_col::Address, "10.0.0.1");
  write.set_cell(2, write_col::ObjectType, "5");
  write.set_cell(2, write_col::Instance, "1");
  write.set_cell(2, write_col::Property, "85");
  const Result<Row_Read> w = row_read(write, 2, true, 47808);
  ASSERT_TRUE(w);
  EXPECT_EQ(w->ref.object, (Object_Id{5, 1}));

  // An MS/TP project's row names the station by its Slave ID (masters and slaves, 0 to 254).
  CellTable serial = read;
  serial.set_cell(1, read_col::Address, "131");
  serial.set_cell(1, read_col::EnDest, "N");
  const Result<Row_Read> slave = row_read(serial, 1, false, 47808, true);
  ASSERT_TRUE(slave) << slave.error();
  EXPECT_EQ(slave->to.ip, mstp::mac_endpoint(131));
  for (const char* not_a_mac : {"255", "-1", "192.168.2.20", ""}) {
    serial.set_cell(1, read_col::Address, not_a_mac);
    const Result<Row_Read> r = row_read(serial, 1, false, 47808, true);
    ASSERT_FALSE(r) << not_a_mac;
    EXPECT_NE(r.error().find("Slave ID"), std::string::npos) << r.error();
  }

  struct Bad {
    int col;
    const char* text;
    const char* message;
  } bad[] = {{write_col::Address, "5", "address"},
             {write_col::ObjectType, "Analog Thing", "object type"},
             {write_col::Instance, "-1", "instance"},
             {write_col::Property, "Present", "property"}};
  for (const Bad& b : bad) {
    CellTable t = write;
    t.set_cell(2, b.col, b.text);
    const Result<Row_Read> r = row_read(t, 2, true, 47808);
    ASSERT_FALSE(r) << b.text;
    EXPECT_NE(r.error().find(b.message), std::string::npos) << r.error();
  }
}

}  // namespace
}  // namespace mosaicor::bacnet
