#pragma once
// A fresh temporary folder per test and a command context that points only into it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/command_context.h"

namespace corvane::testing {

class TemporaryFolder {
 public:
  TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvane-test-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline void writeText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The executable sits in <root>/bin, so the data directory is <root>/bin/data; the opener
// records what it was given instead of launching anything.
struct Sandbox {
  TemporaryFolder root;
  std::vector<std::string> opened;
  std::optional<std::string> openerError;
  std::optional<std::string> platformUuid = "4c4c4544-0042-3510-8052-b4c04f4e3132";
  CommandContext context;

  Sandbox() {
    context.executable = root.path() / "bin" / "corvane";
    context.appDataDir = root.path() / "share" / "com.corvane.app";
    context.documentsDir = root.path() / "Documents";
    context.open = [this](const std::string& target) {
      if (openerError) return openerError;
      opened.push_back(target);
      return std::optional<std::string>();
    };
    context.platformUuid = [this] { return platformUuid; };
  }
  std::filesystem::path dataDir() const { return root.path() / "bin" / "data"; }
};

}  // namespace corvane::testing
