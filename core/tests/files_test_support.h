#pragma once

// Running the real readers (openpyxl, qpdf, pdftotext) over files the writers produce, and
// reading back what is on disk.

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tallyhall::testing {

struct CommandResult {
  int exitCode;
  std::string output;  // stdout and stderr together
};

inline CommandResult runCommand(const std::string& command) {
  CommandResult result{-1, {}};
  FILE* pipe = popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t read = 0;
  while ((read = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.output.append(buffer, read);
  const int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

// A path under the build's scratch folder, with the folder created.
inline std::string scratchPath(const std::string& name) {
  const std::filesystem::path folder = std::filesystem::path(TH_TEST_TMP) / "files";
  std::filesystem::create_directories(folder);
  return (folder / name).string();
}

inline std::string writeScratchFile(const std::string& name, const std::string& bytes) {
  const std::string path = scratchPath(name);
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// The whole file as bytes; empty when it cannot be read.
inline std::string fileContent(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The permission bits (as 0600); 0 when the path cannot be read.
inline unsigned fileMode(const std::filesystem::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

}  // namespace tallyhall::testing
