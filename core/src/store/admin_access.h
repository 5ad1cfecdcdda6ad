#pragma once

// The administrator's credentials and the rules a new password must meet (the sessions a
// sign-in opens are in store/admin_session.h).
//
// Credentials are stored as {username, password_hash, password_salt, password_iterations}:
// PBKDF2-HMAC-SHA256 over the typed password with a random 16-byte salt (Base64 members),
// never the password itself. A record in the older form {username, password} still signs
// in and is replaced by the hashed form on the next save.

#include <optional>
#include <string>
#include <string_view>

#include "json/json.h"
#include "ports/ports.h"
#include "store/main_store.h"

namespace tallyhall {

inline constexpr std::uint32_t kPasswordHashIterations = 100'000;
inline constexpr std::size_t kShortestPassword = 6;
inline constexpr std::size_t kLongestUsername = 64;

// The stored record as stored (either form), or the installation's default sign-in. Never
// for the pages: it holds the hash and its salt.
Json getAdminCredentials(Ports& ports);

// Stores `record` whole, except that a typed `password` member is replaced by its hash.
[[nodiscard]] WriteStatus saveAdminCredentials(Ports& ports, const Json& record);

// True when both texts match the credentials in force exactly (case-sensitive, untrimmed).
bool adminCredentialsMatch(Ports& ports, std::string_view username, std::string_view password);

// A change of credentials as the owner asks for it: the user name trimmed and not empty (at
// most kLongestUsername characters), a password of at least kShortestPassword characters
// that is not the factory one, and, once the factory password was replaced, the current
// password. The refusal's reason, or else whether the new credentials were stored.
struct CredentialsChange {
  std::optional<std::string> refusal;
  WriteStatus status = WriteStatus::Ok;
};
CredentialsChange changeAdminCredentials(Ports& ports, std::string_view username,
                                         std::string_view password,
                                         std::optional<std::string_view> currentPassword);

// True while the stored username and password are still the installation's defaults.
bool isDefaultAdminCredentials(Ports& ports);

// While the factory credentials are in force, how to sign in the first time: the factory user
// name and where its password is found (never the password itself); nothing afterwards.
std::optional<std::string> firstSignInHint(Ports& ports);

}  // namespace tallyhall
