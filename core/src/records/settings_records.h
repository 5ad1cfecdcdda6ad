#pragma once

// The settings records with their defaults. A stored record is always read as its
// defaults with the stored members laid over them, so a record written by an older
// version gains new members' defaults and keeps any members it carries beyond these.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"

namespace tallyhall {

// `base` with every member of `fields` laid over it (replacing, never merging deeper).
// Members of `base` keep their order; new members follow in the order of `fields`.
// `fields` that is not an object changes nothing.
Json layOver(Json base, const Json& fields);

// `created_at` and `updated_at` are `nowIso`: the moment the defaults are produced.
Json defaultAppSettings(std::string_view nowIso);
Json defaultReceiptConfig();
// New books number "INV/25-26/0001", one series per financial year: at most 16 characters of
// letters, digits, "-" and "/", unique within the year, as a GST invoice's number must be.
Json defaultInvoiceConfig();
// What books that sold before the default changed number with when they never saved a
// numbering of their own; they keep it.
Json earlierDefaultInvoiceConfig();
Json defaultTaxSettings();
// The installation's default sign-in, as typed (never stored this way by saves).
Json defaultAdminCredentials();

struct TaxSettings {
  bool enabled = false;
  double rate = 18;
  std::string label = "GST";
  bool inclusive = false;
};

// The invoice-number format a new shop starts with, and the example a blank one is refused
// with.
inline constexpr std::string_view kDefaultInvoiceTemplate = "INV/{FY}/{SEQ:4}";

struct InvoiceConfig {
  std::string template_ = std::string(kDefaultInvoiceTemplate);
  // "continuous", "financial_year" (April to March); anything else numbers per day
  std::string scope = "financial_year";
  bool allow_manual = false;

  bool continuous() const { return scope == "continuous"; }
  bool financialYear() const { return scope == "financial_year"; }
  bool daily() const { return !continuous() && !financialYear(); }
};

// The shop's GST standing, kept with the receipt settings.
struct ShopRegistration {
  // "regular", "composition" or "unregistered"; empty until the shop chooses, and
  // documents then read as they always did.
  std::string kind;
  std::string state_code;             // two digits; follows the shop's GSTIN when there is one
  bool turnover_above_5cr = false;    // six HSN digits instead of four
  bool place_bound_services = false;  // restaurant or event services: taxed where supplied
};

struct ReceiptConfig {
  std::string header = "Tax Invoice";
  std::string shop_name = "My Shop";
  std::string address = "Shop Address";
  std::string phone = "+91 98765 43210";
  std::string gstin;
  std::string footer = "Thank you for your business!";
  bool show_gst = false;
  bool show_address = true;
  bool show_phone = true;
  bool show_logo = true;
  bool show_signature = false;
  std::string signature_label = "Authorized Signature";
  std::string signature_image;
  ShopRegistration registration = {};
};

// The members of AppSettings the sales screen and documents read.
struct AppSettings {
  std::string currency = "INR";
  std::string currency_symbol = "\xE2\x82\xB9";
  std::optional<std::string> logo_url;
  std::string header_title = "Tallyhall";
  // A visibility flag counts as on unless it is exactly false.
  bool show_products = true;
  bool show_services = true;
  bool show_customer_details = true;
};

// Readers of merged records (as the store's getters return them); mistyped members keep
// the default.
TaxSettings taxSettingsFromJson(const Json& json);
InvoiceConfig invoiceConfigFromJson(const Json& json);
ReceiptConfig receiptConfigFromJson(const Json& json);
AppSettings appSettingsFromJson(const Json& json);

}  // namespace tallyhall
