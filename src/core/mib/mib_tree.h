#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Where the generated module puts its objects, as object identifiers from the root:
// enterprises.N.1 gateway, .1.1 application, .1.1.1 data (1 hellostring, 2 countin,
// 3 countout, 4 bufferin, 5 bufferout), .1.1.2.1 trapsval. The numbers below are the one
// numbering of that tree: the OIDs here and the module's text (snmp_mib.cpp) both use them.
namespace mosaicor::mib {

using Oid = std::vector<std::uint32_t>;

Oid enterprise_oid();                   // 1.3.6.1.4.1.N, N the build's enterprise number
Oid data_oid(std::uint32_t child);      // hellostring 1, countin 2, countout 3
Oid read_block_oid(std::uint32_t n);    // bufferinblk n, 1 to 8
Oid write_block_oid(std::uint32_t n);   // bufferoutblk n, 1 to 8
Oid read_value_oid(std::uint32_t object_number);   // bufferinval i: the i-th enabled read row
Oid write_value_oid(std::uint32_t object_number);  // bufferoutval i: the i-th enabled write row
Oid trap_oid(std::uint32_t object_number);         // trapsval i: the trap of read row i
// The nodes that hold them: bufferinval, bufferoutval, trapsval.
Oid read_values_oid();
Oid write_values_oid();
Oid traps_oid();

// An OID as dotted numbers ("1.3.6.1...").
std::string oid_text(const Oid& oid);

inline constexpr std::uint32_t kGateway = 1;      // velmora.1
inline constexpr std::uint32_t kIdentity = 2;     // velmora.2, the module's identity
inline constexpr std::uint32_t kApplication = 1;  // gateway.1
inline constexpr std::uint32_t kData = 1;         // application.1
inline constexpr std::uint32_t kHelloString = 1;  // data.1
inline constexpr std::uint32_t kCountIn = 2;      // data.2
inline constexpr std::uint32_t kCountOut = 3;     // data.3
inline constexpr std::uint32_t kBufferIn = 4;     // data.4
inline constexpr std::uint32_t kBufferOut = 5;    // data.5
inline constexpr std::uint32_t kBlocks = 8;       // bufferin.1 to .8, bufferout.1 to .8
inline constexpr std::uint32_t kValues = 9;       // bufferin.9 and bufferout.9 hold the table objects
inline constexpr std::uint32_t kTraps = 2;        // application.2
inline constexpr std::uint32_t kTrapValues = 1;   // traps.1

}  // namespace mosaicor::mib
