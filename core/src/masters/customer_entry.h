#pragma once

// A customer added by hand in the customers master, before any sale to them. The master keys
// customers by phone, so a number already held is refused with the name it belongs to,
// rather than making two records the checkout could not tell apart.

#include <string>

#include "json/json.h"
#include "ports/ports.h"
#include "records/sales_records.h"

namespace tallyhall {

struct CustomerEntry {
  bool ok = false;
  std::string reason;  // why nothing was stored, for the person at the form
  Json customer;       // the stored record, with its id, when ok
};

// A name is required; the phone is optional and, when typed, must be a mobile number, stored
// as its 10 digits; the address is kept as typed (trimmed).
CustomerEntry addCustomerByHand(Ports& ports, const CustomerSnapshot& typed);

}  // namespace tallyhall
