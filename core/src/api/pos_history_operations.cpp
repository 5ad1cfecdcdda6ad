// Operations of the sales screen's history: the screen holds the count of the stored sales
// and the rows it has drawn, never the sales themselves.

#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "json/json_writer.h"
#include "pos/history_pages.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

void writeSummary(JsonWriter& out, const std::vector<SummaryRow>& rows) {
  out.beginArray();
  for (const SummaryRow& row : rows)
    out.beginObject().key("key").text(row.key).key("total").number(row.total).endObject();
  out.endArray();
}

}  // namespace

std::vector<Operation> posHistoryOperations() {
  return {
      {"countTransactions",
       {},
       "number",
       [](const Json&, Ports& p) { return Json(transactionCount(p)); },
       Access::ReadsOnly},
      {"getTransaction",
       {"id: string"},
       "Sale | null",
       [](const Json& a, Ports& p) {
         return findTransaction(p, requireString(a, "id")).value_or(Json(nullptr));
       },
       Access::ReadsOnly},
      {"historyPage",
       {"offset: number", "limit: number"},
       "HistoryPage",
       [](const Json& a, Ports& p) {
         const HistoryPage page =
             historyPage(p, requireCount(a, "offset"), requireCount(a, "limit"));
         JsonWriter out;
         out.beginObject().key("total").number(static_cast<double>(page.total));
         out.key("rows").beginArray();
         for (const HistoryListRow& listed : page.rows) {
           const HistoryRow& row = listed.row;
           out.beginObject()
               .key("id")
               .text(listed.id)
               .key("invoice_number")
               .text(listed.invoice_number)
               .key("payment_mode")
               .text(listed.payment_mode)
               .key("details")
               .text(row.details)
               .key("totalText")
               .text(row.totalText)
               .key("itemsText")
               .text(row.itemsText)
               .key("unpaid")
               .flag(row.unpaid)
               .key("edited")
               .flag(row.edited)
               .endObject();
         }
         return prewrittenJson(out.endArray().endObject().take());
       },
       Access::ReadsOnly},
      {"historySummaries",
       {},
       "HistorySummaries",
       [](const Json&, Ports& p) {
         const auto summaries = historySummaries(p);
         JsonWriter out;
         out.beginObject().key("paymentModes");
         writeSummary(out, summaries->paymentModes);
         out.key("dailySales");
         writeSummary(out, summaries->dailySales);
         return prewrittenJson(out.endObject().take());
       },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall
