// What the twin's SNMP agent serves to whom: the objects where the MIB puts them, each
// community's own rows, the SNMPv3 user, and the names it must refuse to pass on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/compiler/settings_block.h"
#include "tests/core/twin/twin_rows.h"
#include "core/twin/snmp_access.h"

namespace mosaicor::twin {
namespace {

TSNMP_Rec with_community(TSNMP_Rec rec, const char* community) {
  // At most 16 bytes are copied and no terminator is added, so a longer name is cut and the bytes
  // behind a shorter one stay as rec brought them.
  std::memcpy(rec.Community_Name.data(), community, std::min<std::size_t>(std::strlen(community), 16));
  return rec;
}

bool has(const std::vector<mib::Oid>& list, const mib::Oid& oid) {
  return std::find(list.begin(), list.end(), oid) != list.end();
}

TEST(TwinSnmpAccess, EachCommunityReachesItsOwnRows) {
  Twin_Banks banks;
  banks.settings.snmp_flags = snmp_flag::Version2;
  // "public" stands in rows 1 and 3 with "other" between them, so a community's rows need not be
  // neighbours, and one community must not gain the row in the middle.
  banks.snmp_reads = {with_community(test::snmp_int(0, 0, 16), "public"), with_community(test::snmp_string(2, 2), "other"),
                      with_community(test::snmp_int(4, 0, 16), "public")};
  banks.snmp_writes = {with_community(test::snmp_int(0, 0, 16), "private")};
  const Snmp_Access a = snmp_access(banks);
  // Four rows carry three different names: the repeated "public" is merged into one entry, and
  // read communities come before those of the write rows.
  ASSERT_EQ(a.communities.size(), 3u);
  EXPECT_TRUE(a.v2c);
  EXPECT_FALSE(a.v1);
  const Community_Access& pub = a.communities[0];
  EXPECT_EQ(pub.community, "public");
  EXPECT_TRUE(has(pub.readable, mib::read_value_oid(1)));
  EXPECT_TRUE(has(pub.readable, mib::trap_oid(3)));
  EXPECT_FALSE(has(pub.readable, mib::read_value_oid(2)));
  // The node above all read values would also uncover row 2, so a community that lacks even one
  // row gets its rows singly.
  EXPECT_FALSE(has(pub.readable, mib::read_values_oid()));
  EXPECT_TRUE(has(pub.readable, mib::data_oid(mib::kHelloString)));
  EXPECT_TRUE(pub.writable.empty());
  // A community with every write row reaches them as one node.
  const Community_Access& priv = a.communities[2];
  EXPECT_EQ(priv.writable, std::vector<mib::Oid>{mib::write_values_oid()});
  EXPECT_FALSE(has(priv.readable, mib::read_value_oid(1)));
  EXPECT_TRUE(a.notes.empty());

  // The objects lie where the generated MIB puts them; value rows by object number.
  const auto objects = snmp_objects(banks);
  EXPECT_EQ(objects.size(), 3u + 16u + 3u + 1u + 3u);
  const mib::Oid enterprise = mib::enterprise_oid();
  mib::Oid expected = enterprise;
  expected.insert(expected.end(), {1, 1, 1, 5, 9, 1});
  EXPECT_EQ(mib::write_value_oid(1), expected);
}

TEST(TwinSnmpAccess, NamesAndPassPhrasesTheAgentCannotTakeAreLeftOutWithANote) {
  Twin_Banks banks;
  // Auth_SHA is set without a flag for AES, which is why the user at the end has sha true and aes
  // false.
  banks.settings.snmp_flags = snmp_flag::Version3 | snmp_flag::Auth | snmp_flag::Priv | snmp_flag::Auth_SHA;
  banks.settings.v3_user = "engineer";
  banks.settings.v3_auth_pass = "authpass123";
  banks.settings.v3_privacy = "short";
  banks.snmp_reads = {with_community(test::snmp_int(0, 0, 16), "pub lic"), with_community(test::snmp_int(0, 0, 16), "a\"b")};
  const Snmp_Access a = snmp_access(banks);
  EXPECT_TRUE(a.communities.empty());
  EXPECT_FALSE(a.user);
  // The two refused names are noted first, in row order, then the pass phrase, so notes[2] is the
  // one about the user.
  ASSERT_EQ(a.notes.size(), 3u);
  EXPECT_NE(a.notes[0].find("SNMP Read row 1: community \"pub lic\" left out"), std::string::npos) << a.notes[0];
  EXPECT_NE(a.notes[2].find("privacy pass phrase"), std::string::npos) << a.notes[2];
  for (const std::string& n : a.notes) EXPECT_EQ(n.find("short"), std::string::npos) << "a secret in a note: " << n;

  // Only the privacy pass phrase changes here. The user now appears although both communities are
  // still refused, so the two checks do not depend on each other.
  banks.settings.v3_privacy = "privpass123";
  const Snmp_Access ok = snmp_access(banks);
  ASSERT_TRUE(ok.user);
  EXPECT_EQ(ok.user->level, Snmp_Access::User::Level::Priv);
  EXPECT_TRUE(ok.user->sha);
  EXPECT_FALSE(ok.user->aes);
}

}  // namespace
}  // namespace mosaicor::twin
