#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bacnet/client.h"

namespace mosaicor::bacnet {

// Larger object lists than this are not read (the EDE reader keeps as many objects).
inline constexpr std::uint32_t kMaxObjects = 100000;

struct Object_List_Read {
  Outcome outcome = Outcome::No_Answer;  // Ack when `objects` is the whole list
  std::vector<Object_Id> objects;
  Error_Info error;
  std::uint8_t reason = 0;
  std::string message;
  // How the list came: whole, or after a refused whole read, element by element (in
  // ReadPropertyMultiple batches when the device takes them).
  enum class Method : std::uint8_t { Whole, Batches, One_By_One } method = Method::Whole;
};

// Reads the device object's object-list. A device that cannot send the whole array in one
// answer (Abort: no segmentation; Error; or silence) is asked for element 0, the count,
// then for the elements. `max_apdu` is the device's own (from its I-Am): it sizes the batches.
Object_List_Read read_object_list(Client& client, const Device_Address& to, std::uint32_t device_instance,
                                  std::uint32_t max_apdu = 1476, const Client::Progress& progress = {});

// What the object list alone does not say.
struct Object_Info {
  Object_Id id;
  std::string name;
  std::string description;
  std::optional<std::uint32_t> units;  // engineering units, where the object has them
  bool commandable = false;            // a priority array is present
  bool answered = false;               // false: the device gave nothing for this object
};

// Reads object-name, description, units and the presence of priority-array of every object,
// in ReadPropertyMultiple requests of a few objects each where the device takes them, else
// one ReadProperty per property. Cancelled reads leave `answered` false.
std::vector<Object_Info> read_object_details(Client& client, const Device_Address& to,
                                             const std::vector<Object_Id>& objects,
                                             std::uint32_t max_apdu = 1476,
                                             const Client::Progress& progress = {});

}  // namespace mosaicor::bacnet
