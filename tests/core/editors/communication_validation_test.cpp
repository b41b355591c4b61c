/*
 * Runs Controllo_Dati on default forms, which pass as they are, after small changes. rule_cases
 * supplies each change with the text index expected, and the main test compares the refusal with
 * the built-in English text of that index. Two further tests pin the exact wording of some
 * messages and check that the first failing rule decides when several entries are wrong.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/editors/communication_validation.h"
#include "tests/support/test_support.h"
#include "core/texts/english_texts.h"

// GCC 12 warns falsely at -O2 (-Wrestrict) on some of the plain assignments of short
// literals in the table of cases below.
#pragma GCC diagnostic ignored "-Wrestrict"

namespace mosaicor {
namespace {

using Change = std::function<void(Communication_Form&)>;

// Type 1 selects MS/TP, and the BACnet/IP rules then do not run: an address part abc or port 10000
// passes. With -1 neither set of rules runs.
void mstp(Communication_Form& f) { f.CB_BACnet_Type = 1; }
// Version 3, Auth Priv, dynamic map, AES, Hex ticked: hex mode.
void hex_mode(Communication_Form& f) {
  // Taking away the tick, AES or the dynamic map makes the pass phrase plain text, limited to 15
  // characters; the three cases of rule 34 do this one at a time.
  f.CB_SNMP_Version = 2;
  f.CB_SNMP_Secure_Lev = 2;
  f.CB_SNMP_Map_Type = 1;
  f.CB_SNMP_Priv_Mode = 1;
  f.CB_SNMP_Priv_Pass_Hex = true;
}

// The change is applied to a default form, so it has to set whatever its rule depends on: a
// gateway entry is examined only while its box is ticked. The rule number serves the failure trace
// and is 0 where nothing is refused.
struct Rule_Case {
  int rule;
  int message;  // text table index; 0: the entries pass
  Change change;
};

// One case per rule, in the order the rules run, plus the boundaries that must pass.
const std::vector<Rule_Case>& rule_cases() {
  // The pass phrase is trimmed before it is judged: 0aF9 between spaces passes as hex, and 15
  // digits between a tab and a line end stay within the plain text limit. The five characters of
  // abcde fail rule 32, while the four of ab1g get as far as the character rule, 33. Port 10000
  // lies inside the range but is refused by itself.
  static const std::vector<Rule_Case> cases = {
      {1, 425, [](auto& f) { f.E_IP[0] = "256"; }},
      {2, 426, [](auto& f) { f.E_IP[1] = "-1"; }},
      {3, 427, [](auto& f) { f.E_IP[2] = ""; }},
      {4, 428, [](auto& f) { f.E_IP[3] = "1.5"; }},
      {5, 429, [](auto& f) { f.E_SM[0] = "300"; }},
      {6, 430, [](auto& f) { f.E_SM[1] = "a"; }},
      {7, 431, [](auto& f) { f.E_SM[2] = " "; }},
      {8, 432, [](auto& f) { f.E_SM[3] = "1000"; }},
      {9, 433, [](auto& f) { f.CB_EN_GAT = true; f.E_GAT[0] = "999"; }},
      {10, 434, [](auto& f) { f.CB_EN_GAT = true; f.E_GAT[1] = "999"; }},
      {11, 435, [](auto& f) { f.CB_EN_GAT = true; f.E_GAT[2] = "999"; }},
      {12, 436, [](auto& f) { f.CB_EN_GAT = true; f.E_GAT[3] = "999"; }},
      {13, 437, [](auto& f) { f.E_PORT = "10000"; }},
      {13, 437, [](auto& f) { f.E_PORT = "65536"; }},
      {14, 438, [](auto& f) { f.E_BACnet_Dev_Ide = "4194304"; }},
      {15, 586, [](auto& f) { f.E_BACnet_TO_Poll = "1000000001"; }},
      {16, 439, [](auto& f) { mstp(f); f.E_BACnet_Ser_ID = "128"; }},
      {17, 440, [](auto& f) { mstp(f); f.E_BACnet_Ser_MaxMaster = "0"; }},
      {18, 441, [](auto& f) { mstp(f); f.E_BACnet_Ser_MaxInfoFrames = "101"; }},
      {19, 557, [](auto& f) { mstp(f); f.E_BACnetSer_Dev_Ide = "4194304"; }},
      {20, 2712, [](auto& f) { f.E_SNMP_IP[0] = "256"; }},
      {21, 2713, [](auto& f) { f.E_SNMP_IP[1] = "256"; }},
      {22, 2714, [](auto& f) { f.E_SNMP_IP[2] = "256"; }},
      {23, 2715, [](auto& f) { f.E_SNMP_IP[3] = "256"; }},
      {24, 2716, [](auto& f) { f.E_SNMP_SM[0] = "256"; }},
      {25, 2717, [](auto& f) { f.E_SNMP_SM[1] = "256"; }},
      {26, 2718, [](auto& f) { f.E_SNMP_SM[2] = "256"; }},
      {27, 2719, [](auto& f) { f.E_SNMP_SM[3] = "256"; }},
      {28, 2720, [](auto& f) { f.CB_SNMP_En_Gat = true; f.E_SNMP_GAT[0] = "256"; }},
      {29, 2721, [](auto& f) { f.CB_SNMP_En_Gat = true; f.E_SNMP_GAT[1] = "256"; }},
      {30, 2722, [](auto& f) { f.CB_SNMP_En_Gat = true; f.E_SNMP_GAT[2] = "256"; }},
      {31, 2723, [](auto& f) { f.CB_SNMP_En_Gat = true; f.E_SNMP_GAT[3] = "256"; }},
      {32, 2724, [](auto& f) { hex_mode(f); f.E_SNMP_Priv_Pass = "abcde"; }},
      {33, 2725, [](auto& f) { hex_mode(f); f.E_SNMP_Priv_Pass = "ab1g"; }},
      {34, 2726, [](auto& f) { hex_mode(f); f.CB_SNMP_Priv_Mode = 0; f.E_SNMP_Priv_Pass = "0123456789abcdef"; }},
      {34, 2726, [](auto& f) { hex_mode(f); f.CB_SNMP_Map_Type = 0; f.E_SNMP_Priv_Pass = "0123456789abcdef"; }},
      {34, 2726, [](auto& f) { hex_mode(f); f.CB_SNMP_Priv_Pass_Hex = false; f.E_SNMP_Priv_Pass = "0123456789abcdef"; }},
      // Boundaries and conditions under which the entries pass.
      {0, 0, [](auto&) {}},
      {0, 0, [](auto& f) { f.E_PORT = "65535"; }},
      {0, 0, [](auto& f) { f.E_PORT = "0"; }},
      {0, 0, [](auto& f) { f.E_GAT[0] = "999"; }},  // gateway box off
      {0, 0, [](auto& f) { f.E_SNMP_GAT[3] = "x"; }},
      {0, 0, [](auto& f) { f.E_BACnet_Dev_Ide = "4194303"; f.E_BACnet_TO_Poll = "1000000000"; }},
      {0, 0, [](auto& f) { mstp(f); f.E_IP[0] = "abc"; f.E_PORT = "10000"; }},
      {0, 0, [](auto& f) { mstp(f); f.E_BACnet_Ser_ID = "127"; f.E_BACnet_Ser_MaxMaster = "1"; f.E_BACnetSer_Dev_Ide = "4194303"; }},
      {0, 0, [](auto& f) { f.CB_BACnet_Type = -1; f.E_IP[0] = "abc"; f.E_BACnet_Ser_ID = "abc"; }},
      {0, 0, [](auto& f) { hex_mode(f); f.E_SNMP_Priv_Pass = " 0aF9 "; }},
      {0, 0, [](auto& f) { hex_mode(f); f.E_SNMP_Priv_Pass = ""; }},
      {0, 0, [](auto& f) { hex_mode(f); f.CB_SNMP_Priv_Mode = 0; f.E_SNMP_Priv_Pass = "\t123456789012345\r\n"; }},
      // Version 2: the privacy rules do not run whatever the pass phrase holds.
      {0, 0, [](auto& f) { hex_mode(f); f.CB_SNMP_Version = 1; f.E_SNMP_Priv_Pass = "01234567890123456789"; }},
  };
  return cases;
}

TEST(CommunicationValidation, EveryRuleGivesItsMessage) {
  for (const Rule_Case& c : rule_cases()) {
    Communication_Form form;
    c.change(form);
    const auto message = test::refusal(Controllo_Dati(form));
    SCOPED_TRACE("rule " + std::to_string(c.rule));
    if (c.message == 0) {
      // The message is read only if the expectation fails, and then it holds a text.
      EXPECT_FALSE(message) << *message;
    } else {
      // ASSERT, because the next line reads the message and needs one to be there; a failure here
      // also ends the loop.
      ASSERT_TRUE(message);
      EXPECT_EQ(*message, texts::built_in_english(c.message));
    }
  }
}

TEST(CommunicationValidation, QuotedTexts) {
  Communication_Form f;
  // Index 2 is the third part of the address, hence Address 3 in the text.
  f.E_IP[2] = "";
  EXPECT_EQ(test::refusal(Controllo_Dati(f)), "Error BACnet!! IP Address 3 must be between 0 and 255");
  // Without this reset the empty address part would still fail first and hide the port message.
  f = {};
  f.E_PORT = "10000";
  EXPECT_EQ(test::refusal(Controllo_Dati(f)),
            "Error BACnet!! PORT must be between 0 and 65535 and different from 10000");
  f = {};
  hex_mode(f);
  f.E_SNMP_Priv_Pass = "abg1";
  EXPECT_EQ(test::refusal(Controllo_Dati(f)),
            "Error SNMP!! Privacy Password in Hex must have only correct characters [0..9, A..F, a..f]");
}

TEST(CommunicationValidation, FirstFailingRuleWins) {
  Communication_Form f;
  // These entries belong to rules 8, 2 and 20. They are spoiled out of that order, so getting text
  // 426 shows that the sequence of the rules decides.
  f.E_SM[3] = "x";
  f.E_IP[1] = "x";
  f.E_SNMP_IP[0] = "x";
  EXPECT_EQ(test::refusal(Controllo_Dati(f)), std::string(texts::built_in_english(426)));
}

}  // namespace
}  // namespace mosaicor
