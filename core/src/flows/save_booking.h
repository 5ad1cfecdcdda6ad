#pragma once

// Saving the cart as a booking: an update while the loaded booking is still listed, else a
// new booking with the day's next booking number.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"
#include "pos/cart_state.h"

namespace tallyhall {

struct SaveBookingResult {
  std::optional<Json> booking;  // the stored booking; the cart now holds it
  std::string reason;           // when not stored: a customer message or a storage refusal
  bool customerMissing = false;

  bool ok() const { return booking.has_value(); }
};

// Nothing happens for an empty cart (not ok, empty reason).
SaveBookingResult saveBooking(Ports& ports, const CartState& state, std::string_view dialogName,
                              std::string_view dialogNotes);

}  // namespace tallyhall
