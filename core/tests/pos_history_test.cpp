#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "native_ports.h"
#include "pos/history.h"
#include "records/moments.h"

namespace tallyhall {
namespace {

Transaction sale(const char* number, const char* date, const char* mode, double total,
                 double received) {
  Transaction s;
  s.invoice_number = number;
  s.date = date;
  s.time = "10:00:00";
  s.payment_mode = mode;
  s.pay_later = std::string(mode) == "Pay Later";
  s.total = total;
  s.subtotal = total;
  s.received = received;
  s.balance = total - received;
  s.total_qty = 1;
  return s;
}

TEST(History, SummariesByModeInFirstSeenOrderAndByDayNewestFirst) {
  const std::vector<Transaction> sales{
      sale("4", "01/02/2025", "UPI", 10.1, 10.1),
      sale("3", "31/01/2025", "Cash", 20.2, 20.2),
      sale("2", "01/02/2025", "Cash", 0.1, 0.1),
      sale("1", "15/12/2024", "Pay Later", 5, 0),
  };
  SaleTotals totals;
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
  EXPECT_EQ(saleDetailFigures(discounted).subtotal, 100);
}

TEST(History, EditingLoadsTheSaleIntoTheCart) {
  Transaction paid = sale("INV-9", "", "UPI", 450, 450);
  paid.discount_amount = 12.5;
  paid.notes = "gift";
  const CartState state = cartStateForEdit(paid);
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
  EXPECT_EQ(unpaid.paymentMode, "Cash");
  EXPECT_EQ(unpaid.receivedText, "");
}

TEST(History, ExportsReadBackByRealReaders) {
  NativeClock clock(*parseIsoTimestamp("2025-03-05T10:00:00.000Z"), 330);
  Transaction first = sale("INV-1", "05/03/2025", "Pay Later", 450, 0);
  first.pay_later = false;  // marked unpaid by its mode only: the column follows the flag
  first.delivery_date = "2025-03-09";
  first.edited_at = "2025-03-05T11:00:00.000Z";
  LineItem line;
  line.name = "Lamp";
  line.price = 0.1;
  line.quantity = 3;
  first.items = {line};
  const std::vector<Transaction> sales{first, sale("INV-2", "05/03/2025", "Cash", 10, 10)};

  const GeneratedFile csv = transactionsCsvFile(sales, clock);
  EXPECT_EQ(csv.fileName, "pos-transactions-2025-03-05.csv");
  EXPECT_NE(csv.bytes.find("\r\nINV-1,05/03/2025,10:00:00,,,,1,450,0,,0,450,0,450,Pay Later,No,"
                           "09/03/2025,Yes,\r\n"),
            std::string::npos)
      << csv.bytes;

  const GeneratedFile xlsx = transactionsWorkbookFile(sales, clock);
  EXPECT_EQ(xlsx.fileName, "pos-transactions-2025-03-05.xlsx");
  std::filesystem::create_directories(TH_TEST_TMP);
  const std::string path = std::string(TH_TEST_TMP) + "/pos-transactions.xlsx";
  std::ofstream(path, std::ios::binary) << xlsx.bytes;
  const std::string script =
      "/usr/bin/python3 -c \"import openpyxl,sys; wb=openpyxl.load_workbook(sys.argv[1]);"
      "print(wb.sheetnames); print([c.value for c in wb['Transactions'][2]]);"
      "print([c.value for c in wb['Line Items'][2]])\" " +
      path;
  FILE* pipe = popen(script.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string out;
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
  ASSERT_EQ(pclose(pipe), 0) << out;
  EXPECT_EQ(out,
            "['Transactions', 'Line Items']\n"
            "['INV-1', '05/03/2025', '10:00:00', '', '', 1, 450, 0, 450, 0, 450, 'Pay Later', "
            "'No', '']\n"
            "['INV-1', '05/03/2025', 'Lamp', 'product', '', 3, 0.1, 0.3]\n");
}

}  // namespace
}  // namespace tallyhall
