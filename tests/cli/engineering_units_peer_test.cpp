// The engineering units' names against the enumeration of the BACnet library the test peers
// use (@bacnet-js/client): every code it knows has our name, written as the standard writes
// it ("METERS_PER_SECOND_PER_SECOND" is "meters-per-second-per-second").
#include <gtest/gtest.h>

#include <sstream>

#include "core/bacnet/engineering_units.h"
#include "tests/support/bacnet_peer.h"
#include "tests/support/program_run.h"

namespace mosaicor {
namespace {

TEST(EngineeringUnits, EveryCodeOfThePeersLibraryHasItsName) {
  if (test::kOnWindows) GTEST_SKIP() << test::kNoPeersOnWindows;
  if (!test::peers_installed()) GTEST_SKIP() << test::kPeersNotInstalled;
  const std::string script =
      "const U = require('@bacnet-js/client').EngineeringUnits;\n"
      "for (const k of Object.keys(U)) if (isNaN(Number(k))) console.log(U[k] + ' ' + k.toLowerCase().replace(/_/g, '-'));\n";
  const auto r = test::run_program(test::program_on_path("env"),
                                   test::Args{"NODE_PATH=" + (std::filesystem::path(MOSAICOR_PEERS_DIR) / "node_modules").string(),
                                              "node", "-e", script});
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::istringstream lines(r.out);
  int count = 0;
  for (std::uint32_t code; lines >> code;) {
    std::string name;
    lines >> name;
    EXPECT_EQ(bacnet::units_name(code), name) << code;
    ++count;
  }
  EXPECT_EQ(count, 262);
  EXPECT_EQ(bacnet::units_name(40000), "units 40000");
}

}  // namespace
}  // namespace mosaicor
