#include "mib/mib_tree.h"

#include "build_settings.h"
#include "common/integer_text.h"

namespace mosaicor::mib {
namespace {

Oid under(Oid base, std::initializer_list<std::uint32_t> arcs) {
  base.insert(base.end(), arcs);
  return base;
}

Oid application() { return under(enterprise_oid(), {1, 1}); }

}  // namespace

Oid enterprise_oid() {
  return {1, 3, 6, 1, 4, 1, static_cast<std::uint32_t>(read_integer_or(build::kMibEnterprise, 0))};
}

Oid data_oid(std::uint32_t child) { return under(application(), {1, child}); }
Oid read_block_oid(std::uint32_t n) { return under(application(), {1, 4, n}); }
Oid write_block_oid(std::uint32_t n) { return under(application(), {1, 5, n}); }
Oid read_values_oid() { return under(application(), {1, 4, 9}); }
Oid write_values_oid() { return under(application(), {1, 5, 9}); }
Oid traps_oid() { return under(application(), {2, 1}); }
Oid read_value_oid(std::uint32_t i) { return under(read_values_oid(), {i}); }
Oid write_value_oid(std::uint32_t i) { return under(write_values_oid(), {i}); }
Oid trap_oid(std::uint32_t i) { return under(traps_oid(), {i}); }

}  // namespace mosaicor::mib
