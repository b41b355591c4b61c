/*
 * Turns service data into structs and back, on top of the tag functions. Encoders append to a
 * string in field order; decoders walk a Byte_Reader through the same order, so the sequence of
 * reads is the wire format. The reader's failure flag is the shared state: helpers set it on
 * malformed input, and a decoder may make several reads before testing it once. Successful decodes
 * that read any bytes end in finished, which also demands that no byte is left over.
 */
#include "core/bacnet/services.h"

#include "core/bacnet/tags.h"

namespace mosaicor::bacnet {
namespace {

// Bounds for lists read from one datagram.
constexpr std::size_t kMaxSpecs = 4096;

// The common last step of the decoders. A value that parsed well is still dropped when bytes
// follow it, so trailing data makes the whole message invalid.
template <typename T>
std::optional<T> finished(const Byte_Reader& in, T value) {
  if (!in.ok() || !in.at_end()) return std::nullopt;
  return value;
}

// A context tag carries the field number and not the data type, so an enumerated value has the
// same bytes as an unsigned one.
void put_context_enumerated(std::string& out, std::uint8_t number, std::uint32_t v) {
  put_context_unsigned(out, number, v);
}

// An empty result has two meanings. With the reader still ok the field is simply not next, which
// is normal for an optional one; with the reader failed the content was malformed or above 32
// bits. Callers reading an optional field must therefore test the reader afterwards, directly or
// through finished.
std::optional<std::uint32_t> read_u32_field(Byte_Reader& in, std::uint8_t number) {
  const std::optional<std::uint64_t> v = read_context_unsigned(in, number);
  if (v && *v > 0xFFFFFFFFu) return in.fail(), std::nullopt;
  return v ? std::optional<std::uint32_t>(static_cast<std::uint32_t>(*v)) : std::nullopt;
}

void put_ref(std::string& out, const Property_Ref& r) {
  put_context_object_id(out, 0, r.object.packed());
  put_context_enumerated(out, 1, r.property);
  // The whole property is expressed by leaving the index out; kWholeArray itself is not written.
  // Index 0 is a real index and is sent.
  if (r.index != kWholeArray) put_context_unsigned(out, 2, r.index);
}

std::optional<Property_Ref> read_ref(Byte_Reader& in) {
  Property_Ref r;
  const auto object = read_context_object_id(in, 0);
  const auto prop = read_u32_field(in, 1);
  // Both fields are mandatory, so a merely absent one is turned into a reader failure here.
  if (!object || !prop) return in.fail(), std::nullopt;
  r.object = Object_Id::unpacked(*object);
  r.property = *prop;
  // Without an index field r.index keeps its default, kWholeArray. A malformed index also skips
  // the assignment, and only the reader test that follows tells the two apart.
  if (const auto index = read_u32_field(in, 2)) r.index = *index;
  if (!in.ok()) return std::nullopt;
  return r;
}

void put_values(std::string& out, std::uint8_t number, const std::vector<Value>& values) {
  put_opening(out, number);
  for (const Value& v : values) put_value(out, v);
  put_closing(out, number);
}

bool read_opening(Byte_Reader& in, std::uint8_t number) {
  const std::optional<Tag> t = read_tag(in);
  if (!t || !t->is_opening(number)) return in.fail(), false;
  return true;
}

// A property reference followed by its values in context tag 3: the body of a ReadProperty
// answer and of a WriteProperty request alike.
struct Ref_And_Values {
  Property_Ref ref;
  Value_List list;
};
// Does not ask for the end of the data, because a WriteProperty request may go on with a priority
// after the closing tag. The callers check the end through finished.
std::optional<Ref_And_Values> read_ref_and_values(Byte_Reader& in) {
  const std::optional<Property_Ref> r = read_ref(in);
  if (!r || !read_opening(in, 3)) return std::nullopt;
  std::optional<Value_List> list = read_values_until_closing(in, 3);
  if (!list) return std::nullopt;
  return Ref_And_Values{*r, std::move(*list)};
}
std::string ref_and_values(const Property_Ref& r, const std::vector<Value>& values) {
  std::string out;
  put_ref(out, r);
  put_values(out, 3, values);
  return out;
}

// Only peeks, so a caller can try several field numbers in turn; it must then consume the opening
// tag itself.
bool next_is_opening(const Byte_Reader& in, std::uint8_t number) {
  const std::optional<Tag> t = peek_tag(in);
  return t && t->is_opening(number);
}

// Meant for tags whose content is held in unsigned_value, here Unsigned and Enumerated. A wrong
// type fails the reader, which lets callers read several fields in a row and test once.
std::optional<std::uint64_t> read_app_unsigned(Byte_Reader& in, App_Tag tag) {
  const std::optional<Value> v = read_value(in);
  if (!v || v->tag != tag) return in.fail(), std::nullopt;
  return v->unsigned_value;
}

}  // namespace

std::string encode_who_is(const Who_Is& w) {
  std::string out;
  // A range with only one limit set is encoded like no range at all, as empty data.
  if (w.low && w.high) {
    put_context_unsigned(out, 0, *w.low);
    put_context_unsigned(out, 1, *w.high);
  }
  return out;
}

std::optional<Who_Is> decode_who_is(std::string_view data) {
  Byte_Reader in(data);
  Who_Is w;
  // Empty data is the valid form without a range. Once any byte is present, both limits are
  // required.
  if (in.at_end()) return w;
  w.low = read_u32_field(in, 0);
  w.high = read_u32_field(in, 1);
  if (!w.low || !w.high || *w.low > kAnyInstance || *w.high > kAnyInstance) return std::nullopt;
  return finished(in, w);
}

std::string encode_i_am(const I_Am& i) {
  std::string out;
  put_value(out, Value::of_object({kDeviceType, i.device_instance}));
  put_value(out, Value::of_unsigned(i.max_apdu));
  put_value(out, Value::of_enumerated(i.segmentation));
  put_value(out, Value::of_unsigned(i.vendor_id));
  return out;
}

std::optional<I_Am> decode_i_am(std::string_view data) {
  Byte_Reader in(data);
  const std::optional<Value> device = read_value(in);
  if (!device || device->tag != App_Tag::Object_Id || device->object.type != kDeviceType)
    return std::nullopt;
  I_Am i;
  i.device_instance = device->object.instance;
  const auto max_apdu = read_app_unsigned(in, App_Tag::Unsigned);
  const auto segmentation = read_app_unsigned(in, App_Tag::Enumerated);
  const auto vendor = read_app_unsigned(in, App_Tag::Unsigned);
  // The reader test must stay first: if one of the three reads failed, its optional is empty and
  // the short circuit keeps it from being dereferenced. The upper bounds also make the narrowing
  // casts below lossless.
  if (!in.ok() || *max_apdu > 0xFFFFFFFFu || *segmentation > 3 || *vendor > 0xFFFF) return std::nullopt;
  i.max_apdu = static_cast<std::uint32_t>(*max_apdu);
  i.segmentation = static_cast<std::uint8_t>(*segmentation);
  i.vendor_id = static_cast<std::uint32_t>(*vendor);
  return finished(in, i);
}

std::string encode_read_property(const Property_Ref& r) {
  std::string out;
  put_ref(out, r);
  return out;
}

std::optional<Property_Ref> decode_read_property(std::string_view data) {
  Byte_Reader in(data);
  const std::optional<Property_Ref> r = read_ref(in);
  if (!r) return std::nullopt;
  return finished(in, *r);
}

std::string encode_read_property_ack(const Property_Ref& r, const std::vector<Value>& values) {
  return ref_and_values(r, values);
}

std::optional<Read_Property_Ack> decode_read_property_ack(std::string_view data) {
  Byte_Reader in(data);
  std::optional<Ref_And_Values> body = read_ref_and_values(in);
  if (!body) return std::nullopt;
  Read_Property_Ack a;
  a.ref = body->ref;
  a.values = std::move(body->list.values);
  a.skipped = body->list.skipped;
  a.items = std::move(body->list.items);
  return finished(in, std::move(a));
}

std::string encode_write_property(const Write_Property& w) {
  std::string out = ref_and_values(w.ref, w.values);
  if (w.priority) put_context_unsigned(out, 4, *w.priority);
  return out;
}

std::optional<Write_Property> decode_write_property(std::string_view data) {
  Byte_Reader in(data);
  std::optional<Ref_And_Values> body = read_ref_and_values(in);
  if (!body) return std::nullopt;
  Write_Property w;
  w.ref = body->ref;
  w.values = std::move(body->list.values);
  // An absent priority leaves w.priority unset, while a malformed one fails the reader and is
  // refused by finished. Values 0 and 17 are refused here, before the cast to eight bits could
  // turn 257 into 1.
  if (const auto p = read_u32_field(in, 4)) {
    if (*p < 1 || *p > 16) return std::nullopt;
    w.priority = static_cast<std::uint8_t>(*p);
  }
  return finished(in, std::move(w));
}

std::string encode_error(const Error_Info& e) {
  std::string out;
  put_value(out, Value::of_enumerated(e.error_class));
  put_value(out, Value::of_enumerated(e.error_code));
  return out;
}

namespace {
// Leaves the end of the data unchecked because the same pair also stands inside context tag 5 of a
// ReadPropertyMultiple answer, where a closing tag follows.
std::optional<Error_Info> read_error(Byte_Reader& in) {
  const auto error_class = read_app_unsigned(in, App_Tag::Enumerated);
  const auto error_code = read_app_unsigned(in, App_Tag::Enumerated);
  if (!in.ok() || *error_class > 0xFFFF || *error_code > 0xFFFF) return std::nullopt;
  return Error_Info{static_cast<std::uint32_t>(*error_class), static_cast<std::uint32_t>(*error_code)};
}
}  // namespace

std::optional<Error_Info> decode_error(std::string_view data) {
  Byte_Reader in(data);
  const std::optional<Error_Info> e = read_error(in);
  if (!e) return std::nullopt;
  return finished(in, *e);
}

std::string encode_read_property_multiple(const std::vector<Read_Access>& specs) {
  std::string out;
  for (const Read_Access& s : specs) {
    put_context_object_id(out, 0, s.object.packed());
    put_opening(out, 1);
    for (const auto& p : s.properties) {
      put_context_enumerated(out, 0, p.property);
      if (p.index != kWholeArray) put_context_unsigned(out, 1, p.index);
    }
    put_closing(out, 1);
  }
  return out;
}

std::optional<std::vector<Read_Access>> decode_read_property_multiple(std::string_view data) {
  Byte_Reader in(data);
  std::vector<Read_Access> specs;
  while (in.ok() && !in.at_end()) {
    Read_Access s;
    const auto object = read_context_object_id(in, 0);
    // The size test comes before the push, so 4096 objects are accepted and a further one refuses
    // the whole request instead of cutting the list short.
    if (!object || !read_opening(in, 1) || specs.size() >= kMaxSpecs) return std::nullopt;
    s.object = Object_Id::unpacked(*object);
    for (;;) {
      const std::optional<Tag> t = peek_tag(in);
      if (!t) return std::nullopt;
      if (t->is_closing(1)) {
        read_tag(in);
        break;
      }
      Read_Access::Item item;
      const auto prop = read_u32_field(in, 0);
      if (!prop || s.properties.size() >= kMaxSpecs) return std::nullopt;
      item.property = *prop;
      // Closing tag 1 of the property list has the same number as the index field but another
      // kind, so it is not mistaken for an index.
      if (const auto index = read_u32_field(in, 1)) item.index = *index;
      if (!in.ok()) return std::nullopt;
      s.properties.push_back(item);
    }
    // An object that asks for no property makes the whole request invalid, as does a request
    // without objects below.
    if (s.properties.empty()) return std::nullopt;
    specs.push_back(std::move(s));
  }
  if (specs.empty()) return std::nullopt;
  return finished(in, std::move(specs));
}

// Neighbouring results of one object share a group, and results are not sorted: objects in the
// order A, A, B, A give three groups. Callers that want one group per object must keep its results
// together.
std::string encode_read_property_multiple_ack(const std::vector<Property_Result>& results) {
  std::string out;
  // The index has no step here; the inner loop moves it. Its first pass always matches, since the
  // object was taken from that same result, so each group uses up at least one.
  for (std::size_t i = 0; i < results.size();) {
    const Object_Id object = results[i].ref.object;
    put_context_object_id(out, 0, object.packed());
    put_opening(out, 1);
    for (; i < results.size() && results[i].ref.object == object; ++i) {
      const Property_Result& r = results[i];
      put_context_enumerated(out, 2, r.ref.property);
      if (r.ref.index != kWholeArray) put_context_unsigned(out, 3, r.ref.index);
      if (r.error) {
        put_opening(out, 5);
        out += encode_error(*r.error);
        put_closing(out, 5);
      } else {
        put_values(out, 4, r.values);
      }
    }
    put_closing(out, 1);
  }
  return out;
}

// Repeats the object id in each result, so the grouping is lost but the order stays. Unlike the
// request decoder it accepts empty data, as an empty list, and an object without results adds
// nothing.
std::optional<std::vector<Property_Result>> decode_read_property_multiple_ack(std::string_view data) {
  Byte_Reader in(data);
  std::vector<Property_Result> results;
  while (in.ok() && !in.at_end()) {
    const auto object = read_context_object_id(in, 0);
    if (!object || !read_opening(in, 1)) return std::nullopt;
    for (;;) {
      const std::optional<Tag> t = peek_tag(in);
      if (!t) return std::nullopt;
      if (t->is_closing(1)) {
        read_tag(in);
        break;
      }
      Property_Result r;
      r.ref.object = Object_Id::unpacked(*object);
      const auto prop = read_u32_field(in, 2);
      // The limit counts results over all objects together, not per object.
      if (!prop || results.size() >= kMaxSpecs) return std::nullopt;
      r.ref.property = *prop;
      if (const auto index = read_u32_field(in, 3)) r.ref.index = *index;
      // Each result must carry either values in tag 4 or an error in tag 5; with neither, the
      // whole answer is refused, including results already read.
      if (next_is_opening(in, 4)) {
        read_tag(in);
        std::optional<Value_List> list = read_values_until_closing(in, 4);
        if (!list) return std::nullopt;
        // Only the values are kept here; the list's skipped count and items, which
        // decode_read_property_ack passes on, are dropped.
        r.values = std::move(list->values);
      } else if (next_is_opening(in, 5)) {
        read_tag(in);
        r.error = read_error(in);
        const std::optional<Tag> close = read_tag(in);
        if (!r.error || !close || !close->is_closing(5)) return std::nullopt;
      } else {
        return std::nullopt;
      }
      results.push_back(std::move(r));
    }
  }
  return finished(in, std::move(results));
}

}  // namespace mosaicor::bacnet
