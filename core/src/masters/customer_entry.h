#pragma once

// A customer added or corrected by hand in the customers master. The master keys customers
// by phone, so a number another customer holds is refused with the name it belongs to,
// rather than making two records the checkout could not tell apart. A registered buyer's
// GSTIN is checked and names their state; an unregistered one may have a state chosen.

#include <string>
#include <string_view>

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
// as its 10 digits; the address is kept as typed (trimmed); `registration` holds the GSTIN and
// the state code as typed, both optional.
CustomerEntry addCustomerByHand(Ports& ports, const CustomerSnapshot& typed);

// The same checks for the stored customer `id`, whose other members stay; a blank GSTIN or
// state takes the stored one away.
CustomerEntry updateCustomerByHand(Ports& ports, std::string_view id,
                                   const CustomerSnapshot& typed);

}  // namespace tallyhall
