#pragma once
#include <cstdint>
#include <vector>

// Where the generated module puts its objects (snmp_mib.cpp writes the same tree as text),
// as object identifiers from the root: enterprises.N.1 gateway, .1.1 application, .1.1.1
// data (1 hellostring, 2 countin, 3 countout, 4 bufferin, 5 bufferout), .1.1.2.1 trapsval.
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

inline constexpr std::uint32_t kHelloString = 1;
inline constexpr std::uint32_t kCountIn = 2;
inline constexpr std::uint32_t kCountOut = 3;
inline constexpr std::uint32_t kBlocks = 8;

}  // namespace mosaicor::mib
