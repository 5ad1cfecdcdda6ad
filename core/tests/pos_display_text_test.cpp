/*
 * Checks the text a screen shows for money and for a customer, calling each formatter with fixed
 * input and comparing the whole string.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "json/json.h"
#include "pos/display_text.h"
#include "text/money_text.h"

namespace tallyhall {
namespace {

// The same table the pages' formatter is tested against, so screens and documents agree.
TEST(DisplayText, MoneyIsGroupedTheIndianWay) {
  std::ifstream file(std::string(TH_SOURCE_DIR) + "/core/tests/data/money_text.json");
  std::stringstream text;
  text << file.rdbuf();
  const Json cases = Json::parse(text.str());
  // With no cases the loop below would pass having compared nothing.
  ASSERT_FALSE(cases.empty());
  for (const Json& c : cases) {
    const double amount = c["amount"].get<double>();
    EXPECT_EQ(moneyText("\xE2\x82\xB9", amount), c["text"].get<std::string>()) << amount;
  }
  EXPECT_EQ(moneyText("Rs ", 2500), "Rs 2,500.00");
}

TEST(DisplayText, AWalkInCustomerIsNamedAsSuch) {
  EXPECT_EQ(customerNameText({"", "", ""}), "Walk-in");
  EXPECT_EQ(customerNameText({"", "", "MG Road"}), "Walk-in");
  // A filled second field alone gives an empty name, whereas a filled third field alone still
  // reads Walk-in.
  EXPECT_EQ(customerNameText({"", "9845099999", ""}), "");
  EXPECT_EQ(customerNameText({"Asha", "", ""}), "Asha");
}

}  // namespace
}  // namespace tallyhall
