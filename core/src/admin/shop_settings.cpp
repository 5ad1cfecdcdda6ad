/*
 * Checks what the admin panel sends before storing it: the changed fields are laid over the stored
 * record and the combined record is judged, so a partial edit is held to the same rules as a full
 * one. A refusal returns before the first write. Receipt and tax settings are separate records
 * tied by the registration: saving the receipt may switch tax, and switching tax on reads the
 * stored receipt.
 */
#include "admin/shop_settings.h"

#include "gst/classification.h"
#include "gst/registration_entry.h"
#include "json/members.h"
#include "numeric/number_text.h"
#include "pos/bill.h"
#include "store/settings_store.h"
#include "text/money_text.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// The status stays Ok because no write was tried; callers tell a refusal by its text.
SettingsSave refused(std::string reason) {
  return {std::move(reason), {}, WriteStatus::Ok};
}

// An empty kind is accepted and stands for a shop that has not chosen yet.
bool isRegistrationKind(std::string_view kind) {
  return kind.empty() || kind == "regular" || kind == "composition" || kind == "unregistered";
}

// Why a shop of this registration may not collect tax, or nothing.
std::optional<std::string> taxNotAllowed(std::string_view kind) {
  if (kind == "composition") {
    return "A composition shop collects no tax on its bills, so tax stays off. If the shop is "
           "now a regular taxpayer, choose Regular on the Receipt tab.";
  }
  if (kind == "unregistered") {
    return "A shop without GST registration collects no tax, so tax stays off. Once "
           "registered, choose Regular on the Receipt tab.";
  }
  return std::nullopt;
}

}  // namespace

// An unchanged registration gives nothing, so a regular shop that switched tax off keeps it off
// when it saves its receipt again. From "composition" to "regular" gives true; a change to an
// empty kind leaves tax alone.
std::optional<bool> taxFollowingRegistration(std::string_view before, std::string_view after) {
  if (before == after) return std::nullopt;
  if (after == "regular") return true;
  if (after == "composition" || after == "unregistered") return false;
  return std::nullopt;
}

SettingsSave saveShopReceipt(Ports& ports, const Json& fields) {
  const Json stored = getReceiptConfig(ports);
  Json record = layOver(stored, fields);
  const std::string kind = textMember(record, "registration");
  if (!isRegistrationKind(kind)) {
    return refused("Choose how the shop is registered: Regular, Composition or Unregistered.");
  }
  // A GSTIN saved before it was checked stays as it is until it is changed.
  const std::string gstin = textMember(record, "gstin");
  const bool gstinChanged = gstin != textMember(stored, "gstin");
  const bool registered = kind == "regular" || kind == "composition";
  if (registered && trimmed(gstin).empty()) {
    return refused(
        "A registered shop prints its GSTIN on every bill: type it, or choose "
        "Unregistered.");
  }
  // A registered shop's GSTIN is checked on each save, even when unchanged. An old, unchanged one
  // is left as it is just for a shop that is unregistered or has not chosen.
  if (gstinChanged || registered) {
    const RegistrationEntry entry = checkRegistrationEntry(gstin, textMember(record, "state_code"));
    if (!entry.ok()) return refused(entry.refusal);
    record["gstin"] = entry.gstin;
    record["state_code"] = entry.stateCode;
  } else {
    // With an empty GSTIN the check covers the state code alone, and the record keeps its stored
    // GSTIN.
    const RegistrationEntry entry = checkRegistrationEntry("", textMember(record, "state_code"));
    if (!entry.ok()) return refused(entry.refusal);
    record["state_code"] = entry.stateCode;
  }
  Saved<Json> saved = saveReceiptConfig(ports, record);
  WriteStatus status = saved.status;
  if (const std::optional<bool> on =
          taxFollowingRegistration(textMember(stored, "registration"), kind)) {
    // Follows the receipt's save; the worse of the two statuses is reported, so a failure of
    // either write reaches the caller.
    status = worse(status, saveTaxSettings(ports, {{"enabled", *on}}).status);
  }
  return {{}, std::move(saved.value), status};
}

SettingsSave saveShopTaxSettings(Ports& ports, const Json& fields) {
  Json record = layOver(getTaxSettings(ports), fields);
  if (!record["enabled"].is_boolean() || !record["inclusive"].is_boolean()) {
    return refused("Choose whether tax is on, and whether prices include it.");
  }
  if (!record["rate"].is_number()) {
    return refused("Type the default GST rate as a number, such as 18.");
  }
  if (std::optional<std::string> refusal = gstRateRefusal(record["rate"].get<double>())) {
    return refused(std::move(*refusal));
  }
  // A label that is not text counts as blank and is refused below.
  const std::string label = record["label"].is_string() ? trimmed(textMember(record, "label")) : "";
  if (label.empty()) return refused("Type the tax's name as bills print it, such as GST.");
  record["label"] = label;
  // Tested against the stored receipt, so a new registration must be saved before tax can be
  // switched on. Saving with tax off skips this.
  if (record["enabled"].get<bool>()) {
    const ReceiptConfig receipt = receiptConfigFromJson(getReceiptConfig(ports));
    if (std::optional<std::string> refusal = taxNotAllowed(receipt.registration.kind)) {
      return refused(std::move(*refusal));
    }
  }
  Saved<Json> saved = saveTaxSettings(ports, record);
  return {{}, std::move(saved.value), saved.status};
}

// With a rate of 18, tax added on top gives a total of 118, while tax included leaves the total at
// 100 and splits it into about 84.75 and 15.25.
std::string taxSettingsExample(const TaxSettings& tax, std::string_view symbol) {
  LineItem item;
  item.price = 100;
  item.quantity = 1;
  const BillFigures bill = computeBill({item}, tax, "", DiscountType::Flat);
  const std::string price = std::string(symbol) + "100 item";
  if (!tax.enabled) return price + " \xE2\x86\x92 " + moneyText(symbol, bill.total) + ", no tax";
  const std::string rate = tax.label + " " + formatNumber(tax.rate) + "%";
  if (!tax.inclusive) {
    return price + " \xE2\x86\x92 " + moneyText(symbol, bill.total) + " with " + rate;
  }
  return price + " \xE2\x86\x92 " + moneyText(symbol, bill.total) + " with " + rate +
         " included (" + moneyText(symbol, bill.netSubtotal) + " + " +
         moneyText(symbol, bill.taxAfterDiscount) + " tax)";
}

}  // namespace tallyhall
