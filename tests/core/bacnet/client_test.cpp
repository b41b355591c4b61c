// The transaction layer and the object-list reader against a device kept in memory, which
// answers through a fake datagram port: invoke ids, retries, the bound on requests in
// flight, and each fallback of the object-list read.
#include <gtest/gtest.h>

#include <deque>
#include <thread>

#include "core/bacnet/client.h"
#include "core/bacnet/object_list.h"

namespace mosaicor::bacnet {
namespace {

const Ip_Endpoint kDevice{0x7F000002, 47808};
constexpr std::uint32_t kInstance = 77;

// A device of `count` Analog Values whose behaviour the test sets.
class Fake_Device final : public Datagram_Port {
 public:
  enum class Whole_List { Answer, Abort, Error, Drop };
  Whole_List whole_list = Whole_List::Answer;
  bool takes_multiple = true;
  bool multiple_silent = false;  // ReadPropertyMultiple never answered
  std::uint32_t claimed = 0;     // an object count that the elements...
  enum class Elements { Answer, Abort, Drop } elements = Elements::Answer;  // ...answer so
  int drop_first = 0;        // requests dropped before the device starts answering
  bool silent = false;
  std::uint32_t count = 0;
  std::size_t max_outstanding = 0;
  int requests = 0;
  std::size_t max_answer = 0;               // a ReadPropertyMultiple answer longer is aborted
  std::vector<std::size_t> multiple_sizes;  // objects asked by each ReadPropertyMultiple
  std::size_t longest_sent = 0;             // the longest ReadPropertyMultiple answer sent
  std::deque<Datagram> extra;  // delivered before the real answers

  // Works out the answer at once and queues it for receive(). Datagrams that do not decode, are no
  // confirmed request or go to another endpoint are counted and then ignored.
  Status send(std::string_view bytes, const Ip_Endpoint& to) override {
    ++requests;
    const std::optional<Message> m = decode_message(bytes, {0x7F000001, 50000});
    if (!m || m->apdu.type != Pdu_Type::Confirmed_Request || to != kDevice) return {};
    // The comma operator counts down and then returns an empty Status. With drop_first at 2, the
    // first two requests leave nothing queued and the third is answered.
    if (silent || drop_first > 0) return --drop_first, Status{};
    // An answer to be dropped is queued as an empty string, so it still counts towards
    // max_outstanding.
    outstanding_.push_back(answer(m->apdu));
    max_outstanding = std::max(max_outstanding, outstanding_.size());
    return {};
  }

  // Hands out the datagrams in extra first, then the queued answers in the order of their
  // requests.
  std::optional<Datagram> receive(std::chrono::milliseconds timeout) override {
    if (!extra.empty()) {
      Datagram d = extra.front();
      extra.pop_front();
      return d;
    }
    if (outstanding_.empty()) {
      // Sleeps for the whole timeout, as a blocked socket would. The client's clock moves on, and
      // a wait that the client fails to shorten shows up as lost time.
      std::this_thread::sleep_for(timeout);
      return std::nullopt;
    }
    std::string bytes = std::move(outstanding_.front());
    outstanding_.pop_front();
    // An empty entry stands for an answer that never came, so the next one is tried. The recursion
    // ends at a datagram or at an empty queue, and so sleeps at most once.
    if (bytes.empty()) return receive(timeout);
    return Datagram{std::move(bytes), kDevice};
  }

 private:
  // Type 2 is Analog Value. Instance numbers equal array positions, which lets a test check the
  // order of a list.
  Object_Id object(std::uint32_t i) const { return {2, i}; }

  std::string reply(const Apdu& a) { return encode_message(a, std::nullopt); }

  std::string answer(const Apdu& q) {
    const std::uint8_t id = q.invoke_id;
    if (q.service == service::kReadProperty) {
      const Property_Ref r = *decode_read_property(q.service_data);
      std::vector<Value> values;
      if (r.object == Object_Id{kDeviceType, kInstance} && r.property == property::kObjectList) {
        if (r.index == kWholeArray) {
          if (whole_list == Whole_List::Abort) return reply(abort_pdu(id, kAbortSegmentationNotSupported, true));
          if (whole_list == Whole_List::Error) return reply(error_pdu(id, q.service, encode_error({3, 0})));
          if (whole_list == Whole_List::Drop) return {};
          for (std::uint32_t i = 1; i <= count; ++i) values.push_back(Value::of_object(object(i)));
        } else if (r.index == 0) {
          values.push_back(Value::of_unsigned(claimed ? claimed : count));
        } else if (elements == Elements::Abort) {
          return reply(abort_pdu(id, kAbortSegmentationNotSupported, true));
        } else if (elements == Elements::Drop) {
          return {};
        } else {
          values.push_back(Value::of_object(object(r.index)));
        }
      } else if (r.object.type == 2 && r.object.instance >= 1 && r.object.instance <= count) {
        if (r.property == property::kObjectName) values.push_back(Value::of_text("AV" + std::to_string(r.object.instance)));
        else if (r.property == property::kUnits) values.push_back(Value::of_enumerated(62));
        else return reply(error_pdu(id, q.service, encode_error({2, 32})));
      } else {
        return reply(error_pdu(id, q.service, encode_error({1, 31})));
      }
      const std::string data = encode_read_property_ack(r, values);
      return reply(complex_ack(id, q.service, data));
    }
    if (q.service == service::kReadPropertyMultiple) {
      if (!takes_multiple) return reply(reject_pdu(id, kRejectUnrecognizedService));
      if (multiple_silent || (claimed && elements == Elements::Drop)) return {};
      if (claimed && elements == Elements::Abort) return reply(abort_pdu(id, kAbortSegmentationNotSupported, true));
      std::vector<Property_Result> results;
      const auto accesses = decode_read_property_multiple(q.service_data);
      multiple_sizes.push_back(accesses->size());
      for (const Read_Access& s : *accesses)
        for (const auto& p : s.properties) {
          Property_Result r;
          r.ref = {s.object, p.property, p.index};
          if (p.property == property::kObjectList) r.values.push_back(Value::of_object(object(p.index)));
          else if (p.property == property::kObjectName) r.values.push_back(Value::of_text("AV" + std::to_string(s.object.instance)));
          else if (p.property == property::kPriorityArray) r.values.assign(16, Value::null());
          else r.error = Error_Info{2, 32};
          results.push_back(r);
        }
      const std::string data = encode_read_property_multiple_ack(results);
      if (max_answer && data.size() + 3 > max_answer) return reply(abort_pdu(id, kAbortSegmentationNotSupported, true));
      longest_sent = std::max(longest_sent, data.size() + 3);
      return reply(complex_ack(id, q.service, data));
    }
    return reply(reject_pdu(id, kRejectUnrecognizedService));
  }

  std::deque<std::string> outstanding_;
};

// Short waits keep the tests fast. The counts below rest on these numbers: two retries make three
// attempts per request, and no more than 5 requests may be open at once.
Client_Options quick() {
  Client_Options o;
  o.timeout = std::chrono::milliseconds(30);
  o.retries = 2;
  o.max_in_flight = 5;
  return o;
}

const Device_Address kAddress{kDevice, std::nullopt};

TEST(BacnetClient, ObjectListByEveryRoute) {
  using W = Fake_Device::Whole_List;
  using M = Object_List_Read::Method;
  struct Case {
    W whole;
    bool multiple;
    M method;
  } cases[] = {
      {W::Answer, true, M::Whole},       {W::Abort, true, M::Batches},
      {W::Abort, false, M::One_By_One},  {W::Error, true, M::Batches},
      {W::Drop, false, M::One_By_One},  {W::Drop, true, M::One_By_One},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.whole) * 10 + c.multiple);
    Fake_Device device;
    // The whole list in one answer; the elements in more than two windows of requests.
    const std::uint32_t count = c.method == M::Whole ? 123 : 4321;
    device.count = count;
    device.whole_list = c.whole;
    // A device silent to ReadPropertyMultiple takes the route of one that refuses it.
    device.takes_multiple = c.multiple;
    device.multiple_silent = c.whole == W::Drop && c.multiple;
    Client client(device, quick());
    std::size_t last_done = 0, last_total = 0;
    const Object_List_Read r = read_object_list(client, kAddress, kInstance, 480, [&](std::size_t d, std::size_t t) {
      last_done = d;
      last_total = t;
    });
    ASSERT_EQ(r.outcome, Outcome::Ack) << r.message;
    EXPECT_EQ(r.method, c.method);
    ASSERT_EQ(r.objects.size(), count);
    for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(r.objects[i], (Object_Id{2, i + 1}));
    EXPECT_EQ(last_done, count);
    EXPECT_EQ(last_total, count);
    EXPECT_LE(device.max_outstanding, 5u);
  }
}

TEST(BacnetClient, RetriesThenGivesUp) {
  Fake_Device device;
  device.count = 1;
  device.drop_first = 2;  // the third attempt is answered
  Client client(device, quick());
  const Property_Read r = client.read_property(kAddress, {{2, 1}, property::kObjectName});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.values.at(0).bytes, "AV1");
  EXPECT_EQ(device.requests, 3);

  Fake_Device silent;
  silent.silent = true;
  Client gives_up(silent, quick());
  EXPECT_EQ(gives_up.read_property(kAddress, {{2, 1}, property::kObjectName}).outcome, Outcome::No_Answer);
  EXPECT_EQ(silent.requests, 3);  // one attempt and two retries
  // Comes after the request count is checked, because this read sends further requests to the same
  // device.
  EXPECT_EQ(read_object_list(gives_up, kAddress, kInstance).outcome, Outcome::No_Answer);
}

TEST(BacnetClient, AnswersOfOthersAreIgnored) {
  Fake_Device device;
  device.count = 1;
  Client client(device, quick());
  // Invoke id 1 is the next request's: the same id from another sender, and a Simple Ack
  // for a service nobody asked, do not end it.
  device.extra.push_back({encode_message(error_pdu(1, service::kReadProperty, encode_error({1, 31})), std::nullopt),
                          {0x7F000009, 47808}});
  device.extra.push_back({encode_message(simple_ack(1, service::kWriteProperty), std::nullopt), kDevice});
  device.extra.push_back({"\x81\x0A\x00\x05\x01", kDevice});  // malformed
  // All three extra datagrams arrive before the real answer. Had the first been accepted, the
  // outcome would be Error instead of the units.
  const Property_Read r = client.read_property(kAddress, {{2, 1}, property::kUnits});
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r.values.at(0).unsigned_value, 62u);
}

TEST(BacnetClient, ErrorsRejectsAndDetails) {
  Fake_Device device;
  device.count = 3;
  Client client(device, quick());
  // Instance 99 lies above the count of 3, so the device answers with unknown object.
  const Property_Read unknown = client.read_property(kAddress, {{2, 99}, property::kPresentValue});
  EXPECT_EQ(unknown.outcome, Outcome::Error);
  EXPECT_EQ(unknown.error, (Error_Info{1, 31}));
  // The device does not implement WriteProperty and rejects it whatever the content, so an empty
  // request is enough.
  EXPECT_EQ(client.write_property(kAddress, {}).outcome, Outcome::Reject);

  for (bool multiple : {true, false}) {
    device.takes_multiple = multiple;
    const std::vector<Object_Info> infos =
        read_object_details(client, kAddress, {{2, 1}, {2, 2}, {2, 3}});
    ASSERT_EQ(infos.size(), 3u);
    for (const Object_Info& i : infos) {
      EXPECT_TRUE(i.answered);
      EXPECT_EQ(i.name, "AV" + std::to_string(i.id.instance));
      // The device has no descriptions and reports an error for them; the field stays empty and
      // the object still counts as answered.
      EXPECT_TRUE(i.description.empty());
    }
    // Priorities only through ReadPropertyMultiple, units only through ReadProperty here.
    EXPECT_EQ(infos[0].commandable, multiple);
    EXPECT_EQ(infos[0].units.has_value(), !multiple);
  }
}

// The details' requests grow while the answers fit the device's APDU, and shrink again when a
// device aborts an answer it cannot send whole; every object is read either way.
TEST(BacnetClient, DetailRequestsAreSizedByTheAnswers) {
  std::vector<Object_Id> ids;
  for (std::uint32_t i = 1; i <= 200; ++i) ids.push_back({2, i});
  for (std::size_t max_answer : {std::size_t{0}, std::size_t{300}}) {
    SCOPED_TRACE(max_answer);
    Fake_Device device;
    device.count = 200;
    device.max_answer = max_answer;
    Client client(device, quick());
    const std::vector<Object_Info> infos = read_object_details(client, kAddress, ids, 1476);
    for (const Object_Info& i : infos) {
      EXPECT_TRUE(i.answered) << i.id.instance;
      EXPECT_EQ(i.name, "AV" + std::to_string(i.id.instance));
      EXPECT_TRUE(i.commandable);
    }
    const std::size_t largest = *std::max_element(device.multiple_sizes.begin(), device.multiple_sizes.end());
    EXPECT_LE(device.longest_sent, 1476u * 3 / 4);
    if (max_answer == 0) {
      // About 55 bytes an object: from 3 objects (the estimate) to 20 a request.
      EXPECT_EQ(device.multiple_sizes.front(), 3u);
      EXPECT_EQ(largest, 20u);
      EXPECT_LT(device.multiple_sizes.size(), 20u);
    } else {
      // A device that says 1476 but cannot send more than 300 bytes: requests that fit it.
      // The aborted requests' objects are asked again in requests of the size that passed.
      EXPECT_LE(device.longest_sent, max_answer);
      EXPECT_EQ(device.multiple_sizes.back(), 3u);
      EXPECT_LT(device.multiple_sizes.size(), 90u);
    }
  }
}

TEST(BacnetClient, ElementReadsStopAtTheFirstHopelessAnswerOrASilentRun) {
  using E = Fake_Device::Elements;
  struct Case {
    E elements;
    Outcome outcome;
    int most_requests;  // whole list, count, probe, then the elements
  } cases[] = {
      // One Abort ends it: the others in flight do not count.
      {E::Abort, Outcome::Abort, 3 + 5},
      // Ten unanswered in a row (three attempts each), with five in flight.
      {E::Drop, Outcome::No_Answer, 3 * (3 + kSilentRunLimit + 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.elements));
    Fake_Device device;
    device.count = 3;
    device.claimed = kMaxObjects;
    device.elements = c.elements;
    device.whole_list = Fake_Device::Whole_List::Abort;
    Client client(device, quick());
    std::size_t last_done = 0, last_total = 0;
    const Object_List_Read r = read_object_list(client, kAddress, kInstance, 1476, [&](std::size_t d, std::size_t t) {
      last_done = d;
      last_total = t;
    });
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_LE(device.requests, c.most_requests);
    // The progress says what was asked and ended, not the count the device claimed.
    EXPECT_EQ(last_total, kMaxObjects);
    EXPECT_LE(last_done, static_cast<std::size_t>(c.most_requests));
    // The count set a bound of its own on the client.
    ASSERT_TRUE(client.deadline());
  }
}

TEST(BacnetClient, UnusableAnswersSayWhatWasWrong) {
  Fake_Device device;
  device.count = 3;
  // One above the limit, which must be refused with a message naming both numbers; the expected
  // text changes with kMaxObjects.
  device.claimed = kMaxObjects + 1;
  device.whole_list = Fake_Device::Whole_List::Abort;
  Client client(device, quick());
  const Object_List_Read r = read_object_list(client, kAddress, kInstance);
  EXPECT_EQ(outcome_text(r.outcome, r.error, r.reason, r.message),
            "unusable answer (an object count of 100001, above the 100000 objects that can be read)");

  // An Error whose class and code cannot be decoded (invoke id 1 is the next request's).
  Fake_Device garbled;
  // Keeps the device from answering by itself, so the garbled Error is the only datagram the
  // client gets.
  garbled.silent = true;
  garbled.extra.push_back({encode_message(error_pdu(1, service::kReadProperty, "\xFF"), std::nullopt), kDevice});
  Client asks(garbled, quick());
  const Property_Read e = asks.read_property(kAddress, {{2, 1}, property::kObjectName});
  EXPECT_EQ(outcome_text(e.outcome, e.error, e.reason, e.message), "unusable answer (an Error answer without a readable error class and code)");
}

TEST(BacnetClient, ADeadlineEndsEveryWait) {
  Fake_Device silent;
  silent.silent = true;
  Client_Options slow = quick();
  slow.timeout = std::chrono::seconds(5);
  Client client(silent, slow);
  // The deadline is a point in time, not a duration. At 50 ms it falls long before the 5 s
  // timeout, so it must be what ends the reads.
  client.set_deadline(Client::Clock::now() + std::chrono::milliseconds(50));
  const std::vector<Property_Read> reads =
      client.read_properties(kAddress, {{{2, 1}, property::kObjectName}, {{2, 2}, property::kObjectName}});
  for (const Property_Read& r : reads) {
    EXPECT_EQ(r.outcome, Outcome::No_Answer);
    EXPECT_EQ(r.message, Client::kDeadlineMessage);
  }
  // The deadline has passed by now, so collecting must end without using the 5 s it is given.
  EXPECT_TRUE(client.collect_i_ams(std::chrono::seconds(5)).empty());
  EXPECT_EQ(silent.requests, 2);  // no retry after the deadline
}

TEST(BacnetClient, CancelEndsTheWaitPromptly) {
  Fake_Device silent;
  silent.silent = true;
  Client_Options slow = quick();
  slow.timeout = std::chrono::seconds(5);
  Client client(silent, slow);
  // Set before the first request, so both reads must notice the flag without an answer or a
  // timeout to wake them.
  std::atomic<bool> cancel{true};
  client.set_cancel_flag(&cancel);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(client.read_property(kAddress, {{2, 1}, property::kObjectName}).outcome, Outcome::Cancelled);
  EXPECT_EQ(read_object_list(client, kAddress, kInstance).outcome, Outcome::Cancelled);
  // The fake port sleeps as long as it is told to, so a single full 5 s wait would break this
  // limit.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

}  // namespace
}  // namespace mosaicor::bacnet
