#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/common/result.h"
#include "core/compiler/compile_state.h"
#include "core/project/par_gen.h"

namespace mosaicor {

// Offsets of the named fields inside the 2048-byte settings block.
namespace settings_offset {
inline constexpr std::size_t Fixed_0 = 0;
inline constexpr std::size_t Ser_Baud = 12;
inline constexpr std::size_t Fixed_16 = 16;
inline constexpr std::size_t Ser_Parity = 18;
inline constexpr std::size_t SNMP_IP = 40;
inline constexpr std::size_t SNMP_SM = 44;
inline constexpr std::size_t SNMP_GAT = 48;
inline constexpr std::size_t Fixed_52 = 52;
inline constexpr std::size_t Fixed_54 = 54;
inline constexpr std::size_t BACnet_Port = 56;
inline constexpr std::size_t Fixed_60 = 60;
inline constexpr std::size_t Fixed_64 = 64;
inline constexpr std::size_t Device_Name = 80;
inline constexpr std::size_t BACnet_Type_Flags = 96;
inline constexpr std::size_t Fixed_98 = 98;
inline constexpr std::size_t BACnet_Table_Address = 252;
inline constexpr std::size_t Ser_MAC_Address = 256;
inline constexpr std::size_t Ser_Max_Master = 257;
inline constexpr std::size_t Ser_Max_Info_Frames = 258;
inline constexpr std::size_t BACnet_Record_Count = 260;
inline constexpr std::size_t TimeOut_Polling = 264;
inline constexpr std::size_t BACnet_IP = 304;
inline constexpr std::size_t BACnet_SM = 308;
inline constexpr std::size_t BACnet_GAT = 312;
inline constexpr std::size_t BACnet_Dev_Instance = 352;
inline constexpr std::size_t Ser_Dev_Instance = 412;
inline constexpr std::size_t SNMP_Read_Count = 416;
inline constexpr std::size_t SNMP_Write_Count = 420;
inline constexpr std::size_t SNMP_Read_Address = 424;
inline constexpr std::size_t SNMP_Write_Address = 428;
inline constexpr std::size_t SNMP_Flags = 432;
inline constexpr std::size_t SNMP_Name = 440;
inline constexpr std::size_t SNMP_Contact = 456;
inline constexpr std::size_t SNMP_Location = 472;
inline constexpr std::size_t SNMP_User = 488;
inline constexpr std::size_t SNMP_Auth_Pass = 508;
inline constexpr std::size_t SNMP_Privacy = 524;
inline constexpr std::size_t Checksum = 2044;
}  // namespace settings_offset

// Widths of the text fields.
inline constexpr std::size_t kNameFieldWidth = 16;      // device name, system name, contact, location
inline constexpr std::size_t kUserFieldWidth = 20;      // SNMPv3 user
inline constexpr std::size_t kPassFieldWidth = 16;      // SNMPv3 pass phrases, privacy key
inline constexpr std::size_t kNameMaxCharacters = 15;   // device and system names keep a zero byte

// BACnet type flags (offset 96): which BACnet side the gateway runs.
namespace bacnet_type_flag {
inline constexpr std::uint8_t IP = 0x04;
inline constexpr std::uint8_t MSTP = 0x20;
inline constexpr std::uint8_t Type_2 = 0x02;
}  // namespace bacnet_type_flag

// SNMP flag bits (offset 432).
namespace snmp_flag {
inline constexpr std::uint32_t Version1 = 0x001;
inline constexpr std::uint32_t Version2 = 0x002;
inline constexpr std::uint32_t Version3 = 0x004;
inline constexpr std::uint32_t Auth = 0x010;
inline constexpr std::uint32_t Priv = 0x020;
inline constexpr std::uint32_t Auth_MD5 = 0x040;
inline constexpr std::uint32_t Auth_SHA = 0x080;
inline constexpr std::uint32_t Priv_DES = 0x100;
inline constexpr std::uint32_t Priv_AES = 0x200;
}  // namespace snmp_flag

// The settings pass (Default_Settings, Read_ParGen, Put_Settings_Block) is declared with
// the other passes in compiler/passes.h; this is the block's layout and its one reader.

// A settings block read back, field by field as Put_Settings_Block wrote it: the values
// (texts up to their first zero byte), the counts and addresses of the tables, the stored
// checksum, and the privacy field's 16 bytes whole (a key may hold zero bytes).
struct Settings_Block {
  Settings_Values values;
  std::uint32_t BACnet_Record_Count = 0;
  std::uint32_t SNMP_Read_Count = 0;
  std::uint32_t SNMP_Write_Count = 0;
  std::uint32_t SNMP_Read_Address = 0;
  std::uint32_t SNMP_Write_Address = 0;
  std::uint32_t Checksum = 0;
  std::array<std::uint8_t, kPassFieldWidth> SNMP_Privacy_Bytes{};
};
// `block` starts with the 2048 bytes of a settings block (bank1 from offset 0).
Settings_Block Get_Settings_Block(std::span<const std::uint8_t> block);
Settings_Block Get_Settings_Block(std::string_view bank1);

// Sum of the block's first 2044 bytes modulo 2^32.
std::uint32_t Settings_Checksum(std::span<const std::uint8_t> block);

}  // namespace mosaicor
