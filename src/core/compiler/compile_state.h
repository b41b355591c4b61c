#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mosaicor {

// Sizes of the banks and their parts.
inline constexpr std::size_t kBankBufferSize = 200000;   // each bank is assembled in this buffer
inline constexpr std::size_t kSettingsBlockSize = 2048;  // bank1 offset 0
inline constexpr std::size_t kRecordSize = 48;           // BACnet and SNMP records alike
inline constexpr int kMaxBACnetRecords = 1024;
inline constexpr int kSNMPTableRecords = 256;
inline constexpr std::size_t kSNMPTableBytes = kSNMPTableRecords * kRecordSize;  // 0x3000
inline constexpr std::size_t kBank1Size = kSettingsBlockSize + 2 * kSNMPTableBytes;  // 26624

inline constexpr std::uint32_t kBACnetTableAddressDefault = 0x52000;
inline constexpr std::uint32_t kBACnetTableAddress = 0x5C000;  // what every compiled bank carries
inline constexpr std::uint32_t kSNMPReadAddress = 0x68800;
inline constexpr std::uint32_t kSNMPWriteAddress = 0x6B800;

// One compiled BACnet row (read or write), 48 bytes in bank2; the fields sit at their bank
// offsets, multi-byte numbers are written little-endian by Write_BACnet_Records.
struct BACnet_Record {
  std::array<std::uint8_t, 8> Device_Address{};  // 0: address bytes 0..3, bytes 4..7 reserved
  std::uint8_t Service = 0;                      // 8: 12 ReadProperty, 15 WriteProperty
  std::uint8_t Data_Type = 0;                    // 9
  std::uint8_t Priority = 0;                     // 10
  std::uint8_t Byte_Count = 0;                   // 11
  std::uint8_t Flags = 0;                        // 12
  std::uint8_t Start_Bit = 0;                    // 13
  std::uint8_t Destination_Flags = 0;            // 14
  std::uint8_t Conversion = 0;                   // 15
  std::uint16_t Property = 0;                    // 16
  std::uint16_t Object_Type = 0;                 // 18
  std::uint16_t Max_Errors = 0;                  // 20
  std::uint16_t Position = 0;                    // 22
  std::uint32_t Period = 0;                      // 24
  std::uint32_t Instance = 0;                    // 28
  std::uint16_t Destination_Network = 0;         // 32
  std::uint8_t Destination_Length = 0;           // 34
  std::array<std::uint8_t, 8> Destination_Address{};  // 35..42
  std::uint8_t Reserved = 0;                     // 43
  float Factor = 1.0f;                           // 44
};
static_assert(sizeof(BACnet_Record) == kRecordSize);

// One compiled SNMP row, 48 bytes in bank1; fields at their bank offsets, little-endian.
struct TSNMP_Rec {
  std::uint16_t Position = 0;                    // 0
  std::uint16_t Bit = 0;                         // 2
  std::uint16_t NumBits = 0;                     // 4
  std::uint8_t Conversion = 0;                   // 6
  std::uint8_t Flags = 0;                        // 7
  std::uint32_t Time = 0;                        // 8
  std::array<std::uint8_t, 16> Community_Name{};  // 12
  std::array<std::uint8_t, 16> Description{};     // 28
  std::uint32_t IP_Address = 0;                  // 44
};
static_assert(sizeof(TSNMP_Rec) == kRecordSize);

using Ipv4Bytes = std::array<std::uint8_t, 4>;  // first octet first

// The values the settings block encodes (bank1 offsets in the comments). Texts hold their
// bytes already (one byte per character) and never more than their field's width.
struct Settings_Values {
  std::uint32_t Fixed_0 = 125000;          // 0
  std::uint32_t Ser_Baud = 9600;           // 12
  std::uint16_t Fixed_16 = 8;              // 16
  std::uint16_t Ser_Parity = 0;            // 18
  Ipv4Bytes SNMP_IP{192, 168, 2, 205};     // 40
  Ipv4Bytes SNMP_SM{255, 255, 255, 0};     // 44
  Ipv4Bytes SNMP_GAT{255, 255, 255, 255};  // 48; all 255: no gateway
  std::uint16_t Fixed_52 = 10000;          // 52
  std::uint16_t Fixed_54 = 10001;          // 54
  std::uint16_t BACnet_Port = 10001;       // 56
  std::uint32_t Fixed_60 = 9600;           // 60
  std::uint16_t Fixed_64 = 8;              // 64
  std::string Device_Name;                 // 80, 16 bytes
  std::uint8_t BACnet_Type_Flags = 0;      // 96: bacnet_type_flag (settings_block.h)
  std::uint8_t Fixed_98 = 0;               // 98: 16 once Read_ParGen ran
  std::uint32_t BACnet_Table_Address = kBACnetTableAddressDefault;  // 252
  std::uint8_t Ser_MAC_Address = 0;        // 256
  std::uint8_t Ser_Max_Master = 0;         // 257
  std::uint8_t Ser_Max_Info_Frames = 0;    // 258
  std::uint32_t TimeOut_Polling = 0;       // 264
  Ipv4Bytes BACnet_IP{0, 0, 0, 0};         // 304
  Ipv4Bytes BACnet_SM{0, 0, 0, 0};         // 308
  Ipv4Bytes BACnet_GAT{0, 0, 0, 0};        // 312
  std::uint32_t BACnet_Dev_Instance = 0;   // 352
  std::uint32_t Ser_Dev_Instance = 0;      // 412
  std::uint32_t SNMP_Flags = 0;            // 432
  std::string SNMP_Name;                   // 440, 16 bytes
  std::string SNMP_Contact;                // 456, 16 bytes
  std::string SNMP_Location;               // 472, 16 bytes
  std::string SNMP_User;                   // 488, 20 bytes
  std::string SNMP_Auth_Pass;              // 508, 16 bytes
  std::string SNMP_Privacy;                // 524, 16 bytes: pass phrase or key bytes

  bool operator==(const Settings_Values&) const = default;
};

// Everything the passes of one compilation share. Compile_Banks resets it before each
// compilation, so the same documents always give the same banks.
struct Compile_State {
  std::int32_t Bank_Type = -1;  // BACnet_Master_Type; passed through unchanged
  Settings_Values Settings;

  // BACnet pass: enabled read rows, then enabled write rows, from slot 0.
  std::array<BACnet_Record, kMaxBACnetRecords> BACnet_Records{};
  std::uint32_t BACnet_Record_Count = 0;

  // SNMP pass: enabled rows packed from index 0; the rest stays zero.
  std::array<TSNMP_Rec, kSNMPTableRecords> SNMP_Read_Table{};
  std::array<TSNMP_Rec, kSNMPTableRecords> SNMP_Write_Table{};
  std::uint32_t SNMP_Read_Count = 0;
  std::uint32_t SNMP_Write_Count = 0;
  std::uint32_t SNMP_Read_Address = 0;
  std::uint32_t SNMP_Write_Address = 0;

  // The bank images; only the first *_Length bytes reach the files.
  std::vector<std::uint8_t> Bank1 = std::vector<std::uint8_t>(kBankBufferSize);
  std::vector<std::uint8_t> Bank2 = std::vector<std::uint8_t>(kBankBufferSize);
  std::int32_t Bank1_Length = 0;
  std::int32_t Bank2_Length = 0;
};

}  // namespace mosaicor
