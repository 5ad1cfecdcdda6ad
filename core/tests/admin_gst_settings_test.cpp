// The shop's GST settings as the admin panel saves them: the registration and state on the
// receipt settings, the tax settings with their example, and invoice numbers a GST invoice
// may carry.

#include <gtest/gtest.h>

#include "admin/invoice_template.h"
#include "admin/shop_settings.h"
#include "api/invoke.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "records/moments.h"
#include "store/numbering.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Minutes ahead of UTC, so midnight in India falls at 18:30 UTC, the moment on which the financial
// year series below turns.
constexpr int kIndia = 330;

struct Shop {
  explicit Shop(const char* now = "2025-03-05T10:00:00.000Z") {
    env.clock = NativeClock(*parseIsoTimestamp(now), kIndia);
  }
  void setNow(const char* iso) { env.clock.setNow(*parseIsoTimestamp(iso)); }
  // Runs an operation as the owner through JSON text, so a refusal comes back as an ordinary
  // answer with a reason. An answer that is not JSON makes Json::parse throw and fails the test.
  Json call(std::string_view operation, const Json& arguments) {
    return Json::parse(invoke(ports, operation, asOwner(ports, operation, arguments).dump()));
  }
  NativeEnvironment env;
  Ports ports = env.ports();
};

TEST(ShopSettings, TheReceiptSaveChecksTheGstinAndTakesTheStateFromIt) {
  struct Case {
    Json fields;
    const char* reason;  // "" when saved
    const char* gstin;   // as stored
    const char* state;
  };
  // The number is trimmed and put in capitals before it is checked. Its first two digits give the
  // state, so 27AAPFU0939F1ZV stores "27" even when "29" was sent. Without a GSTIN the sent state
  // is used, provided it is on the list.
  const Case cases[] = {
      {{{"gstin", " 27aapfu0939f1zv "}, {"registration", "regular"}}, "", "27AAPFU0939F1ZV", "27"},
      {{{"gstin", "27AAPFU0939F1ZV"}, {"state_code", "29"}}, "", "27AAPFU0939F1ZV", "27"},
      {{{"gstin", "27AAPFU0939F1ZO"}},
       "The last character of \"27AAPFU0939F1ZO\" does not match the rest, so a character is "
       "mistyped. Copy the GSTIN again from the registration certificate.",
       "",
       ""},
      {{{"gstin", "27AAPFU0939F"}}, "A GSTIN has 15 characters; \"27AAPFU0939F\" has 12.", "", ""},
      {{{"registration", "unregistered"}, {"state_code", "32"}}, "", "", "32"},
      {{{"registration", "unregistered"}, {"state_code", "99"}},
       "Choose the state from the list; \"99\" is not a state's GST code.",
       "",
       ""},
      {{{"registration", "regular"}},
       "A registered shop prints its GSTIN on every bill: type it, or choose Unregistered.",
       "",
       ""},
      {{{"registration", "sole"}},
       "Choose how the shop is registered: Regular, Composition or Unregistered.",
       "",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    // The shop is new for each case, so empty stored values after a refusal show that the save
    // wrote none of the fields it was given.
    Shop shop;
    const Json answer = shop.call("saveReceiptConfig", {{"fields", c.fields}});
    // A saved answer has no reason member and reads as "" here, which lets one comparison serve
    // both outcomes.
    EXPECT_EQ(answer.value("reason", ""), c.reason);
    const Json stored = getReceiptConfig(shop.ports);
    EXPECT_EQ(stored["gstin"], c.gstin);
    EXPECT_EQ(stored.value("state_code", ""), c.state);
  }
}

TEST(ShopSettings, AGstinSavedBeforeItWasCheckedStaysUntilChanged) {
  Shop shop;
  // Written straight to the store, because saveReceiptConfig would refuse this number. The save
  // that follows sends only the footer, so the old number is neither checked nor lost.
  ASSERT_EQ(writeRecord(shop.ports, StoreCopy::Main, "tl_pos_receipt_config",
                        {{"gstin", "TIN 2912345"}, {"footer", "Old"}}),
            WriteStatus::Ok);
  const Json answer = shop.call("saveReceiptConfig", {{"fields", {{"footer", "Thanks"}}}});
  EXPECT_FALSE(answer.contains("reason"));
  EXPECT_EQ(getReceiptConfig(shop.ports)["gstin"], "TIN 2912345");
  EXPECT_EQ(getReceiptConfig(shop.ports)["footer"], "Thanks");
}

TEST(ShopSettings, TaxFollowsAChangeOfRegistration) {
  Shop shop;
  // The same valid GSTIN goes with every kind, so only the registration changes from call to call.
  const auto registerAs = [&](const char* kind) {
    return shop.call("saveReceiptConfig",
                     {{"fields", {{"registration", kind}, {"gstin", "29AABCR1718E1ZL"}}}});
  };
  const auto taxOn = [&] { return getTaxSettings(shop.ports)["enabled"].get<bool>(); };
  // A shop that has not chosen a registration starts with tax off.
  EXPECT_FALSE(taxOn());
  ASSERT_FALSE(registerAs("regular").contains("reason"));
  EXPECT_TRUE(taxOn());
  // A regular shop may switch tax off; saving the receipt again leaves that be.
  ASSERT_FALSE(shop.call("saveTaxSettings", {{"fields", {{"enabled", false}}}}).contains("reason"));
  // Regular to regular is no change of registration, so the owner's choice to switch tax off
  // stands; only a real change moves the switch.
  ASSERT_FALSE(registerAs("regular").contains("reason"));
  EXPECT_FALSE(taxOn());
  // Tax is switched on again first, so that finding it off after the next step is the work of the
  // change to composition.
  ASSERT_FALSE(shop.call("saveTaxSettings", {{"fields", {{"enabled", true}}}}).contains("reason"));
  ASSERT_FALSE(registerAs("composition").contains("reason"));
  EXPECT_FALSE(taxOn());
  EXPECT_EQ(shop.call("saveTaxSettings", {{"fields", {{"enabled", true}}}})["reason"],
            "A composition shop collects no tax on its bills, so tax stays off. If the shop is "
            "now a regular taxpayer, choose Regular on the Receipt tab.");
  EXPECT_FALSE(taxOn());
  ASSERT_FALSE(registerAs("unregistered").contains("reason"));
  // An unregistered shop cannot switch tax on either; here only the refusal is checked, not its
  // wording.
  EXPECT_EQ(shop.call("saveTaxSettings", {{"fields", {{"enabled", true}}}})["ok"], false);
}

TEST(TaxSettings, TheSaveRefusesWhatNoBillCouldUse) {
  struct Case {
    Json fields;
    const char* reason;  // "" when saved
  };
  // Zero is a valid rate, while -5 and 118 fall outside 0 to 100. The rate must be a JSON number,
  // so the text "18" is refused, and the switches must be booleans. A label of spaces counts as
  // empty.
  const Case cases[] = {
      {{{"enabled", true}, {"rate", 12}, {"label", " IGST "}, {"inclusive", true}}, ""},
      {{{"rate", 0}}, ""},
      {{{"rate", -5}}, "A GST rate is a percentage from 0 to 100, such as 5 or 18."},
      {{{"rate", 118}}, "A GST rate is a percentage from 0 to 100, such as 5 or 18."},
      {{{"rate", "18"}}, "Type the default GST rate as a number, such as 18."},
      {{{"label", "  "}}, "Type the tax's name as bills print it, such as GST."},
      {{{"enabled", "yes"}}, "Choose whether tax is on, and whether prices include it."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.dump());
    Shop shop;
    const Json answer = shop.call("saveTaxSettings", {{"fields", c.fields}});
    EXPECT_EQ(answer.value("reason", ""), c.reason);
    if (std::string(c.reason).empty()) {
      // A successful save answers with the settings as stored, so the page can show them without
      // reading again.
      EXPECT_EQ(getTaxSettings(shop.ports), answer);
    } else {
      // A refused save leaves the defaults whole.
      EXPECT_EQ(getTaxSettings(shop.ports), defaultTaxSettings());
    }
  }
  Shop shop;
  ASSERT_FALSE(
      shop.call("saveTaxSettings", {{"fields", {{"label", " IGST "}}}}).contains("reason"));
  EXPECT_EQ(getTaxSettings(shop.ports)["label"], "IGST");
}

TEST(TaxSettings, TheExampleIsWhatTheNextBillCharges) {
  struct Case {
    TaxSettings tax;
    const char* example;
  };
  // With tax on top, 100 at 18% gives 118.00. With tax included the total stays 100.00 and is
  // split: 100 / 1.18 = 84.745…, rounded to 84.75, and the tax is the remaining 15.25, so the two
  // parts add up to the price. Fractional rates print without padding, as 0.25%.
  const Case cases[] = {
      {{true, 18, "GST", false}, "₹100 item → ₹118.00 with GST 18%"},
      {{true, 5, "GST", false}, "₹100 item → ₹105.00 with GST 5%"},
      {{true, 0.25, "GST", false}, "₹100 item → ₹100.25 with GST 0.25%"},
      {{true, 18, "GST", true}, "₹100 item → ₹100.00 with GST 18% included (₹84.75 + ₹15.25 tax)"},
      {{false, 18, "GST", false}, "₹100 item → ₹100.00, no tax"},
  };
  for (const Case& c : cases) EXPECT_EQ(taxSettingsExample(c.tax, "₹"), c.example);
  Shop shop;
  // The label and the inclusive switch are left out here, and the example falls back to GST added
  // on top.
  EXPECT_EQ(shop.call("taxSettingsExample",
                      {{"settings", {{"enabled", true}, {"rate", 12}}}, {"symbol", "Rs."}}),
            "Rs.100 item → Rs.112.00 with GST 12%");
}

TEST(InvoiceNumbers, TheFinancialYearTokenAndScopeRunAprilToMarch) {
  struct Case {
    const char* date;
    const char* expected;
  };
  // The year starts on 1 April, so 31 March 2026 still belongs to 25-26. The second half is the
  // next year's last two digits, which wraps to 00 after 2099.
  const Case cases[] = {
      {"2025-04-01", "INV/25-26/0007"},
      {"2026-03-31", "INV/25-26/0007"},
      {"2025-03-31", "INV/24-25/0007"},
      {"2099-12-01", "INV/99-00/0007"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatInvoiceNumber("INV/{FY}/{SEQ:4}", 7, dateTimeAt(*parseIsoTimestamp(c.date), 0)),
              c.expected);
  }
  // 23:30 on 31 March in India is still the old year; midnight starts the new series.
  Shop shop("2025-03-31T17:00:00.000Z");
  ASSERT_TRUE(
      saveInvoiceConfig(shop.ports, {{"template", "S/{FY}/{SEQ:3}"}, {"scope", "financial_year"}})
          .stored());
  struct Step {
    const char* now;
    const char* expected;
  };
  // The steps share one shop and must run in order, since each call uses up a number. 18:29 UTC is
  // 23:59 in India and takes 002 of the old year; a minute later the new year starts at 001.
  // September continues with 002, so a new month resets nothing.
  for (const Step& step : std::vector<Step>{{"2025-03-31T17:00:00.000Z", "S/24-25/001"},
                                            {"2025-03-31T18:29:00.000Z", "S/24-25/002"},
                                            {"2025-03-31T18:30:00.000Z", "S/25-26/001"},
                                            {"2025-09-15T10:00:00.000Z", "S/25-26/002"},
                                            {"2026-04-01T10:00:00.000Z", "S/26-27/001"}}) {
    shop.setNow(step.now);
    EXPECT_EQ(generateInvoiceNumber(shop.ports).value, step.expected) << step.now;
  }
}

TEST(InvoiceNumbers, NewBooksNumberForGstAndBooksThatSoldKeepTheirNumbering) {
  {
    Shop shop;
    EXPECT_EQ(getInvoiceConfig(shop.ports), defaultInvoiceConfig());
    // This runs before any sale is recorded, which is what makes the books count as new and gives
    // them the GST format.
    EXPECT_EQ(generateInvoiceNumber(shop.ports).value, "INV/24-25/0001");
    // The first number stored the numbering in force: a sale later does not change it.
    ASSERT_TRUE(addTransaction(shop.ports, {{"invoice_number", "INV/24-25/0001"}}).stored());
    EXPECT_EQ(generateInvoiceNumber(shop.ports).value, "INV/24-25/0002");
    EXPECT_FALSE(invoiceTemplateRefusal(defaultInvoiceConfig()["template"]));
  }
  {
    // Books of an earlier version that sold without saving a numbering.
    Shop shop;
    // The sale comes before any number is generated, the reverse of the block above, so the books
    // count as having sold already.
    ASSERT_TRUE(addTransaction(shop.ports, {{"invoice_number", "20250304-INV-0001"}}).stored());
    EXPECT_EQ(generateInvoiceNumber(shop.ports).value, "20250305-INV-0001");
    // Generating the number also settled the numbering: the earlier default is now what the
    // settings read, even though its 17 characters are over the GST limit.
    EXPECT_EQ(getInvoiceConfig(shop.ports), earlierDefaultInvoiceConfig());
  }
}

TEST(InvoiceNumbers, AFormatThatCanGiveANumberNoGstInvoiceMayCarryIsRefused) {
  struct Case {
    const char* templateText;
    const char* refusal;  // "" when saved
  };
  // Length is judged on the finished number, not on the format's text. A character outside the
  // permitted set is named in the refusal, with a space given as a word because it would not show
  // in quotes. A misspelt token such as {FYY} is reported as a token, along with the ones that
  // exist.
  const Case cases[] = {
      {"INV/{FY}/{SEQ:4}", ""},
      {"{YY}{MM}{DD}-{SEQ:4}", ""},
      {"A-{YYYY}{MM}{DD}{SEQ:4}", ""},  // 16
      {"{YYYY}{MM}{DD}-INV-{SEQ:4}",
       "This gives numbers of 17 characters; a GST invoice number "
       "may have at most 16."},
      {"INV {SEQ}",
       "A GST invoice number holds only letters, digits, \"-\" and \"/\"; this "
       "format has a space."},
      {"INV_{SEQ}",
       "A GST invoice number holds only letters, digits, \"-\" and \"/\"; this "
       "format has \"_\"."},
      {"₹{SEQ}",
       "A GST invoice number holds only letters, digits, \"-\" and \"/\"; this format "
       "has \"₹\"."},
      {"INV/{FYY}/{SEQ}",
       "{FYY} is not a token; use {YYYY}, {YY}, {FY}, {MM}, {DD}, {SEQ} or {SEQ:n}."},
      {"", "Type a format, such as INV/{FY}/{SEQ:4}."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.templateText);
    Shop shop;
    const Json answer =
        shop.call("saveInvoiceConfig", {{"fields", {{"template", c.templateText}}}});
    EXPECT_EQ(answer.value("reason", ""), c.refusal);
    // After a refusal the default format is still in force, so the sale screen goes on numbering
    // as before.
    EXPECT_EQ(getInvoiceConfig(shop.ports)["template"],
              std::string(c.refusal).empty() ? c.templateText : "INV/{FY}/{SEQ:4}");
    const Json preview =
        shop.call("previewInvoiceTemplate", {{"config", {{"template", c.templateText}}}});
    // The preview gives the same refusal as the save, word for word, so a page can show it while
    // the format is still being typed.
    EXPECT_EQ(preview["refusal"], c.refusal);
  }
}

TEST(InvoiceNumbers, AStoredFormatThatBreaksTheRuleStaysAndIsRemindedOfOnceADay) {
  Shop shop;
  // Written straight to the store, as the save would refuse a format that gives 17 characters.
  ASSERT_EQ(writeRecord(shop.ports, StoreCopy::Main, "tl_pos_invoice_config",
                        {{"template", "{YYYY}{MM}{DD}-INV-{SEQ:4}"}, {"scope", "daily"}}),
            WriteStatus::Ok);
  // Saving the card's other choices keeps the stored format.
  const Json saved =
      shop.call("saveInvoiceConfig",
                {{"fields", {{"template", "{YYYY}{MM}{DD}-INV-{SEQ:4}"}, {"allow_manual", true}}}});
  // The format is sent again unchanged, and only a changed format is held to the rule; otherwise
  // the owner could not save allow_manual without renumbering.
  EXPECT_FALSE(saved.contains("reason"));
  EXPECT_EQ(getInvoiceConfig(shop.ports)["allow_manual"], true);
  // Sales go on with the stored format: the number is still given, although it is over the limit.
  EXPECT_EQ(generateInvoiceNumber(shop.ports).value, "20250305-INV-0001");

  // Asking for the reminder also marks it as given for the day, so the same call answers null a
  // few lines down and text again on the 6th.
  const Json reminder = shop.call("numberingReminder", Json::object());
  ASSERT_TRUE(reminder.is_string());
  EXPECT_EQ(reminder,
            "Invoice numbers: This gives numbers of 17 characters; a GST invoice number may have "
            "at most 16. Change the format under Admin › Receipt › Invoice Numbering.");
  EXPECT_EQ(shop.call("numberingReminder", Json::object()), nullptr);
  shop.setNow("2025-03-06T10:00:00.000Z");
  EXPECT_TRUE(shop.call("numberingReminder", Json::object()).is_string());
  ASSERT_FALSE(shop.call("saveInvoiceConfig", {{"fields", {{"template", "INV/{FY}/{SEQ:4}"}}}})
                   .contains("reason"));
  // The clock moves to a new day first, so the null comes from the corrected format and not from
  // the once-a-day limit.
  shop.setNow("2025-03-07T10:00:00.000Z");
  EXPECT_EQ(shop.call("numberingReminder", Json::object()), nullptr);
}

}  // namespace
}  // namespace tallyhall
