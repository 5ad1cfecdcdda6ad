/*
 * Tests how a typed GSTIN is tidied, checked and refused, and how state codes are looked up.
 * checkGstin gives either the cleaned number or a refusal text, never both in these cases, while
 * stateShownFor works from the first two characters alone, so a form can show a state before the
 * number is complete. Everything runs in memory on fixed tables of cases.
 */
#include <gtest/gtest.h>

#include <string>

#include "gst/gstin.h"
#include "gst/registration_entry.h"
#include "gst/states.h"

namespace tallyhall {
namespace {

TEST(Gstin, TheCheckCharacterSeparatesRealNumbersFromTypos) {
  struct Case {
    const char* typed;
    bool valid;
  };
  // Published numbers and placeholders, each with its verdict worked out by hand.
  const Case cases[] = {
      {"27AAPFU0939F1ZV", true},  {"29AABCR1718E1ZL", true},  {"24AANFA2641L1ZF", true},
      {"05AAACG2115R1ZN", true},  {"24AAQCA8719H1ZC", true},  {"05AVHPB7348G1ZP", true},
      {"27AHQPA7588L1ZJ", true},  {"27AAPFU0939F1ZO", false}, {"24AANFA2641L1ZK", false},
      {"01AABCE2207R1Z5", false}, {"29AAFCA7488L1Z0", false}, {"27AAAAA0000A1Z5", false},
      {"22AAAAA0000A1Z5", false},
  };
  for (const Case& c : cases) {
    const GstinCheck check = checkGstin(c.typed);
    EXPECT_EQ(check.ok(), c.valid) << c.typed << ": " << check.refusal;
    if (!c.valid) {
      // Matching the reason shows that these numbers passed the length, state and pattern checks
      // and failed on the last character alone.
      EXPECT_NE(check.refusal.find("does not match the rest"), std::string::npos) << c.typed;
    }
  }
  // The function takes the first 14 characters and returns the one that belongs in fifteenth
  // place.
  EXPECT_EQ(gstinCheckCharacter("27AAPFU0939F1Z"), 'V');
}

TEST(Gstin, TypedTextIsTidiedAndEachFaultIsNamed) {
  struct Case {
    const char* typed;
    const char* gstin;    // "" when refused
    const char* refusal;  // "" when accepted
  };
  // Spaces are trimmed and letters raised before any check. Code 28 is refused although it lies
  // between 01 and 38, because it is no longer in use. The last case has a digit 0 where the PAN
  // needs its fifth letter.
  const Case cases[] = {
      {" 27aapfu0939f1zv ", "27AAPFU0939F1ZV", ""},
      {"", "", "Type the 15-character GSTIN."},
      {"27AAPFU0939F1Z", "", "A GSTIN has 15 characters; \"27AAPFU0939F1Z\" has 14."},
      {"99AAPFU0939F1ZV", "",
       "A GSTIN begins with its state's code (01 to 38, or 97); \"99AAPFU0939F1ZV\" begins with "
       "\"99\"."},
      {"28AAPFU0939F1ZV", "",
       "A GSTIN begins with its state's code (01 to 38, or 97); \"28AAPFU0939F1ZV\" begins with "
       "\"28\"."},
      {"27AAPF00939F1ZV", "",
       "A GSTIN is the state code, the 10-character PAN and 3 more characters; "
       "\"27AAPF00939F1ZV\" does not follow that pattern."},
  };
  for (const Case& c : cases) {
    const GstinCheck check = checkGstin(c.typed);
    EXPECT_EQ(check.gstin, c.gstin) << c.typed;
    EXPECT_EQ(check.refusal, c.refusal) << c.typed;
  }
  EXPECT_EQ(gstinStateCode("29AABCR1718E1ZL"), "29");
}

TEST(Gstin, AFormShowsTheStateTheGstinBeginsWithEvenBeforeItChecksOut) {
  struct Case {
    const char* gstin;
    const char* chosen;
    bool fromGstin;
    const char* shown;
  };
  const Case cases[] = {
      {"", "32", false, "32"},                 // no GSTIN: the choice stands
      {" 2", "32", false, "32"},               // one character names nothing yet
      {" 29AABCR1718E1ZK", "32", true, "29"},  // wrong check character, state already known
      {"99AAPFU0939F1ZV", "32", true, ""},     // no such state: nothing chosen for the user
      {"28AAPFU0939F1ZV", "", true, ""},       // a state code no longer in use
  };
  for (const Case& c : cases) {
    // Once two characters are typed the GSTIN decides, even if it names no current state; the
    // earlier choice is then cleared rather than kept.
    const StateShown shown = stateShownFor(c.gstin, c.chosen);
    EXPECT_EQ(shown.fromGstin, c.fromGstin) << c.gstin;
    EXPECT_EQ(shown.stateCode, c.shown) << c.gstin;
  }
}

// Delhi, Puducherry and Jammu and Kashmir are union territories too, but have legislatures, so
// their flag is false.
TEST(GstStates, UnionTerritoriesWithoutALegislaturePayUtgst) {
  struct Case {
    const char* code;
    bool utgst;
    const char* placeOfSupply;
  };
  const Case cases[] = {
      {"04", true, "04-Chandigarh"},
      {"26", true, "26-Dadra and Nagar Haveli and Daman and Diu"},
      {"31", true, "31-Lakshadweep"},
      {"35", true, "35-Andaman and Nicobar Islands"},
      {"38", true, "38-Ladakh"},
      {"97", true, "97-Other Territory"},
      {"07", false, "07-Delhi"},
      {"34", false, "34-Puducherry"},
      {"01", false, "01-Jammu and Kashmir"},
      {"29", false, "29-Karnataka"},
  };
  for (const Case& c : cases) {
    const GstState* state = gstStateByCode(c.code);
    ASSERT_NE(state, nullptr) << c.code;
    EXPECT_EQ(state->utgst, c.utgst) << c.code;
    EXPECT_EQ(placeOfSupplyText(c.code), c.placeOfSupply);
  }
  EXPECT_EQ(gstStateByCode("96"), nullptr);
  // A retired code is still found, unlike an unknown one, so callers must look at the current flag
  // as well as for null.
  EXPECT_FALSE(gstStateByCode("25")->current);
  // An unknown code comes back unchanged, without a name.
  EXPECT_EQ(placeOfSupplyText("99"), "99");
}

}  // namespace
}  // namespace tallyhall
