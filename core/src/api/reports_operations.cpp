// Operations of the sales statistics: one call gives the whole of the view on screen, read
// from the stored sales, so the page only draws it; the downloads are one call each.

#include <algorithm>

#include "api/arguments.h"
#include "api/pdf_setting.h"
#include "api/registry.h"
#include "api/results.h"
#include "json/json_writer.h"
#include "numeric/number_text.h"
#include "numeric/rounding.h"
#include "pos/stored_sales.h"
#include "records/moments.h"
#include "records/settings_records.h"
#include "reports/customer_ledger.h"
#include "reports/item_aggregates.h"
#include "reports/period_figures.h"
#include "reports/period_invoices.h"
#include "reports/report_period.h"
#include "reports/report_search.h"
#include "reports/report_text.h"
#include "reports/revenue_chart.h"
#include "reports/statistics_documents.h"
#include "store/kept_sale_totals.h"
#include "store/settings_store.h"
#include "text/money_text.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// Stands in for an empty SKU so that its cell is not blank; written as UTF-8 bytes, the text does
// not depend on the encoding the source is read in.
constexpr const char* kDash = "\xE2\x80\x94";  // —

// An unknown key comes back as an empty optional and is turned into an ArgumentError here, so the
// handlers can use the period without a check. They call this first, before any sales are read.
ReportPeriod periodArgument(const Json& arguments) {
  const std::optional<ReportPeriod> period =
      reportPeriodFromKey(requireString(arguments, "period"));
  if (!period) throw ArgumentError("argument 'period' must be today, week, month or year");
  return *period;
}

// The symbol the page passes, else the settings' one, "₹" when that is empty.
std::string symbolArgument(const Json& arguments, Ports& ports) {
  // An empty symbol counts as not given, and the settings are read only in that case.
  if (std::string given = optionalString(arguments, "symbol"); !given.empty()) return given;
  const std::string stored = appSettingsFromJson(getAppSettings(ports)).currency_symbol;
  return stored.empty() ? "\xE2\x82\xB9" : stored;
}

// The text comes from the caller and goes into the PDF as given; it is not made from the clock in
// the ports.
std::string generatedArgument(const Json& arguments) {
  return requireString(arguments, "generated");
}

// Writes one complete object, so it has to be called where a value may stand, as inside the
// invoiceList array. The keys are spelled by hand and must agree with InvoiceEntry in the
// TypeScript declarations; the C++ compiler does not compare the two.
void writeInvoice(JsonWriter& out, const Transaction& sale, const Clock& clock) {
  out.beginObject()
      .key("id")
      .text(sale.id)
      .key("invoiceNumber")
      .text(sale.invoice_number)
      .key("date")
      .text(reportDateText(clock, sale.created_at))
      .key("customerName")
      .text(sale.customer.name)
      .key("phone")
      .text(sale.customer.phone)
      .key("address")
      .text(sale.customer.address)
      .key("paymentMode")
      .text(sale.payment_mode)
      .key("total")
      .number(sale.total)
      .key("items")
      .beginArray();
  // Trimming drops the space left over when a line has no icon: an empty icon and "Tea" give
  // "Tea". The amount is plain price times quantity, so 12.5 at 3 units gives 37.5, with no
  // discount or tax worked in; the invoice's own total is written separately from the stored sale.
  for (const LineItem& line : sale.items) {
    out.beginObject()
        .key("label")
        .text(trimmed(line.icon + " " + line.name))
        .key("sku")
        .text(line.sku.empty() ? kDash : line.sku)
        .key("quantity")
        .text(quantityText(line.quantity))
        .key("price")
        .number(line.price)
        .key("amount")
        .number(line.price * line.quantity)
        .endObject();
  }
  out.endArray().endObject();
}

// Two sources meet here: the figures, chart and split come from the kept totals of the whole
// period, while the listed sales have already been narrowed by the search. Typing in the search
// box therefore changes the list and its match count but not the figures above it.
void writeOverview(JsonWriter& out, ReportPeriod period, const KeptPeriod& kept,
                   const std::vector<Transaction>& listed, const Clock& clock) {
  const PeriodFigures figures = periodFigures(kept.totals);
  // Sums of fractional quantities can carry binary noise, as 0.1 + 0.2 gives 0.30000000000000004.
  // The one rounded value feeds all three item texts below, so they cannot disagree.
  const double itemsSold = round3(figures.itemsSold);
  out.beginObject()
      .key("invoices")
      .number(figures.invoices)
      .key("invoicesText")
      .text(countText(figures.invoices, "invoice", "invoices"))
      .key("itemsSoldText")
      .text(countText(itemsSold, "item", "items") + " sold")
      .key("itemsText")
      .text(formatNumber(itemsSold) + " items")
      .key("revenue")
      .number(figures.revenue)
      .key("cash")
      .number(figures.cash)
      .key("upi")
      .number(figures.upi)
      .key("tax")
      .number(figures.tax)
      .key("itemsSold")
      .text(formatNumber(itemsSold));
  out.key("chart").beginArray();
  const std::vector<ChartPoint> chart =
      revenueChart(period, RevenueByDate{kept.dayRevenue, kept.monthRevenue}, clock);
  // The heights are relative to the largest bar, so the maximum has to be known before the first
  // bar is written; hence two passes. It starts at 0 and stays there when no point is above zero,
  // and barHeight then receives that 0.
  double largest = 0;
  for (const ChartPoint& point : chart) largest = std::max(largest, point.value);
  for (const ChartPoint& point : chart) {
    out.beginObject()
        .key("label")
        .text(point.label)
        .key("value")
        .number(point.value)
        .key("height")
        .number(barHeight(point.value, largest))
        .endObject();
  }
  out.endArray().key("split");
  // The key "split" is already written, so both branches must write a value: an object, or null
  // when paymentSplit has no result to give. Leaving out the null would break the JSON.
  if (const std::optional<PaymentSplit> split = paymentSplit(figures)) {
    out.beginObject()
        .key("cashPercent")
        .number(split->cashPercent)
        .key("upiPercent")
        .number(split->upiPercent)
        .endObject();
  } else {
    out.null();
  }
  out.key("invoiceList").beginArray();
  for (const Transaction& sale : listed) writeInvoice(out, sale, clock);
  // The match count is the length of the list just written, not the period's invoice count: with
  // 40 invoices in the period and 3 listed, "invoices" is 40 and "matches" is 3.
  out.endArray().key("matches").number(static_cast<double>(listed.size())).endObject();
}

// Builds the top list, the table rows and the contribution list from the same item aggregates. The
// sort order and the search act on the table rows alone; the headline figures and the other two
// lists cover the whole period.
void writeProducts(JsonWriter& out, ReportPeriod period, const SaleTotals& kept, ProductSort sort,
                   const std::string& needle) {
  const PeriodFigures totals = periodFigures(kept);
  // The period's revenue is the base of the shares in all the lists and is written once more at
  // the end of the object.
  const double revenue = totals.revenue;
  const std::vector<ItemAggregate>& items = kept.items;
  const ItemFigures figures = itemFigures(items);
  out.beginObject()
      .key("uniqueItems")
      .number(figures.uniqueItems)
      .key("totalUnits")
      .text(unitsText(figures.totalUnits))
      .key("invoicesText")
      .text("across " + countText(totals.invoices, "invoice", "invoices"))
      .key("topSeller");
  // The optional holds a position in the items as kept, so it must index that vector and not the
  // sorted copy made further down, where the same position may be another product.
  if (figures.topSeller) {
    const ItemAggregate& top = items[*figures.topSeller];
    out.beginObject()
        .key("label")
        .text(trimmed(top.icon + " " + top.name))
        .key("units")
        .text(unitsText(top.qty) + " units sold")
        .endObject();
  } else {
    out.null();
  }
  out.key("topRevenue");
  // Chosen separately from the top seller, so a product that sells few units at a high price can
  // stand here; the two may also be the same product.
  if (figures.topRevenue) {
    const ItemAggregate& top = items[*figures.topRevenue];
    out.beginObject().key("name").text(top.name).key("revenue").number(top.revenue).endObject();
  } else {
    out.null();
  }
  const std::vector<TopListEntry> top = topList(items, revenue);
  // "today" reads well alone, while the other periods need "this" before their key, as in "this
  // month".
  const std::string periodWords =
      period == ReportPeriod::Today ? "today" : "this " + std::string(periodKey(period));
  // The number in the title is the length the list really has, so a period with only three entries
  // is headed "Top 3 products". The bytes C2 B7 are the middle dot.
  out.key("topTitle")
      .text("Top " + formatNumber(static_cast<double>(top.size())) + " products \xC2\xB7 " +
            periodWords)
      .key("topList")
      .beginArray();
  for (const TopListEntry& entry : top) {
    out.beginObject()
        .key("label")
        .text(entry.label)
        .key("value")
        .number(entry.value)
        .key("pct")
        .number(entry.pct)
        .endObject();
  }
  // Counts the period's products before the search is applied, so the number stays the same while
  // rows are hidden below it.
  out.endArray()
      .key("countText")
      .text(countText(static_cast<double>(items.size()), "product", "products") +
            " \xC2\xB7 sort by");
  // Rows keep their rank in the whole sorted list while a search hides some of them.
  const std::vector<ItemAggregate> sorted = sortedItems(items, sort);
  out.key("rows").beginArray();
  // Hidden rows are skipped inside the loop instead of being removed beforehand, because the rank
  // comes from the index: if only the third and seventh products match, they are shown with ranks
  // 3 and 7.
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    const ItemAggregate& item = sorted[i];
    if (!needle.empty() && !itemMatches(item, needle)) continue;
    // The share is already a percentage, as the text only adds the sign: 12.5 becomes "12.5%". The
    // number itself goes out unshortened beside the text with one decimal.
    const double share = revenueShare(item.revenue, revenue);
    out.beginObject()
        .key("key")
        .text(item.key)
        .key("rank")
        .number(static_cast<double>(i + 1))
        .key("label")
        .text(trimmed(item.icon + " " + item.name))
        .key("sku")
        .text(item.sku.empty() ? kDash : item.sku)
        .key("units")
        .text(unitsText(item.qty))
        .key("revenue")
        .number(item.revenue)
        .key("averagePrice")
        .number(averagePrice(item))
        .key("share")
        .number(share)
        .key("shareText")
        .text(formatFixed(share, 1) + "%")
        .key("txCount")
        .number(item.txCount)
        .endObject();
  }
  out.endArray().key("contribution").beginArray();
  // Ordered by revenue whatever sort was asked for the table, and not narrowed by the search, so
  // this breakdown keeps showing the whole period.
  for (const ItemAggregate& item : sortedItems(items, ProductSort::Revenue)) {
    const double share = revenueShare(item.revenue, revenue);
    out.beginObject()
        .key("key")
        .text(item.key)
        .key("label")
        .text(trimmed(item.icon + " " + item.name))
        .key("units")
        .text("\xC3\x97 " + unitsText(item.qty) + " units")
        .key("revenue")
        .number(item.revenue)
        .key("share")
        .number(share)
        .key("shareText")
        .text("(" + formatFixed(share, 1) + "%)")
        .endObject();
  }
  out.endArray().key("revenue").number(revenue).endObject();
}

// Works on all the sales it is handed and knows no period. Grouping comes before the search, so a
// group's total and invoice count are those of all its invoices, not just of the matching ones.
void writeLedger(JsonWriter& out, const std::vector<Transaction>& sales, const std::string& needle,
                 const Clock& clock) {
  out.beginObject().key("groups").beginArray();
  for (const CustomerGroup& group : groupCustomersByName(sales)) {
    // The search decides about whole groups; one that matches is written with all its invoices.
    // The "Walk-in" label is put in only on output, and the group tested here still has its empty
    // name.
    if (!needle.empty() && !groupMatches(group, needle)) continue;
    out.beginObject()
        .key("name")
        .text(group.name.empty() ? "Walk-in" : group.name)
        .key("phone")
        .text(group.phone)
        .key("address")
        .text(group.address)
        .key("totalSpent")
        .number(totalSpent(group))
        .key("invoicesText")
        .text(countText(static_cast<double>(group.invoices.size()), "invoice", "invoices"))
        .key("invoices")
        .beginArray();
    for (const Transaction& sale : group.invoices) {
      out.beginObject()
          .key("id")
          .text(sale.id)
          .key("invoiceNumber")
          .text(sale.invoice_number)
          .key("when")
          .text(momentText(clock, sale.created_at))
          .key("paymentMode")
          .text(sale.payment_mode)
          .key("total")
          .number(sale.total)
          .endObject();
    }
    out.endArray().endObject();
  }
  out.endArray().endObject();
}

}  // namespace

// Each entry holds the operation's name, its parameters with "?" after the optional ones, the name
// of its result type, the handler and the access it needs. The parameter texts and the handlers
// name the arguments separately, so a rename has to be made in both. The result names must exist
// among the TypeScript declarations. A handler that starts to write could no longer be marked
// ReadsOnly.
std::vector<Operation> reportsOperations() {
  return {
      {"statisticsView",
       {"period: string", "view: string", "productSort: string", "search: string",
        "symbol?: string"},
       "StatisticsView",
       [](const Json& a, Ports& p) {
         // The whole of one view in one call. The period's figures, chart and items are sums
         // of the totals kept per day, and only the invoices listed are read, so a year of
         // sales opens as fast as a day. Which downloads the view offers follows from what it
         // holds: the overview's invoices, the products' rows, the ledger's groups.
         const ReportPeriod period = periodArgument(a);
         const std::string view = requireString(a, "view");
         // Checked for every view, though only the products use it, so a call for the overview or
         // the ledger must also carry a valid sort key.
         const std::optional<ProductSort> sort =
             productSortFromKey(requireString(a, "productSort"));
         if (!sort) throw ArgumentError("argument 'productSort' must be revenue, qty or name");
         // An empty needle means no search: the products and the ledger then skip the matching and
         // show every row or group.
         const std::string needle = searchNeedle(requireString(a, "search"));
         JsonWriter out;
         // The symbol and the count of all kept sales head every view; that count does not depend
         // on the period or the search. The object stays open so that the chosen view can be added
         // to it.
         out.beginObject()
             .key("symbol")
             .text(symbolArgument(a, p))
             .key("saleCount")
             .number(static_cast<double>(keptSaleCount(p)));
         const PeriodDays days = periodDays(period, p.clock);
         if (view == "overview") {
           const KeptPeriod kept = keptSalePeriod(p, days.from, days.to);
           out.key("overview");
           writeOverview(out, period, kept, periodInvoices(p, period, needle, kept.totals.count),
                         p.clock);
         } else if (view == "products") {
           // Only the kept totals are read here, since they already hold the item aggregates. The
           // temporary they belong to lives until the whole call has finished, so passing a
           // reference into it is sound.
           out.key("products");
           writeProducts(out, period, keptSalePeriod(p, days.from, days.to).totals, *sort, needle);
         } else if (view == "ledger") {
           // The one view that goes through all the stored sales: the period must still be a valid
           // key, but it does not narrow the groups.
           out.key("ledger");
           writeLedger(out, *storedSales(p), needle, p.clock);
         } else {
           // An unknown view is noticed only after the object has been begun, but the writer is
           // local, so the unfinished text is dropped with the exception and never returned.
           throw ArgumentError("argument 'view' must be overview, products or ledger");
         }
         // The view functions close their own objects, which leaves just the outer one to close
         // before the text is taken out.
         return prewrittenJson(out.endObject().take());
       },
       Access::ReadsOnly},
      {"exportBillingPdf",
       {"period: string", "generated: string", "symbol?: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         const ReportPeriod period = periodArgument(a);
         // Unlike the view, the export works from the stored sales themselves, filtered by period,
         // and takes no search, so a search typed on the page does not narrow the file.
         return fileResult(billingReportPdf(
             period, filterByPeriod(*storedSales(p), period, p.clock), symbolArgument(a, p),
             generatedArgument(a), p.clock, shopPdfSetting(p)));
       },
       Access::ReadsOnly},
      {"exportBillingWorkbook",
       {"period: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         const ReportPeriod period = periodArgument(a);
         // The workbook takes neither a symbol nor a generated text, which is why the period is
         // its only parameter.
         return fileResult(billingReportWorkbook(
             period, filterByPeriod(*storedSales(p), period, p.clock), p.clock));
       },
       Access::ReadsOnly},
      {"exportProductPdf",
       {"period: string", "generated: string", "symbol?: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         const ReportPeriod period = periodArgument(a);
         // The builder gets the period's sales, not the kept item totals that the products view
         // uses. The clock serves only to filter the sales and is not passed on to the PDF.
         return fileResult(
             productReportPdf(period, filterByPeriod(*storedSales(p), period, p.clock),
                              symbolArgument(a, p), generatedArgument(a), shopPdfSetting(p)));
       },
       Access::ReadsOnly},
      {"exportProductWorkbook",
       {"period: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         const ReportPeriod period = periodArgument(a);
         return fileResult(productReportWorkbook(
             period, filterByPeriod(*storedSales(p), period, p.clock), p.clock));
       },
       Access::ReadsOnly},
      {"exportLedgerPdf",
       {"generated: string", "symbol?: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         // The ledger covers all stored sales, as its view does, so there is no period to pass or
         // check.
         return fileResult(customerLedgerPdf(*storedSales(p), symbolArgument(a, p),
                                             generatedArgument(a), p.clock, shopPdfSetting(p)));
       },
       Access::ReadsOnly},
      {"exportLedgerWorkbook",
       {},
       "GeneratedFile",
       [](const Json&, Ports& p) {
         // Nothing in the call shapes this file, so the arguments are left unnamed and the
         // parameter list is empty.
         return fileResult(customerLedgerWorkbook(*storedSales(p), p.clock));
       },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall
