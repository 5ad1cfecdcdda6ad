/*
 * Writes the two returns as JSON text and wraps each in a named file. The section writers add
 * their own key and value to a JsonWriter passed along by reference, so each must close what it
 * opens before the next one starts. GSTR-1 sections without rows are left out by the caller, while
 * the HSN summary and the documents issued are always written. The GSTR-3B has a fixed shape, in
 * which tables the program has no figures for are filled with zeros. Money passes through one
 * helper that works on whole paise.
 */
#include "returns/portal_files.h"

#include "json/json_writer.h"
#include "numeric/number_text.h"

namespace tallyhall {
namespace {

constexpr std::string_view kJsonMediaType = "application/json";

// "380.00": the amount as the returns write it.
JsonWriter& amount(JsonWriter& out, std::string_view name, long long paise) {
  // The sign is taken off first because integer division would lose it: -50 / 100 is 0, yet the
  // text has to be "-0.50".
  const bool negative = paise < 0;
  const long long magnitude = negative ? -paise : paise;
  std::string text = (negative ? "-" : "") + std::to_string(magnitude / 100) + ".";
  // The two digits are written one by one to keep a leading zero: 38005 paise gives "380.", then
  // '0', then '5'.
  text += static_cast<char>('0' + magnitude % 100 / 10);
  text += static_cast<char>('0' + magnitude % 10);
  // The text goes in as finished JSON, so that an amount keeps its two decimals and never passes
  // through a double.
  return out.key(name).json(prewrittenJson(text));
}

// A rate is a plain number, not paise, so it does not go through `amount`.
JsonWriter& rate(JsonWriter& out, double value) {
  return out.key("rt").json(prewrittenJson(formatNumber(value)));
}

// Without the flag, central and state tax are left out altogether, not written as zeros.
void heads(JsonWriter& out, const RateFigures& figures, bool withCentralAndState) {
  amount(out, "txval", figures.taxable);
  amount(out, "iamt", figures.igst);
  if (withCentralAndState) {
    amount(out, "camt", figures.cgst);
    amount(out, "samt", figures.sgst);
  }
  amount(out, "csamt", figures.cess);
}

void invoiceItems(JsonWriter& out, const ReturnInvoice& invoice, bool withCentralAndState) {
  out.key("itms").beginArray();
  // Items are numbered from 1 again in each invoice or note.
  int num = 0;
  for (const RateFigures& item : invoice.items) {
    out.beginObject().key("num").number(++num).key("itm_det").beginObject();
    rate(out, item.rate);
    heads(out, item, withCentralAndState);
    out.endObject().endObject();
  }
  out.endArray();
}

// One invoice of b2b or b2cl: a registered buyer's also carries its place of supply and
// type, and central and state tax; an unregistered buyer's is inter-state, integrated tax.
void invoiceEntry(JsonWriter& out, const ReturnInvoice& invoice, bool registeredBuyer) {
  out.beginObject().key("inum").text(invoice.number).key("idt").text(returnDateText(invoice.date));
  amount(out, "val", invoice.value);
  // The place is written here only for registered buyers, because b2cl states it once on the group
  // around its invoices.
  if (registeredBuyer) {
    out.key("pos").text(invoice.placeOfSupply).key("rchrg").text("N").key("inv_typ").text("R");
  }
  invoiceItems(out, invoice, registeredBuyer);
  out.endObject();
}

// One object per buyer, holding all that buyer's invoices, as already grouped and sorted by gstr1.
void b2b(JsonWriter& out, const std::vector<B2bBuyer>& buyers) {
  out.key("b2b").beginArray();
  for (const B2bBuyer& buyer : buyers) {
    out.beginObject().key("ctin").text(buyer.gstin).key("inv").beginArray();
    for (const ReturnInvoice& invoice : buyer.invoices) invoiceEntry(out, invoice, true);
    out.endArray().endObject();
  }
  out.endArray();
}

// The place of supply stands on the group, and invoiceEntry therefore does not repeat it.
void b2cl(JsonWriter& out, const std::vector<B2clPlace>& places) {
  out.key("b2cl").beginArray();
  for (const B2clPlace& place : places) {
    out.beginObject().key("pos").text(place.placeOfSupply).key("inv").beginArray();
    for (const ReturnInvoice& invoice : place.invoices) invoiceEntry(out, invoice, false);
    out.endArray().endObject();
  }
  out.endArray();
}

// A credit note of cdnr (registered buyer) or cdnur (of a b2cl invoice): amounts unsigned.
void noteEntry(JsonWriter& out, const ReturnNote& entry, bool registeredBuyer) {
  const ReturnInvoice& note = entry.note;
  out.beginObject()
      .key("ntty")
      .text("C")
      .key("nt_num")
      .text(note.number)
      .key("nt_dt")
      .text(returnDateText(note.date));
  amount(out, "val", note.value);
  // Written for both kinds, unlike in invoiceEntry: cdnur is a flat list with no group to carry
  // the place.
  out.key("pos").text(note.placeOfSupply);
  if (registeredBuyer) {
    out.key("rchrg").text("N").key("inv_typ").text("R");
  } else {
    out.key("typ").text("B2CL");
  }
  // Notes on b2cl invoices are inter-state like the invoices themselves, so their items omit
  // central and state tax.
  invoiceItems(out, note, registeredBuyer);
  out.endObject();
}

void cdnr(JsonWriter& out, const std::vector<CdnrBuyer>& buyers) {
  out.key("cdnr").beginArray();
  for (const CdnrBuyer& buyer : buyers) {
    out.beginObject().key("ctin").text(buyer.gstin).key("nt").beginArray();
    for (const ReturnNote& note : buyer.notes) noteEntry(out, note, true);
    out.endArray().endObject();
  }
  out.endArray();
}

// No grouping by buyer, since these buyers have no GSTIN to group by.
void cdnur(JsonWriter& out, const std::vector<ReturnNote>& notes) {
  out.key("cdnur").beginArray();
  for (const ReturnNote& note : notes) noteEntry(out, note, false);
  out.endArray();
}

void b2cs(JsonWriter& out, const std::vector<B2csRow>& rows) {
  out.key("b2cs").beginArray();
  for (const B2csRow& row : rows) {
    out.beginObject()
        .key("sply_ty")
        .text(row.interState ? "INTER" : "INTRA")
        .key("pos")
        .text(row.placeOfSupply)
        .key("typ")
        .text("OE");
    // Each row is already a single rate, so its figures stand directly in the row, without a list
    // of items. They can be negative where credit notes outweigh sales.
    rate(out, row.figures.rate);
    heads(out, row.figures, true);
    out.endObject();
  }
  out.endArray();
}

// All four rows are written, those at zero included, once the caller has found a figure in any of
// them.
void nil(JsonWriter& out, const std::array<NilRow, 4>& rows) {
  out.key("nil").beginObject().key("inv").beginArray();
  for (const NilRow& row : rows) {
    out.beginObject().key("sply_ty").text(row.supplyType);
    amount(out, "nil_amt", row.nilRated);
    amount(out, "expt_amt", row.exempt);
    amount(out, "ngsup_amt", row.nonGst);
    out.endObject();
  }
  out.endArray().endObject();
}

void hsnRows(JsonWriter& out, std::string_view name, const std::vector<HsnRow>& rows) {
  out.key(name).beginArray();
  // Numbering starts again at 1 in each table, so B2B and B2C rows are numbered separately.
  int num = 0;
  for (const HsnRow& row : rows) {
    out.beginObject()
        .key("num")
        .number(++num)
        .key("hsn_sc")
        .text(row.hsn)
        .key("desc")
        .text(row.description)
        .key("uqc")
        .text(row.unit)
        .key("qty")
        .number(row.quantity);
    rate(out, row.figures.rate);
    heads(out, row.figures, true);
    out.endObject();
  }
  out.endArray();
}

void hsn(JsonWriter& out, const Gstr1& returned) {
  out.key("hsn").beginObject();
  // Before the split all rows are in `hsnB2b`, and that single table is written even when empty.
  if (!returned.hsnSplit) {
    hsnRows(out, "data", returned.hsnB2b);
  } else {
    // An empty B2B table is written only when the B2C one is empty too, so the object always holds
    // at least one table. With B2C rows alone, just "hsn_b2c" appears.
    if (!returned.hsnB2b.empty() || returned.hsnB2c.empty()) {
      hsnRows(out, "hsn_b2b", returned.hsnB2b);
    }
    if (!returned.hsnB2c.empty()) hsnRows(out, "hsn_b2c", returned.hsnB2c);
  }
  out.endObject();
}

// The series of one nature of document: 1 invoices for outward supply, 5 credit notes.
void documentNature(JsonWriter& out, int nature, const std::vector<DocumentSeries>& series) {
  // A nature without documents adds nothing to the list.
  if (!series.empty()) {
    out.beginObject().key("doc_num").number(nature).key("docs").beginArray();
    int num = 0;
    for (const DocumentSeries& one : series) {
      // The casts to double are exact: serials have at most 15 digits, which keeps the counts far
      // below 2^53.
      out.beginObject()
          .key("num")
          .number(++num)
          .key("from")
          .text(one.first)
          .key("to")
          .text(one.last)
          .key("totnum")
          .number(static_cast<double>(one.total))
          .key("cancel")
          .number(static_cast<double>(one.cancelled))
          .key("net_issue")
          .number(static_cast<double>(one.netIssued()))
          .endObject();
    }
    out.endArray().endObject();
  }
}

// Both natures go into the same array, which stays empty when the period has neither invoices nor
// notes.
void documents(JsonWriter& out, const Gstr1& returned) {
  out.key("doc_issue").beginObject().key("doc_det").beginArray();
  documentNature(out, 1, returned.documents);
  documentNature(out, 5, returned.creditNotes);
  out.endArray().endObject();
}

// Tests against 0 and not for above 0, because credit notes can leave a row negative.
bool hasData(const std::array<NilRow, 4>& rows) {
  for (const NilRow& row : rows) {
    if (row.nilRated != 0 || row.exempt != 0 || row.nonGst != 0) return true;
  }
  return false;
}

// Without `withTaxable` only the four tax heads are written, as the input tax and interest objects
// need.
void headsObject(JsonWriter& out, std::string_view name, const HeadFigures& figures,
                 bool withTaxable = true) {
  out.key(name).beginObject();
  if (withTaxable) amount(out, "txval", figures.taxable);
  amount(out, "iamt", figures.igst);
  amount(out, "camt", figures.cgst);
  amount(out, "samt", figures.sgst);
  amount(out, "csamt", figures.cess);
  out.endObject();
}

// An array element for tables that list the tax heads by type; it has no taxable value.
void typedHeads(JsonWriter& out, std::string_view type, const HeadFigures& figures) {
  out.beginObject().key("ty").text(type);
  amount(out, "iamt", figures.igst);
  amount(out, "camt", figures.cgst);
  amount(out, "samt", figures.sgst);
  amount(out, "csamt", figures.cess);
  out.endObject();
}

// Without a GSTIN the name reads "GSTR1_NOGSTIN_" and then the period, so the parts of the name
// keep their positions.
std::string fileStem(std::string_view kind, const ReturnHeader& header) {
  return std::string(kind) + "_" + (header.gstin.empty() ? "NOGSTIN" : header.gstin) + "_" +
         returnPeriodKey(header.period) + ".json";
}

}  // namespace

std::string gstr1JsonText(const Gstr1& returned) {
  JsonWriter out;
  out.beginObject()
      .key("gstin")
      .text(returned.header.gstin)
      .key("fp")
      .text(returnPeriodKey(returned.header.period))
      .key("version")
      .text("GST3.0.4")
      .key("hash")
      .text("hash");
  if (!returned.b2b.empty()) b2b(out, returned.b2b);
  if (!returned.b2cl.empty()) b2cl(out, returned.b2cl);
  if (!returned.b2cs.empty()) b2cs(out, returned.b2cs);
  // The nil table has four rows at all times, so its figures are tested here instead of its size.
  if (hasData(returned.nil)) nil(out, returned.nil);
  if (!returned.cdnr.empty()) cdnr(out, returned.cdnr);
  if (!returned.cdnur.empty()) cdnur(out, returned.cdnur);
  hsn(out, returned);
  documents(out, returned);
  out.endObject();
  return out.take();
}

std::string gstr3bJsonText(const Gstr3b& summary) {
  // Every amount in it is 0; it fills the tables the summary has no figures for.
  const HeadFigures none;
  JsonWriter out;
  out.beginObject()
      .key("gstin")
      .text(summary.header.gstin)
      .key("ret_period")
      .text(returnPeriodKey(summary.header.period));
  out.key("sup_details").beginObject();
  headsObject(out, "osup_det", summary.outward);
  // Written field by field, because this object has no central and state tax and headsObject would
  // add them.
  out.key("osup_zero").beginObject();
  amount(out, "txval", 0);
  amount(out, "iamt", 0);
  amount(out, "csamt", 0);
  out.endObject().key("osup_nil_exmp").beginObject();
  amount(out, "txval", summary.nilExempt);
  out.endObject();
  headsObject(out, "isup_rev", none);
  out.key("osup_nongst").beginObject();
  amount(out, "txval", summary.nonGst);
  // The first call closes "osup_nongst", the second "sup_details".
  out.endObject().endObject();

  out.key("eco_dtls").beginObject();
  headsObject(out, "eco_sup", none);
  out.key("eco_reg_sup").beginObject();
  amount(out, "txval", 0);
  out.endObject().endObject();

  out.key("inter_sup").beginObject().key("unreg_details").beginArray();
  // A place can carry negative amounts when the period's credit notes exceed its sales.
  for (const InterStateRow& row : summary.unregistered) {
    out.beginObject().key("pos").text(row.placeOfSupply);
    amount(out, "txval", row.taxable);
    amount(out, "iamt", row.igst);
    out.endObject();
  }
  // These two lists are written empty, and the last call closes "inter_sup".
  out.endArray()
      .key("comp_details")
      .beginArray()
      .endArray()
      .key("uin_details")
      .beginArray()
      .endArray()
      .endObject();

  // Table 4 stays zero in the file: the portal fills it from GSTR-2B, and the books' input
  // tax is only an estimate to compare with on the screen and in the workbook, never a claim
  // to file.
  out.key("itc_elg").beginObject().key("itc_avl").beginArray();
  for (const char* type : {"IMPG", "IMPS", "ISRC", "ISD", "OTH"}) typedHeads(out, type, none);
  out.endArray().key("itc_rev").beginArray();
  typedHeads(out, "RUL", none);
  typedHeads(out, "OTH", none);
  out.endArray();
  // The net figure is zero as well, in line with the zero rows above it.
  headsObject(out, "itc_net", none, false);
  out.key("itc_inelg").beginArray();
  typedHeads(out, "RUL", none);
  typedHeads(out, "OTH", none);
  out.endArray().endObject();

  out.key("inward_sup").beginObject().key("isup_details").beginArray();
  for (const char* type : {"GST", "NONGST"}) {
    out.beginObject().key("ty").text(type);
    amount(out, "inter", 0);
    amount(out, "intra", 0);
    out.endObject();
  }
  out.endArray().endObject();

  out.key("intr_ltfee").beginObject();
  // Interest has all four heads, while the late fee after it has central and state tax only.
  headsObject(out, "intr_details", none, false);
  out.key("ltfee_details").beginObject();
  amount(out, "camt", 0);
  amount(out, "samt", 0);
  out.endObject().endObject();
  out.endObject();
  return out.take();
}

// Name and content are built from the same header, so the GSTIN and period in the file name match
// those inside.
GeneratedFile gstr1File(const Gstr1& returned) {
  return {fileStem("GSTR1", returned.header), std::string(kJsonMediaType), gstr1JsonText(returned)};
}

GeneratedFile gstr3bFile(const Gstr3b& summary) {
  return {fileStem("GSTR3B", summary.header), std::string(kJsonMediaType), gstr3bJsonText(summary)};
}

}  // namespace tallyhall
