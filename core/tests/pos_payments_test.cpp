// How a sale is paid and how its dues are settled, through the operations the screens call:
// card and split payments at the counter, the question before a short payment is kept as a
// due, and money received afterwards from the sale or from its customer.

#include <gtest/gtest.h>

#include "accounting/books_store.h"
#include "accounting/chart.h"
#include "api/invoke.h"
#include "native_ports.h"
#include "pos/thermal_invoice.h"
#include "records/moments.h"
#include "store/catalogue_store.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

// Minutes ahead of UTC: 10:00Z is 15:30 in the shop, on the same day.
constexpr int kIndia = 330;
// The rupee sign as its three UTF-8 bytes.
const std::string kRupee = "\xE2\x82\xB9";

// A shop selling lamps at 450, tax off, to Asha (9876543210) unless the cart says otherwise.
struct Shop {
  Shop() {
    env.clock = NativeClock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), kIndia);
    lamp = addCatalogueItem(ports, Catalogue::Products,
                            {{"name", "Lamp"}, {"sku", "L1"}, {"price", 450}, {"icon", "x"}})
               .value;
  }

  // Sends the arguments as JSON text and parses the answer, so each test also covers that
  // conversion. A rejected call comes back as an object with "error", which the caller has to look
  // for.
  Json call(const char* operation, const Json& arguments) {
    return *parseJson(invoke(ports, operation, toJsonText(arguments)));
  }

  // The cart as the screen sends it, with `fields` laid over the defaults.
  Json cart(double lamps, const Json& fields = Json::object()) {
    // The line starts from the item the catalogue returned, so it carries the stored item's own
    // fields. Quantity and kind are added to this copy, and lamp stays unchanged for the next
    // cart.
    Json line = lamp;
    line["quantity"] = lamps;
    line["kind"] = "product";
    Json state{{"lines", Json::array({line})},
               {"customer", {{"name", "Asha"}, {"phone", "9876543210"}, {"address", ""}}}};
    // A field replaces the whole default under its name and is not merged into it. A test that
    // changes the customer therefore passes name, phone and address together.
    for (const auto& [name, value] : fields.items()) state[name] = value;
    return state;
  }

  // By default a short payment is not accepted, so a test has to pass true to have the due kept.
  Json checkout(const Json& cart, bool acceptDue = false) {
    return call("checkout", {{"cart", cart}, {"acceptDue", acceptDue}});
  }

  // "Dr led-cash 300, Cr led-sales 450" for the vouchers of one type, oldest first.
  std::vector<std::string> entriesOf(const char* type) {
    std::vector<std::string> out;
    const Json vouchers = getVouchers(ports);
    // getVouchers returns the newest first, so walking it backwards gives the oldest first.
    for (auto v = vouchers.rbegin(); v != vouchers.rend(); ++v) {
      if ((*v)["type"] != type) continue;
      std::string text;
      for (const Json& e : (*v)["entries"]) {
        if (!text.empty()) text += ", ";
        // Amounts are written as JSON numbers, so 450 has no decimals and 100.5 keeps one; the
        // expected strings follow that form.
        text += (e["type"] == "debit" ? "Dr " : "Cr ") + e["ledger_id"].get<std::string>() + " " +
                toJsonText(e["amount"]);
      }
      out.push_back(text);
    }
    return out;
  }

  // Adds debits and subtracts credits on the default debtors ledger over vouchers of every type. A
  // credit sale of 450 with receipts of 200 and 250 comes to 0, which means the books agree that
  // nothing is owed.
  double debtorsBalance() {
    double balance = 0;
    for (const Json& voucher : getVouchers(ports)) {
      for (const Json& e : voucher["entries"]) {
        if (e["ledger_id"] != DEFAULT_LEDGER_IDS::debtors) continue;
        balance += (e["type"] == "debit" ? 1 : -1) * e["amount"].get<double>();
      }
    }
    return balance;
  }

  // Takes the first row, which is enough while a test has one customer. The directory is asked
  // again on each call, so totalDue reflects the latest payment.
  Json customerRow() { return call("customerDirectory", Json::object())["rows"][0]; }

  // Members are initialised in the order they are declared, and ports is made from env. Keep env
  // above it: both must be ready when the constructor's body sets the clock and adds the lamp.
  NativeEnvironment env;
  Ports ports = env.ports();
  Json lamp;
};

TEST(Payments, CardAndSplitPaymentsPostEachModeToItsOwnLedger) {
  struct Case {
    const char* what;
    Json fields;
    const char* mode;
    double received;
    Json parts;  // null when the sale has none
    const char* entries;
  };
  // Builds the fields of a split cart from the amounts as typed. An empty string stands for a box
  // left blank.
  const auto split = [](const char* cash, const char* upi, const char* card) {
    return Json{{"paymentMode", "Split"},
                {"splitTexts", {{"Cash", cash}, {"UPI", upi}, {"Card", card}}}};
  };
  // Parts are stored and posted in the order cash, UPI, card: 100.5 + 200 + 149.5 = 450. When only
  // one part is above zero, as with "", "450" and "0", the sale is saved under that mode and has
  // no parts.
  const Case cases[] = {
      {"card",
       {{"paymentMode", "Card"}},
       "Card",
       450,
       nullptr,
       "Dr led-card 450, Cr led-sales 450"},
      {"cash and UPI", split("300", "150", ""), "Split", 450,
       Json::array({{{"mode", "Cash"}, {"amount", 300}}, {{"mode", "UPI"}, {"amount", 150}}}),
       "Dr led-cash 300, Dr led-upi-bank 150, Cr led-sales 450"},
      {"all three", split("100.5", "200", "149.5"), "Split", 450,
       Json::array({{{"mode", "Cash"}, {"amount", 100.5}},
                    {{"mode", "UPI"}, {"amount", 200}},
                    {{"mode", "Card"}, {"amount", 149.5}}}),
       "Dr led-cash 100.5, Dr led-upi-bank 200, Dr led-card 149.5, Cr led-sales 450"},
      {"one part alone is that mode", split("", "450", "0"), "UPI", 450, nullptr,
       "Dr led-upi-bank 450, Cr led-sales 450"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own shop, because entriesOf returns all the sales vouchers so far and
    // exactly one is expected.
    Shop shop;
    const Json answer = shop.checkout(shop.cart(1, c.fields));
    ASSERT_EQ(answer["ok"], true) << answer.dump();
    const Json& sale = answer["sale"];
    EXPECT_EQ(sale["payment_mode"], c.mode);
    EXPECT_EQ(sale["received"], c.received);
    EXPECT_EQ(sale["balance"], 0);
    // A sale without parts may lack the key, and [] on a const object must not be used for a
    // missing key. Absence is therefore turned into null, the value the table uses.
    EXPECT_EQ(sale.contains("payment_parts") ? sale["payment_parts"] : Json(nullptr), c.parts);
    EXPECT_EQ(shop.entriesOf("sales"), std::vector<std::string>{c.entries});
  }
}

TEST(Payments, TheFirstCardSaleAddsTheCardLedgerAndLeavesTheOthersAlone) {
  Shop shop;
  // Books in use, their cash ledger renamed, that have only ever taken cash.
  ASSERT_EQ(shop.checkout(shop.cart(1))["ok"], true);
  // These are the ledgers as one cash sale left them. The loop confirms that no card ledger exists
  // yet and renames the cash ledger, so the test would notice if adding a ledger restored the
  // default names.
  Json older = getLedgers(shop.ports);
  for (Json& ledger : older) {
    if (ledger["id"] == DEFAULT_LEDGER_IDS::cash) ledger["name"] = "Galla";
    EXPECT_NE(ledger["id"], DEFAULT_LEDGER_IDS::card);
  }
  ASSERT_EQ(saveLedgers(shop.ports, older), WriteStatus::Ok);

  ASSERT_EQ(shop.checkout(shop.cart(1, {{"paymentMode", "Card"}}))["ok"], true);
  const Json ledgers = getLedgers(shop.ports);
  // Exactly one ledger is added, and it goes at the end. The older ones must match entry for
  // entry, in the same places, the renamed one included.
  ASSERT_EQ(ledgers.size(), older.size() + 1);
  for (std::size_t i = 0; i < older.size(); ++i) EXPECT_EQ(ledgers[i], older[i]);
  EXPECT_EQ(ledgers.back()["id"], DEFAULT_LEDGER_IDS::card);
  EXPECT_EQ(ledgers.back()["name"], "Card Receipts A/c");
  EXPECT_EQ(ledgers.back()["group_id"], DEFAULT_GROUP_IDS::bank_accounts);
  // entriesOf lists the oldest first, so the last entry belongs to the card sale and not to the
  // cash sale before it.
  EXPECT_EQ(shop.entriesOf("sales").back(), "Dr led-card 450, Cr led-sales 450");
  // Once there, the chart's reset keeps it for the vouchers that post to it.
  EXPECT_TRUE(resetChartOfAccounts(shop.ports).ok);
  EXPECT_EQ(getLedgers(shop.ports).back()["id"], DEFAULT_LEDGER_IDS::card);
}

// Each case sends the same cart twice to one shop. The first checkout must only ask and store
// nothing; the second, with the due accepted, must save the sale and post the shortfall to
// debtors.
TEST(Payments, AShortPaymentIsAskedAboutBeforeItIsKeptAsADue) {
  struct Case {
    const char* what;
    Json fields;
    const char* question;
    double balance;
    const char* entries;
  };
  // The literals are broken after the rupee sign because a hex escape takes in all the hex digits
  // that follow, so "\xB9" joined to "400" would be read as one number. The walk-in pays 100 + 50
  // = 150 of 450. The remaining 300 still goes to the debtors ledger, and the question says "the
  // customer's" in place of a name.
  const Case cases[] = {
      {"cash",
       {{"receivedText", "400"}},
       "Received \xE2\x82\xB9"
       "400.00 of \xE2\x82\xB9"
       "450.00. Keep the balance of \xE2\x82\xB9"
       "50.00 as Asha's due?",
       50,
       "Dr led-cash 400, Dr led-debtors-default 50, Cr led-sales 450"},
      {"split to a walk-in",
       {{"paymentMode", "Split"},
        {"splitTexts", {{"Cash", "100"}, {"UPI", ""}, {"Card", "50"}}},
        {"customer", {{"name", ""}, {"phone", ""}, {"address", ""}}}},
       "Received \xE2\x82\xB9"
       "150.00 of \xE2\x82\xB9"
       "450.00. Keep the balance of \xE2\x82\xB9"
       "300.00 as the customer's due?",
       300,
       "Dr led-cash 100, Dr led-card 50, Dr led-debtors-default 300, Cr led-sales 450"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Shop shop;
    const Json asked = shop.checkout(shop.cart(1, c.fields));
    // Comparing the whole answer also shows that it carries no sale. The refusal value
    // "dueQuestion" sets this case apart from a payment that cannot be accepted at all.
    EXPECT_EQ(asked, Json({{"ok", false}, {"reason", c.question}, {"refusal", "dueQuestion"}}));
    EXPECT_EQ(transactionCount(shop.ports), 0u);
    EXPECT_TRUE(getVouchers(shop.ports).empty());

    const Json saved = shop.checkout(shop.cart(1, c.fields), true);
    ASSERT_EQ(saved["ok"], true) << saved.dump();
    EXPECT_EQ(saved["sale"]["balance"], c.balance);
    EXPECT_EQ(saved["sale"]["invoice_number"], "INV/24-25/0001");  // the question used none
    EXPECT_EQ(shop.entriesOf("sales"), std::vector<std::string>{c.entries});
  }
  // Paid in full, or sold on credit on purpose: nothing to ask.
  Shop shop;
  // 500 for a total of 450 leaves change, not a due. acceptDue is left false in both calls, so an
  // ok answer means no question was asked.
  EXPECT_EQ(shop.checkout(shop.cart(1, {{"receivedText", "500"}}))["ok"], true);
  EXPECT_EQ(shop.checkout(shop.cart(1, {{"payLater", true}}))["ok"], true);
}

TEST(Payments, SplitPartsThatCannotBeSavedAreRefusedWithTheReason) {
  // In the first case 300 + 200 = 500 exceeds 450. In the second, a blank box and a typed "0" both
  // count as nothing paid, so no mode can be recorded.
  const struct {
    const char* cash;
    const char* upi;
    std::string reason;
  } cases[] = {
      {"300", "200",
       "The parts add up to " + kRupee + "500.00, more than the total of " + kRupee +
           "450.00. Correct the amounts; a split payment gives no change."},
      {"", "0", "Enter the amount paid by cash, UPI or card, or choose a single payment mode."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Shop shop;
    // splitTexts has no Card entry here, and the missing entry must be read like an empty box.
    const Json cart = shop.cart(
        1, {{"paymentMode", "Split"}, {"splitTexts", {{"Cash", c.cash}, {"UPI", c.upi}}}});
    // acceptDue is true, yet both carts are refused: agreeing to a due does not let through parts
    // that are wrong in themselves.
    EXPECT_EQ(shop.checkout(cart, true),
              Json({{"ok", false}, {"reason", c.reason}, {"refusal", "payment"}}));
    EXPECT_EQ(transactionCount(shop.ports), 0u);
  }
}

// Asha buys on credit and settles in two payments: one from her row in the customers screen,
// one from the sale in the history.
TEST(Payments, TwoPartPaymentsSettleTheDueWithTwoReceipts) {
  // The sale, the customer's due and the vouchers are followed through one shop, so each step
  // depends on the state the step before left behind.
  Shop shop;
  const Json sale = shop.checkout(shop.cart(1, {{"payLater", true}}))["sale"];
  const std::string saleId = sale["id"];
  EXPECT_EQ(shop.customerRow()["totalDue"], 450);

  // The id comes from the directory, where the checkout's customer now has a row; the customers
  // screen has this id and no sale id.
  const Json customerId = shop.customerRow()["customer"]["id"];
  const Json first =
      shop.call("receiveCustomerPayment",
                {{"customerId", customerId}, {"amountText", "200"}, {"mode", "Cash"}});
  ASSERT_EQ(first["ok"], true) << first.dump();
  // 450 − 200 = 250. The answer lists the sales the payment went to, here only one.
  EXPECT_EQ(first["sales"][0]["balance"], 250);
  EXPECT_EQ(shop.customerRow()["totalDue"], 250);

  // Moving the clock gives the second payment a day of its own, so the stored dates and the
  // receipt vouchers can be told apart.
  shop.env.clock.setNow(*parseIsoTimestamp("2025-03-07T12:00:00.000Z"));
  const Json second =
      shop.call("receivePayment", {{"saleId", saleId}, {"amountText", "250"}, {"mode", "Card"}});
  ASSERT_EQ(second["ok"], true) << second.dump();
  EXPECT_EQ(shop.customerRow()["totalDue"], 0);

  const Json stored = shop.call("getTransaction", {{"id", saleId}});
  EXPECT_EQ(stored["received"], 0);  // what the counter took stays as it was
  // Balance is total less received less later payments: 450 − 0 − 200 − 250 = 0.
  EXPECT_EQ(stored["balance"], 0);
  ASSERT_EQ(stored["payments"].size(), 2u);
  EXPECT_EQ(stored["payments"][0]["amount"], 200);
  EXPECT_EQ(stored["payments"][0]["mode"], "Cash");
  EXPECT_EQ(stored["payments"][0]["date"], "2025-03-05");
  EXPECT_EQ(stored["payments"][1]["date"], "2025-03-07");
  EXPECT_EQ(stored["payments"][1]["moment"], "2025-03-07T12:00:00.000Z");

  EXPECT_EQ(shop.entriesOf("receipt"),
            (std::vector<std::string>{"Dr led-cash 200, Cr led-debtors-default 200",
                                      "Dr led-card 250, Cr led-debtors-default 250"}));
  std::vector<std::string> dates;
  for (const Json& voucher : getVouchers(shop.ports)) {
    if (voucher["type"] == "receipt") {
      dates.push_back(voucher["date"]);
      EXPECT_EQ(voucher["source"], "pos");
      // rfind with position 0 can match only at the start, so a result of 0 means the reference
      // begins with the sale's id and ":payment:". This ties each receipt to the sale it settles.
      EXPECT_EQ(voucher["source_ref"].get<std::string>().rfind(saleId + ":payment:", 0), 0u);
    }
  }
  // Vouchers are read newest first here, unlike in entriesOf, so the later receipt leads.
  EXPECT_EQ(dates, (std::vector<std::string>{"2025-03-07", "2025-03-05"}));
  EXPECT_EQ(shop.debtorsBalance(), 0);

  // Posting the sale again replaces its vouchers, receipts included, and adds none.
  const std::size_t vouchers = getVouchers(shop.ports).size();
  // null is the answer of a posting that went through; an error would be an object.
  EXPECT_EQ(shop.call("postPOSTransaction", {{"transaction", stored}}), nullptr);
  EXPECT_EQ(getVouchers(shop.ports).size(), vouchers);
  EXPECT_EQ(shop.entriesOf("receipt").size(), 2u);

  // An edit later keeps the payments, and the sale stays settled.
  Json edit = shop.cart(1, {{"payLater", true}, {"narration", "wrapped"}});
  // The edit hands over the stored sale whole, so its two payments travel with it. The cart still
  // holds one lamp, so the total stays at 450 and those payments cover it exactly.
  edit["saleBeingEdited"] = stored;
  const Json edited = shop.checkout(edit);
  ASSERT_EQ(edited["ok"], true) << edited.dump();
  EXPECT_EQ(edited["sale"]["payments"], stored["payments"]);
  EXPECT_EQ(edited["sale"]["balance"], 0);
  EXPECT_EQ(shop.customerRow()["totalDue"], 0);
  EXPECT_EQ(shop.entriesOf("receipt").size(), 2u);
  EXPECT_EQ(shop.debtorsBalance(), 0);
  // Settled, the sale no longer reads as unpaid.
  EXPECT_EQ(shop.call("historyPage", {{"offset", 0}, {"limit", 1}})["rows"][0]["unpaid"], false);
  const std::string invoice =
      shop.call("printInvoice", {{"sale", edited["sale"]}, {"format", "thermal"}})["html"];
  // The sale keeps its pay-later choice after the edit, so the invoice must decide on UNPAID by
  // the balance and not by that choice.
  EXPECT_EQ(invoice.find("UNPAID"), std::string::npos);
}

TEST(Payments, ACustomersPaymentSettlesTheirOldestSalesFirst) {
  Shop shop;
  const Json older = shop.checkout(shop.cart(1, {{"payLater", true}}))["sale"];
  // The second sale needs a later moment, so that there is an older sale to settle first.
  shop.env.clock.setNow(*parseIsoTimestamp("2025-03-06T10:00:00.000Z"));
  const Json newer = shop.checkout(shop.cart(2, {{"payLater", true}}))["sale"];
  // One lamp and then two: 450 + 900 = 1350.
  ASSERT_EQ(shop.customerRow()["totalDue"], 1350);

  // 600 clears the older 450 and leaves 150 for the newer sale, whose balance falls from 900 to
  // 750. One payment thus makes two receipts, one for each sale it reaches.
  const Json paid =
      shop.call("receiveCustomerPayment", {{"customerId", shop.customerRow()["customer"]["id"]},
                                           {"amountText", "600"},
                                           {"mode", "UPI"}});
  ASSERT_EQ(paid["ok"], true) << paid.dump();
  EXPECT_EQ(shop.call("getTransaction", {{"id", older["id"]}})["balance"], 0);
  EXPECT_EQ(shop.call("getTransaction", {{"id", newer["id"]}})["balance"], 750);
  EXPECT_EQ(shop.customerRow()["totalDue"], 750);
  EXPECT_EQ(shop.entriesOf("receipt"),
            (std::vector<std::string>{"Dr led-upi-bank 450, Cr led-debtors-default 450",
                                      "Dr led-upi-bank 150, Cr led-debtors-default 150"}));
}

TEST(Payments, AnAmountThatCannotBeReceivedIsRefusedAndChangesNothing) {
  Shop shop;
  const Json sale = shop.checkout(shop.cart(1, {{"payLater", true}}))["sale"];
  const std::string number = sale["invoice_number"];
  const Json customerId = shop.customerRow()["customer"]["id"];
  // Zero, a negative amount and text that is no number share one message. 450.01 is over the due
  // by the smallest step, so the limit must hold to the last decimal. The customer's payment is
  // measured against all of their dues, and its message names the customer where the other names
  // the invoice.
  const struct {
    const char* operation;
    Json target;
    const char* amount;
    std::string reason;
  } cases[] = {
      {"receivePayment", {{"saleId", sale["id"]}}, "0", "Enter the amount received, above zero."},
      {"receivePayment", {{"saleId", sale["id"]}}, "-5", "Enter the amount received, above zero."},
      {"receivePayment", {{"saleId", sale["id"]}}, "abc", "Enter the amount received, above zero."},
      {"receivePayment",
       {{"saleId", sale["id"]}},
       "450.01",
       kRupee + "450.01 is more than the " + kRupee + "450.00 due on invoice " + number +
           ". Enter " + kRupee + "450.00 or less."},
      {"receiveCustomerPayment",
       {{"customerId", customerId}},
       "500",
       kRupee + "500.00 is more than the " + kRupee + "450.00 due on Asha's sales. Enter " +
           kRupee + "450.00 or less."},
      {"receivePayment",
       {{"saleId", "gone"}},
       "10",
       "That sale is no longer in the books. Open the history again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    Json arguments = c.target;
    arguments["amountText"] = c.amount;
    arguments["mode"] = "Cash";
    EXPECT_EQ(shop.call(c.operation, arguments), Json({{"ok", false}, {"reason", c.reason}}));
  }
  // The stored sale must equal the one checkout returned, field for field, so no refused attempt
  // may leave a payment or a changed balance on it.
  EXPECT_EQ(shop.call("getTransaction", {{"id", sale["id"]}}), sale);
  EXPECT_TRUE(shop.entriesOf("receipt").empty());
  // An unknown mode is answered as a malformed call, with "error", and not as a refusal with a
  // reason for the cashier.
  EXPECT_TRUE(shop.call("receivePayment",
                        {{"saleId", sale["id"]}, {"amountText", "10"}, {"mode", "Cheque"}})
                  .contains("error"));

  // Settled in full, nothing more is taken.
  ASSERT_EQ(shop.call("receivePayment",
                      {{"saleId", sale["id"]}, {"amountText", "450"}, {"mode", "Cash"}})["ok"],
            true);
  // With a balance of 0 the refusal says that nothing is due, instead of naming a limit of zero.
  EXPECT_EQ(
      shop.call("receivePayment", {{"saleId", sale["id"]}, {"amountText", "1"}, {"mode", "Cash"}}),
      Json({{"ok", false}, {"reason", "Nothing is due on invoice " + number + "."}}));
}

// A sale stored before split payments and later payments existed.
TEST(Payments, AnOldStoredSaleReadsPrintsAndPostsAsBefore) {
  // The record has neither payment_parts nor payments.
  const Json old = *parseJson(R"({"id":"s-1","created_at":"2025-03-05T10:00:00.000Z",
    "invoice_number":"INV-1","date":"05/03/2025","time":"15:30:00",
    "items":[{"id":"p1","name":"Lamp","sku":"L1","price":450,"icon":"x","description":"",
              "quantity":1,"kind":"product"}],
    "subtotal":450,"tax_enabled":false,"tax_rate":0,"tax_amount":0,"total":450,"received":450,
    "balance":0,"total_qty":1,"payment_mode":"Cash","pay_later":false,
    "customer":{"name":"Asha","phone":"","address":""},"currency":"INR","currency_symbol":"₹"})");
  // Reading and writing must give back the same JSON, so fields the old record lacks may not
  // appear with default values.
  EXPECT_EQ(toJson(transactionFromJson(old)), old);

  // A single-mode sale paid in full prints the mode beside the amount received and has no balance
  // line.
  const std::string thermal = buildThermalInvoice(transactionFromJson(old), {});
  EXPECT_NE(thermal.find("Received (Cash)"), std::string::npos);
  EXPECT_EQ(thermal.find("Balance due"), std::string::npos);

  Shop shop;
  // The sale was never saved in this shop, so the vouchers have to come from the transaction
  // passed in. With no later payments on it, one sales voucher is posted and no receipt.
  EXPECT_EQ(shop.call("postPOSTransaction", {{"transaction", old}}), nullptr);
  EXPECT_EQ(shop.entriesOf("sales"), std::vector<std::string>{"Dr led-cash 450, Cr led-sales 450"});
  EXPECT_TRUE(shop.entriesOf("receipt").empty());
}

}  // namespace
}  // namespace tallyhall
