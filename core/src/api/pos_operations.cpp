/*
 * Lists the calls behind the sales screen's cart, checkout, bookings, sale details and printed
 * documents, pairing each name and argument list with a handler. A handler turns the call's JSON
 * into records, passes them to the pos or flows functions and shapes the answer as JSON, so the
 * selling rules live in those functions. No cart is kept here between calls: the screen sends its
 * lines with every change and takes the new lines from the answer. Settings, catalogues, stored
 * bookings and sales, and the time are reached through the ports. Only checkout and saveBooking
 * hand a cart to a flow that stores it.
 */
#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "api/store_failure.h"
#include "flows/checkout.h"
#include "flows/save_booking.h"
#include "gst/states.h"
#include "pos/amount_in_words.h"
#include "pos/bill.h"
#include "pos/booking_receipt.h"
#include "pos/bookings.h"
#include "pos/cart.h"
#include "pos/cart_state.h"
#include "pos/delivery_note.h"
#include "pos/gst_particulars.h"
#include "pos/history.h"
#include "pos/html_text.h"
#include "pos/paper_formats.h"
#include "pos/sale_from_cart.h"
#include "pos/sale_terms.h"
#include "pos/scanned_code.h"
#include "pos/sheet_document.h"
#include "pos/stock_status.h"
#include "pos/stored_sales.h"
#include "pos/thermal_invoice.h"
#include "records/moments.h"
#include "records/sales_records.h"
#include "records/settings_records.h"
#include "store/sales_store.h"
#include "store/settings_store.h"

namespace tallyhall {
namespace {

// Rebuilds the whole cart from the call, in the screen's order. The cart handlers work on this
// copy, so a change reaches the screen only through the lines they return.
CartLines linesArgument(const Json& arguments) {
  CartLines lines;
  for (const Json& line : requireArray(arguments, "lines")) lines.push_back(lineItemFromJson(line));
  return lines;
}

// The inverse of linesArgument. It starts from an array so that an empty cart goes out as [] and
// the screen can loop over it without a test.
Json linesJson(const CartLines& lines) {
  Json out = Json::array();
  for (const LineItem& line : lines) out.push_back(toJson(line));
  return out;
}

// The cashier's word that a line may go beyond the stock in hand.
Oversell oversellArgument(const Json& arguments) {
  return optionalBool(arguments, "oversell") ? Oversell::Allowed : Oversell::Ask;
}

// The shared answer of the cart changes that can run into the stock limit. The stock question is
// null when there is nothing to ask; otherwise the screen can repeat the call with oversell set to
// true.
Json cartChangeJson(const CartChange& change) {
  return Json{{"lines", linesJson(change.lines)},
              {"stockQuestion", nullable(change.stockQuestion)}};
}

// Gives the figures every bill has, then adds the GST members only when the bill has a breakup by
// tax head.
Json billJson(const BillFigures& bill) {
  Json out{{"subtotal", bill.subtotal},
           {"taxAmount", bill.taxAmount},
           {"discountAmount", bill.discountAmount},
           {"netSubtotal", bill.netSubtotal},
           {"taxAfterDiscount", bill.taxAfterDiscount},
           {"total", bill.total},
           {"unitCount", bill.unitCount},
           {"uniformRate", nullable(bill.uniformRate)}};
  // Without a breakup, placeOfSupply, breakup, taxLines and roundOff are left out altogether, not
  // sent as null, so a reader must test for their presence.
  if (bill.breakup.empty()) return out;
  // The rows as a sale stores them, so the screen and the returns read one shape.
  const std::vector<TaxBreakupRow> rows = taxBreakupRows(bill);
  // taxLines are labelled amounts made from the same rows as breakup, so the text shown and the
  // stored shape cannot differ.
  Json lines = Json::array();
  for (const auto& [label, amount] : taxLines(rows)) {
    lines.push_back({{"label", label}, {"amount", amount}});
  }
  out["placeOfSupply"] = bill.placeOfSupply;
  out["breakup"] = taxBreakupToJson(rows);
  out["taxLines"] = std::move(lines);
  out["roundOff"] = bill.roundOff;
  return out;
}

// Only the two exact words are taken. Anything else throws and never falls back to one of them,
// since 10 as a percentage and 10 as a flat sum give very different bills.
DiscountType discountTypeArgument(const Json& arguments) {
  const std::string type = requireString(arguments, "discountType");
  if (type == "pct") return DiscountType::Percent;
  if (type == "flat") return DiscountType::Flat;
  throw ArgumentError("argument 'discountType' must be \"flat\" or \"pct\"");
}

// These strings are what the screen tells refusals apart by, so changing one means changing the
// screen too. The switch has no default, which lets a compiler that checks enum switches point out
// a newly added refusal.
const char* refusalName(CheckoutRefusal refusal) {
  switch (refusal) {
    case CheckoutRefusal::EmptyCart:
      return "emptyCart";
    case CheckoutRefusal::CustomerMissing:
      return "customer";
    case CheckoutRefusal::NotStored:
      return "storage";
    case CheckoutRefusal::NumberTaken:
      return "invoiceNumber";
    case CheckoutRefusal::Payment:
      return "payment";
    case CheckoutRefusal::DueQuestion:
      return "dueQuestion";
    case CheckoutRefusal::FiledMonth:
      return "filedMonth";
  }
  // Reached only by a value outside the cases above. checkoutJson sends the same empty string when
  // a failed result names no refusal.
  return "";
}

// A stored sale is answered with the sale and the state of the later writes. A failure always has
// both reason and refusal, the second possibly empty, so the screen can read them without testing
// for presence.
Json checkoutJson(const CheckoutResult& result) {
  if (result.ok())
    return withStatus(Json{{"ok", true}, {"sale", *result.sale}}, result.laterWrites);
  return Json{{"ok", false},
              {"reason", result.reason},
              {"refusal", result.refusal ? refusalName(*result.refusal) : ""}};
}

// Reads the bookings from the store, in stored order. The export uses it; bookingRows works on the
// bookings the screen sends instead.
std::vector<Booking> storedBookings(Ports& ports) {
  std::vector<Booking> bookings;
  for (const Json& booking : getBookings(ports)) bookings.push_back(bookingFromJson(booking));
  return bookings;
}

// Takes both the moment and its conversion to local time from the clock port, so receipts and
// default booking names follow the same clock as the rest of the program.
LocalDateTime now(Ports& ports) {
  return localDateTime(ports.clock, ports.clock.nowMs());
}

// A document for one paper, with the preview's title.
Json printRequest(std::string title, std::string html) {
  return Json{{"title", std::move(title)}, {"html", std::move(html)}};
}

// Settings are read once and serve both the figures and the finished document, so the two agree.
// The sheet input is built even for thermal paper, because the title takes its document number
// from it.
Json printBookingReceipt(Ports& ports, const Booking& booking, const std::string& format) {
  const DocumentSettings settings = readDocumentSettings(ports);
  const BookingReceiptInput figures = bookingReceiptInput(booking, settings, now(ports));
  const SheetDocumentInput sheet = bookingSheetInput(booking, figures);
  // The three escaped bytes are a long dash in UTF-8. A hex escape runs on through any hex digits
  // that follow, so the space after \x94 also ends it; a letter such as B put there directly would
  // be read as part of the escape.
  return printRequest("Booking Receipt \xE2\x80\x94 " + sheet.doc_number,
                      format == "thermal" ? buildThermalBookingReceipt(figures, settings)
                                          : buildSheetDocument(sheet, format, settings));
}

}  // namespace

// The names, argument lists and result types are the contract with the screen, and a handler must
// read its arguments under the names listed. A handler that writes to the store must not carry
// ReadsOnly.
std::vector<Operation> posOperations() {
  return {
      {"stockStatus",
       {"item: object", "quantityInCart: number"},
       "StockStatus",
       [](const Json& a, Ports&) {
         return toJson(stockStatus(lineItemFromJson(requireObject(a, "item")),
                                   requireNumber(a, "quantityInCart")));
       },
       Access::ReadsOnly},
      // With the buyer (and the place of supply chosen on the screen, if any), the bill as
      // the shop's registration makes it: tax by head, or none for a shop that may not
      // collect it.
      {"computeBill",
       {"lines: array", "taxSettings: object", "discountText: string", "discountType: string",
        "customer?: object", "placeOfSupply?: string"},
       "BillFigures",
       [](const Json& a, Ports& ports) {
         // The call's own tax settings hold only while no customer is given; with one, the sale
         // terms below replace them.
         TaxSettings tax = taxSettingsFromJson(requireObject(a, "taxSettings"));
         std::optional<GstSupply> gst;
         // Without a customer gst stays empty and a placeOfSupply sent along is not looked at.
         if (const Json* customer = optionalMember(a, "customer")) {
           SaleTerms terms =
               saleTerms(tax, receiptConfigFromJson(getReceiptConfig(ports)),
                         customerSnapshotFromJson(*customer), optionalString(a, "placeOfSupply"));
           // computeBill must get the tax and the GST supply of the same terms. Keeping the call's
           // tax beside the new supply could charge tax for a shop that may not collect it.
           tax = terms.tax;
           gst = std::move(terms.gst);
         }
         // The discount goes in as the typed text together with its type: "10" with "pct" is ten
         // percent, "10" with "flat" is ten in money.
         return billJson(computeBill(linesArgument(a), tax, requireString(a, "discountText"),
                                     discountTypeArgument(a), gst));
       },
       Access::ReadsOnly},
      // Whether the sales screen asks for the buyer's GSTIN and the place of supply (a
      // regular shop's), and the states it may choose from, as invoices write them.
      {"placeOfSupplyChoices",
       {},
       "PlaceOfSupplyChoices",
       [](const Json&, Ports& ports) {
         const ReceiptConfig receipt = receiptConfigFromJson(getReceiptConfig(ports));
         Json choices = Json::array();
         for (const GstState& state : gstStates()) {
           // States no longer current are left out of the choices, though gstStates() still lists
           // them.
           if (state.current) {
             choices.push_back({{"code", state.code}, {"label", placeOfSupplyText(state.code)}});
           }
         }
         // The choices and the shop's state are sent even when asked is false, so the screen must
         // go by asked and not by whether the list is empty.
         return Json{{"asked", receipt.registration.kind == "regular"},
                     {"shopState", shopStateCode(receipt)},
                     {"choices", std::move(choices)}};
       },
       Access::ReadsOnly},
      {"addToCart",
       {"lines: array", "item: object", "kind: string", "oversell?: boolean"},
       "CartChange",
       [](const Json& a, Ports&) {
         // Kind is passed on as the screen sent it, and the item comes whole from the call; no
         // catalogue is read here.
         return cartChangeJson(addToCart(linesArgument(a),
                                         lineItemFromJson(requireObject(a, "item")),
                                         requireString(a, "kind"), oversellArgument(a)));
       },
       Access::ReadsOnly},
      // A scanner's burst or a typed code, then Enter: one call looks the code up in both
      // catalogues and adds the one item it names as a click would.
      {"scanCode",
       {"lines: array", "code: string", "oversell?: boolean"},
       "ScanAnswer",
       [](const Json& a, Ports& ports) {
         // Held here: the lists must outlive the lookup that reads them.
         const SharedJson products = sharedCatalogue(ports, Catalogue::Products);
         const SharedJson services = sharedCatalogue(ports, Catalogue::Services);
         // Both lists are passed in one call, so a code is judged against products and services
         // together and matches can speak for both.
         ScanAnswer answer = scanCode(linesArgument(a), *products, *services,
                                      requireString(a, "code"), oversellArgument(a));
         return Json{{"lines", linesJson(answer.lines)},
                     {"added", answer.added},
                     {"matches", answer.matches},
                     {"message", answer.message},
                     {"stockQuestion", nullable(answer.stockQuestion)}};
       },
       Access::ReadsOnly},
      {"addWithQuantity",
       {"lines: array", "item: object", "kind: string", "quantityText: string",
        "oversell?: boolean"},
       "QuantityAnswer",
       [](const Json& a, Ports&) {
         // The quantity is passed as typed text, so judging it is left to addWithQuantity and a
         // bad entry can come back as a refusal for the dialog instead of an argument error.
         const QuantityDialogResult result = addWithQuantity(
             linesArgument(a), lineItemFromJson(requireObject(a, "item")), requireString(a, "kind"),
             requireString(a, "quantityText"), oversellArgument(a));
         // closeDialog tells the screen whether the dialog is finished. The question and the
         // refusal are null when they do not apply, and the lines are sent in every case.
         return Json{{"lines", linesJson(result.lines)},
                     {"closeDialog", result.closeDialog},
                     {"stockQuestion", nullable(result.stockQuestion)},
                     {"refusal", nullable(result.refusal)}};
       },
       Access::ReadsOnly},
      {"stepQuantity",
       {"lines: array", "lineId: string", "step: number", "oversell?: boolean"},
       "CartChange",
       [](const Json& a, Ports&) {
         // The step is added to what the line holds, whereas setLineQuantity below takes the new
         // quantity itself as typed.
         return cartChangeJson(stepQuantity(linesArgument(a), requireString(a, "lineId"),
                                            requireNumber(a, "step"), oversellArgument(a)));
       },
       Access::ReadsOnly},
      {"setLineQuantity",
       {"lines: array", "lineId: string", "text: string", "oversell?: boolean"},
       "CartChange",
       [](const Json& a, Ports&) {
         // The text goes on unparsed, so an empty or half-typed field is settled by
         // setLineQuantity and not refused here as a wrong argument.
         return cartChangeJson(setLineQuantity(linesArgument(a), requireString(a, "lineId"),
                                               requireString(a, "text"), oversellArgument(a)));
       },
       Access::ReadsOnly},
      {"setLinePrice",
       {"lines: array", "lineId: string", "text: string"},
       "CartLines",
       [](const Json& a, Ports&) {
         // A price change cannot raise a stock question, so the answer holds only the lines, still
         // wrapped in an object like the other cart answers.
         return Json{{"lines", linesJson(setLinePrice(linesArgument(a), requireString(a, "lineId"),
                                                      requireString(a, "text")))}};
       },
       Access::ReadsOnly},
      {"removeLine",
       {"lines: array", "lineId: string"},
       "CartLines",
       [](const Json& a, Ports&) {
         // Removing a line takes no stock, so there is neither an oversell argument nor a question
         // in the answer.
         return Json{
             {"lines", linesJson(removeLine(linesArgument(a), requireString(a, "lineId")))}};
       },
       Access::ReadsOnly},
      {"amountInWords",
       {"amount: number", "currencyWord?: string"},
       "string",
       [](const Json& a, Ports&) {
         // A call without a currency word gets "Rupees". For another currency the screen first
         // asks the currencyWord operation and passes its answer here.
         return Json(amountInWords(requireNumber(a, "amount"),
                                   optionalString(a, "currencyWord", "Rupees")));
       },
       Access::ReadsOnly},
      {"currencyWord",
       {"currencyCode: string"},
       "string",
       [](const Json& a, Ports&) { return Json(currencyWord(requireString(a, "currencyCode"))); },
       Access::ReadsOnly},

      // `acceptDue` is the cashier's yes to the question a short payment answers with.
      {"checkout",
       {"cart: object", "acceptDue?: boolean"},
       "CheckoutAnswer",
       [](const Json& a, Ports& p) {
         // A short payment may take two calls. The first, without acceptDue, runs with Ask and can
         // come back with the refusal "dueQuestion"; after the cashier's yes the screen sends the
         // cart again with acceptDue true. The cart must come whole both times, as nothing of the
         // first call is kept here.
         return checkoutJson(
             checkout(p, cartStateFromJson(requireObject(a, "cart")),
                      optionalBool(a, "acceptDue") ? ShortPayment::Due : ShortPayment::Ask));
       }},
      {"openSaveBooking",
       {"cart: object"},
       "BookingDialogOpening",
       [](const Json& a, Ports& p) {
         // Only prepares the dialog: its title, name and notes, or a message. The booking is
         // stored by saveBooking, which is sent the cart again with the name and notes as the
         // cashier left them.
         const BookingDialog dialog =
             openSaveBooking(p, cartStateFromJson(requireObject(a, "cart")));
         return Json{{"message", nullable(dialog.message)},
                     {"title", dialog.title},
                     {"name", dialog.name},
                     {"notes", dialog.notes}};
       },
       Access::ReadsOnly},
      {"defaultBookingName",
       {},
       "string",
       [](const Json&, Ports& p) { return Json(defaultBookingName(now(p))); },
       Access::ReadsOnly},
      {"saveBooking",
       {"cart: object", "name: string", "notes: string"},
       "BookingSaveAnswer",
       [](const Json& a, Ports& p) {
         const SaveBookingResult result =
             saveBooking(p, cartStateFromJson(requireObject(a, "cart")), requireString(a, "name"),
                         requireString(a, "notes"));
         // The booking is dereferenced only after ok(). A refusal instead carries its reason and
         // customerMissing, which lets the screen tell a missing customer from other failures
         // without reading the text.
         if (result.ok()) return Json{{"ok", true}, {"booking", *result.booking}};
         return Json{
             {"ok", false}, {"reason", result.reason}, {"customerMissing", result.customerMissing}};
       }},
      {"loadBooking",
       {"booking: object"},
       "CartState",
       [](const Json& a, Ports&) {
         // Turns a booking into a cart state for the screen without touching the store: the ports
         // are unused, and the stored booking stays as it is.
         return toJson(loadBooking(bookingFromJson(requireObject(a, "booking"))));
       },
       Access::ReadsOnly},
      {"customerSuggestions",
       {"customers: array", "name: string", "phone: string"},
       "Customer[]",
       [](const Json& a, Ports&) {
         // The customers come from the call, not the store, so suggestions can be only as fresh as
         // the list the screen holds.
         std::vector<Customer> customers;
         for (const Json& c : requireArray(a, "customers"))
           customers.push_back(customerFromJson(c));
         Json out = Json::array();
         for (const Customer& c :
              customerSuggestions(customers, requireString(a, "name"), requireString(a, "phone"))) {
           out.push_back(toJson(c));
         }
         return out;
       },
       Access::ReadsOnly},
      {"phoneFieldText",
       {"text: string"},
       "string",
       [](const Json& a, Ports&) { return Json(phoneFieldText(requireString(a, "text"))); },
       Access::ReadsOnly},
      {"bookingRows",
       {"bookings: array"},
       "BookingRow[]",
       [](const Json& a, Ports& p) {
         // One row for each booking in the order sent. The rows carry no id, so the screen pairs
         // them with its bookings by position; skipping or sorting here would put texts beside the
         // wrong booking.
         Json out = Json::array();
         for (const Json& booking : requireArray(a, "bookings")) {
           const BookingRow row = bookingRow(bookingFromJson(booking), p.clock);
           out.push_back({{"details", row.details},
                          {"linesTotal", row.linesTotal},
                          {"itemsText", row.itemsText}});
         }
         return out;
       },
       Access::ReadsOnly},
      {"exportBookingsCsv",
       {},
       "GeneratedFile",
       [](const Json&, Ports& p) {
         // Takes no arguments and exports the stored bookings, whatever the screen happens to be
         // showing.
         return fileResult(bookingsCsvFile(storedBookings(p), p.clock));
       },
       Access::ReadsOnly},

      {"saleDetail",
       {"sale: object"},
       "SaleDetailView",
       [](const Json& a, Ports& p) {
         // Parsed once and used for both the figures and the texts, so amounts and wording
         // describe the same sale.
         const Transaction sale = transactionFromJson(requireObject(a, "sale"));
         const SaleDetailFigures f = saleDetailFigures(sale);
         const SaleDetailTexts t = saleDetailTexts(sale, p.clock);
         Json lines = Json::array();
         // These are the texts of the lines only, in the order of t.lines; the screen already
         // holds the sale it sent and can take the rest from there.
         for (const SaleDetailLine& line : t.lines) {
           lines.push_back(
               {{"quantity", line.quantity}, {"rate", line.rate}, {"amount", line.amount}});
         }
         Json payments = Json::array();
         for (const PaymentRow& row : f.payments) {
           payments.push_back({{"label", row.label}, {"amount", row.amount}});
         }
         // Figures and texts are merged into one flat object, so their names must not collide.
         // Members that may not apply, such as due or change, are sent as null and not left out.
         return Json{{"subtotal", f.subtotal},
                     {"discount", nullable(f.discount)},
                     {"tax", nullable(f.tax)},
                     {"total", f.total},
                     {"unpaidBalance", nullable(f.unpaidBalance)},
                     {"payments", std::move(payments)},
                     {"received", nullable(f.received)},
                     {"due", nullable(f.due)},
                     {"change", nullable(f.change)},
                     {"when", t.when},
                     {"editedTitle", nullable(t.editedTitle)},
                     {"delivery", nullable(t.delivery)},
                     {"showCustomer", t.showCustomer},
                     {"lines", lines}};
       },
       Access::ReadsOnly},
      {"editTransaction",
       {"sale: object"},
       "CartState",
       [](const Json& a, Ports&) {
         // Gives the cart state for editing and changes nothing stored; the edit takes effect only
         // when the screen sends that cart to checkout.
         return toJson(cartStateForEdit(transactionFromJson(requireObject(a, "sale"))));
       },
       Access::ReadsOnly},
      {"exportTransactionsCsv",
       {},
       "GeneratedFile",
       [](const Json&, Ports& p) {
         // The pointer from storedSales is a temporary that lives to the end of this return
         // statement, so the list stays alive while the file is made. Binding a reference to
         // *storedSales(p) on a line of its own would lose that.
         return fileResult(transactionsCsvFile(*storedSales(p), p.clock));
       },
       Access::ReadsOnly},
      {"exportTransactionsXlsx",
       {},
       "GeneratedFile",
       [](const Json&, Ports& p) {
         // Relies on the same lifetime as the CSV export: reading the sales and building the file
         // must stay in one expression, or the pointer must be held in a local.
         return fileResult(transactionsWorkbookFile(*storedSales(p), p.clock));
       },
       Access::ReadsOnly},

      {"PAPER_FORMATS",
       {},
       "PaperFormat[]",
       [](const Json&, Ports&) {
         Json out = Json::array();
         for (const PaperFormat& f : PAPER_FORMATS) {
           // The id is what the screen sends back as format in the print calls, while label is the
           // text to show.
           out.push_back({{"id", f.id},
                          {"label", f.label},
                          {"widthMm", f.widthMm},
                          {"heightMm", f.heightMm}});
         }
         return out;
       }},
      {"safeImageSource",
       {"source: string"},
       "string | null",
       [](const Json& a, Ports&) { return nullable(safeImageSource(requireString(a, "source"))); },
       Access::ReadsOnly},
      {"buildThermalInvoice",
       {"sale: object"},
       "string",
       [](const Json& a, Ports& p) {
         // Takes no format, as this layout is the thermal one; printInvoice is the call that
         // chooses between papers.
         return Json(buildThermalInvoice(transactionFromJson(requireObject(a, "sale")),
                                         readDocumentSettings(p)));
       },
       Access::ReadsOnly},
      {"buildSheetDocument",
       {"input: object", "format: string"},
       "string",
       [](const Json& a, Ports& p) {
         // The caller supplies the sheet's content ready made. printInvoice and
         // printBookingReceipt derive that input from a sale or a booking themselves.
         return Json(buildSheetDocument(sheetDocumentInputFromJson(requireObject(a, "input")),
                                        requireString(a, "format"), readDocumentSettings(p)));
       },
       Access::ReadsOnly},
      {"buildDeliveryNote",
       {"sale: object", "format: string"},
       "string",
       [](const Json& a, Ports& p) {
         return Json(buildDeliveryNote(transactionFromJson(requireObject(a, "sale")),
                                       requireString(a, "format"), readDocumentSettings(p)));
       },
       Access::ReadsOnly},
      {"buildThermalBookingReceipt",
       {"booking: object"},
       "string",
       [](const Json& a, Ports& p) {
         // Kept in a local because both the figures and the layout need it; reading it twice could
         // mix two states of the settings in one receipt.
         const DocumentSettings settings = readDocumentSettings(p);
         return Json(buildThermalBookingReceipt(
             bookingReceiptInput(bookingFromJson(requireObject(a, "booking")), settings, now(p)),
             settings));
       },
       Access::ReadsOnly},
      {"printInvoice",
       {"sale: object", "format: string"},
       "PrintDocument",
       [](const Json& a, Ports& p) {
         // Parsed into a local because the title needs the invoice number as well as the document
         // needing the sale.
         const Transaction sale = transactionFromJson(requireObject(a, "sale"));
         const std::string format = requireString(a, "format");
         const DocumentSettings settings = readDocumentSettings(p);
         // Exactly "thermal" takes the roll layout; any other format is passed to
         // buildSheetDocument as it stands, without a check here.
         return printRequest(
             "Invoice \xE2\x80\x94 " + sale.invoice_number,
             format == "thermal"
                 ? buildThermalInvoice(sale, settings)
                 : buildSheetDocument(invoiceSheetInput(sale, settings), format, settings));
       },
       Access::ReadsOnly},
      {"printBookingReceipt",
       {"booking: object", "format: string"},
       "PrintDocument",
       [](const Json& a, Ports& p) {
         // The title, the paper choice and the reading of settings are all in the helper of the
         // same name above.
         return printBookingReceipt(p, bookingFromJson(requireObject(a, "booking")),
                                    requireString(a, "format"));
       },
       Access::ReadsOnly},
      {"printDeliveryNote",
       {"sale: object", "format: string"},
       "PrintDocument",
       [](const Json& a, Ports& p) {
         const Transaction sale = transactionFromJson(requireObject(a, "sale"));
         // Unlike the invoice and the booking receipt, there is no thermal branch here: the format
         // goes straight to buildDeliveryNote, which decides how to lay the note out.
         return printRequest(
             "Delivery Note \xE2\x80\x94 " + sale.invoice_number,
             buildDeliveryNote(sale, requireString(a, "format"), readDocumentSettings(p)));
       },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall
