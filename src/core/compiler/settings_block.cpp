/*
 * Turns the compile's settings into a 2048-byte block of Bank1 and reads such a block back. Values
 * start from defaults in the shared Compile_State, later passes change them there, and
 * Put_Settings_Block then lays them out at the offsets of settings_offset and closes the block
 * with a byte sum. Writer and reader use the same offsets, widths and byte order, so a field
 * changed in one must be changed in the other.
 */
#include "core/compiler/settings_block.h"

#include "core/compiler/passes.h"

#include <algorithm>
#include <numeric>

#include "core/common/little_endian.h"

namespace mosaicor {

// Run this before the passes that fill the state: Read_SNMP_Trap sets the SNMP counts and
// addresses, and a later reset would put them back to 0. They are cleared one by one because they
// lie beside Settings, not in it.
void Default_Settings(Compile_State& state) {
  state.Settings = Settings_Values{};
  state.BACnet_Record_Count = 0;
  state.SNMP_Read_Count = 0;
  state.SNMP_Write_Count = 0;
  state.SNMP_Read_Address = 0;
  state.SNMP_Write_Address = 0;
}

std::uint32_t Settings_Checksum(std::span<const std::uint8_t> block) {
  // The sum stops before the checksum field, so the stored value never counts itself. A span
  // shorter than 2044 bytes is summed whole instead of being read past its end.
  const auto end = block.begin() + static_cast<std::ptrdiff_t>(
                                        std::min(block.size(), settings_offset::Checksum));
  // The 32-bit start value sets the type of the running sum. A full block gives at most 2044 * 255
  // = 521220, far from wrapping.
  return std::accumulate(block.begin(), end, std::uint32_t{0},
                         [](std::uint32_t sum, std::uint8_t b) { return sum + b; });
}

// The caller must pass a position with kSettingsBlockSize bytes left in Bank1, as the range is not
// checked here. The result is the offset just behind the block: position 0 gives 2048.
std::int32_t Put_Settings_Block(Compile_State& state, std::int32_t position) {
  namespace at = settings_offset;
  std::uint8_t* block = state.Bank1.data() + position;
  // Clears the gaps no field covers, such as bytes 4 to 11. Bytes left there from before would
  // otherwise stay in the block and enter the checksum.
  std::fill(block, block + kSettingsBlockSize, std::uint8_t{0});
  const Settings_Values& s = state.Settings;
  const auto put_ip = [&](std::size_t offset, const Ipv4Bytes& ip) {
    // Address bytes go out in array order, not through put_le32, which would take a number and
    // store its low byte first.
    std::copy(ip.begin(), ip.end(), block + offset);
  };

  put_le32(block + at::Fixed_0, s.Fixed_0);
  put_le32(block + at::Ser_Baud, s.Ser_Baud);
  put_le16(block + at::Fixed_16, s.Fixed_16);
  put_le16(block + at::Ser_Parity, s.Ser_Parity);
  put_ip(at::SNMP_IP, s.SNMP_IP);
  put_ip(at::SNMP_SM, s.SNMP_SM);
  put_ip(at::SNMP_GAT, s.SNMP_GAT);
  put_le16(block + at::Fixed_52, s.Fixed_52);
  put_le16(block + at::Fixed_54, s.Fixed_54);
  put_le16(block + at::BACnet_Port, s.BACnet_Port);
  put_le32(block + at::Fixed_60, s.Fixed_60);
  put_le16(block + at::Fixed_64, s.Fixed_64);
  put_text(block + at::Device_Name, s.Device_Name, kNameFieldWidth);
  block[at::BACnet_Type_Flags] = s.BACnet_Type_Flags;
  block[at::Fixed_98] = s.Fixed_98;
  put_le32(block + at::BACnet_Table_Address, s.BACnet_Table_Address);
  block[at::Ser_MAC_Address] = s.Ser_MAC_Address;
  block[at::Ser_Max_Master] = s.Ser_Max_Master;
  block[at::Ser_Max_Info_Frames] = s.Ser_Max_Info_Frames;
  // Taken from the state, not from Settings, so the pass that counts the records must have run by
  // now. The same holds for the SNMP counts and addresses below.
  put_le32(block + at::BACnet_Record_Count, state.BACnet_Record_Count);
  put_le32(block + at::TimeOut_Polling, s.TimeOut_Polling);
  put_ip(at::BACnet_IP, s.BACnet_IP);
  put_ip(at::BACnet_SM, s.BACnet_SM);
  put_ip(at::BACnet_GAT, s.BACnet_GAT);
  put_le32(block + at::BACnet_Dev_Instance, s.BACnet_Dev_Instance);
  put_le32(block + at::Ser_Dev_Instance, s.Ser_Dev_Instance);
  put_le32(block + at::SNMP_Read_Count, state.SNMP_Read_Count);
  put_le32(block + at::SNMP_Write_Count, state.SNMP_Write_Count);
  put_le32(block + at::SNMP_Read_Address, state.SNMP_Read_Address);
  put_le32(block + at::SNMP_Write_Address, state.SNMP_Write_Address);
  put_le32(block + at::SNMP_Flags, s.SNMP_Flags);
  // The text fields from here to SNMP_Privacy lie back to back (440, 456, 472, 488, 508, 524), so
  // a width larger than its field would run into the next one.
  put_text(block + at::SNMP_Name, s.SNMP_Name, kNameFieldWidth);
  put_text(block + at::SNMP_Contact, s.SNMP_Contact, kNameFieldWidth);
  put_text(block + at::SNMP_Location, s.SNMP_Location, kNameFieldWidth);
  put_text(block + at::SNMP_User, s.SNMP_User, kUserFieldWidth);
  put_text(block + at::SNMP_Auth_Pass, s.SNMP_Auth_Pass, kPassFieldWidth);
  put_text(block + at::SNMP_Privacy, s.SNMP_Privacy, kPassFieldWidth);

  // Must stay the last write: a field stored after it would no longer match the sum.
  put_le32(block + at::Checksum, Settings_Checksum({block, kSettingsBlockSize}));
  return position + static_cast<std::int32_t>(kSettingsBlockSize);
}

// Needs at least 2048 bytes, since the checksum field ends at byte 2047; the size is not tested.
// The stored checksum is handed back as found, and a caller that wants it verified compares it
// with Settings_Checksum over the same bytes.
Settings_Block Get_Settings_Block(std::span<const std::uint8_t> bytes) {
  namespace at = settings_offset;
  const std::uint8_t* block = bytes.data();
  const auto ip = [&](std::size_t offset) {
    return Ipv4Bytes{block[offset], block[offset + 1], block[offset + 2], block[offset + 3]};
  };
  const auto text = [&](std::size_t offset, std::size_t width) {
    std::size_t n = 0;
    while (n < width && block[offset + n] != 0) ++n;
    // The length is passed explicitly because a text that fills its field has no zero byte behind
    // it: 16 characters in a 16-byte field come back as 16.
    return std::string(reinterpret_cast<const char*>(block + offset), n);
  };

  Settings_Block r;
  Settings_Values& s = r.values;
  s.Fixed_0 = get_le32(block + at::Fixed_0);
  s.Ser_Baud = get_le32(block + at::Ser_Baud);
  s.Fixed_16 = get_le16(block + at::Fixed_16);
  s.Ser_Parity = get_le16(block + at::Ser_Parity);
  s.SNMP_IP = ip(at::SNMP_IP);
  s.SNMP_SM = ip(at::SNMP_SM);
  s.SNMP_GAT = ip(at::SNMP_GAT);
  s.Fixed_52 = get_le16(block + at::Fixed_52);
  s.Fixed_54 = get_le16(block + at::Fixed_54);
  s.BACnet_Port = get_le16(block + at::BACnet_Port);
  s.Fixed_60 = get_le32(block + at::Fixed_60);
  s.Fixed_64 = get_le16(block + at::Fixed_64);
  s.Device_Name = text(at::Device_Name, kNameFieldWidth);
  s.BACnet_Type_Flags = block[at::BACnet_Type_Flags];
  s.Fixed_98 = block[at::Fixed_98];
  s.BACnet_Table_Address = get_le32(block + at::BACnet_Table_Address);
  s.Ser_MAC_Address = block[at::Ser_MAC_Address];
  s.Ser_Max_Master = block[at::Ser_Max_Master];
  s.Ser_Max_Info_Frames = block[at::Ser_Max_Info_Frames];
  r.BACnet_Record_Count = get_le32(block + at::BACnet_Record_Count);
  s.TimeOut_Polling = get_le32(block + at::TimeOut_Polling);
  s.BACnet_IP = ip(at::BACnet_IP);
  s.BACnet_SM = ip(at::BACnet_SM);
  s.BACnet_GAT = ip(at::BACnet_GAT);
  s.BACnet_Dev_Instance = get_le32(block + at::BACnet_Dev_Instance);
  s.Ser_Dev_Instance = get_le32(block + at::Ser_Dev_Instance);
  r.SNMP_Read_Count = get_le32(block + at::SNMP_Read_Count);
  r.SNMP_Write_Count = get_le32(block + at::SNMP_Write_Count);
  r.SNMP_Read_Address = get_le32(block + at::SNMP_Read_Address);
  r.SNMP_Write_Address = get_le32(block + at::SNMP_Write_Address);
  s.SNMP_Flags = get_le32(block + at::SNMP_Flags);
  s.SNMP_Name = text(at::SNMP_Name, kNameFieldWidth);
  s.SNMP_Contact = text(at::SNMP_Contact, kNameFieldWidth);
  s.SNMP_Location = text(at::SNMP_Location, kNameFieldWidth);
  s.SNMP_User = text(at::SNMP_User, kUserFieldWidth);
  s.SNMP_Auth_Pass = text(at::SNMP_Auth_Pass, kPassFieldWidth);
  s.SNMP_Privacy = text(at::SNMP_Privacy, kPassFieldWidth);
  // The text above ends at the first zero: a key whose fourth byte is zero gives 3 characters
  // there, while this copy keeps all 16 bytes.
  std::copy_n(block + at::SNMP_Privacy, kPassFieldWidth, r.SNMP_Privacy_Bytes.begin());
  r.Checksum = get_le32(block + at::Checksum);
  return r;
}

Settings_Block Get_Settings_Block(std::string_view bank1) {
  // The unsigned byte pointer makes this call the span overload, not itself again.
  return Get_Settings_Block({reinterpret_cast<const std::uint8_t*>(bank1.data()), bank1.size()});
}

}  // namespace mosaicor
