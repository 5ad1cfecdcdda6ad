#pragma once

// A stored value that exists but cannot be read: it does not decrypt under this
// installation's key (damaged, or written on another computer), or its plaintext is not the
// record it must be. The vault's reads raise it instead of answering "absent", because an
// absent value is replaced by a default and the next write would put that default over the
// books. It is not caught below the operation boundary: the operation that needed the value
// fails naming it, its transaction is rolled back, and the value stays as it was on disk.

#include <stdexcept>
#include <string>
#include <string_view>

namespace tallyhall {

enum class Unreadable {
  NotDecrypted,  // damaged, or encrypted with another computer's key
  NotARecord,    // decrypts, but is not the JSON record or list it must be
};

class UnreadableValue : public std::runtime_error {
 public:
  // `row` names the record within a list kept in rows; empty for a whole value.
  UnreadableValue(std::string key, std::string row, Unreadable why);

  const std::string& key() const { return key_; }
  const std::string& row() const { return row_; }
  Unreadable why() const { return why_; }

 private:
  std::string key_;
  std::string row_;
  Unreadable why_;
};

// What a shopkeeper is told: which part of the books, why, that nothing was changed, and
// what can be done.
std::string unreadableValueMessage(std::string_view key, std::string_view row, Unreadable why);

}  // namespace tallyhall
