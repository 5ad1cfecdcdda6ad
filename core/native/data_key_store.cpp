/*
 * Finds, loads and saves the installation's 256-bit data key, in the desktop keyring or in a file.
 * installationKeyStore() picks between the two stores by probing them with load(), and both turn
 * stored text into a key through keyFromText(). A load ends in one of three ways: a key, an empty
 * optional when none is kept yet, or a message when the place cannot be read or holds something
 * else. A save returns nothing on success and a message on failure.
 */
#include "data_key_store.h"

#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "atomic_file.h"
#include "encoding/base64.h"
#include "text/text.h"

namespace fs = std::filesystem;

namespace tallyhall {
namespace {

constexpr const char* kPurpose = "purpose";
constexpr const char* kDataKeyPurpose = "tallyhall-data-key";

const SecretSchema* keyringSchema() {
  // Static because callers use the returned pointer after this function ends; the attribute with a
  // null name closes the list.
  static const SecretSchema schema = {
      "com.corvane.app.DataKey",
      SECRET_SCHEMA_NONE,
      {{kPurpose, SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

// Text that does not decode to exactly 32 bytes is an error and not an empty optional, so a
// damaged key is not mistaken for a first start. Trimming comes first because FileKeyStore::save()
// ends the text with a newline.
std::variant<std::optional<Bytes>, std::string> keyFromText(std::string_view text,
                                                            std::string_view where) {
  const std::optional<Bytes> key = decodeBase64(trimmed(std::string(text)));
  if (!key || key->size() != 32) return std::string(where) + " is damaged (not a 256-bit key)";
  return std::optional<Bytes>(*key);
}

// The keyring through the Secret Service; the key as Base64 text under one attribute.
class SecretServiceKeyStore final : public DataKeyStore {
 public:
  std::variant<std::optional<Bytes>, std::string> load() override {
    GError* error = nullptr;
    gchar* text = secret_password_lookup_sync(keyringSchema(), nullptr, &error, kPurpose,
                                              kDataKeyPurpose, nullptr);
    if (error) {
      std::string message = "the keyring did not answer (" + std::string(error->message) + ")";
      g_error_free(error);
      return message;
    }
    // No error and no text: the keyring answered but holds no such key.
    if (!text) return std::optional<Bytes>();
    auto key = keyFromText(text, "the key in the keyring");
    secret_password_free(text);
    return key;
  }

  std::optional<std::string> save(std::span<const std::uint8_t> key) override {
    GError* error = nullptr;
    const std::string text = encodeBase64(key);
    secret_password_store_sync(keyringSchema(), SECRET_COLLECTION_DEFAULT, "Tallyhall data key",
                               text.c_str(), nullptr, &error, kPurpose, kDataKeyPurpose, nullptr);
    if (!error) return std::nullopt;
    std::string message = "the keyring refused the key (" + std::string(error->message) + ")";
    g_error_free(error);
    return message;
  }
};

// Only a bus the session names is asked: without one, GLib would start a bus of its own.
bool sessionBusNamed() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  return address != nullptr && *address != '\0';
}

// The mode is set even on a folder that was already there, since create_directories() leaves its
// permissions alone.
std::optional<std::string> ownerOnlyFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return "cannot create " + folder.string() + " (" + error.message() + ")";
  if (::chmod(folder.c_str(), 0700) != 0) {
    return "cannot make " + folder.string() + " private (" + std::strerror(errno) + ")";
  }
  return std::nullopt;
}

}  // namespace

fs::path dataKeyFilePath() {
  const char* configured = std::getenv("XDG_CONFIG_HOME");
  fs::path config;
  if (configured != nullptr && *configured != '\0') {
    config = configured;
  } else {
    const char* home = std::getenv("HOME");
    config = fs::path(home != nullptr ? home : ".") / ".config";
  }
  return config / "com.corvane.app" / "data-key";
}

std::variant<std::optional<Bytes>, std::string> FileKeyStore::load() {
  std::ifstream in(file_, std::ios::binary);
  if (!in) {
    std::error_code error;
    // Only a file known to be absent counts as no key yet; one that exists but will not open, or
    // whose presence cannot be told, gives a message.
    if (!fs::exists(file_, error) && !error) return std::optional<Bytes>();
    return "the key file " + file_.string() + " cannot be read";
  }
  std::ostringstream text;
  text << in.rdbuf();
  // A key file others may read is a key half given away: it is made the owner's alone.
  ::chmod(file_.c_str(), 0600);
  return keyFromText(text.str(), "the key file " + file_.string());
}

std::optional<std::string> FileKeyStore::save(std::span<const std::uint8_t> key) {
  if (auto problem = ownerOnlyFolder(file_.parent_path())) return problem;
  // The process id keeps two processes off the same temporary file, and the shared folder keeps it
  // on one file system, as link() and rename() need.
  const fs::path fresh = file_.string() + ".new-" + std::to_string(::getpid());
  if (auto problem =
          replaceFileAtomically(fresh, encodeBase64(key) + "\n", FileAccess::OwnerOnly)) {
    return "cannot write " + fresh.string() + " (" + *problem + ")";
  }
  // A first key is linked into place, so two processes starting at once keep one key; a
  // key replaced on purpose (an imported shop key) is renamed over the old one.
  std::error_code error;
  const bool first = !fs::exists(file_, error);
  int result =
      first ? ::link(fresh.c_str(), file_.c_str()) : ::rename(fresh.c_str(), file_.c_str());
  // Taken before unlink(), which may overwrite errno; after a successful rename the temporary name
  // is already gone and that unlink() fails harmlessly.
  const int failure = errno;
  ::unlink(fresh.c_str());
  // EEXIST on a first save means another process linked its key in after the check above. This
  // returns success though the other key stays, so the caller must load() to learn which one is
  // kept.
  if (result != 0 && !(first && failure == EEXIST)) {
    return "cannot write " + file_.string() + " (" + std::strerror(failure) + ")";
  }
  return std::nullopt;
}

std::unique_ptr<DataKeyStore> installationKeyStore() {
  auto file = std::make_unique<FileKeyStore>(dataKeyFilePath());
  if (!sessionBusNamed()) return file;
  auto keyring = std::make_unique<SecretServiceKeyStore>();
  auto inKeyring = keyring->load();
  if (std::holds_alternative<std::string>(inKeyring)) return file;  // no Secret Service answers
  if (std::get<std::optional<Bytes>>(inKeyring)) return keyring;
  auto inFile = file->load();
  const auto* fileKey = std::get_if<std::optional<Bytes>>(&inFile);
  // The keyring is empty here. A file that holds a key, or that failed to load, still wins, so its
  // key or its error reaches the caller instead of a new key being started in the keyring.
  if (fileKey == nullptr || *fileKey) return file;
  return keyring;
}

}  // namespace tallyhall
