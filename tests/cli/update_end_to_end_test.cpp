// A configuration goes from the project folder to a simulated gateway on this machine:
// mosaicor-cli compiles, pings and starts TCP_48153_Update, which talks to gw48153-sim on a
// 127.x.y.z address at port 2007. Every wait is bounded; nothing leaves 127.0.0.0/8.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "tests/core/update/update_project_fixture.h"
#include "platform/icmp_echo.h"
#include "platform/process_start.h"
#include "tests/support/program_run.h"
#include "tests/support/test_support.h"
#include "core/twin/image_store.h"

namespace mosaicor {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::contains;
using test::Program_Run;

using test::program_path;

// A program folder of its own (the programs, MASTER with small fake images), a compiled
// project, and a simulator listening on a random loopback address.
class UpdateEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(program_folder());
    fs::create_directories(project_folder());
    for (const char* name : {"mosaicor-cli", "TCP_48153_Update"}) {
      const fs::path built = program_path(name);
      std::error_code ec;
      fs::create_hard_link(built, program_folder() / built.filename(), ec);
      if (ec) fs::copy_file(built, program_folder() / built.filename());
    }
    for (const char* image : {"Sim48153_IP.sim", "Sim48153_IP_FixMap.sim", "Sim48153_MSTP.sim",
                              "Sim48153_MSTP_FixMap.sim"}) {
      std::string bytes;
      while (bytes.size() < 3000) bytes += std::string("fake firmware ") + image + "\n";
      test::write_file(program_folder() / "MASTER" / image, bytes);
    }
    test::write_update_project(project_folder());
    const auto compiled = test::run_program(cli(), {"compile", project_folder()});
    ASSERT_EQ(compiled.exit_code, 0) << compiled.err;
  }

  void TearDown() override {
    if (sim) {
      drain_sim();
      sim->terminate();
    }
  }

  // Blanks in both folders: the updater's program name and its last two fields must reach
  // it whole (on Windows they travel in one quoted command line).
  fs::path program_folder() const { return prog.path() / "GW Tools"; }
  fs::path project_folder() const { return project.path() / "Plant Room 1"; }
  fs::path cli() const { return program_folder() / program_path("mosaicor-cli").filename(); }
  fs::path updater() const { return program_folder() / program_path("TCP_48153_Update").filename(); }
  fs::path bin() const { return project_folder() / "bin"; }
  fs::path stored(const char* name) const { return store.path() / name; }
  // The bank pair the simulator's store holds in force.
  Result<twin::Image_Store::Pair> stored_pair() const {
    Result<twin::Image_Store> kept = twin::Image_Store::open(store.str());
    if (!kept) return Result<twin::Image_Store::Pair>::failure(kept);
    return kept->configuration();
  }

  // Starts gw48153-sim on a random 127.x.y.z at port 2007 and waits (10 s at most) until it
  // listens; another address is tried when one is taken.
  void start_sim(std::vector<std::string> extra = {}) {
    std::random_device rd;
    for (int attempt = 0; attempt < 5; ++attempt) {
      address = "127." + std::to_string(100 + rd() % 100) + "." + std::to_string(rd() % 256) + "." +
                std::to_string(1 + rd() % 254);
      // Wine binds a UDP socket of any 127.x address to the whole loopback device, so the
      // simulator's answers would leave from 127.0.0.1 and the updater, which hears only the
      // address it asked, would drop them. Under Wine the simulator takes 127.0.0.1 (the
      // Windows test build runs these tests one at a time).
      if (test::kOnWindows) address = "127.0.0.1";
      std::vector<std::string> args{"--address", address, "--port", "2007", "--store", store.str(),
                                    "--lifetime", "120"};
      args.insert(args.end(), extra.begin(), extra.end());
      auto child = platform::Child_Process::start(program_path("gw48153-sim").string(), args, true);
      ASSERT_TRUE(child) << child.error();
      sim.emplace(std::move(*child));
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      while (!contains(sim_output, "listening") && std::chrono::steady_clock::now() < deadline) {
        if (sim->wait_for(50ms, collect())) break;  // ended: the address was taken
      }
      if (contains(sim_output, "listening")) return;
      sim->terminate();
      sim.reset();
    }
    FAIL() << "the simulator did not start: " << sim_output;
  }

  platform::Line_Callback collect() {
    return [this](platform::Output_Stream, std::string_view line) {
      sim_output += std::string(line) + "\n";
    };
  }
  void drain_sim() { sim->wait_for(100ms, collect()); }

  bool can_ping() {
    const platform::Echo_Outcome e = platform::Icmp_Echo(address);
    if (e.result == platform::Echo_Result::Error) skip_reason = e.reason;
    return e.result == platform::Echo_Result::Answered;
  }

  test::TempDir prog, project, store;
  std::optional<platform::Child_Process> sim;
  std::string address, sim_output, skip_reason;
};

TEST_F(UpdateEndToEnd, ProjectReachesTheSimulatorIntact) {
  start_sim();
  if (!can_ping()) GTEST_SKIP() << "ICMP echo not possible here: " << skip_reason;
  const auto r = test::run_program(cli(), {"update", project_folder(), "--address", address});
  ASSERT_TRUE(r.ended);
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, address + ": Device Found!")) << r.out;
  EXPECT_TRUE(contains(r.out, "Read back bank2: identical to the file")) << r.out;
  EXPECT_TRUE(contains(r.out, "Update finished: every step succeeded")) << r.out;

  const Result<twin::Image_Store::Pair> pair = stored_pair();
  ASSERT_TRUE(pair) << pair.error();
  EXPECT_EQ(pair->bank1, test::read_file(bin() / "bank1.bin"));
  EXPECT_EQ(pair->bank2, test::read_file(bin() / "bank2.bin"));
  EXPECT_EQ(pair->bank2.size(), 25u * 48);
  EXPECT_EQ(test::read_file(stored("firmware.sim")),
            test::read_file(program_folder() / "MASTER" / "Sim48153_IP.sim"));
  drain_sim();
  EXPECT_TRUE(contains(sim_output, "BACnet/IP 192.168.0.10 port 47808")) << sim_output;
  EXPECT_TRUE(contains(sim_output, "Device name: Boiler room")) << sim_output;
  EXPECT_TRUE(contains(sim_output, "BACnet records: 25")) << sim_output;
  EXPECT_TRUE(contains(sim_output, "SNMP version: v2c")) << sim_output;
}

TEST_F(UpdateEndToEnd, MissingUpdaterIsAFailure) {
  start_sim();
  if (!can_ping()) GTEST_SKIP() << "ICMP echo not possible here: " << skip_reason;
  fs::remove(updater());
  const auto r = test::run_program(cli(), {"update", project_folder(), "--address", address});
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_TRUE(contains(r.err, "TCP_48153_Update")) << r.err;
}

// The command answers in its own table, whatever the updater's status: a missing image is 2,
// a device that stops answering 4 (the updater says 2 and 5).
TEST_F(UpdateEndToEnd, TheUpdatersOutcomesBecomeTheTablesCodes) {
  start_sim({"--silent-after", "4"});
  if (!can_ping()) GTEST_SKIP() << "ICMP echo not possible here: " << skip_reason;
  Program_Run r = test::run_program(cli(), {"update", project_folder(), "--address", address,
                                            "--no-firmware", "--no-read-firmware", "--no-read-configuration"},
                                    60s);
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 4) << r.out << r.err;
  EXPECT_TRUE(contains(r.err, "No answer from the device")) << r.err;

  fs::remove(program_folder() / "MASTER" / "Sim48153_IP.sim");
  r = test::run_program(cli(), {"update", project_folder(), "--address", address, "--no-configuration",
                                "--no-read-configuration"});
  EXPECT_EQ(r.exit_code, 2) << r.out << r.err;
  EXPECT_TRUE(contains(r.err, "Sim48153_IP.sim")) << r.err;
}

TEST_F(UpdateEndToEnd, CorruptedBankIsRefused) {
  start_sim();
  const fs::path damaged = project_folder() / "damaged";
  fs::create_directories(damaged);
  std::string bank1 = test::read_file(bin() / "bank1.bin");
  bank1[300] = static_cast<char>(bank1[300] ^ 0x01);  // one byte of the settings block
  test::write_file(damaged / "bank1.bin", bank1);
  fs::copy_file(bin() / "bank2.bin", damaged / "bank2.bin");

  const auto r = test::run_program(
      updater(), {address, "2007", "NO", "NO", "PW", "PR", "0", "unused.sim", damaged});
  ASSERT_TRUE(r.ended);
  EXPECT_EQ(r.exit_code, 6) << r.out << r.err;
  EXPECT_TRUE(contains(r.err, "The device refused bank1: settings checksum")) << r.err;
  EXPECT_FALSE(stored_pair()) << "nothing of the refused pair is stored";
}

TEST_F(UpdateEndToEnd, DroppedBlockIsSentAgain) {
  start_sim({"--drop-block", "3"});
  const auto r = test::run_program(
      updater(), {address, "2007", "NO", "NO", "PW", "PR", "0", "unused.sim", bin()});
  ASSERT_EQ(r.exit_code, 0) << r.out << r.err;
  EXPECT_TRUE(contains(r.out, "sending bank1 block 3 again (attempt 2 of")) << r.out;
  const Result<twin::Image_Store::Pair> pair = stored_pair();
  ASSERT_TRUE(pair) << pair.error();
  EXPECT_EQ(pair->bank1, test::read_file(bin() / "bank1.bin"));
  EXPECT_EQ(pair->bank2, test::read_file(bin() / "bank2.bin"));
  drain_sim();
  EXPECT_TRUE(contains(sim_output, "dropping data block 3 once")) << sim_output;
}

TEST_F(UpdateEndToEnd, SilentDeviceIsGivenUpInBoundedTime) {
  start_sim({"--silent-after", "4"});
  const auto r = test::run_program(
      updater(), {address, "2007", "NO", "NO", "PW", "NO", "0", "unused.sim", bin()}, 60s);
  ASSERT_TRUE(r.ended) << "the updater was still waiting after 60 s";
  EXPECT_EQ(r.exit_code, 5) << r.out << r.err;
  EXPECT_TRUE(contains(r.err, "No answer from the device to bank1 block 2")) << r.err;
  EXPECT_LT(r.took, 30s);
}

}  // namespace
}  // namespace mosaicor
