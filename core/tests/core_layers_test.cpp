// The core's folders form layers, bottom up: foundations, the vault (encrypted key-value
// layer), the domains, flows (operations over several domains), api. A file may include its
// own folder and the layers below it; among the domains the table below holds. This test
// reads every #include of core/src and names each one that points upwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kFoundation = 0;
constexpr int kVault = 1;
constexpr int kDomain = 2;
constexpr int kFlows = 3;
constexpr int kApi = 4;

// A folder not named here is a domain that no other domain depends on.
const std::map<std::string, int> kLayerOf = {
    {"json", kFoundation},
    {"text", kFoundation},
    {"encoding", kFoundation},
    {"numeric", kFoundation},
    {"calendar", kFoundation},
    {"ports", kFoundation},
    {"installation", kFoundation},
    {"", kFoundation},  // core_version.h and the like
    {"vault", kVault},
    {"flows", kFlows},
    {"api", kApi},
};

// The domains others build on, with the domains each may include. A domain not named here
// may include all of these, and none of these may include it.
const std::map<std::string, std::set<std::string>> kDomainsBelow = {
    {"gst", {}},
    {"records", {}},
    {"files", {}},
    {"accounting", {"gst"}},
    {"store", {"records"}},
    {"pos", {"records", "files", "store", "accounting", "gst"}},
};

int layerOf(const std::string& folder) {
  const auto found = kLayerOf.find(folder);
  return found == kLayerOf.end() ? kDomain : found->second;
}

bool mayInclude(const std::string& from, const std::string& to) {
  if (from == to) return true;
  const int fromLayer = layerOf(from);
  const int toLayer = layerOf(to);
  if (toLayer != fromLayer) return toLayer < fromLayer;
  if (fromLayer != kDomain) return fromLayer == kFoundation;
  const auto below = kDomainsBelow.find(from);
  if (below == kDomainsBelow.end()) return kDomainsBelow.contains(to);
  return below->second.contains(to);
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

TEST(CoreLayers, DirectionsTable) {
  struct Case {
    const char* from;
    const char* to;
    bool allowed;
  };
  const Case cases[] = {
      {"vault", "json", true},          {"json", "vault", false},
      {"store", "vault", true},         {"vault", "store", false},
      {"store", "accounting", false},   {"accounting", "store", false},
      {"pos", "store", true},           {"pos", "flows", false},
      {"flows", "pos", true},           {"api", "flows", true},
      {"flows", "api", false},          {"reports", "accounting", true},
      {"accounting", "reports", false}, {"json", "encoding", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(mayInclude(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
  }
}

TEST(CoreLayers, NoIncludePointsUpwards) {
  const std::filesystem::path root = std::filesystem::path(TH_SOURCE_DIR) / "core" / "src";
  std::vector<std::string> wrong;
  int checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    const std::string from = folderOf(entry.path().lexically_relative(root).generic_string());
    std::ifstream file(entry.path());
    std::string line;
    while (std::getline(file, line)) {
      if (!line.starts_with("#include \"")) continue;
      const std::string included = line.substr(10, line.find('"', 10) - 10);
      // Only the core's own headers; a name without a folder is a generated or local one.
      if (included.find('/') == std::string::npos) continue;
      ++checked;
      if (!mayInclude(from, folderOf(included))) {
        wrong.push_back(entry.path().lexically_relative(root).generic_string() + " includes " +
                        included);
      }
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
