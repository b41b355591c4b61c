#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/bacnet/client.h"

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

// A run of this many unanswered requests in a row ends a phase of reads: the device is gone.
inline constexpr int kSilentRunLimit = 10;

// How long reading the list and the details of `objects` objects may take in all: ten
// waits of one request (with its retries) for the first requests and the probes, and
// 50 ms per object, five times what a device on the same network needs without
// ReadPropertyMultiple. 30 s + 50 ms per object with a request wait of 3 s.
std::chrono::milliseconds objects_time_bound(std::size_t objects, const Client_Options& options);

// Reads the device object's object-list. A device that cannot send the whole array in one
// answer (Abort: no segmentation; Error; or silence) is asked for element 0, the count,
// then for the elements: in ReadPropertyMultiple batches unless the device refuses the
// first batch or leaves it unanswered, then one by one. The elements stop at the first
// failure that a further element cannot mend (Abort, Reject, Error, an unusable answer) and
// after kSilentRunLimit unanswered in a row; once the count is known the client's deadline
// is at most objects_time_bound(count) away. `max_apdu` is the device's own (from its
// I-Am): it sizes the batches.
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
// one ReadProperty per property. Cancelled reads, and those after kSilentRunLimit
// unanswered in a row, leave `answered` false.
std::vector<Object_Info> read_object_details(Client& client, const Device_Address& to,
                                             const std::vector<Object_Id>& objects,
                                             std::uint32_t max_apdu = 1476,
                                             const Client::Progress& progress = {});

}  // namespace mosaicor::bacnet
