#pragma once

// The administrator's sign-in: credentials, the window's session flag and the 24-hour
// remember token.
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
inline constexpr double kRememberMs = 86'400'000;  // 24 hours

// The stored record as stored (either form), or the installation's default sign-in.
Json getAdminCredentials(Ports& ports);

// Stores `record` whole, except that a typed `password` member is replaced by its hash.
[[nodiscard]] WriteStatus saveAdminCredentials(Ports& ports, const Json& record);

// True when both texts match exactly (case-sensitive, untrimmed). Then the session flag is
// set and, with `remember`, a token valid for 24 hours is stored.
bool verifyAdminLogin(Ports& ports, std::string_view username, std::string_view password,
                      bool remember);

void adminLogout(Ports& ports);

// The session flag, or else a token whose `expires` lies in the future (which sets the flag
// again). An expired or unreadable token is removed.
bool isAdminSessionActive(Ports& ports);

// True while the stored username and password are still the installation's defaults.
bool isDefaultAdminCredentials(Ports& ports);

// While the factory credentials are in force, how to sign in the first time: the factory user
// name and where its password is found (never the password itself); nothing afterwards.
std::optional<std::string> firstSignInHint(Ports& ports);

}  // namespace tallyhall
