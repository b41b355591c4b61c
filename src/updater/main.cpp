// TCP_48153_Update: takes the nine-field command line of the update window and transfers
// the firmware image and the banks to the gateway's boot port over UDP
// (docs/update-protocol.md). Progress goes to standard output line by line; the exit status
// is 0 only when every step asked for succeeded.
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "core/app/program_version.h"
#include "core/common/text_decoding.h"
#include "platform/program_start.h"
#include "platform/udp_socket.h"
#include "core/project/project_files.h"
#include "core/update/update_client.h"
#include "core/update/updater_command_line.h"
#include "core/common/paths.h"

namespace {

using namespace mosaicor;
using namespace mosaicor::update;

class Udp_Link : public Datagram_Link {
 public:
  explicit Udp_Link(platform::Udp_Socket socket) : socket_(std::move(socket)) {}
  Status send(std::string_view datagram) override { return socket_.send(datagram); }
  std::optional<std::string> receive(std::chrono::milliseconds timeout) override {
    std::optional<platform::Udp_Datagram> d = socket_.receive(timeout);
    if (!d) return std::nullopt;
    return std::move(d->bytes);
  }

 private:
  platform::Udp_Socket socket_;
};

void say(std::string_view line) { std::cout << line << std::endl; }

int fail(int status, const std::string& message) {
  std::cerr << "TCP_48153_Update: " << message << std::endl;
  return status;
}

// Reads a file the job needs; the message names the file and the reason.
bool read_into(const std::string& path, const char* what, std::string& bytes, std::string& error) {
  Result<std::string> r = read_file_bytes(path, kImageFileLimit);
  if (!r) {
    error = std::string("cannot read the ") + what + " " + path + ": " + r.error();
    return false;
  }
  bytes = std::move(*r);
  return true;
}

std::uint32_t new_session() {
  std::random_device rd;
  return rd();
}

constexpr const char* kUsage =
    "usage: TCP_48153_Update A.B.C.D PORT FW|NO FR|NO PW|NO PR|NO BANK_TYPE \"FIRMWARE_IMAGE\" \"BIN_FOLDER\"";

// --help and --version alone: a line of nine fields never has one argument, so the fixed
// command line keeps its meaning.
bool answer_alone(const std::vector<std::string>& args) {
  if (args.size() != 1) return false;
  if (args[0] == "--version") {
    say(version_text("TCP_48153_Update"));
    return true;
  }
  if (args[0] != "--help") return false;
  say(std::string(kUsage) +
      "\n\nTransfers a firmware image and the two configuration banks to a GW48153's boot port over UDP.\n"
      "mosaicor-cli update and the desktop program start it with these nine fields:\n"
      "  A.B.C.D          the gateway's IPv4 address\n"
      "  PORT             its boot port (UDP)\n"
      "  FW|NO            write the firmware image, or not\n"
      "  FR|NO            read the firmware back and compare, or not\n"
      "  PW|NO            write the banks (bank1.bin, bank2.bin of BIN_FOLDER), or not\n"
      "  PR|NO            read the banks back and compare, or not\n"
      "  BANK_TYPE        0, 1 or 2\n"
      "  FIRMWARE_IMAGE   the firmware image file\n"
      "  BIN_FOLDER       the folder that holds bank1.bin and bank2.bin\n"
      "\n"
      "Progress goes to standard output, one line a step.\n"
      "\n"
      "Exit status:\n"
      "  0  every step asked for succeeded\n"
      "  1  the command line is not the nine fields\n"
      "  2  the firmware image or a bank file cannot be read\n"
      "  5  the device stopped answering\n"
      "  6  the device refused an image\n"
      "  7  what the device holds differs from the file\n"
      "  8  no socket, or sending failed");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  // The window may stop reading our output after its wait; writing on must not kill us.
  const platform::Program_Start start(argc, argv);
  const std::vector<std::string>& args = start.arguments();
  if (answer_alone(args)) return kExitSuccess;
  const Result<Updater_Command_Line> line = Parse_Updater_Arguments(args);
  if (!line) return fail(kExitCommandLine, line.error() + "\n" + kUsage);
  const Updater_Command_Line& c = *line;

  Update_Job job;
  job.write_firmware = c.options.firmware;
  job.read_firmware = c.options.read_firmware;
  job.write_banks = c.options.configuration;
  job.read_banks = c.options.read_configuration;
  std::string error;
  if ((job.write_firmware || job.read_firmware) &&
      !read_into(c.firmware_image, "firmware image", job.firmware, error))
    return fail(kExitLocalFile, error);
  if ((job.write_banks || job.read_banks) &&
      (!read_into(join_path(c.bin_folder, kBank1File), "bank", job.bank1, error) ||
       !read_into(join_path(c.bin_folder, kBank2File), "bank", job.bank2, error)))
    return fail(kExitLocalFile, error);

  say("TCP_48153_Update: device " + c.address + " port " + std::to_string(c.port) + ", bank type " +
      std::to_string(c.bank_type));
  Result<platform::Udp_Socket> socket =
      platform::Udp_Socket::connect(c.address, static_cast<std::uint16_t>(c.port));
  if (!socket) return fail(kExitNetwork, socket.error());
  Udp_Link link(std::move(*socket));

  const Update_Outcome outcome = Run_Update(link, job, new_session(), Retry_Policy{}, say);
  if (outcome.exit_status != kExitSuccess) return fail(outcome.exit_status, outcome.message);
  say(outcome.message);
  return kExitSuccess;
}
