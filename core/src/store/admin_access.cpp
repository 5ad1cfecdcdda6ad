/*
 * Reads, checks and replaces the administrator's user name and password, kept together as one
 * record in the main store. Saving turns a password into a salted PBKDF2 hash, and a check repeats
 * that hash with the salt and count found in the record. A record may also hold a plain password,
 * which is then compared directly. A change runs through its checks first and writes last, so a
 * refusal leaves the stored record as it was.
 */
#include "store/admin_access.h"

#include <array>

#include "encoding/base64.h"
#include "encoding/utf8.h"
#include "installation/installation_settings.h"
#include "json/members.h"
#include "records/settings_records.h"
#include "text/text.h"
#include "vault/secure_store.h"

namespace tallyhall {
namespace {

// These sizes apply to new records. A check takes the hash length, the salt and the count from the
// record itself, so changing them here does not lock out passwords saved earlier.
constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kHashSize = 32;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Compares without stopping at the first difference.
bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  std::uint8_t difference = 0;
  // Each differing bit stays set in the result: 0x5A against 0x5B leaves 1, and later equal bytes
  // cannot clear it.
  for (std::size_t i = 0; i < a.size(); ++i) difference |= a[i] ^ b[i];
  return difference == 0;
}

bool passwordMatches(Ports& ports, const Json& credentials, std::string_view password) {
  if (!credentials.is_object()) return false;
  // A record with a hash is judged by the hash alone: if the hash, salt or count cannot be read,
  // the answer is no, without falling back to a plain password.
  if (credentials.contains("password_hash")) {
    const auto hash = decodeBase64(textMember(credentials, "password_hash"));
    const auto salt = decodeBase64(textMember(credentials, "password_salt"));
    const Json iterations = credentials.value("password_iterations", Json());
    // A negative, fractional, zero or missing count is refused. The upper bound keeps a damaged
    // record from stalling the sign-in and lets the count fit 32 bits.
    if (!hash || !salt || !iterations.is_number_unsigned() ||
        iterations.get<std::uint64_t>() == 0 || iterations.get<std::uint64_t>() > 10'000'000) {
      return false;
    }
    const Bytes typed = ports.cipher.pbkdf2HmacSha256(
        bytesOf(password), *salt, static_cast<std::uint32_t>(iterations.get<std::uint64_t>()),
        hash->size());
    return sameBytes(typed, *hash);
  }
  const auto stored = credentials.find("password");
  return stored != credentials.end() && stored->is_string() &&
         stored->get_ref<const std::string&>() == password;
}

bool usernameMatches(const Json& credentials, std::string_view username) {
  const auto stored = credentials.is_object() ? credentials.find("username") : credentials.end();
  return stored != credentials.end() && stored->is_string() &&
         stored->get_ref<const std::string&>() == username;
}

}  // namespace

Json getAdminCredentials(Ports& ports) {
  return readRecord(ports, StoreCopy::Main, ADMIN_AUTH_KEY, defaultAdminCredentials());
}

WriteStatus saveAdminCredentials(Ports& ports, const Json& record) {
  Json stored = Json::object();
  if (record.is_object()) {
    for (const auto& [name, value] : record.items()) {
      // Members other than the password are carried over as they are. The record is written whole,
      // so a stored member that the caller leaves out is gone afterwards.
      if (name != "password") {
        stored[name] = value;
        continue;
      }
      // A new salt for each save, so the same password saved twice gives two different hashes.
      std::array<std::uint8_t, kSaltSize> salt{};
      ports.random.fill(salt);
      const std::string typed = value.is_string() ? value.get<std::string>() : std::string();
      stored["password_hash"] = encodeBase64(
          ports.cipher.pbkdf2HmacSha256(bytesOf(typed), salt, kPasswordHashIterations, kHashSize));
      stored["password_salt"] = encodeBase64(salt);
      stored["password_iterations"] = kPasswordHashIterations;
    }
  }
  return writeRecord(ports, StoreCopy::Main, ADMIN_AUTH_KEY, stored);
}

bool adminCredentialsMatch(Ports& ports, std::string_view username, std::string_view password) {
  const Json credentials = getAdminCredentials(ports);
  return usernameMatches(credentials, username) && passwordMatches(ports, credentials, password);
}

// A refusal carries a reason; otherwise the reason is empty and the write status tells whether the
// change was stored, so a caller has to look at both.
CredentialsChange changeAdminCredentials(Ports& ports, std::string_view username,
                                         std::string_view password,
                                         std::optional<std::string_view> currentPassword) {
  const auto refused = [](std::string reason) { return CredentialsChange{std::move(reason)}; };
  // While the factory password is in force it is no secret, so it is not asked for again.
  if (!isDefaultAdminCredentials(ports)) {
    const Json credentials = getAdminCredentials(ports);
    if (!currentPassword || !passwordMatches(ports, credentials, *currentPassword)) {
      return refused("Current password is incorrect");
    }
  }
  const std::string name = trimmed(username);
  if (name.empty()) return refused("Username cannot be empty");
  if (utf16Prefix(name, kLongestUsername).size() < name.size()) {
    return refused("The user name is too long: use at most " + std::to_string(kLongestUsername) +
                   " characters.");
  }
  // If a prefix one unit below the minimum already holds the whole password, it is too short. With
  // a minimum of 8, a password of 7 equals its prefix of 7 and is refused, while one of 8 is cut
  // and passes.
  if (utf16Prefix(password, kShortestPassword - 1).size() == password.size()) {
    return refused("Password must be at least " + std::to_string(kShortestPassword) +
                   " characters");
  }
  if (password == installation::kDefaultAdminPassword) {
    return refused(
        "Choose a password of your own: the one given with the installation is known to "
        "others.");
  }
  return {std::nullopt,
          saveAdminCredentials(ports, Json{{"username", name}, {"password", password}})};
}

// Both parts have to match. With a changed user name the credentials no longer count as the
// default, even if the password does.
bool isDefaultAdminCredentials(Ports& ports) {
  const Json credentials = getAdminCredentials(ports);
  return usernameMatches(credentials, textMember(defaultAdminCredentials(), "username")) &&
         passwordMatches(ports, credentials, installation::kDefaultAdminPassword);
}

std::optional<std::string> firstSignInHint(Ports& ports) {
  if (!isDefaultAdminCredentials(ports)) return std::nullopt;
  return "First sign-in: the user name is \"" + textMember(defaultAdminCredentials(), "username") +
         "\" and the password is the one given with the installation. You will then choose a "
         "password of your own.";
}

}  // namespace tallyhall
