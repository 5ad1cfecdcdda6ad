// Operations of the sales screen's history: the screen holds the count of the stored sales
// and the rows it has drawn, never the sales themselves. With them, the money received after
// a sale: from the sale's detail, or from its customer's row in the back office.

#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "api/store_failure.h"
#include "flows/receive_payment.h"
#include "json/json_writer.h"
#include "pos/history_pages.h"
#include "store/sales_store.h"

namespace tallyhall {
namespace {

// Writes one array as the value of the key the caller has just written, so a call must follow a
// key(). No rows give an empty array, and the rows keep their order.
void writeSummary(JsonWriter& out, const std::vector<SummaryRow>& rows) {
  out.beginArray();
  for (const SummaryRow& row : rows)
    out.beginObject().key("key").text(row.key).key("total").number(row.total).endObject();
  out.endArray();
}

// The match is exact: "cash" or "upi" throws. The check runs while the flow's arguments are being
// built, so a wrong mode stops the call before the flow starts.
std::string paymentModeArgument(const Json& arguments) {
  std::string mode = requireString(arguments, "mode");
  if (mode != "Cash" && mode != "UPI" && mode != "Card") {
    throw ArgumentError(R"(argument 'mode' must be "Cash", "UPI" or "Card")");
  }
  return mode;
}

// The answer has two shapes: a refusal carries only its reason, an accepted payment the sales of
// the result. The refusal is dereferenced whenever ok() is false, so a failed result must have one
// set.
Json paymentJson(const PaymentResult& result) {
  if (!result.ok()) return Json{{"ok", false}, {"reason", *result.refusal}};
  Json sales = Json::array();
  for (const Json& sale : result.sales) sales.push_back(sale);
  // laterWrites travels only with an accepted payment; a refusal has already returned above
  // without it.
  return withStatus(Json{{"ok", true}, {"sales", std::move(sales)}}, result.laterWrites);
}

}  // namespace

// An entry marked ReadsOnly must not write to the store. The two payment entries leave the mark
// out because their flows record money.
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
         // An id that finds no sale answers null, not an error.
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
         // The page's total is cast to double for the writer; a double holds whole numbers exactly
         // up to 2^53, far beyond a count of sales.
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
         // The writer's text goes out as it stands, without a Json tree being built for the rows,
         // so every begin above needs its matching end here.
         return prewrittenJson(out.endArray().endObject().take());
       },
       Access::ReadsOnly},
      {"receivePayment",
       {"saleId: string", "amountText: string", "mode: string"},
       "PaymentAnswer",
       [](const Json& a, Ports& p) {
         return paymentJson(receiveSalePayment(p, requireString(a, "saleId"),
                                               requireString(a, "amountText"),
                                               paymentModeArgument(a)));
       }},
      {"receiveCustomerPayment",
       {"customerId: string", "amountText: string", "mode: string"},
       "PaymentAnswer",
       [](const Json& a, Ports& p) {
         return paymentJson(receiveCustomerPayment(p, requireString(a, "customerId"),
                                                   requireString(a, "amountText"),
                                                   paymentModeArgument(a)));
       }},
      {"historySummaries",
       {},
       "HistorySummaries",
       [](const Json&, Ports& p) {
         // Held in a local because both lists are read through it until the last row is written.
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
