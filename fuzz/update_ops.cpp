/*
 * Turns fuzz input into update-protocol datagrams and supplies the images they refer to.
 * Update_Ops::next takes an op from the front of in_, then either hands raw bytes on or fills a
 * Message and encodes it. Fields past the end of the input read as 0, which for size and CRC
 * selects the values of the target's canned image. The images are built on first use and shared by
 * reference.
 */
#include "fuzz/update_ops.h"

#include <algorithm>
#include <memory>

#include "core/compiler/compile_state.h"
#include "core/compiler/passes.h"
#include "core/compiler/settings_block.h"

namespace mosaicor::fuzz {

using update::Message;
using update::MessageType;
using update::Target;

const std::string& canned_image(Target target) {
  static const std::string bank1 = [] {
    auto state = std::make_unique<Compile_State>();
    Default_Settings(*state);
    state->Settings.BACnet_Table_Address = kBACnetTableAddress;
    state->SNMP_Read_Address = kSNMPReadAddress;
    state->SNMP_Write_Address = kSNMPWriteAddress;
    Put_Settings_Block(*state, 0);
    std::string b(state->Bank1.begin(), state->Bank1.begin() + kBank1Size);
    return b;
  }();
  static const std::string bank2;
  static const std::string firmware(3000, 'f');
  switch (target) {
    case Target::Bank1: return bank1;
    case Target::Bank2: return bank2;
    // Takes in every target value that is not a bank, so the number next casts to a Target gets an
    // image in any case.
    default: return firmware;
  }
}

std::uint8_t Update_Ops::byte() {
  if (in_.empty()) return 0;
  const auto b = static_cast<std::uint8_t>(in_[0]);
  in_.remove_prefix(1);
  return b;
}

std::optional<std::string> Update_Ops::next(std::uint32_t session, std::uint32_t sequence) {
  if (in_.empty()) return std::nullopt;
  const std::uint8_t op = byte();
  if (op == 0) {
    const std::size_t low = byte();
    // Low byte first: 05 01 means 261, then cut to what is left. A length of 0 yields an empty
    // datagram, not the end.
    const std::size_t length = low | (std::size_t{byte()} << 8);
    const std::size_t n = std::min(length, in_.size());
    std::string raw(in_.substr(0, n));
    in_.remove_prefix(n);
    return raw;
  }
  Message m;
  m.type = static_cast<MessageType>(byte());
  m.session = session;
  m.sequence = sequence;
  m.target = static_cast<Target>(byte() % 4);
  const std::string& image = canned_image(m.target);
  m.offset = static_cast<std::uint32_t>(byte()) * update::kBlockSize;
  const std::uint8_t size = byte();
  m.size = size ? size : static_cast<std::uint32_t>(image.size());
  const std::uint8_t crc = byte();
  m.image_crc = crc ? crc : update::crc32(image);
  const std::uint8_t data = byte();
  // substr throws when the offset lies past the end, hence the test; the last block may come out
  // short.
  if (data == 1 && m.offset < image.size()) {
    m.data = image.substr(m.offset, update::kBlockSize);
  } else if (data > 1) {
    const std::size_t n = std::min<std::size_t>(data, in_.size());
    m.data = std::string(in_.substr(0, n));
    in_.remove_prefix(n);
  }
  return update::encode(m);
}

}  // namespace mosaicor::fuzz
