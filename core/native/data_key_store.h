#pragma once

// Where the installation's data key is kept on a Linux desktop: in the user's keyring through
// the Secret Service (libsecret) where one answers on the session bus, else in a file only its
// owner may read, in the user's configuration folder. Never in the data folder: a copy of the
// books alone reads as nothing.

#include <filesystem>
#include <memory>

#include "ports/ports.h"

namespace tallyhall {

// "$XDG_CONFIG_HOME/com.corvane.app/data-key" (XDG_CONFIG_HOME defaults to ~/.config).
std::filesystem::path dataKeyFilePath();

// The key as Base64 text in a 0600 file, its folder 0700. A key kept there first is never
// replaced by another process's: the one that came second takes the first's (save, then load).
class FileKeyStore final : public DataKeyStore {
 public:
  explicit FileKeyStore(std::filesystem::path file) : file_(std::move(file)) {}
  std::variant<std::optional<Bytes>, std::string> load() override;
  std::optional<std::string> save(std::span<const std::uint8_t> key) override;

 private:
  std::filesystem::path file_;
};

// The store of this user: the keyring when a Secret Service answers (unless the key file
// already holds a key, made when none answered), else the key file.
std::unique_ptr<DataKeyStore> installationKeyStore();

}  // namespace tallyhall
