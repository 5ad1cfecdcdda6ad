#pragma once

// The product and service form: the typed texts checked in order and turned into the record
// to store. The first failed check is the refusal shown under the form; a service without a
// name is refused with an empty reason (the form simply stays open).

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "store/catalogue_store.h"

namespace tallyhall {

// The form as typed. Number fields hold their input's text ("" when empty or not a number).
struct CatalogForm {
  std::string name;
  std::string sku;
  std::string barcode;
  std::string price;
  std::string icon;
  std::string description;
  std::string taxRate;
  bool trackStock = false;
  std::string quantity;  // the opening quantity when adding, the current one when editing
  std::string costPrice;
  std::string lowStock;
  std::string hsn;         // HSN or SAC code
  std::string unit;        // unit quantity code; services always carry "NA"
  std::string supplyKind;  // "taxable" (or blank), "nil_rated", "exempt", "non_gst"
};

CatalogForm catalogFormFromJson(const Json& json);

struct CatalogFormCheck {
  bool ok = false;
  std::string reason;
  // The members to add, or to lay over the stored item on an edit; on an edit a GST member
  // left blank is null, which takes the stored one away.
  Json fields;
};

CatalogFormCheck checkCatalogForm(Catalogue which, const CatalogForm& form, bool adding);

// A SKU, and a barcode, names one item of the shop: the refusal of one another product or
// service (other than `ownId`) already carries in the same member ("sku" or "barcode"),
// letter case and surrounding spaces ignored, naming that item. Nothing for an empty code,
// which any number of items may have.
std::optional<std::string> codeTakenMessage(const char* member, std::string_view code,
                                            const Json& products, const Json& services,
                                            std::string_view ownId);

// The opening stock a newly added product posts to the books, when it has any: tracked, with
// a quantity and a cost above 0.
struct OpeningStockToPost {
  double quantity = 0;
  double cost = 0;
};
std::optional<OpeningStockToPost> openingStockOf(const Json& fields);

}  // namespace tallyhall

namespace tallyhall {

// What the form shows under a tracked product as it is typed: on adding, the value of the
// opening stock the journal will post (exactly the posted amount); on editing, the margin of
// the price over the cost, in money and as a share of the price. Each only when its figures
// are above 0.
struct CatalogFormFigures {
  std::optional<double> openingStockValue;
  std::optional<double> marginAmount;
  std::optional<double> marginPercent;
};
CatalogFormFigures catalogFormFigures(Catalogue which, const CatalogForm& form, bool adding);
Json toJson(const CatalogFormFigures& figures);

}  // namespace tallyhall
