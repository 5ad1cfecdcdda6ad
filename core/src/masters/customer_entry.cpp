/*
 * Checks a customer typed at the form against the stored list, then writes the whole list back
 * with that customer added or changed. Both entry points read the list, pass it to `checked`, and
 * go on only when the answer is ok, so a refusal leaves the store untouched. `written` does the
 * one write and turns a failed status into a reason for the person at the form.
 */
#include "masters/customer_entry.h"

#include "gst/registration_entry.h"
#include "json/members.h"
#include "records/phone_number.h"
#include "store/main_store.h"
#include "text/name_limit.h"
#include "text/text.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

CustomerEntry refused(std::string reason) {
  return {false, std::move(reason), {}};
}

// The typed customer as stored members (without an id), or why it cannot be stored.
CustomerEntry checked(const Json& customers, const CustomerSnapshot& typed,
                      std::string_view ownId) {
  const std::string name = trimmed(typed.name);
  if (name.empty()) return refused("Type the customer's name.");
  if (auto refusal = nameTooLong(name, "A customer's name")) return refused(std::move(*refusal));
  std::string phone;
  // A blank phone is not an error: it is stored as "" and skips the search for another holder.
  if (!trimmed(typed.phone).empty()) {
    PhoneCheck check = checkIndianMobile(typed.phone);
    if (!check.ok()) return refused(std::move(check.refusal));
    phone = std::move(check.number);
  }
  const RegistrationEntry registration = checkRegistrationEntry(
      typed.registration.gstin.value_or(""), typed.registration.state_code.value_or(""));
  if (!registration.ok()) return refused(registration.refusal);
  if (!phone.empty()) {
    for (const Json& stored : customers) {
      // Correcting a customer must not clash with their own number. On adding, ownId is empty and
      // no record is skipped.
      if (!ownId.empty() && textMember(stored, "id") == ownId) continue;
      const std::string held = textMember(stored, "phone");
      // A stored phone may be in another form than the 10 digits, so it is compared both as held
      // and as the check reads it.
      const PhoneCheck storedPhone = checkIndianMobile(held);
      if (held == phone || (storedPhone.ok() && storedPhone.number == phone)) {
        return refused("The phone " + phone + " is already " + textMember(stored, "name") +
                       "'s. Search the list for them, or check the number.");
      }
    }
  }
  Json customer = {{"name", name}, {"phone", phone}, {"address", trimmed(typed.address)}};
  // Left out when blank instead of stored empty; updateCustomerByHand relies on this.
  if (!registration.gstin.empty()) customer["gstin"] = registration.gstin;
  if (!registration.stateCode.empty()) customer["state_code"] = registration.stateCode;
  return {true, {}, std::move(customer)};
}

CustomerEntry written(Ports& ports, Json customers, Json customer) {
  const WriteStatus status =
      writeRecord(ports, StoreCopy::Main, CUSTOMERS_KEY, std::move(customers));
  if (status == WriteStatus::QuotaExceeded) {
    return refused(
        "The customer could not be saved: the storage is full. Free some space and "
        "try again.");
  }
  if (status != WriteStatus::Ok)
    return refused("The customer could not be saved. Please try again.");
  return {true, {}, std::move(customer)};
}

}  // namespace

CustomerEntry addCustomerByHand(Ports& ports, const CustomerSnapshot& typed) {
  Json customers = readArrayForUpdate(ports, CUSTOMERS_KEY);
  CustomerEntry entry = checked(customers, typed, {});
  if (!entry.ok) return entry;
  Json customer = {{"id", newId(ports)}};
  for (auto& [name, value] : entry.customer.items()) customer[name] = std::move(value);
  // Added as a copy, because the record is also handed back to the caller.
  customers.push_back(customer);
  return written(ports, std::move(customers), std::move(customer));
}

CustomerEntry updateCustomerByHand(Ports& ports, std::string_view id,
                                   const CustomerSnapshot& typed) {
  Json customers = readArrayForUpdate(ports, CUSTOMERS_KEY);
  CustomerEntry entry = checked(customers, typed, id);
  if (!entry.ok) return entry;
  for (Json& stored : customers) {
    if (textMember(stored, "id") != id) continue;
    // `checked` leaves blank tax members out, so without these erasures a GSTIN cleared on the
    // form would survive the loop below.
    stored.erase("gstin");
    stored.erase("state_code");
    for (const auto& [name, value] : entry.customer.items()) stored[name] = value;
    // `stored` refers into `customers`, which is moved away in the next statement, so the record
    // is copied first.
    Json customer = stored;
    return written(ports, std::move(customers), std::move(customer));
  }
  // Reached when no record has the id, for example when the customer was removed while the form
  // was open.
  return refused("That customer is no longer in the list. Close the form and search again.");
}

}  // namespace tallyhall
