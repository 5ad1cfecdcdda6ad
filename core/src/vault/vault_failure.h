#pragma once

// The vault cannot go on at all: the data key cannot be loaded or kept, or books from before
// the data key cannot be converted. Like UnreadableValue it is not caught below the operation
// boundary; the operation answers the message and keeps nothing it wrote.

#include <stdexcept>
#include <string>

namespace tallyhall {

class VaultFailure : public std::runtime_error {
 public:
  explicit VaultFailure(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace tallyhall
