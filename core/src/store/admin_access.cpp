#include "store/admin_access.h"

#include <array>

#include "encoding/base64.h"
#include "installation/installation_settings.h"
#include "json/members.h"
#include "records/settings_records.h"
#include "vault/secure_store.h"
#include "vault/unreadable_value.h"

namespace tallyhall {
namespace {

constexpr std::size_t kSaltSize = 16;
constexpr std::size_t kHashSize = 32;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Compares without stopping at the first difference.
bool sameBytes(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  std::uint8_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference |= a[i] ^ b[i];
  return difference == 0;
}

bool passwordMatches(Ports& ports, const Json& credentials, std::string_view password) {
  if (!credentials.is_object()) return false;
  if (credentials.contains("password_hash")) {
    const auto hash = decodeBase64(textMember(credentials, "password_hash"));
    const auto salt = decodeBase64(textMember(credentials, "password_salt"));
    const Json iterations = credentials.value("password_iterations", Json());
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
      if (name != "password") {
        stored[name] = value;
        continue;
      }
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

bool verifyAdminLogin(Ports& ports, std::string_view username, std::string_view password,
                      bool remember) {
  const Json credentials = getAdminCredentials(ports);
  if (!usernameMatches(credentials, username) || !passwordMatches(ports, credentials, password)) {
    return false;
  }
  ports.session.set(ADMIN_SESSION_KEY, "1");
  if (remember) {
    // The sign-in stands without the token; a token that was not stored only means the
    // next start asks for the password again.
    (void)writeRecord(ports, StoreCopy::Main, ADMIN_TOKEN_KEY,
                      Json{{"expires", ports.clock.nowMs() + kRememberMs}});
  }
  return true;
}

void adminLogout(Ports& ports) {
  ports.session.remove(ADMIN_SESSION_KEY);
  ports.storage.remove(ADMIN_TOKEN_KEY);
  ports.persist.schedulePersist();
}

bool isAdminSessionActive(Ports& ports) {
  if (ports.session.get(ADMIN_SESSION_KEY) == "1") return true;
  const std::optional<std::string> raw = ports.storage.get(ADMIN_TOKEN_KEY);
  if (!raw || raw->empty()) return false;
  Json token;
  try {
    token = readRecord(ports, StoreCopy::Main, ADMIN_TOKEN_KEY, Json());
  } catch (const UnreadableValue&) {
    // A remembered sign-in that cannot be read signs nobody in; it holds nothing of the
    // books, so it goes like an expired one.
  }
  const bool valid = token.is_object() && token.contains("expires") &&
                     token["expires"].is_number() &&
                     ports.clock.nowMs() < token["expires"].get<double>();
  if (valid) {
    ports.session.set(ADMIN_SESSION_KEY, "1");
    return true;
  }
  ports.storage.remove(ADMIN_TOKEN_KEY);
  ports.persist.schedulePersist();
  return false;
}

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
