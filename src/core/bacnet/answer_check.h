#pragma once
#include <cstdint>
#include <string>

#include "core/bacnet/client.h"
#include "core/bacnet/message.h"
#include "core/bacnet/value_text.h"

// Which message answers a confirmed request, and what the answer says: one rule for every
// party that asks (the client of the commands and windows, the twin's poll loop), so they
// trust the same answers.
namespace mosaicor::bacnet {

// Why a message that arrived under a waiting request's invoke id is not that request's
// answer; empty when it is. An answer comes from the device asked: its IP endpoint, and the
// network source its router adds (a device reached directly sends none); it is an answer PDU
// of the service asked; a ReadProperty ACK names the object, property and array index asked.
// Anything else is left unanswered: the request keeps waiting for its own answer.
// Object types in the text are named by `object_type_text` (the tables' names in
// editors/bacnet_table_names.h; the codec knows numbers only).
std::string answer_mismatch(const Message& answer, const Confirmed_Request& asked,
                            Object_Type_Text object_type_text = object_type_number);

// What an answer says, once answer_mismatch found it is the request's own. `max_apdu`: the
// largest APDU the request announced it accepts.
struct Answer_Read {
  Confirmed_Result result;
  // A datagram the device must get back (an Abort that stops a segmented answer); send it
  // to the device asked. Empty when there is none.
  std::string reply;
};
Answer_Read read_answer(const Message& answer, const Confirmed_Request& asked, std::uint16_t max_apdu);

// How many values a ReadProperty answer may carry.
enum class Values_Asked : std::uint8_t { Any, One };

// A ReadProperty's values from its answer. A `Values_Asked::One` read takes exactly one
// value, and so does an element of an array (an index asked) unless it is structured (its
// items then); more or none is an unusable answer.
Property_Read read_property_result(const Confirmed_Result& result, const Property_Ref& asked,
                                   Values_Asked values = Values_Asked::Any);

}  // namespace mosaicor::bacnet
