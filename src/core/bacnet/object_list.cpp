#include "core/bacnet/object_list.h"

#include <algorithm>
#include <functional>

namespace mosaicor::bacnet {
namespace {

// Bytes of a ReadPropertyMultiple answer per object-list element, and per object's details
// before an answer shows them (a name and a description of usual length, units, sixteen
// priorities).
constexpr std::uint32_t kBytesPerElement = 12;
constexpr std::uint32_t kBytesPerObjectDetails = 280;
constexpr std::uint32_t kMaxElementsPerBatch = 50;
// Element requests go out in windows of about this many elements: memory and progress follow
// what the device answered, not the count it claims.
constexpr std::uint32_t kElementsPerWindow = 2000;
// The details of at most this many objects a request, each asking at most this many bytes.
constexpr std::size_t kMaxObjectsPerRequest = 64;
constexpr std::size_t kRequestBytesPerObject = 20;
// Answers are sized to fill at most this share of the device's APDU (names differ in length).
constexpr std::size_t kAnswerFill = 3;  // quarters

bool has_units(std::uint16_t type) {
  switch (type) {
    case 0: case 1: case 2: case 12: case 23: case 24: case 45: case 46: case 48: return true;
    default: return false;
  }
}

Object_List_Read failed(Outcome outcome, const Error_Info& e, std::uint8_t reason, std::string message) {
  Object_List_Read r;
  r.outcome = outcome;
  r.error = e;
  r.reason = reason;
  r.message = std::move(message);
  return r;
}

// An answer too large for the device (Abort: segmentation not supported, buffer overflow,
// APDU too long) or a request it refuses: smaller requests may pass.
bool too_large(const Multiple_Read& m) { return m.outcome == Outcome::Abort || m.outcome == Outcome::Reject; }

// How many objects' details a request may ask when the largest answer seen for one object
// took `bytes_per_object`: the answer fills at most kAnswerFill quarters of the APDU and the
// request fits in it too.
std::size_t objects_per_request(std::uint32_t max_apdu, std::size_t bytes_per_object) {
  const std::size_t room = max_apdu > 8 ? max_apdu - 8 : 1;
  const std::size_t by_answer = room * kAnswerFill / 4 / std::max<std::size_t>(bytes_per_object, 1);
  const std::size_t by_request = room / kRequestBytesPerObject;
  return std::clamp<std::size_t>(std::min(by_answer, by_request), 1, kMaxObjectsPerRequest);
}

// A service the device does not do: fall back to the plain one.
bool refused_service(const Multiple_Read& m) {
  // Silence is left out on purpose: a device that does not answer has not refused, and asking it
  // again in smaller pieces would only add waits.
  return m.outcome == Outcome::Reject || m.outcome == Outcome::Error || m.outcome == Outcome::Abort;
}

// An answer that a further request for another element will not mend.
bool hopeless(Outcome o) {
  return o == Outcome::Reject || o == Outcome::Error || o == Outcome::Abort || o == Outcome::Bad_Answer ||
         o == Outcome::Send_Failed;
}

// Stops the element reads at the first hopeless answer or a run of silence.
Client::Stop element_stop() {
  // The lambda is mutable because the silence counter inside it changes with each result. Each
  // call of element_stop makes a fresh counter, so one phase of reads does not inherit the silence
  // of another.
  return [silent = Silent_Run_Stop(kSilentRunLimit)](const Confirmed_Result& r) mutable {
    return hopeless(r.outcome) || silent(r);
  };
}

// The result to report of reads that a stop may have ended: the first that failed for a
// reason of its own (those after a stop come out Cancelled), else the first not Ack.
template <typename Read>
const Read* first_failure(const std::vector<Read>& reads) {
  // Remembered but not returned at once: a later entry may hold the real cause. With Ack,
  // Cancelled, Abort the result is the Abort; with Ack, Cancelled it is the Cancelled one. A null
  // return means that all reads were Ack.
  const Read* cancelled = nullptr;
  for (const Read& r : reads) {
    if (r.outcome == Outcome::Ack) continue;
    if (r.outcome != Outcome::Cancelled) return &r;
    if (!cancelled) cancelled = &r;
  }
  return cancelled;
}

// The client waits no longer than `limit` from now (an earlier deadline stays).
void limit_deadline(Client& client, std::chrono::milliseconds limit) {
  // Only ever shortens the time left, so a tighter deadline set by the caller survives.
  const auto until = Client::Clock::now() + limit;
  if (!client.deadline() || until < *client.deadline()) client.set_deadline(until);
}

std::vector<Property_Ref> detail_refs(const Object_Id& id) {
  std::vector<Property_Ref> refs{{id, property::kObjectName}, {id, property::kDescription}};
  // Properties the object type is not expected to have are not asked for, which saves a request
  // each when the reads go one by one.
  if (has_units(id.type)) refs.push_back({id, property::kUnits});
  if (id.type != kDeviceType) refs.push_back({id, property::kPriorityArray});
  return refs;
}

void take(Object_Info& info, std::uint32_t prop, const std::vector<Value>& values) {
  // Set before the values are looked at: an empty or wrongly typed answer still shows that the
  // device knows the object. The field concerned then keeps its default.
  info.answered = true;
  if (values.empty()) return;
  const Value& v = values.front();
  switch (prop) {
    case property::kObjectName:
      if (v.tag == App_Tag::Character_String) info.name = v.bytes;
      break;
    case property::kDescription:
      if (v.tag == App_Tag::Character_String) info.description = v.bytes;
      break;
    case property::kUnits:
      if (v.tag == App_Tag::Enumerated) info.units = static_cast<std::uint32_t>(v.unsigned_value);
      break;
    case property::kPriorityArray:
      // The presence of a value is enough; the priorities themselves are not kept. An empty answer
      // has already returned above and leaves the flag false.
      info.commandable = true;
      break;
  }
}

// The elements of an object list of `n` objects, after its count: in ReadPropertyMultiple
// batches when the device takes them (`probe` tells), else one ReadProperty each.
class List_Elements {
 public:
  List_Elements(Client& client, const Device_Address& to, const Object_Id& device, std::uint32_t n,
                std::uint32_t max_apdu, const Client::Progress& progress)
      : client_(client), to_(to), device_(device), n_(n),
        batch_(std::clamp<std::uint32_t>(max_apdu > 40 ? (max_apdu - 40) / kBytesPerElement : 1, 1,
                                         kMaxElementsPerBatch)),
        progress_(progress) {
    r_.outcome = Outcome::Ack;
  }

  // The first batch; a failure that ends the reading, or nullopt (then `batches` says how on).
  std::optional<Object_List_Read> probe() {
    const Multiple_Read probe = client_.read_property_multiple(to_, {spec_of(1)}).front();
    if (probe.outcome == Outcome::Cancelled || probe.outcome == Outcome::Send_Failed || client_.past_deadline())
      return failed(probe.outcome, probe.error, probe.reason, probe.message);
    batches_ = probe.outcome == Outcome::Ack;
    if (!batches_) return std::nullopt;
    r_.objects.resize(std::min(n_, batch_));
    for (const Property_Result& p : probe.results)
      if (!store(p)) return element_failed(Outcome::Ack, {}, 0, {});
    if (probe.results.size() != std::min(n_, batch_)) return element_failed(Outcome::Ack, {}, 0, {});
    if (progress_) progress_(probe.results.size(), n_);
    return std::nullopt;
  }
  bool batches() const { return batches_; }

  // The batches after the probe's, in windows.
  Object_List_Read read_batches() {
    r_.method = Object_List_Read::Method::Batches;
    const std::uint32_t per_window = std::max(1u, kElementsPerWindow / batch_) * batch_;
    for (std::uint32_t window = 1 + batch_; window <= n_; window += per_window) {
      const std::uint32_t last = static_cast<std::uint32_t>(std::min<std::uint64_t>(n_, std::uint64_t{window} + per_window - 1));
      std::vector<std::vector<Read_Access>> requests;
      for (std::uint32_t first = window; first <= last; first += batch_) requests.push_back(spec_of(first));
      r_.objects.resize(last);
      const auto reads = client_.read_property_multiple(
          to_, requests,
          [&](std::size_t done, std::size_t) {
            if (progress_) progress_(std::min<std::size_t>(last, window - 1 + done * batch_), n_);
          },
          std::ref(stop_));
      if (const Multiple_Read* m = first_failure(reads))
        return element_failed(m->outcome, m->error, m->reason, m->message);
      for (std::size_t i = 0; i < reads.size(); ++i) {
        const Multiple_Read& m = reads[i];
        const std::size_t expected = std::min<std::size_t>(batch_, n_ - (window + batch_ * i) + 1);
        if (m.results.size() != expected) return element_failed(Outcome::Ack, {}, 0, {});
        for (const Property_Result& p : m.results)
          if (!store(p)) return element_failed(Outcome::Ack, {}, 0, {});
      }
    }
    return std::move(r_);
  }

  Object_List_Read read_one_by_one() {
    r_.method = Object_List_Read::Method::One_By_One;
    for (std::uint32_t window = 1; window <= n_; window += kElementsPerWindow) {
      const std::uint32_t last = std::min(n_, window + kElementsPerWindow - 1);
      std::vector<Property_Ref> refs;
      refs.reserve(last - window + 1);
      for (std::uint32_t i = window; i <= last; ++i) refs.push_back({device_, property::kObjectList, i});
      const std::vector<Property_Read> reads = client_.read_properties(
          to_, refs, [&](std::size_t done, std::size_t) { if (progress_) progress_(window - 1 + done, n_); },
          std::ref(stop_));
      if (const Property_Read* e = first_failure(reads))
        return element_failed(e->outcome, e->error, e->reason, e->message);
      for (const Property_Read& e : reads) {
        if (e.values.size() != 1 || e.values[0].tag != App_Tag::Object_Id) return element_failed(Outcome::Ack, {}, 0, {});
        r_.objects.push_back(e.values[0].object);
      }
    }
    return std::move(r_);
  }

 private:
  std::vector<Read_Access> spec_of(std::uint32_t first) const {
    Read_Access s{device_, {}};
    for (std::uint32_t i = first; i < std::min(n_ + 1, first + batch_); ++i)
      s.properties.push_back({property::kObjectList, i});
    return std::vector<Read_Access>{s};
  }
  bool store(const Property_Result& p) {
    if (p.error || p.values.size() != 1 || p.values[0].tag != App_Tag::Object_Id || p.ref.index < 1 ||
        p.ref.index > r_.objects.size())
      return false;
    r_.objects[p.ref.index - 1] = p.values[0].object;
    return true;
  }
  static Object_List_Read element_failed(Outcome o, const Error_Info& e, std::uint8_t reason, const std::string& m) {
    return failed(o == Outcome::Ack ? Outcome::Bad_Answer : o, e, reason,
                  m.empty() && o == Outcome::Ack ? "the device gave a wrong object-list element" : m);
  }

  Client& client_;
  const Device_Address& to_;
  const Object_Id device_;
  const std::uint32_t n_;
  const std::uint32_t batch_;
  const Client::Progress& progress_;
  Client::Stop stop_ = element_stop();  // one run of silence across the windows
  bool batches_ = false;
  Object_List_Read r_;
};

// The details of a device's objects: ReadPropertyMultiple in requests sized by the answers
// (the largest answer for one object seen so far sizes the next requests, growing at most
// twice a round; an Abort or Reject halves them), then one ReadProperty per property for the
// objects the device would not read so.
class Object_Details {
 public:
  using Groups = std::vector<std::vector<std::size_t>>;

  Object_Details(Client& client, const Device_Address& to, const std::vector<Object_Id>& objects,
                 std::uint32_t max_apdu, const Client::Progress& progress)
      : client_(client), to_(to), objects_(objects), max_apdu_(max_apdu), progress_(progress),
        infos_(objects.size()) {
    for (std::size_t i = 0; i < objects.size(); ++i) infos_[i].id = objects[i];
    per_request_ = fitting();
  }

  std::vector<Object_Info> take_infos() { return std::move(infos_); }

  bool first_group_says_multiple() {
    refused_ = run_multiple(take_groups(1, per_request_), multiple_);
    if (!multiple_ && refused_.size() > 1) {
      run_multiple({{refused_.front()}}, multiple_);
      if (multiple_) refused_.erase(refused_.begin());
    }
    return multiple_;
  }

  // Rounds of as many requests as may wait at once, each sized by the answers before it; the
  // objects left for reading property by property.
  std::vector<std::size_t> read_multiple() {
    const auto round = static_cast<std::size_t>(std::max(1, client_.options().max_in_flight));
    while (next_ < objects_.size() && !stopped_ && !client_.cancelled() && !client_.past_deadline()) {
      per_request_ = std::min({fitting(), ceiling_, std::max<std::size_t>(per_request_, 1) * 2});
      std::vector<std::size_t> again = run_multiple(take_groups(round, per_request_), multiple_);
      refused_.insert(refused_.end(), again.begin(), again.end());
    }
    // Objects of refused requests again, in requests of the size that passed, then alone; what
    // is refused alone is read property by property.
    if (!refused_.empty() && !stopped_ && per_request_ > 1) {
      Groups regrouped;
      for (std::size_t k = 0; k < refused_.size(); k += per_request_)
        regrouped.emplace_back(refused_.begin() + static_cast<std::ptrdiff_t>(k),
                               refused_.begin() + static_cast<std::ptrdiff_t>(std::min(refused_.size(), k + per_request_)));
      refused_ = run_multiple(regrouped, multiple_);
    }
    if (!refused_.empty() && !stopped_) return run_multiple(singles(refused_), multiple_);
    return {};
  }

  // The objects no answer reached (a device without ReadPropertyMultiple).
  std::vector<std::size_t> unanswered() const {
    std::vector<std::size_t> plain;
    for (std::size_t i = 0; i < objects_.size(); ++i)
      if (!infos_[i].answered) plain.push_back(i);
    return plain;
  }

  // One ReadProperty per property.
  void read_plain(const std::vector<std::size_t>& plain) {
    std::vector<Property_Ref> refs;
    std::vector<std::size_t> owner;
    for (std::size_t i : plain)
      for (const Property_Ref& ref : detail_refs(objects_[i])) {
        refs.push_back(ref);
        owner.push_back(i);
      }
    const std::size_t before = finished_;
    const auto reads = client_.read_properties(
        to_, refs,
        [&](std::size_t d, std::size_t total) {
          if (progress_) progress_(before + (plain.size() * d) / total, objects_.size());
        },
        Silent_Run_Stop(kSilentRunLimit));
    for (std::size_t k = 0; k < refs.size(); ++k) {
      if (reads[k].ok()) take(infos_[owner[k]], refs[k].property, reads[k].values);
      else if (reads[k].outcome == Outcome::Error) infos_[owner[k]].answered = true;
    }
  }

 private:
  std::size_t fitting() const {
    return objects_per_request(max_apdu_, largest_answer_.value_or(kBytesPerObjectDetails));
  }
  static std::size_t measure(const std::vector<Property_Result>& results, const Object_Id& id) {
    std::vector<Property_Result> own;
    for (const Property_Result& p : results)
      if (p.ref.object == id) own.push_back(p);
    return encode_read_property_multiple_ack(own).size();
  }
  static Groups singles(const std::vector<std::size_t>& list) {
    Groups g;
    for (std::size_t i : list) g.push_back({i});
    return g;
  }
  // The next `count` groups of `size` objects.
  Groups take_groups(std::size_t count, std::size_t size) {
    Groups groups;
    for (; groups.size() < count && next_ < objects_.size(); next_ += size) {
      groups.emplace_back();
      for (std::size_t j = next_; j < std::min(objects_.size(), next_ + size); ++j) groups.back().push_back(j);
    }
    return groups;
  }

  // ReadPropertyMultiple, one request per group of objects; returns the objects of the
  // groups the device refused, and whether it answered any group.
  std::vector<std::size_t> run_multiple(const Groups& groups, bool& any_ack) {
    std::vector<std::vector<Read_Access>> requests;
    for (const auto& group : groups) {
      std::vector<Read_Access> specs;
      for (std::size_t i : group) {
        Read_Access s{objects_[i], {}};
        for (const Property_Ref& ref : detail_refs(objects_[i])) s.properties.push_back({ref.property, kWholeArray});
        specs.push_back(std::move(s));
      }
      requests.push_back(std::move(specs));
    }
    const std::size_t before = finished_;
    const auto reads = client_.read_property_multiple(
        to_, requests,
        [&](std::size_t done, std::size_t) {
          if (progress_) progress_(std::min(objects_.size(), before + done * groups.front().size()), objects_.size());
        },
        std::ref(silent_));
    std::vector<std::size_t> refused;
    for (std::size_t g = 0; g < groups.size(); ++g) {
      if (reads[g].outcome != Outcome::Ack) {
        if (reads[g].outcome == Outcome::Cancelled) stopped_ = true;
        if (refused_service(reads[g])) refused.insert(refused.end(), groups[g].begin(), groups[g].end());
        if (too_large(reads[g]) && groups[g].size() > 1)
          ceiling_ = per_request_ = std::min(ceiling_, std::max<std::size_t>(1, groups[g].size() / 2));
        continue;
      }
      any_ack = true;
      for (std::size_t i : groups[g]) {
        infos_[i].answered = true;
        ++finished_;
        largest_answer_ = std::max(largest_answer_.value_or(0), measure(reads[g].results, objects_[i]));
        for (const Property_Result& p : reads[g].results)
          if (p.ref.object == objects_[i] && !p.error) take(infos_[i], p.ref.property, p.values);
      }
    }
    return refused;
  }

  Client& client_;
  const Device_Address& to_;
  const std::vector<Object_Id>& objects_;
  const std::uint32_t max_apdu_;
  const Client::Progress& progress_;
  std::vector<Object_Info> infos_;
  std::size_t finished_ = 0;
  std::optional<std::size_t> largest_answer_;  // none measured yet: the estimate
  std::size_t per_request_ = 1;
  std::size_t ceiling_ = kMaxObjectsPerRequest;  // below the smallest request found too large
  std::size_t next_ = 0;
  std::vector<std::size_t> refused_;
  bool multiple_ = false;
  bool stopped_ = false;
  // One stop for every round: a device gone silent ends the reads whichever round it is in.
  Silent_Run_Stop silent_{kSilentRunLimit};
};

}  // namespace

std::chrono::milliseconds objects_time_bound(std::size_t objects, const Client_Options& options) {
  // The first try counts too, hence the added one. With a timeout of 1 s and 2 retries a request
  // may wait 3 s, so 1000 objects get 30 s + 50 s = 80 s.
  const auto request_wait = options.timeout * (options.retries + 1);
  return 10 * request_wait + std::chrono::milliseconds(50) * static_cast<long>(objects);
}

Object_List_Read read_object_list(Client& client, const Device_Address& to, std::uint32_t device_instance,
                                  std::uint32_t max_apdu, const Client::Progress& progress) {
  const Object_Id device{kDeviceType, device_instance};
  const Property_Read whole = client.read_property(to, {device, property::kObjectList});
  if (whole.ok()) {
    Object_List_Read r;
    r.outcome = Outcome::Ack;
    for (const Value& v : whole.values)
      if (v.tag == App_Tag::Object_Id) r.objects.push_back(v.object);
    if (progress) progress(r.objects.size(), r.objects.size());
    return r;
  }
  if (whole.outcome == Outcome::Cancelled || whole.outcome == Outcome::Send_Failed)
    return failed(whole.outcome, whole.error, whole.reason, whole.message);

  const Property_Read count = client.read_property(to, {device, property::kObjectList, 0});
  if (!count.ok()) return failed(count.outcome, count.error, count.reason, count.message);
  if (count.values.size() != 1 || count.values[0].tag != App_Tag::Unsigned)
    return failed(Outcome::Bad_Answer, {}, 0, "the object count is not one unsigned number");
  if (count.values[0].unsigned_value > kMaxObjects)
    return failed(Outcome::Bad_Answer, {}, 0,
                  "an object count of " + std::to_string(count.values[0].unsigned_value) + ", above the " +
                      std::to_string(kMaxObjects) + " objects that can be read");
  const auto n = static_cast<std::uint32_t>(count.values[0].unsigned_value);
  limit_deadline(client, objects_time_bound(n, client.options()));

  List_Elements elements(client, to, device, n, max_apdu, progress);
  // One batch first: it tells whether the device takes ReadPropertyMultiple. One that
  // refuses it, or leaves it unanswered, is read element by element.
  if (n > 0) {
    if (std::optional<Object_List_Read> failure = elements.probe()) return std::move(*failure);
  }
  return elements.batches() ? elements.read_batches() : elements.read_one_by_one();
}

std::vector<Object_Info> read_object_details(Client& client, const Device_Address& to,
                                             const std::vector<Object_Id>& objects, std::uint32_t max_apdu,
                                             const Client::Progress& progress) {
  Object_Details details(client, to, objects, max_apdu, progress);
  if (objects.empty()) return details.take_infos();
  // The first group tells whether the device takes ReadPropertyMultiple (and if a refusal
  // was only the size, the first object alone tells).
  std::vector<std::size_t> plain = details.first_group_says_multiple() ? details.read_multiple() : details.unanswered();
  if (!client.cancelled() && !plain.empty()) details.read_plain(plain);
  return details.take_infos();
}

}  // namespace mosaicor::bacnet
