/*
 * Builds the object identifiers of the generated module by adding arcs step by step to the
 * enterprise node, and writes them as dotted text.
 */
#include "core/mib/mib_tree.h"

#include "core/build_settings.h"
#include "core/common/integer_text.h"

namespace mosaicor::mib {
namespace {

// base is taken by value, so the caller's identifier stays as it was.
Oid under(Oid base, std::initializer_list<std::uint32_t> arcs) {
  base.insert(base.end(), arcs);
  return base;
}

Oid application() { return under(enterprise_oid(), {kGateway, kApplication}); }

}  // namespace

Oid enterprise_oid() {
  // A build setting that does not read as an integer gives arc 0.
  return {1, 3, 6, 1, 4, 1, static_cast<std::uint32_t>(read_integer_or(build::kMibEnterprise, 0))};
}

Oid data_oid(std::uint32_t child) { return under(application(), {kData, child}); }
Oid read_block_oid(std::uint32_t n) { return under(application(), {kData, kBufferIn, n}); }
Oid write_block_oid(std::uint32_t n) { return under(application(), {kData, kBufferOut, n}); }
Oid read_values_oid() { return under(application(), {kData, kBufferIn, kValues}); }
Oid write_values_oid() { return under(application(), {kData, kBufferOut, kValues}); }
Oid traps_oid() { return under(application(), {kTraps, kTrapValues}); }
// Object 3 becomes 1.3.6.1.4.1.N.1.1.1.4.9.3: gateway, application, data, bufferin, its values
// node, then the object.
Oid read_value_oid(std::uint32_t i) { return under(read_values_oid(), {i}); }
Oid write_value_oid(std::uint32_t i) { return under(write_values_oid(), {i}); }
Oid trap_oid(std::uint32_t i) { return under(traps_oid(), {i}); }

std::string oid_text(const Oid& oid) {
  std::string text;
  for (const std::uint32_t arc : oid) {
    if (!text.empty()) text += '.';
    text += std::to_string(arc);
  }
  return text;
}

}  // namespace mosaicor::mib
