/*
 * Checks what is derived from stored sales: totals by payment mode and by day, the payment figures
 * of one sale, the cart an edit starts from, and the CSV and Excel exports. The sale helper builds
 * the transactions, and the tests pass them straight to the history functions without a store. The
 * export test writes both files to scratch paths and lets a Python script compare them cell by
 * cell, so it needs /usr/bin/python3 with openpyxl installed.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "files_test_support.h"
#include "native_ports.h"
#include "pos/history.h"
#include "records/moments.h"

namespace tallyhall {
namespace {

// Keeps the figures consistent: balance is total less received, so 450 with 500 received gives
// −50. created_at is left at its default; the day is carried by the date text, DD/MM/YYYY.
Transaction sale(const char* number, const char* date, const char* mode, double total,
                 double received) {
  Transaction s;
  s.invoice_number = number;
  s.date = date;
  s.time = "10:00:00";
  s.payment_mode = mode;
  // The std::string makes this a comparison of text; two char pointers would compare addresses.
  s.pay_later = std::string(mode) == "Pay Later";
  s.total = total;
  s.subtotal = total;
  s.received = received;
  s.balance = total - received;
  s.total_qty = 1;
  return s;
}

TEST(History, SummariesByModeInFirstSeenOrderAndByDayNewestFirst) {
  // One day appears twice, with another between. Sorted as text in descending order, 31/01/2025
  // would come ahead of 01/02/2025, so the expected order needs real dates.
  const std::vector<Transaction> sales{
      sale("4", "01/02/2025", "UPI", 10.1, 10.1),
      sale("3", "31/01/2025", "Cash", 20.2, 20.2),
      sale("2", "01/02/2025", "Cash", 0.1, 0.1),
      sale("1", "15/12/2024", "Pay Later", 5, 0),
  };
  SaleTotals totals;
  // Both summaries are read from this one running total, and the modes come out in the order the
  // sales were added.
  for (const Transaction& s : sales) addSale(totals, s, Place::Behind);
  const std::vector<SummaryRow> modes = paymentModeSummary(totals);
  ASSERT_EQ(modes.size(), 3u);
  EXPECT_EQ(modes[0].key, "UPI");
  EXPECT_EQ(modes[1].key, "Cash");
  EXPECT_EQ(modes[1].total, 20.2 + 0.1);  // unrounded
  EXPECT_EQ(modes[2].key, "Pay Later");
  const std::vector<SummaryRow> days = dailySalesSummary(totals);
  ASSERT_EQ(days.size(), 3u);
  EXPECT_EQ(days[0].key, "01/02/2025");
  EXPECT_EQ(days[0].total, 10.1 + 0.1);
  EXPECT_EQ(days[1].key, "31/01/2025");
  EXPECT_EQ(days[2].key, "15/12/2024");
}

TEST(History, SaleDetailPaymentFigures) {
  struct Case {
    const char* name;
    Transaction sale;
    std::optional<double> received, due, change, unpaid;
  };
  // Empty braces mean the figure is absent, not zero. Exact payment gives none of the four; 400 of
  // 450 gives received 400 and due 50. A pay-later sale reports its 450 as unpaid balance and
  // leaves due empty.
  const Case cases[] = {
      {"exact", sale("1", "", "Cash", 450, 450), {}, {}, {}, {}},
      {"due", sale("1", "", "Cash", 450, 400), 400, 50, {}, {}},
      {"change", sale("1", "", "UPI", 450, 500), 500, {}, 50, {}},
      {"unpaid", sale("1", "", "Pay Later", 450, 0), {}, {}, {}, 450},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const SaleDetailFigures f = saleDetailFigures(c.sale);
    EXPECT_EQ(f.received, c.received);
    EXPECT_EQ(f.due, c.due);
    EXPECT_EQ(f.change, c.change);
    EXPECT_EQ(f.unpaidBalance, c.unpaid);
  }
  Transaction discounted = sale("1", "", "Cash", 90, 90);
  discounted.discount_amount = 10;
  // The stored subtotal of 90 is after the discount, so the detail adds the 10 back.
  EXPECT_EQ(saleDetailFigures(discounted).subtotal, 100);
}

TEST(History, EditingLoadsTheSaleIntoTheCart) {
  Transaction paid = sale("INV-9", "", "UPI", 450, 450);
  paid.discount_amount = 12.5;
  paid.notes = "gift";
  const CartState state = cartStateForEdit(paid);
  // Amounts go back into the cart as typed text: 450 without decimals, 12.5 with the one it has.
  EXPECT_EQ(state.receivedText, "450");
  EXPECT_EQ(state.paymentMode, "UPI");
  EXPECT_FALSE(state.payLater);
  EXPECT_EQ(state.discountText, "12.5");
  EXPECT_EQ(state.narration, "gift");
  EXPECT_EQ(state.manualInvoiceNumber, "INV-9");
  ASSERT_TRUE(state.saleBeingEdited);
  EXPECT_FALSE(state.loadedBookingId);

  const CartState unpaid = cartStateForEdit(sale("INV-8", "", "Pay Later", 450, 0));
  EXPECT_TRUE(unpaid.payLater);
  // Pay Later does not come back as a mode: the flag carries it, the mode falls back to Cash, and
  // the received box is empty rather than "0".
  EXPECT_EQ(unpaid.paymentMode, "Cash");
  EXPECT_EQ(unpaid.receivedText, "");
}

TEST(History, CsvAndWorkbookAgreeRowByRowWithRealDatesAndNumbers) {
  NativeClock clock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
  Transaction first = sale("INV-1", "05/03/2025", "Pay Later", 450, 0);
  first.pay_later = false;  // marked unpaid by its mode only: the column follows the flag
  first.delivery_date = "2025-03-09";
  first.edited_at = "2025-03-05T11:00:00.000Z";
  LineItem line;
  line.name = "Lamp";
  line.price = 0.1;
  line.quantity = 3;
  // 0.1 × 3 is 0.30000000000000004 in binary, yet the Line Items sheet must hold 0.3, so the
  // amount has to be rounded before it is written.
  first.items = {line};
  // A sale of 1,000 less 100 discount: stored with its subtotal after the discount.
  Transaction discounted = sale("INV-2", "28/02/2024", "Cash", 1062, 1062);
  discounted.subtotal = 900;
  // The export shows 900 + 100 = 1000 as the subtotal, and 900 + 162 tax makes the total of 1062.
  discounted.discount_amount = 100;
  // The comma and the quotes force CSV quoting: the field is wrapped in quotes and the inner ones
  // are doubled.
  discounted.discount_reason = "Regular, \"Asha\"";
  discounted.tax_amount = 162;
  // A date that cannot be read stays text in both files, which is why the last row's first type is
  // str.
  const std::vector<Transaction> sales{first, discounted, sale("INV-3", "not a day", "UPI", 5, 5)};

  const GeneratedFile csv = transactionsCsvFile(sales, clock);
  const GeneratedFile xlsx = transactionsWorkbookFile(sales, clock);
  EXPECT_EQ(csv.fileName, "pos-transactions-2025-03-05.csv");
  EXPECT_EQ(xlsx.fileName, "pos-transactions-2025-03-05.xlsx");
  const std::string csvPath = testing::writeScratchFile("pos-transactions.csv", csv.bytes);
  const std::string xlsxPath = testing::writeScratchFile("pos-transactions.xlsx", xlsx.bytes);

  // Every workbook cell read back as the CSV writes it: dates are dates shown DD/MM/YYYY,
  // amounts numbers, texts texts; then the Transactions sheet row for row against the CSV.
  const std::string script = R"py(
import csv, datetime, openpyxl, sys
book = openpyxl.load_workbook(sys.argv[2])
sheet = book['Transactions']
with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:
    rows = list(csv.reader(f))
def shown(cell):
    v = cell.value
    if isinstance(v, datetime.datetime):
        assert cell.number_format == 'dd/mm/yyyy', cell.number_format
        return v.strftime('%d/%m/%Y')
    if isinstance(v, (int, float)) and not isinstance(v, bool):
        return ('%d' % v) if float(v).is_integer() else repr(v)
    return '' if v is None else str(v)
book_rows = [[shown(c) for c in r] for r in sheet.iter_rows()]
assert len(book_rows) == len(rows), (len(book_rows), len(rows))
for b, c in zip(book_rows, rows):
    assert b == c, (b, c)
print(rows[0])
for r in sheet.iter_rows(min_row=2):
    print([type(c.value).__name__ for c in r[1:2] + r[7:12]])
print([c.value for c in book['Line Items'][2]])
)py";
  // The script prints cell types for the Date column and for Subtotal through Total. An empty
  // discount reason must still be a text cell, since a missing value would print NoneType.
  const std::string scriptPath = testing::writeScratchFile("agree.py", script);
  const auto result =
      testing::runCommand("/usr/bin/python3 " + scriptPath + " " + csvPath + " " + xlsxPath);
  // A failed assert in the script shows up only as a non-zero exit code, so this must hold before
  // the output is compared.
  ASSERT_EQ(result.exitCode, 0) << result.output;
  EXPECT_EQ(result.output,
            "['Invoice #', 'Date', 'Time', 'Customer Name', 'Phone', 'Address', 'Items', "
            "'Subtotal', 'Discount', 'Discount Reason', 'Tax', 'Total', 'Received', 'Balance', "
            "'Payment Mode', 'Pay Later', 'Delivery Date', 'Edited', 'Notes']\n"
            "['datetime', 'int', 'int', 'str', 'int', 'int']\n"
            "['datetime', 'int', 'int', 'str', 'int', 'int']\n"
            "['str', 'int', 'int', 'str', 'int', 'int']\n"
            "['INV-1', datetime.datetime(2025, 3, 5, 0, 0), 'Lamp', 'product', '', 3, 0.1, 0.3]\n");
  // The discounted sale: subtotal before the discount, the discount, the total after.
  EXPECT_NE(csv.bytes.find("\r\nINV-2,28/02/2024,10:00:00,,,,1,1000,100,\"Regular, "
                           "\"\"Asha\"\"\",162,1062,1062,0,"),
            std::string::npos)
      << csv.bytes;
}

}  // namespace
}  // namespace tallyhall
