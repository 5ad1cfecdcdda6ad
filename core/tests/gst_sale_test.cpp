/*
 * Checks GST on sales, from the arithmetic of a single rate up to the printed document and the
 * books. The first tests call the place, tax and bill functions directly. The later ones build a
 * GstShop and drive it through the core's operations, then look at a sale three ways: its own
 * figures, its printed text reduced by textOf and searched by shows, and its ledger amounts
 * gathered by journal. The shop sits in state 27, so a supply placed there is taxed as CGST and
 * SGST and one placed in 29 as IGST. Tests share no shop, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <regex>

#include "accounting/books_store.h"
#include "accounting/posting.h"
#include "api/invoke.h"
#include "flows/checkout.h"
#include "gst/tax_split.h"
#include "gst_shop.h"
#include "pos/bill.h"
#include "records/moments.h"
#include "store/main_store.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

using testing_gst::gstLine;
using testing_gst::kBuyerGstin;
using testing_gst::kShopGstin;

// --- place of supply and the heads -----------------------------------------------------

TEST(GstSplit, PlaceOfSupplyFollowsTheBuyerUnlessTheServiceIsBoundToTheShop) {
  // The cases fix an order of precedence: a service bound to the shop beats the buyer's GSTIN, the
  // GSTIN beats the recorded state, and the shop's own state is the last resort. The third case
  // gives a GSTIN of state 29 and a recorded state of 33 to prove the middle step.
  const struct {
    const char* name;
    SupplyParties parties;
    const char* expected;
  } cases[] = {
      {"walk-in without address", {"27", false, "", ""}, "27"},
      {"unregistered with another state recorded", {"27", false, "", "29"}, "29"},
      {"registered: its GSTIN's state, not the address", {"27", false, kBuyerGstin, "33"}, "29"},
      {"restaurant: the shop's state for a registered diner", {"27", true, kBuyerGstin, ""}, "27"},
      {"event: the shop's state for a visitor", {"27", true, "", "29"}, "27"},
  };
  for (const auto& c : cases) EXPECT_EQ(placeOfSupply(c.parties), c.expected) << c.name;
}

// Rounding per head means the two halves need not add up to the integrated tax on the same value.
// For ₹2,999.97 at 18%, each half is 269.9973, rounded to 270.00, or 540.00 together, while IGST
// is 539.9946, rounded to 539.99.
TEST(GstSplit, EachHeadIsRoundedHalfUpToThePaisaOnItsOwn) {
  const struct {
    const char* name;
    double rate;
    // Taxable value and heads are whole paise, while the rate is in percent: 28500 at 5% is
    // ₹285.00, each half being 712.5 paise, which goes up to 713.
    long long taxable;
    const char* shop;
    const char* place;
    long long cgst, sgst, utgst, igst;
  } cases[] = {
      // Binary rounding of 285 × 0.025 = 7.125 gives 7.12.
      {"half paisa goes up", 5, 28500, "27", "27", 713, 713, 0, 0},
      {"each half rounded, not the rate", 18, 299997, "27", "27", 27000, 27000, 0, 0},
      {"the same value beyond the state", 18, 299997, "27", "29", 0, 0, 0, 53999},
      {"portal's own example", 18, 2463, "27", "27", 222, 222, 0, 0},
      {"portal's own example, IGST", 18, 2463, "27", "07", 0, 0, 0, 443},
      {"a quarter percent", 0.25, 100000, "27", "29", 0, 0, 0, 250},
      {"Chandigarh levies UTGST", 12, 10000, "04", "04", 600, 0, 600, 0},
      {"Ladakh levies UTGST", 5, 28500, "38", "38", 713, 0, 713, 0},
      {"Delhi has a legislature: SGST", 5, 28500, "07", "07", 713, 713, 0, 0},
      {"from a territory to a state: IGST", 12, 10000, "04", "03", 0, 0, 0, 1200},
      {"exempt at 0", 0, 50000, "27", "27", 0, 0, 0, 0},
  };
  // All four heads are compared, zeros included, so a right amount under the wrong head fails as
  // well.
  for (const auto& c : cases) {
    const RateTax tax = taxAtRate(c.rate, c.taxable, c.shop, c.place);
    EXPECT_EQ(tax.cgst, c.cgst) << c.name;
    EXPECT_EQ(tax.sgst, c.sgst) << c.name;
    EXPECT_EQ(tax.utgst, c.utgst) << c.name;
    EXPECT_EQ(tax.igst, c.igst) << c.name;
  }
}

// Sets only the two switches and leaves the other settings at their defaults; the rates under test
// come from the lines themselves.
TaxSettings taxOn(bool inclusive = false) {
  TaxSettings tax;
  tax.enabled = true;
  tax.inclusive = inclusive;
  return tax;
}

// A discount shrinks every rate's taxable value; the shares must add up to the discounted
// subtotal to the paisa, and the heads must be worked out on what is left.
TEST(GstSplit, ADiscountIsSharedAmongTheRatesToThePaisa) {
  // The prices add up to exactly 100.00 but do not divide evenly. A flat discount of 10 leaves
  // shares of 29.997, 29.997 and 30.006; rounding each alone would give 30.00 + 30.00 + 30.01 =
  // 90.01, a paisa more than the 90.00 to be shared.
  const std::vector<LineItem> lines = {gstLine("a", 33.33, 1, 5), gstLine("b", 33.33, 1, 12),
                                       gstLine("c", 33.34, 1, 18)};
  // The extremes are deliberate: 0.01 is a single paisa to take off three rates, and 99.99 leaves
  // a single paisa to spread over them.
  const struct {
    const char* text;
    DiscountType type;
    bool inclusive;
  } cases[] = {{"10", DiscountType::Flat, false},
               {"0.01", DiscountType::Flat, false},
               {"33.3", DiscountType::Percent, false},
               {"7", DiscountType::Flat, true},
               {"99.99", DiscountType::Flat, false}};
  for (const auto& c : cases) {
    // Shop and place differ, so each rate has IGST as its one head and its tax can be checked with
    // one rounding of the whole rate.
    const BillFigures bill =
        computeBill(lines, taxOn(c.inclusive), c.text, c.type, GstSupply{"27", "29"});
    // Sums are kept in integer paise, so the comparisons below are exact; adding rupees as doubles
    // could drift by a binary fraction.
    long long taxable = 0;
    long long tax = 0;
    for (const RateTax& rate : bill.breakup) {
      taxable += rate.taxable;
      tax += rate.tax();
      // Tax must follow from the share already rounded to the paisa. Working it out on the
      // unrounded share, or before the discount, could differ from what the row itself states.
      EXPECT_EQ(rate.igst, percentOfPaise(rate.taxable, rate.rate)) << c.text;
    }
    EXPECT_EQ(taxable, toPaise(bill.netSubtotal)) << c.text;
    EXPECT_EQ(tax, toPaise(bill.taxAfterDiscount)) << c.text;
    // No round-off enters the total here, so net subtotal and tax must account for it completely.
    EXPECT_EQ(toPaise(bill.total), toPaise(bill.netSubtotal) + tax) << c.text;
  }
}

// In the first case 380.00 gives 9.50 twice and 2999.97 gives 270.00 twice, so tax is 559.00. The
// sum of 3938.97 goes up to 3939, and the 0.03 must show up only as round-off.
TEST(GstSplit, TheRoundOffToTheRupeeIsNeitherTaxNorTaxableValue) {
  const struct {
    std::vector<LineItem> lines;
    const char* discount;
    double tax;
    double roundOff;
    double total;
  } cases[] = {
      {{gstLine("Rice", 95, 4, 5), gstLine("Kettle", 999.99, 3, 18)}, "", 559, 0.03, 3939},
      // 99.40 taxable: 8.946 → 8.95 a head, 117.30 → 117.
      {{gstLine("Lamp", 100, 1, 18)}, "0.60", 17.9, -0.3, 117},
  };
  for (const auto& c : cases) {
    // The third member of GstSupply is what asks for whole rupees here. The bills above leave it
    // out and keep their paise.
    const BillFigures bill =
        computeBill(c.lines, taxOn(), c.discount, DiscountType::Flat, GstSupply{"27", "27", true});
    EXPECT_DOUBLE_EQ(bill.taxAfterDiscount, c.tax) << c.discount;
    EXPECT_DOUBLE_EQ(bill.roundOff, c.roundOff) << c.discount;
    EXPECT_DOUBLE_EQ(bill.total, c.total) << c.discount;
  }
}

// --- the shop, end to end through the core's operations ---------------------------------

struct GstShop : testing_gst::RegisteredShop {
  using RegisteredShop::RegisteredShop;

  // The whole sale is passed in, not its id, so a record that was never stored in this shop can be
  // printed too.
  std::string print(const Json& sale, const char* format) {
    return call("printInvoice", {{"sale", sale}, {"format", format}})["html"];
  }

  // Credits and debits of the sale's voucher by ledger name.
  std::map<std::string, double> journal(const Json& sale) {
    // Entries carry ledger ids only, so the names are looked up first. Credits count as positive
    // and debits as negative, which makes a balanced voucher add up to zero.
    std::map<std::string, std::string> names;
    for (const Json& ledger : getLedgers(ports)) names[ledger["id"]] = ledger["name"];
    std::map<std::string, double> out;
    for (const Json& voucher : getVouchers(ports)) {
      // Every voucher that refers to the sale is added in, so a sale posted twice would show
      // doubled amounts instead of passing unnoticed.
      if (voucher["source_ref"] != sale["id"]) continue;
      for (const Json& entry : voucher["entries"]) {
        const double amount = entry["amount"].get<double>();
        out[names[entry["ledger_id"]]] += entry["type"] == "credit" ? amount : -amount;
      }
    }
    // Callers compare the whole map, so a posting to an unexpected ledger fails the test just as a
    // wrong amount does.
    return out;
  }
};

// The printed text of a document: tags dropped, entities and runs of space folded.
std::string textOf(const std::string& html) {
  // Style blocks go first, while their tags still mark where they begin and end; once the tags are
  // stripped, the CSS would be left behind as text.
  std::string text = std::regex_replace(html, std::regex("<style>.*?</style>"), " ");
  // A tag becomes a space, not nothing, so a label and an amount in neighbouring cells read as
  // "CGST @2.5% ₹9.50" and do not run together.
  text = std::regex_replace(text, std::regex("<[^>]*>"), " ");
  text = std::regex_replace(text, std::regex("&amp;"), "&");
  // Folding comes last because the replacements above leave runs of spaces behind.
  return std::regex_replace(text, std::regex("\\s+"), " ");
}

// A plain, case-sensitive substring search: a part expected to be absent must not occur anywhere
// in the document, even inside a longer word.
bool shows(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(GstSale, AWalkInCounterSaleInTheShopsStateChargesCentralAndStateTaxPerRate) {
  GstShop shop;
  const Json result =
      shop.sell({gstLine("Rice", 95, 4, 5, "1006"), gstLine("Kettle", 999.99, 3, 18, "8516")});
  // The checks below read the sale out of the reply, so a refusal has to stop the test here,
  // printing the reply.
  ASSERT_EQ(result["ok"], true) << result;
  const Json& sale = result["sale"];
  EXPECT_EQ(sale["place_of_supply"], "27");
  EXPECT_EQ(sale["tax_breakup"],
            Json::parse(R"([{"rate":5,"taxable":380,"cgst":9.5,"sgst":9.5,"utgst":0,"igst":0,
                             "cess":0},
                            {"rate":18,"taxable":2999.97,"cgst":270,"sgst":270,"utgst":0,
                             "igst":0,"cess":0}])"));
  EXPECT_EQ(sale["subtotal"], 3379.97);
  EXPECT_EQ(sale["tax_amount"], 559);
  EXPECT_EQ(sale["total"], 3938.97);

  // Both rates meet in one ledger per head: 9.50 + 270.00 = 279.50. The cash debit of 3938.97
  // equals the sales credit of 3379.97 plus the two heads.
  const std::map<std::string, double> expected = {{"Cash A/c", -3938.97},
                                                  {"Sales A/c", 3379.97},
                                                  {"Output CGST", 279.5},
                                                  {"Output SGST/UTGST", 279.5}};
  EXPECT_EQ(shop.journal(sale), expected);

  for (const char* format : {"thermal", "A4", "A5"}) {
    const std::string text = textOf(shop.print(sale, format));
    EXPECT_TRUE(shows(text, "TAX INVOICE")) << format;
    EXPECT_TRUE(shows(text, "GSTIN: 27AAPFU0939F1ZV")) << format;
    for (const char* line :
         {"CGST @2.5% ₹9.50", "SGST @2.5% ₹9.50", "CGST @9% ₹270.00", "SGST @9% ₹270.00"}) {
      EXPECT_TRUE(shows(text, line)) << format << ": " << line << "\n" << text;
    }
    EXPECT_TRUE(shows(text, "Reverse charge")) << format;
    EXPECT_FALSE(shows(text, "Place of supply")) << format;
    EXPECT_FALSE(shows(text, "Tax (")) << format;
    // A small shop may leave the HSN off a roll for an unregistered buyer; sheets carry it.
    EXPECT_EQ(shows(text, "1006"), std::string(format) != "thermal") << format;
  }
}

TEST(GstSale, AnInterStateSaleToARegisteredBuyerChargesIntegratedTax) {
  GstShop shop;
  CustomerSnapshot buyer{"Rao Furnishings", "", "MG Road, Bengaluru"};
  // Typed in lower case with stray spaces on purpose: the sale must store the tidied GSTIN, and
  // take the state code 29 from it, since the test sets no state.
  buyer.registration.gstin = " 29aabcr1718e1zl ";
  const Json result = shop.sell({gstLine("Furniture", 1250, 10, 12, "9403")}, buyer, "Pay Later");
  ASSERT_EQ(result["ok"], true) << result;
  const Json& sale = result["sale"];
  EXPECT_EQ(sale["customer"]["gstin"], kBuyerGstin);
  EXPECT_EQ(sale["customer"]["state_code"], "29");
  EXPECT_EQ(sale["place_of_supply"], "29");
  EXPECT_EQ(sale["tax_breakup"], Json::parse(R"([{"rate":12,"taxable":12500,"cgst":0,"sgst":0,
                                                  "utgst":0,"igst":1500,"cess":0}])"));
  EXPECT_EQ(sale["total"], 14000);
  // Pay Later puts the full 14000 on Sundry Debtors and leaves cash out; 12% of 12500 is the 1500
  // under IGST.
  const std::map<std::string, double> expected = {
      {"Sundry Debtors", -14000}, {"Sales A/c", 12500}, {"Output IGST", 1500}};
  EXPECT_EQ(shop.journal(sale), expected);

  for (const char* format : {"thermal", "A4"}) {
    const std::string text = textOf(shop.print(sale, format));
    // The roll and the sheet may group thousands differently, so either form passes; the place of
    // supply below is likewise accepted with or without its colon.
    EXPECT_TRUE(shows(text, "IGST @12% ₹1,500.00") || shows(text, "IGST @12% ₹1500.00"))
        << format << "\n"
        << text;
    EXPECT_TRUE(shows(text, "Place of supply: 29-Karnataka") ||
                shows(text, "Place of supply 29-Karnataka"))
        << format;
    EXPECT_TRUE(shows(text, kBuyerGstin)) << format;
    EXPECT_TRUE(shows(text, "Rao Furnishings")) << format;
    EXPECT_TRUE(shows(text, "9403")) << format;  // a B2B roll carries the HSN too
    EXPECT_FALSE(shows(text, "CGST")) << format;
  }

  // The trial balance names the output ledgers by head.
  const Json trial = shop.call("getTrialBalance", Json::object());
  std::set<std::string> names;
  for (const Json& row : trial["rows"]) names.insert(row["ledger_name"]);
  EXPECT_TRUE(names.contains("Output IGST"));
}

// The cart's bill comes from the same rules as the sale: the screen shows the heads the
// checkout will store, and asks for the GSTIN and place only in a regular shop.
TEST(GstSale, TheSalesScreenShowsTheHeadsTheSaleWillCharge) {
  // The same ₹1,250 line gives three outcomes: IGST of 150 listed by head, no tax at all under
  // composition, and, with no registration recorded, 150 added to the total without any heads.
  const struct {
    const char* registration;
    bool asked;
    Json taxLines;
    double total;
  } cases[] = {
      {"regular", true, Json::parse(R"([{"label":"IGST @12%","amount":150}])"), 1400},
      {"composition", false, Json(), 1250},
      {"", false, Json(), 1400},
  };
  for (const auto& c : cases) {
    GstShop shop(c.registration);
    const Json choices = shop.call("placeOfSupplyChoices", Json::object());
    EXPECT_EQ(choices["asked"], c.asked) << c.registration;
    EXPECT_EQ(choices["shopState"], "27");
    CustomerSnapshot buyer{"Rao", "", ""};
    buyer.registration.gstin = kBuyerGstin;
    const Json bill = shop.call(
        "computeBill", {{"lines", Json::array({toJson(gstLine("Furniture", 1250, 1, 12))})},
                        {"taxSettings", getTaxSettings(shop.ports)},
                        {"discountText", ""},
                        {"discountType", "flat"},
                        {"customer", toJson(buyer)}});
    // A bill without heads may lack the member altogether; value() then yields null, which is what
    // the empty Json in the cases stands for.
    EXPECT_EQ(bill.value("taxLines", Json()), c.taxLines) << c.registration;
    EXPECT_EQ(bill["total"], c.total) << c.registration;
  }
}

TEST(GstSale, AMistypedBuyerGstinOrAnUnknownPlaceIsRefusedBeforeTheSale) {
  GstShop shop;
  CustomerSnapshot buyer{"Rao", "", ""};
  // Only the last character, the GSTIN's check character, differs from the valid buyer number, so
  // the refusal must come from the checksum and not from the length or pattern.
  buyer.registration.gstin = "29AABCR1718E1ZM";
  Json result = shop.sell({gstLine("Furniture", 1250, 1, 12)}, buyer);
  EXPECT_EQ(result["ok"], false);
  EXPECT_EQ(result["refusal"], "customer");
  EXPECT_TRUE(shows(result["reason"], "does not match")) << result["reason"];

  CartState cart;
  cart.lines = {gstLine("Furniture", 1250, 1, 12)};
  cart.placeOfSupply = "28";  // undivided Andhra Pradesh: only old records carry it
  result = shop.call("checkout", {{"cart", toJson(cart)}});
  EXPECT_EQ(result["refusal"], "customer");
  // Asserted after both refusals, so neither of them may have left a sale behind.
  EXPECT_TRUE(getTransactions(shop.ports).empty());

  // Chosen on the screen: the goods go to Karnataka for a walk-in.
  cart.placeOfSupply = "29";
  // The cart names no buyer, so the chosen place alone turns the tax into IGST: 12% of 1250 is
  // 150.
  result = shop.call("checkout", {{"cart", toJson(cart)}});
  EXPECT_EQ(result["sale"]["place_of_supply"], "29");
  EXPECT_EQ(result["sale"]["tax_breakup"][0]["igst"], 150);
}

// In the mixed case Rice comes to 105 with its 5% and the exempt ticket adds a bare 400, giving
// 505. The ticket line still carries a rate of 18, hence the check that no "CGST @9%" is printed.
TEST(GstSale, TheShopsRegistrationDecidesTheDocumentAndWhetherTaxIsCharged) {
  const struct {
    const char* registration;
    std::vector<LineItem> lines;
    const char* title;
    double total;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      {"composition",
       {gstLine("Rice", 100, 1, 5)},
       "BILL OF SUPPLY",
       100,
       {"Composition taxable person, not eligible to collect tax on supplies",
        "GSTIN: 27AAPFU0939F1ZV"},
       {"CGST", "Tax (", "TAX INVOICE"}},
      {"unregistered", {gstLine("Rice", 100, 1, 5)}, "BILL", 100, {}, {"CGST", "Tax (", "GSTIN"}},
      {"regular",
       {gstLine("Rice", 100, 1, 5), gstLine("Ticket", 400, 1, 18, "9996", nullptr, "exempt")},
       "INVOICE-CUM-BILL OF SUPPLY",
       505,
       {"CGST @2.5% ₹2.50"},
       {"CGST @9%", "CGST @0%"}},
      {"regular",
       {gstLine("Ticket", 400, 1, 18, "9996", nullptr, "exempt")},
       "BILL OF SUPPLY",
       400,
       {},
       {"CGST", "TAX INVOICE"}},
  };
  for (const auto& c : cases) {
    GstShop shop(c.registration);
    const Json result = shop.sell(c.lines);
    ASSERT_EQ(result["ok"], true) << result;
    EXPECT_EQ(result["sale"]["total"], c.total) << c.title;
    for (const char* format : {"thermal", "A4"}) {
      const std::string text = textOf(shop.print(result["sale"], format));
      // The spaces around the title keep "BILL OF SUPPLY" from matching the tail of
      // "INVOICE-CUM-BILL OF SUPPLY", where a hyphen comes before it.
      EXPECT_TRUE(shows(text, std::string(" ") + c.title + " ")) << c.title << "\n" << text;
      for (const std::string& part : c.shown) EXPECT_TRUE(shows(text, part)) << c.title << part;
      for (const std::string& part : c.absent) EXPECT_FALSE(shows(text, part)) << c.title << part;
    }
  }
}

// A sale stored before the split carries one tax amount and no breakup: however the shop is
// registered now, it prints its one tax line and re-posts to the one output ledger.
TEST(GstSale, ASaleStoredBeforeTheSplitPrintsAndPostsAsItDid) {
  GstShop shop;
  // The record has neither a tax_breakup nor a place_of_supply, only the single rate of 18 and its
  // amount.
  const Json old = Json::parse(R"({"id":"old-1","created_at":"2025-04-02T05:00:00.000Z",
      "invoice_number":"20250402-INV-0001","date":"02/04/2025","time":"10:30:00",
      "items":[{"id":"p","name":"Lamp","sku":"","price":100,"icon":"x","description":"",
                "quantity":1,"kind":"product"}],
      "subtotal":100,"tax_enabled":true,"tax_rate":18,"tax_amount":18,"total":118,
      "received":118,"balance":0,"total_qty":1,"payment_mode":"Cash","pay_later":false,
      "customer":{"name":"","phone":"","address":""},"currency":"INR","currency_symbol":"₹"})");
  for (const char* format : {"thermal", "A4"}) {
    const std::string text = textOf(shop.print(old, format));
    EXPECT_TRUE(shows(text, "(18%) ₹18.00")) << format << "\n" << text;
    EXPECT_FALSE(shows(text, "CGST")) << format;
  }
  // No sale goes through the checkout in this test, so the default ledgers are set up by hand
  // before the old sale is posted directly.
  EXPECT_EQ(seedDefaultsIfNeeded(shop.ports), WriteStatus::Ok);
  EXPECT_EQ(postPOSTransaction(shop.ports, old), WriteStatus::Ok);
  // The whole 18 goes to "GST Output"; a split into 9 and 9 under the heads would add ledgers to
  // the map and fail.
  const std::map<std::string, double> expected = {
      {"Cash A/c", -118}, {"Sales A/c", 100}, {"GST Output", 18}};
  EXPECT_EQ(shop.journal(old), expected);
}

// Books begun before the split keep their one output ledger and its history; the ledgers by
// head join them at the next sale.
TEST(GstSale, BooksWithTheOldOutputLedgerGainTheLedgersByHeadAndKeepTheirOwn) {
  GstShop shop;
  EXPECT_EQ(seedDefaultsIfNeeded(shop.ports), WriteStatus::Ok);
  Json ledgers = getLedgers(shop.ports);
  Json trimmedChart = Json::array();
  for (const Json& ledger : ledgers) {
    // rfind with position 0 can match only at the start, so it serves as a prefix test.
    // "led-gst-output" does not begin with "led-output-" and therefore stays in the chart.
    if (ledger["id"].get<std::string>().rfind("led-output-", 0) != 0 &&
        ledger["id"].get<std::string>().rfind("led-input-", 0) != 0 &&
        ledger["id"] != "led-round-off") {
      trimmedChart.push_back(ledger);
      // Renamed by the owner.
      if (ledger["id"] == "led-gst-output") trimmedChart.back()["name"] = "GST Payable";
    }
  }
  EXPECT_EQ(saveLedgers(shop.ports, trimmedChart), WriteStatus::Ok);

  // An intra-state sale at 5% needs only the central and state output ledgers, yet all eight
  // ledgers by head, input ones included, are expected afterwards.
  const Json result = shop.sell({gstLine("Rice", 95, 4, 5)});
  ASSERT_EQ(result["ok"], true);
  bool renamedKept = false;
  std::set<std::string> ids;
  for (const Json& ledger : getLedgers(shop.ports)) {
    ids.insert(ledger["id"]);
    // Id and name must match on the same ledger: adding the missing ledgers must not put a default
    // name back over the owner's.
    renamedKept =
        renamedKept || (ledger["id"] == "led-gst-output" && ledger["name"] == "GST Payable");
  }
  EXPECT_TRUE(renamedKept);
  for (const char* id : {"led-output-cgst", "led-output-sgst", "led-output-igst", "led-output-cess",
                         "led-input-cgst", "led-input-sgst", "led-input-igst", "led-input-cess"}) {
    EXPECT_TRUE(ids.contains(id)) << id;
  }
}

}  // namespace
}  // namespace tallyhall
