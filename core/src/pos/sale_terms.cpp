/*
 * Settles which tax settings a sale uses and, for a regular shop with tax on, the two states its
 * GST split is worked from. saleTerms collects what is known of shop and buyer and leaves the
 * place to placeOfSupply unless the cashier chose one. It does not report bad entries;
 * buyerGstMessage does that separately.
 */
#include "pos/sale_terms.h"

#include "gst/gstin.h"
#include "gst/states.h"
#include "text/text.h"

namespace tallyhall {

std::string shopStateCode(const ReceiptConfig& receipt) {
  // The chosen code is used as it stands; without one, a GSTIN that fails its check gives an empty
  // state.
  if (!receipt.registration.state_code.empty()) return receipt.registration.state_code;
  const GstinCheck gstin = checkGstin(receipt.gstin);
  return gstin.ok() ? std::string(gstinStateCode(gstin.gstin)) : std::string();
}

SaleTerms saleTerms(const TaxSettings& tax, const ReceiptConfig& receipt,
                    const CustomerSnapshot& buyer, std::string_view chosenPlace) {
  const std::string& kind = receipt.registration.kind;
  SaleTerms terms{tax, std::nullopt};
  if (kind.empty()) return terms;
  if (kind != "regular") {
    terms.tax.enabled = false;
    return terms;
  }
  if (!tax.enabled) return terms;
  SupplyParties parties;
  parties.shopState = shopStateCode(receipt);
  parties.placeBoundServices = receipt.registration.place_bound_services;
  // A GSTIN that fails the check is passed over here, as if the buyer had none.
  if (const GstinCheck gstin = checkGstin(buyer.registration.gstin.value_or("")); gstin.ok()) {
    parties.buyerGstin = gstin.gstin;
  }
  parties.buyerState = trimmed(buyer.registration.state_code.value_or(""));
  const std::string chosen = trimmed(chosenPlace);
  terms.gst = GstSupply{parties.shopState, chosen.empty() ? placeOfSupply(parties) : chosen};
  return terms;
}

std::optional<std::string> buyerGstMessage(const CustomerSnapshot& buyer,
                                           std::string_view chosenPlace) {
  if (const std::string typed = trimmed(buyer.registration.gstin.value_or("")); !typed.empty()) {
    GstinCheck gstin = checkGstin(typed);
    if (!gstin.ok()) return "Buyer's GSTIN: " + gstin.refusal;
  }
  const std::string chosen = trimmed(chosenPlace);
  if (chosen.empty()) return std::nullopt;
  const GstState* state = gstStateByCode(chosen);
  // A code that is in the table but not marked current is refused like an unknown one.
  if (!state || !state->current) {
    return "The place of supply " + chosen +
           " is not a state or union territory code. Choose one from the list.";
  }
  return std::nullopt;
}

}  // namespace tallyhall
