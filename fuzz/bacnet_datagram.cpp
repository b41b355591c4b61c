// Datagrams from the network: any bytes must decode to a message or be dropped, and every
// service decoder must stay inside its bytes. What decodes must encode back to a form
// that decodes to the same thing.
#include "core/bacnet/message.h"
#include "core/bacnet/services.h"
#include "core/bacnet/value_text.h"
#include "core/editors/bacnet_table_names.h"
#include "fuzz/fuzz_support.h"

using namespace mosaicor;
using namespace mosaicor::bacnet;

namespace {

void check_values(const std::vector<Value>& values) {
  for (const Value& v : values) {
    std::string again;
    put_value(again, v);
    Byte_Reader in(again);
    const std::optional<Value> back = read_value(in);
    FUZZ_CHECK(back.has_value() && in.at_end());
    FUZZ_CHECK(back->tag == v.tag);
    (void)value_text(v);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes = fuzz::as_text(data, size);
  // The raw bytes through every service decoder, as if a header had been in front.
  if (auto w = decode_who_is(bytes)) FUZZ_CHECK(decode_who_is(encode_who_is(*w)).has_value());
  if (auto i = decode_i_am(bytes)) FUZZ_CHECK(decode_i_am(encode_i_am(*i)).has_value());
  if (auto r = decode_read_property(bytes)) FUZZ_CHECK(decode_read_property(encode_read_property(*r)) == r);
  if (auto a = decode_read_property_ack(bytes)) {
    check_values(a->values);
    FUZZ_CHECK(decode_read_property_ack(encode_read_property_ack(a->ref, a->values)).has_value());
  }
  if (auto w = decode_write_property(bytes)) {
    check_values(w->values);
    FUZZ_CHECK(decode_write_property(encode_write_property(*w)).has_value());
  }
  if (auto specs = decode_read_property_multiple(bytes))
    FUZZ_CHECK(decode_read_property_multiple(encode_read_property_multiple(*specs)).has_value());
  if (auto results = decode_read_property_multiple_ack(bytes)) {
    for (const Property_Result& r : *results) check_values(r.values);
    FUZZ_CHECK(decode_read_property_multiple_ack(encode_read_property_multiple_ack(*results)).has_value());
  }
  if (auto e = decode_error(bytes)) (void)error_text(*e);

  // The whole datagram as the client and a device receive it.
  const std::optional<Message> m = decode_message(bytes, {0x7F000002, 47808});
  if (!m) return 0;
  FUZZ_CHECK(m->apdu.service_data.size() <= size);
  FUZZ_CHECK(!m->from.routed || m->from.routed->mac.size() <= 7);
  const std::string apdu = encode_apdu(m->apdu);
  const std::optional<Apdu> again = decode_apdu(apdu);
  FUZZ_CHECK(again.has_value() && again->type == m->apdu.type && again->invoke_id == m->apdu.invoke_id);
  return 0;
}
