/*
 * Runs one table of typed phone texts through checkIndianMobile and compares the stored number,
 * the refusal sentence and ok() for each row. An accepted text yields its bare ten digits and no
 * refusal. A refused one yields an empty number and the exact sentence, so a change of wording
 * fails here too.
 */
#include <gtest/gtest.h>

#include "records/phone_number.h"

namespace tallyhall {
namespace {

TEST(PhoneNumber, IndianMobilesAreStoredAsTheirTenDigits) {
  struct Case {
    const char* typed;
    const char* number;   // "" when refused
    const char* refusal;  // "" when accepted
  };
  // The count is taken after a country prefix is dropped: "+91 98450 9999" is reported as 9
  // digits, not 11. Twelve digits without a leading 91 keep their full count, as in
  // "984509999912". "0 22 2345 6789" loses its 0, leaves ten digits and so fails on the first
  // digit instead.
  const Case cases[] = {
      {"9845099999", "9845099999", ""},
      {"98450 99999", "9845099999", ""},
      {"+91 98450 99999", "9845099999", ""},
      {"+919845099999", "9845099999", ""},
      {"91 98450 99999", "9845099999", ""},
      {"098450-99999", "9845099999", ""},
      {"6000000000", "6000000000", ""},
      {"12", "",
       "A mobile number has 10 digits; \"12\" has 2. Check the number and type it again."},
      {"+91 98450 9999", "",
       "A mobile number has 10 digits; \"+91 98450 9999\" has 9. Check the number and type it "
       "again."},
      {"984509999912", "",
       "A mobile number has 10 digits; \"984509999912\" has 12. Check the number and type it "
       "again."},
      {"5845099999", "",
       "A mobile number starts with 6, 7, 8 or 9; \"5845099999\" does not. Check the number and "
       "type it again."},
      {"0 22 2345 6789", "",
       "A mobile number starts with 6, 7, 8 or 9; \"0 22 2345 6789\" does not. Check the number "
       "and type it again."},
      {"+44 7700 900123", "",
       "Only Indian mobile numbers are taken: write +91 or nothing before the 10 digits."},
      {"98450x9999", "",
       "A phone number is written in digits only (spaces and a leading +91 are fine); "
       "\"98450x9999\" has other characters."},
      {"  ", "", "Type the customer's 10-digit mobile number."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const PhoneCheck check = checkIndianMobile(c.typed);
    EXPECT_EQ(check.number, c.number);
    EXPECT_EQ(check.refusal, c.refusal);
    EXPECT_EQ(check.ok(), std::string(c.refusal).empty());
  }
}

}  // namespace
}  // namespace tallyhall
