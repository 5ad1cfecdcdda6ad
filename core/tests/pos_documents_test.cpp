/*
 * Builds invoices, booking receipts and delivery notes as HTML strings and looks for fragments
 * that must or must not appear in them. Sales come from one fixed 450 sale that a test alters
 * before printing, and bookings are first turned into figures that both booking layouts then
 * print. Most cases render the same record on thermal paper and on a sheet, because the two word
 * the same fact differently. No state is shared between tests, so each can be read and run alone.
 */
#include <gtest/gtest.h>

#include "numeric/rounding.h"
#include "pos/booking_receipt.h"
#include "pos/delivery_note.h"
#include "pos/html_text.h"
#include "pos/sheet_document.h"
#include "pos/thermal_invoice.h"

namespace tallyhall {
namespace {

// The rupee sign spelled out as UTF-8 bytes, so the expected text does not depend on the encoding
// the compiler assumes for this source.
constexpr char kRupee[] = "\xE2\x82\xB9";

// The id doubles as the printed name. Leaving out the rate leaves the item's own rate unset, which
// is different from a rate of 0.
LineItem line(const char* id, double price, double quantity, std::optional<double> rate = {}) {
  LineItem item;
  item.id = id;
  item.name = id;
  item.icon = "*";
  item.price = price;
  item.quantity = quantity;
  item.kind = "product";
  item.tax_rate = rate;
  return item;
}

// One untaxed Lamp at 450. When unpaid is true the received argument is ignored and stored as 0.
Transaction sale450(double received, bool unpaid) {
  Transaction sale;
  sale.invoice_number = "20250305-INV-0001";
  sale.date = "05/03/2025";
  sale.time = "15:30:00";
  sale.items = {line("Lamp", 450, 1)};
  sale.subtotal = 450;
  sale.total = 450;
  sale.total_qty = 1;
  sale.received = unpaid ? 0 : received;
  // The sign carries the meaning: 500 received gives -50, which is change to hand back, while 400
  // gives 50 still owed.
  sale.balance = 450 - sale.received;
  sale.pay_later = unpaid;
  sale.payment_mode = unpaid ? "Pay Later" : "Cash";
  sale.delivery_date = "2025-03-09";
  return sale;
}

// A plain, case-sensitive substring search, so a fragment may include markup: "Received<" matches
// only a label that ends there, not "Received (Cash)".
bool has(const std::string& html, const std::string& part) {
  return html.find(part) != std::string::npos;
}

std::string sheet(const Transaction& sale, const DocumentSettings& settings) {
  return buildSheetDocument(invoiceSheetInput(sale, settings), "A4", settings);
}

// Overpayment is worded per layout: the sheet prints a positive Change, the thermal invoice a
// negative Balance. With 400 of 450 received both say Balance due 50. The payment mode follows
// Received on the thermal invoice in the overpaid case but not in the underpaid one.
TEST(Documents, PaymentLinesForChangeDueAndUnpaidSales) {
  struct Case {
    const char* name;
    double received;
    bool unpaid;
    std::vector<std::string> onSheet;
    std::vector<std::string> onThermal;
    std::vector<std::string> nowhere;
  };
  const std::string r = kRupee;
  const Case cases[] = {
      {"change",
       500,
       false,
       {"Received: " + r + "500.00", "Change: " + r + "50.00"},
       {"Received (Cash)", "Balance", "-" + r + "50.00"},
       {"Due", "UNPAID"}},
      {"due",
       400,
       false,
       {"Received: " + r + "400.00", "Balance due: " + r + "50.00"},
       {"Received<", r + "400.00", "Balance due", r + "50.00"},
       {"Change", "UNPAID", "Received (Cash)"}},
      {"exact",
       450,
       false,
       {"Received: " + r + "450.00"},
       {"Balance", r + "0.00"},
       {"Due:", "Change", "UNPAID"}},
      {"unpaid",
       0,
       true,
       {"PAY LATER \xC2\xB7 UNPAID", "Received: " + r + "0.00", "Balance due: " + r + "450.00",
        "#b00"},
       {"PAY LATER \xC2\xB7 UNPAID", "Balance due", r + "450.00"},
       {"Change"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Transaction sale = sale450(c.received, c.unpaid);
    const std::string onSheet = sheet(sale, {});
    const std::string onThermal = buildThermalInvoice(sale, {});
    for (const std::string& part : c.onSheet) EXPECT_TRUE(has(onSheet, part)) << part;
    for (const std::string& part : c.onThermal) EXPECT_TRUE(has(onThermal, part)) << part;
    // These parts are searched for in both layouts, so a word that either one may rightly print
    // cannot be listed here.
    for (const std::string& part : c.nowhere) {
      EXPECT_FALSE(has(onSheet, part)) << part;
      EXPECT_FALSE(has(onThermal, part)) << part;
    }
  }
}

// Parts of a split and money received since are listed above what was received in all,
// and the unpaid mark stays only while a balance remains.
TEST(Documents, SplitPartsAndLaterPaymentsAreListedAboveTheBalance) {
  const std::string r = kRupee;
  Transaction split = sale450(450, false);
  split.payment_mode = "Split";
  split.payment_parts = {{"Cash", 300}, {"UPI", 150}};
  Transaction credit = sale450(0, true);
  // The sale's own received stays 0, yet the documents are expected to print Received 200, so the
  // figure must include later payments. The balance is set by hand because nothing here
  // recalculates it.
  credit.payments = {{"p1", 200, "Card", "2025-03-06", "2025-03-06T05:00:00.000Z"}};
  credit.balance = 250;
  // Copied once credit is complete, so it already holds the 200 payment; adding 250 makes 450
  // received. The mode is still Pay Later, which shows that the unpaid mark depends on the balance
  // as well.
  Transaction settled = credit;
  settled.payments.push_back({"p2", 250, "Cash", "2025-03-08", "2025-03-08T05:00:00.000Z"});
  settled.balance = 0;
  const struct {
    const char* name;
    Transaction sale;
    std::vector<std::string> onSheet;
    std::vector<std::string> onThermal;
    std::vector<std::string> nowhere;
  } cases[] = {
      {"split",
       split,
       {">Split<", "Cash: " + r + "300.00", "UPI: " + r + "150.00", "Received: " + r + "450.00"},
       {"Cash</td>", r + "300.00", "UPI</td>", r + "150.00", "Received (Split)"},
       {"Balance due", "UNPAID"}},
      {"credit, part paid",
       credit,
       {"PAY LATER \xC2\xB7 UNPAID", "Paid 06/03/2025 (Card): " + r + "200.00",
        "Received: " + r + "200.00", "Balance due: " + r + "250.00"},
       {"PAY LATER \xC2\xB7 UNPAID", "Paid 06/03/2025 (Card)", "Received<", "Balance due",
        r + "250.00"},
       {"Change"}},
      {"credit, settled",
       settled,
       {"Paid 08/03/2025 (Cash): " + r + "250.00", "Received: " + r + "450.00"},
       {"Paid 08/03/2025 (Cash)", "Received<", r + "450.00"},
       {"UNPAID", "Balance due"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string onSheet = sheet(c.sale, {});
    const std::string onThermal = buildThermalInvoice(c.sale, {});
    for (const std::string& part : c.onSheet) EXPECT_TRUE(has(onSheet, part)) << part;
    for (const std::string& part : c.onThermal) EXPECT_TRUE(has(onThermal, part)) << part;
    for (const std::string& part : c.nowhere) {
      EXPECT_FALSE(has(onSheet, part)) << part;
      EXPECT_FALSE(has(onThermal, part)) << part;
    }
  }
}

// Markup characters go into the shop, customer, item and booking names, then six documents are
// searched for the escaped and the raw forms. Expecting "&lt;" also catches double escaping, which
// would give "&amp;lt;".
TEST(Documents, EveryStoredTextPrintsLiterally) {
  DocumentSettings settings;
  settings.receipt.shop_name = "<Tea & Co>";
  settings.receipt.footer = "\"Thanks\" & 'bye'";
  Transaction sale = sale450(450, false);
  sale.customer = {"<script>alert(1)</script>", "98", "A&B Road"};
  sale.items[0].name = "Cup <large>";
  Booking booking;
  booking.booking_number = "BKG-1";
  booking.name = "<Table 5>";
  // Taken after the item was renamed, so the booking documents carry the marked-up name too.
  booking.items = sale.items;
  booking.customer = sale.customer;
  const BookingReceiptInput figures = bookingReceiptInput(booking, settings, {});
  const std::string documents[] = {
      buildThermalInvoice(sale, settings),
      sheet(sale, settings),
      buildThermalBookingReceipt(figures, settings),
      buildSheetDocument(bookingSheetInput(booking, figures), "A5", settings),
      buildDeliveryNote(sale, "thermal", settings),
      buildDeliveryNote(sale, "A4", settings),
  };
  for (const std::string& html : documents) {
    EXPECT_TRUE(has(html, "&lt;Tea &amp; Co&gt;"));
    EXPECT_TRUE(has(html, "&lt;script&gt;alert(1)&lt;/script&gt;"));
    EXPECT_TRUE(has(html, "Cup &lt;large&gt;"));
    EXPECT_FALSE(has(html, "<Tea"));
    EXPECT_FALSE(has(html, "<script"));
    EXPECT_FALSE(has(html, "<large"));
    EXPECT_FALSE(has(html, "<Table"));
  }
  // The footer is checked on the thermal invoice alone, the first entry, and covers both kinds of
  // quote.
  EXPECT_TRUE(has(documents[0], "&quot;Thanks&quot; &amp; &#39;bye&#39;"));
}

// Surrounding blanks are trimmed and the scheme is matched in any letter case but printed as
// written. An accepted source comes back escaped for use in an attribute. A relative path needs a
// leading "/" or "./", so a bare "logo.png" gives no value, as does blank text.
TEST(Documents, ImageSourcesOutsideTheAcceptedSchemesAreLeftOut) {
  struct Case {
    const char* source;
    std::optional<std::string> expect;
  };
  const Case cases[] = {
      {"  data:image/png;base64,AAA ", "data:image/png;base64,AAA"},
      {"DATA:IMAGE/svg+xml,<svg>", "DATA:IMAGE/svg+xml,&lt;svg&gt;"},
      {"HTTPS://shop.example/logo.png", "HTTPS://shop.example/logo.png"},
      {"http://x/a.png?a=1&b=\"2\"", "http://x/a.png?a=1&amp;b=&quot;2&quot;"},
      {"./logo.png", "./logo.png"},
      {"/logo.png", "/logo.png"},
      {"javascript:alert(1)", std::nullopt},
      {"data:text/html,<b>", std::nullopt},
      {"file:///etc/passwd", std::nullopt},
      {"logo.png", std::nullopt},
      {"   ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(safeImageSource(c.source), c.expect) << c.source;

  DocumentSettings settings;
  settings.app.logo_url = "javascript:alert(1)";
  EXPECT_FALSE(has(buildThermalInvoice(sale450(450, false), settings), "<img"));
  settings.app.logo_url = "/logo.png";
  EXPECT_TRUE(has(buildThermalInvoice(sale450(450, false), settings), "src=\"/logo.png\""));
  // The address is still the accepted one, so only the switch can account for the missing image.
  settings.receipt.show_logo = false;
  EXPECT_FALSE(has(buildThermalInvoice(sale450(450, false), settings), "<img"));
}

// A taxed sale whose tax came to 0 keeps its tax row on the thermal invoice but has no GST text on
// the sheet. Bookings take their label from the items: differing rates read "(mixed)", and a
// single rate is shown as a number.
TEST(Documents, TaxRowsFollowTheSaleAndTheBookingsRates) {
  Transaction exempt = sale450(450, false);
  exempt.tax_enabled = true;
  exempt.tax_rate = 18;
  exempt.tax_amount = 0;
  EXPECT_TRUE(has(buildThermalInvoice(exempt, {}),
                  "Tax (18%)</td><td class=\"r\">" + std::string(kRupee) + "0.00"));
  EXPECT_FALSE(has(sheet(exempt, {}), "GST"));

  DocumentSettings settings;
  settings.tax.enabled = true;
  Booking booking;
  booking.items = {line("a", 100, 1, 5), line("b", 100, 1)};
  booking.discount_amount = 20;
  booking.discount_reason = " regular ";
  const BookingReceiptInput mixed = bookingReceiptInput(booking, settings, {});
  EXPECT_EQ(mixed.tax_rate_label, "(mixed)");
  // Line tax before the discount is 5 + 18 = 23 on 200, the item without a rate counting at 18.
  // The discount of 20 scales it to 180 * 23 / 200 = 20.70, for a total of 200.70.
  EXPECT_EQ(mixed.total, 180 + round2(180 * 23.0 / 200));
  EXPECT_EQ(mixed.discount_reason, "regular");
  EXPECT_TRUE(has(buildThermalBookingReceipt(mixed, settings), "GST (mixed)"));
  EXPECT_TRUE(has(buildThermalBookingReceipt(mixed, settings), "ESTIMATED TOTAL"));

  settings.tax.inclusive = true;
  booking.items = {line("a", 118, 1, 18)};
  EXPECT_EQ(bookingReceiptInput(booking, settings, {}).tax_rate_label, "(18%) incl.");
}

// With no booking number set, the title uses the first eight characters of the id in capitals.
TEST(Documents, BookingSheetNumberFallsBackToTheIdentity) {
  Booking booking;
  booking.id = "3f2a9c1e-aaaa-4bbb-8ccc-dddddddddddd";
  booking.name = "Table 5";
  const std::string html = buildSheetDocument(
      bookingSheetInput(booking, bookingReceiptInput(booking, {}, {})), "A5", {});
  EXPECT_TRUE(has(html, "<title>BOOKING 3F2A9C1E</title>"));
  EXPECT_TRUE(has(html, "BOOKING \xC2\xB7 NOT YET BILLED"));
  EXPECT_TRUE(has(html, "This is a booking confirmation only."));
  EXPECT_TRUE(has(html, "width:148mm"));
}

TEST(Documents, DeliveryNoteOnEveryPaper) {
  Transaction sale = sale450(450, false);
  // The shared sale comes with a delivery date, so it has to be cleared to reach the dash printed
  // in its place.
  sale.delivery_date.reset();
  for (const char* format : {"thermal", "A5", "A4"}) {
    SCOPED_TRACE(format);
    const std::string html = buildDeliveryNote(sale, format, {});
    EXPECT_TRUE(has(html, "DC-20250305-INV-0001"));
    EXPECT_TRUE(has(html, "\xE2\x80\x94"));  // no delivery date
    EXPECT_FALSE(has(html, "GSTIN"));
  }
  // Stored year first and printed day first, so 2025-03-09 must come out as 09/03/2025.
  sale.delivery_date = "2025-03-09";
  EXPECT_TRUE(has(buildDeliveryNote(sale, "A4", {}), "Delivery: 09/03/2025"));
  EXPECT_TRUE(has(buildDeliveryNote(sale, "A4", {}), "width:210mm"));
}

}  // namespace
}  // namespace tallyhall
