// The core's folders form layers, bottom up: foundations, the vault (encrypted key-value
// layer), the domains, flows (operations over several domains), api. A file may include its
// own folder and the layers below it; among the domains the table below holds. This test
// reads every #include of core/src and names each one that points upwards.
//
// Around core/src stand the adapters, then the host, each including only inwards: the native
// ports (core/native) and the WebAssembly entry (core/wasm) build on core/src alone, the
// command-line tool (core/cli) on core/src and the native ports; the host (host/src, its web
// process extension and its tools) on the native ports and the core's foundations and vault,
// plus the tables it shares with the core by name below. Nothing inside includes outwards.

#include <gtest/gtest.h>

#include <algorithm>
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

// An outer ring of files and what it may include besides its own headers.
struct Ring {
  std::vector<std::string> folders;       // the ring's own files, from the source root
  std::vector<std::string> includeRoots;  // where its own headers are found by path
  std::vector<std::string> alsoFrom;      // other folders whose bare-named headers it may use
  bool anyCoreFolder;                     // else only the foundations and the vault of core/src
  std::set<std::string> sharedCoreHeaders;
};

const Ring kRings[] = {
    {{"core/src"}, {}, {}, true, {}},
    {{"core/native"}, {}, {}, true, {}},
    {{"core/wasm"}, {}, {}, true, {}},
    {{"core/cli"}, {}, {"core/native"}, true, {}},
    {{"host/src", "host/extension", "host/tools"},
     {"host/src"},
     {"core/native"},
     false,
     {"pos/paper_formats.h"}},
};

// The folders whose headers are named without a path (added to the include path whole).
const char* const kBareHeaderFolders[] = {"core/native", "core/wasm",      "core/cli",
                                          "host/src",    "host/extension", "host/tools"};

bool inside(const std::string& path, const std::string& folder) {
  return path == folder || path.starts_with(folder + "/");
}

// Why `included` may not stand in `file` of `ring`, or empty when it may.
std::string wrongInclude(const std::filesystem::path& root, const Ring& ring,
                         const std::string& file, const std::string& included) {
  namespace fs = std::filesystem;
  const std::string ownDir = fs::path(file).parent_path().generic_string();
  if (fs::exists(root / ownDir / included)) return {};
  for (const std::string& base : ring.includeRoots) {
    if (fs::exists(root / base / included)) return {};
  }
  if (included.find('/') == std::string::npos) {
    for (const char* folder : kBareHeaderFolders) {
      if (!fs::exists(root / folder / included)) continue;
      const bool allowed = std::any_of(ring.alsoFrom.begin(), ring.alsoFrom.end(),
                                       [&](const std::string& f) { return f == folder; });
      return allowed ? std::string() : std::string("a header of ") + folder;
    }
    return {};  // generated, such as core_version.h
  }
  if (!fs::exists(root / "core/src" / included)) return {};  // a library's header
  if (ring.anyCoreFolder || ring.sharedCoreHeaders.contains(included)) return {};
  return layerOf(folderOf(included)) <= kVault ? std::string() : "a core domain header";
}

TEST(CoreLayers, AdaptersAndHostIncludeOnlyInwards) {
  namespace fs = std::filesystem;
  const fs::path root = TH_SOURCE_DIR;
  std::vector<std::string> wrong;
  int checked = 0;
  for (const Ring& ring : kRings) {
    for (const std::string& folder : ring.folders) {
      for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
        const std::string extension = entry.path().extension().string();
        if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h")) continue;
        const std::string file = entry.path().lexically_relative(root).generic_string();
        if (!inside(file, folder)) continue;
        std::ifstream in(entry.path());
        std::string line;
        while (std::getline(in, line)) {
          if (!line.starts_with("#include \"")) continue;
          ++checked;
          const std::string included = line.substr(10, line.find('"', 10) - 10);
          const std::string why = wrongInclude(root, ring, file, included);
          if (!why.empty()) wrong.push_back(file + " includes " + included + " (" + why + ")");
        }
      }
    }
  }
  EXPECT_GT(checked, 0);
  EXPECT_TRUE(wrong.empty()) << ::testing::PrintToString(wrong);
}

}  // namespace
