/*
 * Produces the default settings records as JSON, lays stored members over such records, and reads
 * the merged result into typed structs. Each reader starts from a struct holding its own defaults
 * and replaces only members found with the right type. The defaults therefore exist twice, in the
 * JSON built here and in the structs' initialisers, and a change to one has to be made to the
 * other.
 */
#include "records/settings_records.h"

#include "installation/installation_settings.h"

namespace tallyhall {
namespace {

// Leaves `target` alone when the member is missing, null or of another type, which is how the
// struct's initialiser serves as the default. A double takes any JSON number, so a rate stored as
// the integer 18 reads as 18.0, but the text "18" does not count. Any type other than bool and
// double lands in the text branch; an int field would not compile.
template <typename T>
void read(const Json& json, const char* name, T& target) {
  if (!json.is_object()) return;
  const auto found = json.find(name);
  if (found == json.end()) return;
  if constexpr (std::is_same_v<T, bool>) {
    if (found->is_boolean()) target = found->get<bool>();
  } else if constexpr (std::is_same_v<T, double>) {
    if (found->is_number()) target = found->get<double>();
  } else {
    if (found->is_string()) target = found->get<std::string>();
  }
}

}  // namespace

// Works on its own copy of `base`: {"a":1,"b":2} under {"b":3,"c":4} gives {"a":1,"b":3,"c":4}. A
// null in `fields` replaces the value with null, and a name missing from `fields` keeps the old
// value, so members cannot be removed this way. A `base` that is not an object becomes an empty
// one first, even when `fields` adds nothing.
Json layOver(Json base, const Json& fields) {
  if (!base.is_object()) base = Json::object();
  if (!fields.is_object()) return base;
  for (const auto& [name, value] : fields.items()) base[name] = value;
  return base;
}

Json defaultAppSettings(std::string_view nowIso) {
  return {{"id", "local"},
          {"currency", "INR"},
          {"currency_symbol", "\xE2\x82\xB9"},
          {"header_title", "Tallyhall"},
          {"logo_url", nullptr},
          {"auto_backup_enabled", false},
          {"auto_backup_interval_minutes", 1},
          {"backup_path", ""},
          {"show_products", true},
          {"show_services", true},
          {"show_customer_details", true},
          {"created_at", nowIso},
          {"updated_at", nowIso}};
}

// The shop's registration members are not among these; until they are stored,
// receiptConfigFromJson leaves them at the initial values of ShopRegistration.
Json defaultReceiptConfig() {
  return {{"header", "Tax Invoice"},
          {"shop_name", "My Shop"},
          {"address", "Shop Address"},
          {"phone", "+91 98765 43210"},
          {"gstin", ""},
          {"footer", "Thank you for your business!"},
          {"show_gst", false},
          {"show_address", true},
          {"show_phone", true},
          {"show_logo", true},
          {"show_signature", false},
          {"signature_label", "Authorized Signature"},
          {"signature_image", ""}};
}

Json defaultInvoiceConfig() {
  return {
      {"template", kDefaultInvoiceTemplate}, {"scope", "financial_year"}, {"allow_manual", false}};
}

// InvoiceConfig has no case for "daily" by name: it numbers per day because the scope is neither
// of the two it compares with.
Json earlierDefaultInvoiceConfig() {
  return {{"template", "{YYYY}{MM}{DD}-INV-{SEQ:4}"}, {"scope", "daily"}, {"allow_manual", false}};
}

Json defaultTaxSettings() {
  return {{"enabled", false}, {"rate", 18}, {"label", "GST"}, {"inclusive", false}};
}

Json defaultAdminCredentials() {
  return {{"username", "admin"}, {"password", installation::kDefaultAdminPassword}};
}

TaxSettings taxSettingsFromJson(const Json& j) {
  TaxSettings s;
  read(j, "enabled", s.enabled);
  read(j, "rate", s.rate);
  read(j, "label", s.label);
  read(j, "inclusive", s.inclusive);
  return s;
}

InvoiceConfig invoiceConfigFromJson(const Json& j) {
  InvoiceConfig c;
  read(j, "template", c.template_);
  read(j, "scope", c.scope);
  read(j, "allow_manual", c.allow_manual);
  return c;
}

ReceiptConfig receiptConfigFromJson(const Json& j) {
  ReceiptConfig c;
  read(j, "header", c.header);
  read(j, "shop_name", c.shop_name);
  read(j, "address", c.address);
  read(j, "phone", c.phone);
  read(j, "gstin", c.gstin);
  read(j, "footer", c.footer);
  read(j, "show_gst", c.show_gst);
  read(j, "show_address", c.show_address);
  read(j, "show_phone", c.show_phone);
  read(j, "show_logo", c.show_logo);
  read(j, "show_signature", c.show_signature);
  read(j, "signature_label", c.signature_label);
  read(j, "signature_image", c.signature_image);
  // The registration is a struct of its own in C++ but lies flat in the stored record, where
  // `registration` is the text for `kind` and not an object.
  read(j, "registration", c.registration.kind);
  read(j, "state_code", c.registration.state_code);
  read(j, "turnover_above_5cr", c.registration.turnover_above_5cr);
  read(j, "place_bound_services", c.registration.place_bound_services);
  return c;
}

AppSettings appSettingsFromJson(const Json& j) {
  AppSettings s;
  read(j, "currency", s.currency);
  read(j, "currency_symbol", s.currency_symbol);
  // Read by hand because a null logo, as the defaults carry it, has to leave the optional empty.
  // An empty text, though, counts as a logo that is set.
  if (j.is_object() && j.contains("logo_url") && j["logo_url"].is_string()) {
    s.logo_url = j["logo_url"].get<std::string>();
  }
  read(j, "header_title", s.header_title);
  // Only a boolean false hides something; a missing member, null, 0 or the text "false" leaves it
  // shown.
  const auto visible = [&](const char* name) {
    return !(j.is_object() && j.contains(name) && j[name].is_boolean() && !j[name].get<bool>());
  };
  s.show_products = visible("show_products");
  s.show_services = visible("show_services");
  s.show_customer_details = visible("show_customer_details");
  return s;
}

}  // namespace tallyhall
