#pragma once

// The installation's data key and the books' stored format. Where the Ports carry a key store
// every value is sealed (vault/stored_value.h) under the data key, loaded from that store at
// the first need (made and kept there when it holds none). Books from before are converted
// once, at the first read or write that finds them: every value in the passphrase format or
// plain is sealed within the caller's transaction, so the books are whole in one format or the
// other, and the marker (a sealed known text) says they are sealed. From then on a value that
// does not open under the data key is refused as damaged, never taken as data.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ports/ports.h"

namespace tallyhall {

inline constexpr std::string_view kSealedMarkerKey = "tl__sealed";

// The name of the key in force that stands for the data key: never a passphrase.
inline constexpr std::string_view kDataKeyName =
    "\x01"
    "data key";

// The name of the key values are read and written under: kDataKeyName where the Ports carry a
// key store (old books converted first), else the passphrase in force. Throws VaultFailure
// when the key cannot be loaded or kept, or old books cannot be converted.
std::string keyInForce(Ports& ports);

// The loaded data key, for a caller that got kDataKeyName.
std::span<const std::uint8_t> dataKey(Ports& ports);

// Before a value is sealed: books that held nothing get their marker with it.
void markBooksSealed(Ports& ports);

enum class BooksKey {
  Fits,          // the books read under the key in force, or hold nothing yet
  OtherShopKey,  // sealed under another installation's data key
  OtherDevice,   // the passphrase format, under another computer's key
};
BooksKey booksKey(Ports& ports);

// Whether sealed books are stored that open under this installation's key.
bool booksSealedUnderKey(Ports& ports);

// Makes `key` this installation's data key: kept in the key store, and nothing read under the
// old one is remembered. Books sealed under it open from the next read. nullopt, or why not.
std::optional<std::string> replaceDataKey(Ports& ports, std::span<const std::uint8_t> key);

}  // namespace tallyhall
