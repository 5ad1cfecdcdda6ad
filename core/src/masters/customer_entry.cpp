#include "masters/customer_entry.h"

#include "json/members.h"
#include "records/phone_number.h"
#include "store/main_store.h"
#include "text/text.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

CustomerEntry refused(std::string reason) {
  return {false, std::move(reason), {}};
}

}  // namespace

CustomerEntry addCustomerByHand(Ports& ports, const CustomerSnapshot& typed) {
  const std::string name = trimmed(typed.name);
  if (name.empty()) return refused("Type the customer's name.");
  std::string phone;
  if (!trimmed(typed.phone).empty()) {
    PhoneCheck check = checkIndianMobile(typed.phone);
    if (!check.ok()) return refused(std::move(check.refusal));
    phone = std::move(check.number);
  }
  Json customers = readArrayForUpdate(ports, CUSTOMERS_KEY);
  if (!phone.empty()) {
    for (const Json& stored : customers) {
      const std::string held = textMember(stored, "phone");
      const PhoneCheck storedPhone = checkIndianMobile(held);
      if (held == phone || (storedPhone.ok() && storedPhone.number == phone)) {
        return refused("The phone " + phone + " is already " + textMember(stored, "name") +
                       "'s. Search the list for them, or check the number.");
      }
    }
  }
  Json customer = {
      {"id", newId(ports)}, {"name", name}, {"phone", phone}, {"address", trimmed(typed.address)}};
  customers.push_back(customer);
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

}  // namespace tallyhall
