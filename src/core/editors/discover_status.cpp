/*
 * Picks the status line for a finished Who-Is or object read by testing the outcomes in order of
 * precedence. The first match wins, so a failure or cancel hides any device count, and the success
 * text comes last.
 */
#include "core/editors/discover_status.h"

#include <algorithm>

#include "core/project/bacnet_vocabulary.h"
#include "core/texts/own_texts.h"

namespace mosaicor {

namespace own = texts::own;

Status_Text who_is_status(const Who_Is_Outcome& o) {
  using R = bacnet::Registration::Outcome;
  // No registration counts as Done, so the registration tests below pass over it.
  const R registration = o.registration ? o.registration->outcome : R::Done;
  if (!o.failure.empty()) return {own::kBacnetPortFailed, {o.failure}};
  if (o.cancelled || registration == R::Cancelled) return {own::kDiscoverCancelled, {}};
  if (registration == R::Refused) return {own::kDiscoverBbmdRefused, {o.bbmd}};
  if (registration == R::No_Answer) return {own::kDiscoverBbmdNoAnswer, {o.bbmd}};
  // Any other outcome lands here; o.registration is set, since its absence was mapped to Done.
  if (registration != R::Done) return {own::kBacnetPortFailed, {o.registration->message}};
  if (o.devices == 0) return {own::kDiscoverNoDevice, {}};
  // With 3 names unread among 10 devices, %1 is "3" and %2 is "10".
  if (o.names_unread > 0)
    return {own::kDiscoverNamesUnread, {std::to_string(o.names_unread), std::to_string(o.devices)}};
  return {own::kDiscoverDevicesFound, {std::to_string(o.devices)}};
}

std::optional<Status_Text> objects_status(const std::string& failure, const bacnet::Device_Objects& read) {
  if (!failure.empty()) return Status_Text{own::kBacnetPortFailed, {failure}};
  const bacnet::Object_List_Read& list = read.list;
  if (list.outcome == bacnet::Outcome::Cancelled) return Status_Text{own::kDiscoverCancelled, {}};
  if (list.outcome != bacnet::Outcome::Ack)
    return Status_Text{own::kDiscoverListFailed,
                       {bacnet::outcome_text(list.outcome, list.error, list.reason, list.message)}};
  // The list itself arrived, but reading stopped afterwards; the reason fills the same text as a
  // failed list.
  if (read.stopped) return Status_Text{own::kDiscoverListFailed, {*read.stopped}};
  // none_of is true for an empty range, so a device with no objects also gets this text.
  if (std::none_of(read.objects.begin(), read.objects.end(),
                   [](const bacnet::Object_Info& i) { return is_known_ede_object_type(i.id.type); }))
    return Status_Text{own::kDiscoverNoKnownObjects, {}};
  return std::nullopt;
}

}  // namespace mosaicor
