/*
 * Stretches a passphrase into a key, seals text under it and opens it again. Locking takes
 * derivePassphraseKey and then lockText; one derived key can serve many texts, and
 * passphraseKeyRecord with passphraseKeyFrom carries it through storage without the passphrase.
 * unlockText needs no such record: it checks the locked object's form first, then repeats the
 * derivation with the salt and iteration count found in the object.
 */
#include "vault/passphrase_lock.h"

#include "encoding/base64.h"
#include "vault/stored_value.h"

namespace tallyhall {
namespace {

constexpr std::size_t kSaltSize = 16;
constexpr std::string_view kKdf = "pbkdf2-sha256";
// A file may ask for more work than we give, within reason: a crafted count must not hold the
// window for hours.
constexpr std::uint32_t kFewestIterations = 100'000;
// Both limits are themselves accepted: 100,000 passes and 99,999 does not. The upper one fits in
// 32 bits, which the narrowing in unlockText relies on.
constexpr std::uint32_t kMostIterations = 10'000'000;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

Bytes derive(Ports& ports, std::string_view passphrase, std::span<const std::uint8_t> salt,
             std::uint32_t iterations) {
  return ports.cipher.pbkdf2HmacSha256(bytesOf(passphrase), salt, iterations, kDataKeySize);
}

// Looks only at the format and kdf names, so a true isLockedAs does not promise that the salt, the
// count or the sealed text are usable; unlockText checks those itself. A missing kdf reads as ""
// and fails the comparison.
std::optional<Json> lockedObject(std::string_view locked, std::string_view format) {
  std::optional<Json> object = parseJson(locked);
  if (!object || !object->is_object() || object->value("format", "") != format ||
      object->value("kdf", "") != kKdf) {
    return std::nullopt;
  }
  return object;
}

}  // namespace

std::optional<std::string> passphraseProblem(std::string_view passphrase) {
  // Characters as the owner counts them (code points), not bytes.
  std::size_t characters = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are not counted: "é" is 0xC3 0xA9, and
  // 0xA9 & 0xC0 is 0x80, so it adds one character, not two.
  for (const char c : passphrase) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  if (characters >= kShortestPassphrase) return std::nullopt;
  return "The passphrase is too short: it has " + std::to_string(characters) +
         " characters and needs at least " + std::to_string(kShortestPassphrase) +
         ". A short passphrase is guessed in minutes by whoever gets the file. Use a few words "
         "you will remember, and write it down somewhere safe.";
}

PassphraseKey derivePassphraseKey(Ports& ports, std::string_view passphrase) {
  PassphraseKey out;
  out.salt.resize(kSaltSize);
  ports.random.fill(out.salt);
  // The salt has to be filled before this call, because the key depends on it. The count is the
  // default from PassphraseKey and is kept beside the key.
  out.key = derive(ports, passphrase, out.salt, out.iterations);
  return out;
}

// The salt and count written here must be the ones key.key was derived with, since unlockText can
// only rebuild the key from them.
std::string lockText(Ports& ports, const PassphraseKey& key, std::string_view format,
                     std::string_view text) {
  return toJsonText(Json{{"format", format},
                         {"kdf", kKdf},
                         {"iterations", key.iterations},
                         {"salt", encodeBase64(key.salt)},
                         {"sealed", sealValue(ports.cipher, ports.random, key.key, text)}});
}

bool isLockedAs(std::string_view locked, std::string_view format) {
  return lockedObject(locked, format).has_value();
}

Unlocked unlockText(Ports& ports, std::string_view locked, std::string_view format,
                    std::string_view passphrase, std::string_view whatItIs) {
  const std::optional<Json> object = lockedObject(locked, format);
  // Without an object these iterators stay default-made and must not be compared or read; the test
  // below asks for !object first and stops there.
  const auto iterations = object ? object->find("iterations") : Json::const_iterator();
  const auto salt = object ? object->find("salt") : Json::const_iterator();
  const auto sealed = object ? object->find("sealed") : Json::const_iterator();
  const std::optional<Bytes> saltBytes = object && salt != object->end() && salt->is_string()
                                             ? decodeBase64(salt->get<std::string>())
                                             : std::nullopt;
  // The type is tested before the value is read, which turns away negative, fractional and text
  // counts. All of this comes before the derivation, whose cost grows with the count.
  if (!object || iterations == object->end() || !iterations->is_number_unsigned() ||
      iterations->get<std::uint64_t>() < kFewestIterations ||
      iterations->get<std::uint64_t>() > kMostIterations || !saltBytes || sealed == object->end() ||
      !sealed->is_string()) {
    return {std::nullopt, "This is not " + std::string(whatItIs) + " of Tallyhall."};
  }
  const Bytes key = derive(ports, passphrase, *saltBytes, iterations->get<std::uint32_t>());
  std::optional<std::string> text = openSealed(ports.cipher, key, sealed->get<std::string>());
  if (!text) {
    return {std::nullopt, "The passphrase does not open " + std::string(whatItIs) +
                              " (or the file is damaged). Nothing was changed. Type the "
                              "passphrase exactly as it was set."};
  }
  return {std::move(text), {}};
}

// Holds the derived key itself, so locking can go on later without asking for the passphrase or
// repeating the derivation.
Json passphraseKeyRecord(const PassphraseKey& key) {
  return {{"salt", encodeBase64(key.salt)},
          {"iterations", key.iterations},
          {"key", encodeBase64(key.key)}};
}

std::optional<PassphraseKey> passphraseKeyFrom(const Json& record) {
  if (!record.is_object()) return std::nullopt;
  const auto salt = record.find("salt");
  const auto iterations = record.find("iterations");
  const auto key = record.find("key");
  if (salt == record.end() || !salt->is_string() || iterations == record.end() ||
      !iterations->is_number_unsigned() || key == record.end() || !key->is_string()) {
    return std::nullopt;
  }
  std::optional<Bytes> saltBytes = decodeBase64(salt->get<std::string>());
  std::optional<Bytes> keyBytes = decodeBase64(key->get<std::string>());
  // A key of another length cannot have come from derive, which asks for kDataKeySize bytes.
  if (!saltBytes || !keyBytes || keyBytes->size() != kDataKeySize) return std::nullopt;
  return PassphraseKey{std::move(*saltBytes), iterations->get<std::uint32_t>(),
                       std::move(*keyBytes)};
}

}  // namespace tallyhall
