#include <gtest/gtest.h>

#include "core/editors/discover_status.h"
#include "core/texts/own_texts.h"

namespace mosaicor {
namespace {

namespace own = texts::own;
using R = bacnet::Registration::Outcome;

TEST(DiscoverStatusTest, WhoIsSaysTheFirstThingThatWentWrongElseWhatWasFound) {
  struct Case {
    const char* name;
    Who_Is_Outcome outcome;
    Status_Text said;
  };
  const bacnet::Registration refused{R::Refused, "refused"};
  const Case cases[] = {
      {"port", {"address in use", std::nullopt, "", true, 2, 0}, {own::kBacnetPortFailed, {"address in use"}}},
      {"cancelled", {"", std::nullopt, "", true, 2, 0}, {own::kDiscoverCancelled, {}}},
      {"registration cancelled", {"", bacnet::Registration{R::Cancelled, "x"}, "10.0.0.1:47808", false, 0, 0},
       {own::kDiscoverCancelled, {}}},
      {"refused", {"", refused, "10.0.0.1:47808", false, 3, 0}, {own::kDiscoverBbmdRefused, {"10.0.0.1:47808"}}},
      {"no answer", {"", bacnet::Registration{R::No_Answer, "x"}, "10.0.0.1:47808", false, 0, 0},
       {own::kDiscoverBbmdNoAnswer, {"10.0.0.1:47808"}}},
      {"unreachable BBMD", {"", bacnet::Registration{R::Send_Failed, "no route"}, "10.0.0.1:47808", false, 0, 0},
       {own::kBacnetPortFailed, {"no route"}}},
      {"nobody", {"", std::nullopt, "", false, 0, 0}, {own::kDiscoverNoDevice, {}}},
      {"names unread", {"", std::nullopt, "", false, 7, 2}, {own::kDiscoverNamesUnread, {"2", "7"}}},
      {"found", {"", bacnet::Registration{R::Done, ""}, "10.0.0.1:47808", false, 7, 0},
       {own::kDiscoverDevicesFound, {"7"}}},
  };
  for (const Case& c : cases) EXPECT_EQ(who_is_status(c.outcome), c.said) << c.name;
}

TEST(DiscoverStatusTest, ObjectsAreAcceptedOnlyWhenTheListWasReadWithAKnownObject) {
  bacnet::Device_Objects read;
  read.list.outcome = bacnet::Outcome::Ack;
  read.objects = {{{300, 1}, "own type", "", std::nullopt, false, true}};
  EXPECT_EQ(objects_status("", read), (Status_Text{own::kDiscoverNoKnownObjects, {}}));
  read.objects.push_back({{0, 1}, "Temperature", "", 62u, false, true});
  EXPECT_EQ(objects_status("", read), std::nullopt);
  EXPECT_EQ(objects_status("address in use", read), (Status_Text{own::kBacnetPortFailed, {"address in use"}}));

  read.stopped = "the time for reading the objects ran out";
  EXPECT_EQ(objects_status("", read), (Status_Text{own::kDiscoverListFailed, {*read.stopped}}));
  read.list.outcome = bacnet::Outcome::Cancelled;
  EXPECT_EQ(objects_status("", read), (Status_Text{own::kDiscoverCancelled, {}}));
  read.list.outcome = bacnet::Outcome::No_Answer;
  const Status_Text failed = *objects_status("", read);
  EXPECT_EQ(failed.text, own::kDiscoverListFailed);
  EXPECT_EQ(failed.args, std::vector<std::string>{bacnet::outcome_text(bacnet::Outcome::No_Answer, {}, 0, "")});
}

}  // namespace
}  // namespace mosaicor
