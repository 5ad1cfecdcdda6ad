/*
 * Checks what was typed into the product or service form and turns it into the members to store.
 * checkCatalogForm() stops at the first refusal and otherwise returns the fields, with the GST
 * members added by putGstMembers(). openingStockOf() then reads those fields to tell whether
 * opening stock has to be posted, while catalogFormFigures() works from the raw form to give the
 * stock value or margin. The duplicate check on codes is a separate call that needs both
 * catalogues.
 */
#include "masters/catalog_form.h"

#include "accounting/posting.h"
#include "gst/classification.h"
#include "json/members.h"
#include "numeric/number_text.h"
#include "numeric/percent.h"
#include "numeric/rounding.h"
#include "records/sales_records.h"
#include "text/name_limit.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// Text that yields no number counts as 0, so callers can't tell it from a typed 0 and test only
// the sign.
double numberOr0(const std::string& text) {
  return parseLeadingNumber(text).value_or(0);
}

// The GST members of the form, or the first refusal. A blank field stores nothing when adding
// and takes the stored member away when editing (null, which the edit removes).
std::optional<std::string> putGstMembers(Catalogue which, const CatalogForm& form, bool adding,
                                         Json& fields) {
  const auto put = [&](const char* member, const GstFieldCheck& check) {
    if (!check.value.empty()) {
      fields[member] = check.value;
    } else if (!adding) {
      fields[member] = nullptr;
    }
  };
  // The supply kind is checked first because it decides which rates are allowed; an empty kind
  // counts as taxable. With an exempt item, a rate of 18 is refused, while 0 or a blank field
  // stores 0. With a taxable item, a blank field stores nothing when adding and null when editing.
  const GstFieldCheck kind = checkSupplyKind(form.supplyKind);
  if (!kind.ok()) return kind.refusal;
  const bool taxable = kind.value.empty() || kind.value == "taxable";
  if (const std::string rateText = trimmed(form.taxRate); !rateText.empty()) {
    const std::optional<double> rate = parseLeadingNumber(rateText);
    if (!rate) return "Type the GST rate as a number, such as 5 or 18, or leave it empty.";
    if (std::optional<std::string> refusal = gstRateRefusal(*rate)) return refusal;
    if (!taxable && *rate > 0) {
      return "A nil-rated, exempt or non-GST item carries no GST: make its rate 0, or choose "
             "Taxable.";
    }
    fields["tax_rate"] = *rate;
  } else if (!taxable) {
    // Else the shop's default rate would be charged on it.
    fields["tax_rate"] = 0;
  } else if (!adding) {
    fields["tax_rate"] = nullptr;
  }
  const GstFieldCheck hsn = checkHsnCode(form.hsn);
  if (!hsn.ok()) return hsn.refusal;
  put("hsn", hsn);
  if (which == Catalogue::Services) {
    // Services get a fixed unit, and whatever the form holds for it is ignored.
    fields["unit"] = std::string(kServiceUnit);
  } else {
    const GstFieldCheck unit = checkGstUnit(form.unit);
    if (!unit.ok()) return unit.refusal;
    put("unit", unit);
  }
  put("supply_kind", kind);
  return std::nullopt;
}

}  // namespace

// The values fill CatalogForm by position, so their order must follow its declaration. The names
// here are the form's own, such as taxRate and costPrice, not the stored ones, such as tax_rate
// and cost_price.
CatalogForm catalogFormFromJson(const Json& json) {
  return {textMember(json, "name"),     textMember(json, "sku"),
          textMember(json, "barcode"),  textMember(json, "price"),
          textMember(json, "icon"),     textMember(json, "description"),
          textMember(json, "taxRate"),  flagMember(json, "trackStock"),
          textMember(json, "quantity"), textMember(json, "costPrice"),
          textMember(json, "lowStock"), textMember(json, "hsn"),
          textMember(json, "unit"),     textMember(json, "supplyKind")};
}

CatalogFormCheck checkCatalogForm(Catalogue which, const CatalogForm& form, bool adding) {
  const bool products = which == Catalogue::Products;
  if (trimmed(form.name).empty()) {
    // A nameless service is refused without a message, so a caller has to look at the result flag
    // and not at whether there is text.
    return {false, products ? "Product name is required." : "", {}};
  }
  if (auto refusal =
          nameTooLong(trimmed(form.name), products ? "A product's name" : "A service's name")) {
    return {false, std::move(*refusal), {}};
  }
  const double price = numberOr0(form.price);
  if (products && price < 0) return {false, "Selling price cannot be negative.", {}};
  const bool tracking = products && form.trackStock;
  const double cost = numberOr0(form.costPrice);
  // Written as a negated comparison so that a NaN cost is refused along with zero and negative
  // ones.
  if (tracking && !(cost > 0)) {
    return {
        false, "Cost price is required when stock tracking is on (used for COGS & margins).", {}};
  }

  Json fields = {
      {"name", form.name},
      {"sku", form.sku},
      {"barcode", trimmed(form.barcode)},
      {"price", price},
      {"icon", form.icon.empty() ? std::string(products ? kDefaultProductIcon : kDefaultServiceIcon)
                                 : form.icon},
      {"description", trimmed(form.description)}};
  // A refusal may leave some GST members already in fields; the half-filled object is dropped and
  // an empty one returned.
  if (std::optional<std::string> refusal = putGstMembers(which, form, adding, fields)) {
    return {false, std::move(*refusal), {}};
  }
  if (!products) return {true, "", std::move(fields)};
  fields["track_stock"] = tracking;
  if (!tracking) return {true, "", std::move(fields)};
  fields["cost_price"] = cost;
  const double quantity = numberOr0(form.quantity);
  // Only a new item gets opening_qty. openingStockOf() depends on that: fields from an edit lack
  // it, read as quantity 0 and so give nothing to post.
  if (adding) fields["opening_qty"] = quantity;
  fields["current_qty"] = quantity;
  const double lowStock = numberOr0(form.lowStock);
  if (lowStock > 0) fields["low_stock"] = lowStock;
  return {true, "", std::move(fields)};
}

// Compares without regard to case or surrounding blanks, so " sam-001 " clashes with "SAM-001".
// Both catalogues are searched, as a product and a service may not share a code either. The item
// whose id is ownId is passed over, which lets an edited item keep its code, and a blank code
// never clashes. The first match is the one named in the message.
std::optional<std::string> codeTakenMessage(const char* member, std::string_view code,
                                            const Json& products, const Json& services,
                                            std::string_view ownId) {
  const std::string wanted = lowerCase(trimmed(code));
  if (wanted.empty()) return std::nullopt;
  const bool sku = std::string_view(member) == "sku";
  // The pairs hold pointers, so going through the two catalogues does not copy them.
  for (const auto& [items, kind] : {std::pair{&products, "product"}, {&services, "service"}}) {
    if (!items->is_array()) continue;
    for (const Json& item : *items) {
      if (textMember(item, "id") == ownId) continue;
      if (lowerCase(trimmed(textMember(item, member))) != wanted) continue;
      return std::string(sku ? "SKU" : "Barcode") + " \"" + trimmed(code) +
             "\" is already used by the " + kind + " \"" + textMember(item, "name") +
             "\". Give this item another " + (sku ? "SKU" : "barcode") + ", or leave it empty.";
    }
  }
  return std::nullopt;
}

std::optional<OpeningStockToPost> openingStockOf(const Json& fields) {
  if (!flagMember(fields, "track_stock")) return std::nullopt;
  const double quantity = numberMember(fields, "opening_qty");
  const double cost = numberMember(fields, "cost_price");
  // Both figures must be above zero: 10 pieces at a cost of 8 are returned for posting, while 10
  // at a cost of 0 give nullopt.
  if (!(quantity > 0) || !(cost > 0)) return std::nullopt;
  return OpeningStockToPost{quantity, cost};
}

// Gives the opening stock value when adding and the margin when editing, never both. Figures that
// don't apply stay unset, as all of them do for services, untracked items or a cost that is not
// above zero.
CatalogFormFigures catalogFormFigures(Catalogue which, const CatalogForm& form, bool adding) {
  CatalogFormFigures figures;
  if (which != Catalogue::Products || !form.trackStock) return figures;
  const double cost = numberOr0(form.costPrice);
  if (!(cost > 0)) return figures;
  if (adding) {
    const double quantity = numberOr0(form.quantity);
    if (quantity > 0) figures.openingStockValue = openingStockValue(quantity, cost);
    return figures;
  }
  const double price = numberOr0(form.price);
  // The margin is measured against the selling price, which therefore must not be zero: price 100
  // and cost 80 give 20 out of 100, not out of 80. A cost above the price gives a negative margin.
  // The percentage starts from the unrounded difference.
  if (price > 0) {
    figures.marginAmount = round2(price - cost);
    figures.marginPercent = percentOf(price - cost, price);
  }
  return figures;
}

Json toJson(const CatalogFormFigures& figures) {
  // Unset figures are written as null, so the keys are present in every result.
  const auto orNull = [](const std::optional<double>& value) {
    return value ? Json(*value) : Json();
  };
  return Json{{"opening_stock_value", orNull(figures.openingStockValue)},
              {"margin_amount", orNull(figures.marginAmount)},
              {"margin_percent", orNull(figures.marginPercent)}};
}

}  // namespace tallyhall
