/*
 * Runs sales through checkout and then looks at everything a sale touches: the stored transaction,
 * invoice number, stock, vouchers, customer list and booking. The order inside a checkout matters,
 * and the tests pin it down: once the number or the sale cannot be stored, nothing after it may
 * run, while a failure in a later write leaves the sale in place and is reported. Editing a sale
 * takes the same path but replaces the old record and moves the stock by the difference. Some
 * tests call checkout directly, others go through invoke with JSON, as the screen does, to check
 * the shape of the answers as well.
 */
#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "api/invoke.h"
#include "flows/checkout.h"
#include "memory_record_lists.h"
#include "native_ports.h"
#include "pos/sheet_document.h"
#include "pos/thermal_invoice.h"
#include "records/moments.h"
#include "store/catalogue_store.h"
#include "store/main_store.h"
#include "store/numbering.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "text/text.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// Minutes ahead of UTC: 5 hours 30, so 10:00 UTC is 15:30 in the shop.
constexpr int kIndia = 330;

// A shop with one tracked product (10 in hand) at 450 and tax switched off, so a sale of
// one unit totals 450.00.
struct Shop {
  // The storage has to be replaced before the lamp is added, since the assignment drops whatever
  // was stored. Without a quota the storage takes writes of any size; tests of a full storage pass
  // a small one. The lamp is kept as the catalogue returned it, with the id that carts need.
  explicit Shop(std::optional<std::size_t> quota = std::nullopt) {
    env.storage = MemoryStorage(quota);
    env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), kIndia);
    lamp = addCatalogueItem(ports, Catalogue::Products,
                            {{"name", "Lamp"},
                             {"sku", "L1"},
                             {"price", 450},
                             {"icon", "x"},
                             {"track_stock", true},
                             {"cost_price", 300},
                             {"opening_qty", 10},
                             {"current_qty", 10}})
               .value;
  }

  // The line is made from the stored lamp, so its id leads back to the product whose stock the
  // sale reduces. The cost of 300 gives the sale a cost journal next to its sales voucher. The
  // spaces around the name let the tests see that it is trimmed.
  CartState cartWithLamps(double quantity) const {
    CartState cart;
    LineItem line = lineItemFromJson(lamp);
    line.quantity = quantity;
    line.kind = "product";
    line.cost_at_sale = 300;
    cart.lines.push_back(line);
    cart.customer = {" Asha ", "9876543210", ""};
    return cart;
  }

  // Reads the stock afresh from storage on each call. Position 0 is enough because the lamp is the
  // one product.
  double lampsInHand() {
    return getCatalogue(ports, Catalogue::Products)[0]["current_qty"].get<double>();
  }

  // Counts the vouchers that refer to the sale by its id. The cost journal carries another
  // reference and is not counted, so one sale gives 1. After an edit it still has to be 1, or the
  // sale would be in the books twice.
  int vouchersFor(const Json& sale) {
    int count = 0;
    for (const Json& voucher : getVouchers(ports)) {
      if (voucher.value("source_ref", "") == sale["id"].get<std::string>()) ++count;
    }
    return count;
  }

  // Members are initialised in this order, so env has to come before ports, and both are ready
  // when the constructor body runs.
  NativeEnvironment env;
  Ports ports = env.ports();
  Json lamp;
};

// An empty field, 0, plain text and "Infinity" all count as paid in full, so received becomes the
// total of 450. Otherwise the balance is total minus received: 450 - 500 = -50 is change to hand
// back. With pay later the typed 300 is ignored, and the full 450 stays open.
TEST(Checkout, ReceivedAndBalanceFollowWhatWasTyped) {
  struct Case {
    const char* received;
    bool payLater;
    double expectReceived;
    double expectBalance;
    const char* expectMode;
  };
  const Case cases[] = {
      {"", false, 450, 0, "Cash"},        {"0", false, 450, 0, "Cash"},
      {"abc", false, 450, 0, "Cash"},     {"500", false, 500, -50, "Cash"},
      {"400", false, 400, 50, "Cash"},    {"Infinity", false, 450, 0, "Cash"},
      {"300", true, 0, 450, "Pay Later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.received);
    // Each row gets its own shop, so numbers, stock and customers of one row cannot affect the
    // next.
    Shop shop;
    CartState cart = shop.cartWithLamps(1);
    cart.receivedText = c.received;
    cart.payLater = c.payLater;
    // A short payment is kept as a due once the cashier says so.
    const CheckoutResult result = checkout(shop.ports, cart, ShortPayment::Due);
    ASSERT_TRUE(result.ok());
    const Json& sale = *result.sale;
    EXPECT_EQ(sale["total"], 450);
    EXPECT_EQ(sale["received"], c.expectReceived);
    EXPECT_EQ(sale["balance"], c.expectBalance);
    EXPECT_EQ(sale["payment_mode"], c.expectMode);
    EXPECT_EQ(sale["pay_later"], c.payLater);
  }
}

// Follows one plain sale through all its effects. 5 March 2025 belongs to the financial year from
// April 2024 to March 2025, which is why the number carries 24-25.
TEST(Checkout, StoresTheSaleWithItsNumberStockBooksAndCustomer) {
  Shop shop;
  CartState cart = shop.cartWithLamps(2);
  cart.paymentMode = "UPI";
  cart.discountText = "  ";
  // A reason without a discount has nothing to explain, so it must not reach the stored sale.
  cart.discountReason = "ignored without a discount";
  cart.narration = "  ";
  const CheckoutResult result = checkout(shop.ports, cart);
  ASSERT_TRUE(result.ok());
  const Json& sale = *result.sale;
  EXPECT_EQ(sale["invoice_number"], "INV/24-25/0001");
  EXPECT_EQ(sale["date"], "05/03/2025");
  EXPECT_EQ(sale["time"], "15:30:00");
  EXPECT_EQ(sale["customer"], Json({{"name", "Asha"}, {"phone", "9876543210"}, {"address", ""}}));
  EXPECT_EQ(sale["currency"], "INR");
  // Optional fields left blank are missing from the record altogether, not stored as empty texts.
  for (const char* absent :
       {"discount_amount", "discount_reason", "delivery_date", "notes", "edited_at"}) {
    EXPECT_FALSE(sale.contains(absent)) << absent;
  }
  // The sale handed back equals the stored one field by field, so a caller can print it without
  // reading it again.
  EXPECT_EQ(getTransactions(shop.ports)[0], sale);
  EXPECT_EQ(shop.lampsInHand(), 8);
  EXPECT_EQ(shop.vouchersFor(sale), 1);  // the sales voucher; the cost journal has its own ref
  const Json customers = getCustomers(shop.ports);
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0]["phone"], "9876543210");
}

// An automatic sale takes 0001 and moves the counter to 0002. A typed number is trimmed and used
// as it is, and 0001 remains for the next automatic sale. With manual numbers switched off the
// typed text is ignored.
TEST(Checkout, ManualNumbersConsumeNothing) {
  struct Case {
    bool allowManual;
    const char* typed;
    const char* expectNumber;
    const char* expectNextAuto;
  };
  const Case cases[] = {
      {true, "", "INV/24-25/0001", "INV/24-25/0002"},
      {true, " A-17 ", "A-17", "INV/24-25/0001"},
      {false, "A-17", "INV/24-25/0001", "INV/24-25/0002"},  // field hidden: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Shop shop;
    EXPECT_TRUE(saveInvoiceConfig(shop.ports, {{"allow_manual", c.allowManual}}).stored());
    CartState cart = shop.cartWithLamps(1);
    cart.manualInvoiceNumber = c.typed;
    const CheckoutResult result = checkout(shop.ports, cart);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ((*result.sale)["invoice_number"], c.expectNumber);
    // Peeking does not use up a number, so the check itself leaves the counter alone.
    EXPECT_EQ(peekNextInvoiceNumber(shop.ports, std::nullopt), c.expectNextAuto);
  }
}

// The same steps run over both ways of storing sales, because the lookup of used numbers has to
// give the same answers for each.
TEST(Checkout, ATypedInvoiceNumberAlreadyUsedThisFinancialYearIsRefused) {
  // Sales stored as one whole value, and as rows of a record list.
  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "record list" : "whole value");
    Shop shop;
    MemoryRecordLists lists;
    // These ports share the shop's storage, so the lamp added by the constructor is there and
    // shop.lampsInHand() still shows the effect of sales made through them.
    Ports ports = shop.env.portsOver(shop.env.storage, rows ? &lists : nullptr);
    EXPECT_TRUE(saveInvoiceConfig(ports, {{"allow_manual", true}}).stored());
    // Rings up one lamp through invoke and returns the whole answer, sale or refusal. Passing an
    // earlier sale turns the call into an edit of that sale, and the typed number is then judged
    // as that sale's number.
    const auto ringUp = [&](const char* typed, std::optional<Json> edited = std::nullopt) {
      CartState cart = shop.cartWithLamps(1);
      cart.manualInvoiceNumber = typed;
      if (edited) cart.saleBeingEdited = transactionFromJson(*edited);
      return *parseJson(invoke(ports, "checkout", toJsonText(Json{{"cart", toJson(cart)}})));
    };
    const auto sales = [&] { return *parseJson(invoke(ports, "getTransactions", "{}")); };
    // Builds the complete refusal, so comparing with it checks the message, the refusal code and
    // the absence of other fields at once. The rupee sign is a literal of its own because a hex
    // escape takes in all hex digits that follow, and the 450 would become part of its last byte.
    const auto refusal = [](const char* number, const char* year, const char* date) {
      return Json{{"ok", false},
                  {"reason", std::string("Invoice number ") + number + " is already used in " +
                                 year + ", by the sale of " + date +
                                 " for \xE2\x82\xB9"
                                 "450.00. Type another number, or clear the "
                                 "field to get the next one."},
                  {"refusal", "invoiceNumber"}};
    };

    const Json first = ringUp("INV-7")["sale"];
    // The typed INV-7 before it used no automatic number, so this sale is still the first of the
    // series.
    const Json automatic = ringUp("")["sale"];
    EXPECT_EQ(automatic["invoice_number"], "INV/24-25/0001");
    // Again, in other letter case and with spaces: the same number on paper.
    EXPECT_EQ(ringUp(" inv-7 "), refusal("INV-7", "FY 2024-25", "05/03/2025"));
    // An automatic number typed by hand is refused just like a typed one: both kinds are looked up
    // together.
    EXPECT_EQ(ringUp("INV/24-25/0001"), refusal("INV/24-25/0001", "FY 2024-25", "05/03/2025"));
    EXPECT_EQ(sales().size(), 2u);
    // Two sales took one lamp each from 10. The two refused attempts left the stock, the sales and
    // the books untouched.
    EXPECT_EQ(shop.lampsInHand(), 8);
    EXPECT_EQ(getVouchers(ports).size(), 4u);  // a sales voucher and a cost journal per sale

    // A sale another writer stored is seen as well.
    NativeEnvironment other;
    // A second environment over the same storage and lists stands for another writer. Its sale
    // does not pass through the first ports, so a lookup that remembered just its own sales would
    // miss INV-9.
    Ports otherPorts = other.portsOver(shop.env.storage, rows ? &lists : nullptr);
    Json written = first;
    // The copy must not carry the id of the first sale; it is meant to be a third sale beside the
    // other two.
    written.erase("id");
    written["invoice_number"] = "INV-9";
    invoke(otherPorts, "addTransaction", toJsonText(Json{{"sale", written}}));
    ASSERT_EQ(sales().size(), 3u);
    EXPECT_EQ(ringUp("INV-9"), refusal("INV-9", "FY 2024-25", "05/03/2025"));

    // A new financial year may use the number again; an edit may keep its own number but not
    // take one used by another sale of its year.
    shop.env.clock.setNow(*parseIsoTimestamp("2025-04-02T10:00:00.000Z"));
    // The clock now stands in April 2025, in the year 2025-26, so INV-7 from March is no obstacle.
    const Json fresh = ringUp("INV-7")["sale"];
    EXPECT_EQ(fresh["invoice_number"], "INV-7");
    ASSERT_EQ(ringUp("INV-8")["ok"], true);
    // The sale being edited is left out of the lookup. Otherwise it would collide with itself, and
    // no edit could keep its number.
    EXPECT_EQ(ringUp("INV-7", fresh)["ok"], true);
    EXPECT_EQ(ringUp("INV-8", fresh), refusal("INV-8", "FY 2025-26", "02/04/2025"));
    // An edit is judged by the year of the sale's own date, not by the clock. The first sale is
    // from March, and INV-8 is so far used just in 2025-26, so it may take it. That makes INV-8
    // used in 2024-25 as well, and the next edit of a March sale is refused.
    EXPECT_EQ(ringUp("INV-8", first)["sale"]["invoice_number"], "INV-8");
    EXPECT_EQ(ringUp("INV-8", automatic), refusal("INV-8", "FY 2024-25", "05/03/2025"));

    // A list written whole (a restore, an import) is looked up as it now is.
    Json restored = written;
    restored["id"] = "restored-1";
    restored["invoice_number"] = "INV-11";
    restored["date"] = "02/04/2025";
    // Replaces the whole list by one sale, so INV-11 becomes used and the earlier numbers become
    // free. Typing INV-8 succeeds afterwards, which shows that the lookup does not hold on to the
    // sales that were there before.
    ASSERT_EQ(replaceList(ports, StoreCopy::Main, TRANSACTIONS_KEY, Json::array({restored})),
              WriteStatus::Ok);
    EXPECT_EQ(ringUp("INV-11"), refusal("INV-11", "FY 2025-26", "02/04/2025"));
    EXPECT_EQ(ringUp("INV-8")["ok"], true);
  }
}

// Name and phone may both be missing, and the documents then say "Walk-in". A phone that was typed
// has to be a mobile number of ten digits starting with 6 to 9, or the sale is refused. The
// country code and the spaces are removed before it is stored.
TEST(Checkout, AWalkInNeedsNoDetailsAndATypedPhoneMustBeAMobile) {
  struct Case {
    bool showCustomer;
    const char* name;
    const char* phone;
    const char* expectMessage;  // nullptr: the sale is stored
    const char* storedPhone;    // the sale's and the master's phone once stored
    const char* printedName;    // where the documents name the customer
  };
  const Case cases[] = {
      {true, " ", "", nullptr, "", "Walk-in"},
      {true, "", "12",
       "A mobile number has 10 digits; \"12\" has 2. Check the number and type it again.", "", ""},
      {true, "Asha", " ", nullptr, "", "Asha"},
      {true, "", "+91 98450 99999", nullptr, "9845099999", ""},
      {true, "Asha", "5845099999",
       "A mobile number starts with 6, 7, 8 or 9; \"5845099999\" does not. Check the number and "
       "type it again.",
       "", ""},
      {false, "", "", nullptr, "", "Walk-in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "|" + c.phone);
    Shop shop;
    EXPECT_TRUE(saveAppSettings(shop.ports, {{"show_customer_details", c.showCustomer}}).stored());
    CartState cart = shop.cartWithLamps(1);
    cart.customer = {c.name, c.phone, ""};
    const CheckoutResult result = checkout(shop.ports, cart);
    // A refusal here must come before anything is stored, so the row ends with the check that
    // there are no transactions.
    if (c.expectMessage) {
      EXPECT_EQ(result.refusal, CheckoutRefusal::CustomerMissing);
      EXPECT_EQ(result.reason, c.expectMessage);
      EXPECT_TRUE(getTransactions(shop.ports).empty());
      continue;
    }
    ASSERT_TRUE(result.ok());
    // A sale with neither name nor phone adds nobody to the customer list; either of the two is
    // enough for an entry.
    const bool someone = !trimmed(c.name).empty() || !trimmed(c.phone).empty();
    const Json customers = getCustomers(shop.ports);
    ASSERT_EQ(customers.size(), someone ? 1u : 0u);
    if (someone) {
      EXPECT_EQ(customers[0]["phone"], c.storedPhone);
    }
    EXPECT_EQ((*result.sale)["customer"]["phone"], c.storedPhone);
    const Transaction sale = transactionFromJson(*result.sale);
    // The angle brackets tie the match to the complete text of an HTML element, so the name inside
    // a longer text does not count.
    const std::string printed = std::string(">") + c.printedName + "<";
    // The row with a phone and no name leaves the printed name empty, which skips the document
    // checks.
    if (*c.printedName) {
      EXPECT_NE(buildThermalInvoice(sale, {}).find(printed), std::string::npos);
      EXPECT_NE(buildSheetDocument(invoiceSheetInput(sale, {}), "A4", {}).find(printed),
                std::string::npos);
    }
  }
}

TEST(Checkout, ALaterSaleToAKnownCustomerKeepsTheirAddress) {
  Shop shop;
  CartState first = shop.cartWithLamps(1);
  first.customer = {"Asha", "98450 99999", "MG Road, Pune"};
  ASSERT_TRUE(checkout(shop.ports, first).ok());
  CartState later = shop.cartWithLamps(1);
  // The second sale gives just the phone, and in another spelling. Both spellings come down to
  // 9845099999, so the same customer is found, and the blank name and address do not overwrite
  // what is stored.
  later.customer = {"", "+91 98450 99999", ""};
  ASSERT_TRUE(checkout(shop.ports, later).ok());
  const Json customers = getCustomers(shop.ports);
  ASSERT_EQ(customers.size(), 1u);
  EXPECT_EQ(customers[0]["name"], "Asha");
  EXPECT_EQ(customers[0]["phone"], "9845099999");
  EXPECT_EQ(customers[0]["address"], "MG Road, Pune");
}

TEST(Checkout, EmptyCartDoesNothing) {
  Shop shop;
  EXPECT_EQ(checkout(shop.ports, CartState{}).refusal, CheckoutRefusal::EmptyCart);
  // A refused empty cart must not use up an invoice number, or the series would have a gap.
  EXPECT_EQ(peekNextInvoiceNumber(shop.ports, std::nullopt), "INV/24-25/0001");
}

// The first sale has a discount and is paid later, the edit has neither. Fields that no longer
// apply therefore have to disappear and not survive from the old record.
TEST(Checkout, EditKeepsIdentityCorrectsStockAndRepostsTheBooks) {
  Shop shop;
  CartState first = shop.cartWithLamps(3);
  first.discountText = "50";
  first.discountReason = "regular";
  first.payLater = true;
  const Json original = *checkout(shop.ports, first).sale;
  EXPECT_EQ(shop.lampsInHand(), 7);

  // The edit happens a day later, so a date or time taken from the clock would differ from the
  // original.
  shop.env.clock.setNow(*parseIsoTimestamp("2025-03-06T09:00:00.000Z"));
  CartState edit = shop.cartWithLamps(1);
  edit.saleBeingEdited = transactionFromJson(original);
  // Sent along as the screen would send it. The original number has to survive even though typed
  // numbers are not in use here.
  edit.manualInvoiceNumber = original["invoice_number"];  // manual numbering is off
  edit.loadedBookingId = "untouched";
  const Json booking = addBooking(shop.ports, {{"name", "kept"}}).value;
  edit.loadedBookingId = booking["id"];
  const CheckoutResult result = checkout(shop.ports, edit);
  ASSERT_TRUE(result.ok());
  const Json& sale = *result.sale;

  for (const char* kept : {"id", "created_at", "invoice_number", "date", "time"}) {
    EXPECT_EQ(sale[kept], original[kept]) << kept;
  }
  EXPECT_EQ(sale["edited_at"], "2025-03-06T09:00:00.000Z");
  EXPECT_FALSE(sale.contains("discount_amount"));
  EXPECT_FALSE(sale.contains("discount_reason"));
  EXPECT_EQ(sale["pay_later"], false);
  EXPECT_EQ(sale["payment_mode"], "Cash");
  EXPECT_EQ(sale["received"], 450);

  const Json sales = getTransactions(shop.ports);
  // The edited sale replaces the old record; it is not added as a second one.
  ASSERT_EQ(sales.size(), 1u);
  EXPECT_EQ(sales[0], sale);
  EXPECT_EQ(shop.lampsInHand(), 9);  // 3 back, 1 out: 2 more than before the edit
  EXPECT_EQ(shop.vouchersFor(sale), 1);
  EXPECT_EQ(getBookings(shop.ports).size(), 1u);  // an edit leaves bookings alone
}

TEST(Checkout, CheckingOutALoadedBookingRetiresIt) {
  Shop shop;
  // Unlike an edit, a new sale made from a loaded booking removes that booking once it is stored.
  const Json booking = addBooking(shop.ports, {{"name", "Table 5"}}).value;
  CartState cart = shop.cartWithLamps(1);
  cart.loadedBookingId = booking["id"];
  ASSERT_TRUE(checkout(shop.ports, cart).ok());
  EXPECT_TRUE(getBookings(shop.ports).empty());
}

TEST(Checkout, ASaleThatDoesNotFitIsRefusedAndNothingAfterItRuns) {
  // The quota leaves room for the lamp and the booking, but the narration of 9000 characters alone
  // is larger than all of it. So the failing write is the sale itself.
  Shop shop(8000);
  const Json booking = addBooking(shop.ports, {{"name", "Table 5"}}).value;
  CartState cart = shop.cartWithLamps(2);
  cart.narration = std::string(9000, 'n');
  cart.loadedBookingId = booking["id"];
  const CheckoutResult result = checkout(shop.ports, cart);
  EXPECT_FALSE(result.ok());
  EXPECT_EQ(result.refusal, CheckoutRefusal::NotStored);
  EXPECT_NE(result.reason.find("storage is full"), std::string::npos);
  EXPECT_TRUE(getTransactions(shop.ports).empty());
  // Stock, vouchers, customers and the booking are all written after the sale. Finding each of
  // them unchanged shows that the checkout stopped at the refused write.
  EXPECT_EQ(shop.lampsInHand(), 10);
  EXPECT_TRUE(getVouchers(shop.ports).empty());
  EXPECT_TRUE(getCustomers(shop.ports).empty());
  EXPECT_EQ(getBookings(shop.ports).size(), 1u);
}

TEST(Checkout, ThroughInvokeARefusalIsARecordTheScreenCanShow) {
  Shop shop(8000);
  CartState cart = shop.cartWithLamps(1);
  cart.narration = std::string(9000, 'n');
  const Json refused =
      *parseJson(invoke(shop.ports, "checkout", toJsonText(Json{{"cart", toJson(cart)}})));
  EXPECT_EQ(refused["ok"], false);
  EXPECT_EQ(refused["refusal"], "storage");
  EXPECT_FALSE(refused["reason"].get<std::string>().empty());

  // The same cart fits once the long text is gone, so the refusal has left the shop able to sell.
  cart.narration = "";
  const Json saved =
      *parseJson(invoke(shop.ports, "checkout", toJsonText(Json{{"cart", toJson(cart)}})));
  EXPECT_EQ(saved["ok"], true);
  EXPECT_EQ(saved["sale"]["total"], 450);
  // The saved sale goes straight from the checkout answer into the print call. The shop has not
  // set a name, so the page shows "My Shop", and the title holds a long dash written as its UTF-8
  // bytes.
  const Json print = *parseJson(invoke(
      shop.ports, "printInvoice", toJsonText(Json{{"sale", saved["sale"]}, {"format", "A5"}})));
  EXPECT_EQ(print["title"],
            "Invoice \xE2\x80\x94 " + saved["sale"]["invoice_number"].get<std::string>());
  EXPECT_NE(print["html"].get<std::string>().find("My Shop"), std::string::npos);
}

// The cashier allowed 12 lamps with 10 in hand: the sale goes through and the stock shows
// exactly the two sold beyond it.
TEST(Checkout, AnOversellTheCashierAllowedIsSoldAndLeavesTheStockBelowZero) {
  Shop shop;
  CartState cart = shop.cartWithLamps(10);
  // Types 12 on the line through invoke, with or without the cashier's consent. The cart itself is
  // not changed by the call: the new lines are in the answer, and the caller has to put them into
  // the cart.
  const auto ask = [&](bool oversell) {
    return *parseJson(invoke(shop.ports, "setLineQuantity",
                             toJsonText(Json{{"lines", toJson(cart)["lines"]},
                                             {"lineId", shop.lamp["id"]},
                                             {"text", "12"},
                                             {"oversell", oversell}})));
  };
  const Json asked = ask(false);
  EXPECT_EQ(asked["stockQuestion"], "Lamp: only 10 left in stock. Sell 12 anyway?");
  EXPECT_EQ(asked["lines"][0]["quantity"], 10);
  const Json allowed = ask(true);
  EXPECT_EQ(allowed["stockQuestion"], nullptr);
  Json state = toJson(cart);
  // Checkout receives the allowed lines with no further sign of the consent and does not ask
  // again. The total is 12 x 450 = 5400, and the stock goes to 10 - 12 = -2.
  state["lines"] = allowed["lines"];
  const Json saved = *parseJson(invoke(shop.ports, "checkout", toJsonText(Json{{"cart", state}})));
  EXPECT_EQ(saved["ok"], true);
  EXPECT_EQ(saved["sale"]["total"], 5400);
  EXPECT_EQ(shop.lampsInHand(), -2);
}

TEST(Checkout, AnEditThatDoesNotFitLeavesTheOldSaleAndStock) {
  // The quota holds the first sale, but not the edit with its 12000 characters. The old record has
  // to stay readable when its replacement cannot be written.
  Shop shop(12000);
  const Json original = *checkout(shop.ports, shop.cartWithLamps(3)).sale;
  CartState edit = shop.cartWithLamps(1);
  edit.saleBeingEdited = transactionFromJson(original);
  edit.narration = std::string(12000, 'n');
  const CheckoutResult result = checkout(shop.ports, edit);
  EXPECT_EQ(result.refusal, CheckoutRefusal::NotStored);
  EXPECT_EQ(getTransactions(shop.ports)[0], original);
  // Still 10 - 3 = 7: the stock difference of the edit is applied after the sale is written, so it
  // was not reached.
  EXPECT_EQ(shop.lampsInHand(), 7);
}

// A storage that refuses every write to keys starting with the given text, once armed.
class RefusingStorage final : public KeyValueStorage {
 public:
  std::optional<std::string> get(std::string_view key) const override { return inner.get(key); }
  // Writes to matching keys fail, while reads and removals pass through. The check for an empty
  // prefix is needed because every key starts with the empty text, and the storage would refuse
  // all writes before it is armed.
  WriteStatus set(std::string_view key, std::string_view value) override {
    if (!refused.empty() && key.starts_with(refused)) return WriteStatus::Failed;
    return inner.set(key, value);
  }
  void remove(std::string_view key) override { inner.remove(key); }
  std::vector<std::string> keys() const override { return inner.keys(); }
  MemoryStorage inner;
  std::string refused;
};

// Each row blocks one group of keys and so makes one step of the checkout fail. Failures up to the
// sale itself refuse the sale. Failures in stock, books or customers come after it, so the sale
// stands. The last prefix matches no key and shows that the setup alone causes no failure.
TEST(Checkout, EveryWriteIsCheckedAndAFailureIsReported) {
  struct Case {
    const char* refusedKey;
    bool saleStored;  // otherwise refused before anything was stored
    WriteStatus laterWrites;
  };
  const Case cases[] = {
      {"tl_pos_serial_", false, WriteStatus::Ok},
      {"tl_pos_transactions", false, WriteStatus::Ok},
      {"tl_pos_products", true, WriteStatus::Failed},
      {"tl_acc_", true, WriteStatus::Failed},
      {"tl_pos_customers", true, WriteStatus::Failed},
      {"tl_nothing", true, WriteStatus::Ok},
  };
  for (const Case& c : cases) {
    Shop shop;
    RefusingStorage storage;
    // The shop's data is copied through inner while nothing is refused yet, so the lamp is present
    // whichever keys the row blocks.
    for (const std::string& key : shop.env.storage.keys()) {
      ASSERT_EQ(storage.inner.set(key, *shop.env.storage.get(key)), WriteStatus::Ok);
    }
    VaultCache vault;  // one per storage
    // Takes session, clock and the other services from the shop but its own storage. The storage
    // and the vault are declared before the ports that work on them, and so outlive them.
    Ports ports{storage,         shop.env.session, shop.env.clock,   shop.env.random,
                shop.env.cipher, shop.env.log,     shop.env.persist, vault};
    storage.refused = c.refusedKey;
    const Json answer = *parseJson(
        invoke(ports, "checkout", toJsonText(Json{{"cart", toJson(shop.cartWithLamps(1))}})));
    // The answer stays ok once the sale is stored, even if a later write failed. Reporting it as
    // refused would lead the cashier to ring up the same sale twice.
    EXPECT_EQ(answer["ok"], c.saleStored) << c.refusedKey;
    EXPECT_EQ(getTransactions(ports).size(), c.saleStored ? 1u : 0u) << c.refusedKey;
    if (!c.saleStored) {
      EXPECT_EQ(answer["refusal"], "storage") << c.refusedKey;
      continue;
    }
    // storeFailure appears beside the stored sale exactly when a later write failed, so the screen
    // can tell a complete sale from one whose stock, books or customer entry is missing.
    EXPECT_EQ(answer.contains("storeFailure"), c.laterWrites != WriteStatus::Ok) << c.refusedKey;
  }
}

}  // namespace
}  // namespace tallyhall
