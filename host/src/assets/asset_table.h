#pragma once
// The pages as the executable carries them: Brotli-compressed files keyed by their absolute
// path from the asset root ("/pos/index.html"), decompressed per request and never read from
// the file system.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// Scripts may compile WebAssembly (the pages' core outside the native window) but never
// evaluate text; images come from the pages, uploaded logos (data:) and generated files
// (blob:), never from the network.
inline constexpr std::string_view kBaseContentSecurityPolicy =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; "
    "img-src 'self' data: blob:; font-src 'self' data:";

struct Asset {
  std::string_view compressed;             // points into storage that outlives the table
  size_t size = 0;                         // decompressed length
  std::vector<std::string> scriptSources;  // "'sha256-…'" of the document's inline scripts
};

class AssetTable {
 public:
  void add(std::string key, Asset asset) {
    assets_.insert_or_assign(std::move(key), std::move(asset));
  }
  const Asset* find(std::string_view key) const;
  size_t size() const { return assets_.size(); }

 private:
  std::map<std::string, Asset, std::less<>> assets_;
};

// The table linked into the executable (generated from the built pages).
AssetTable embeddedAssetTable();

// The key of the asset answering a URL path: one trailing "/" removed, percent-decoded
// (invalid UTF-8 becomes U+FFFD), "" meaning "/index.html"; then the key itself, key + ".html",
// key + "/index.html", and finally "/index.html". Empty when not even the root document exists.
std::string resolveAssetKey(const AssetTable& table, std::string_view urlPath);

std::string contentTypeFor(std::string_view key);

// The base policy with the given sources added to script-src.
std::string contentSecurityPolicy(const std::vector<std::string>& extraScriptSources);

struct ServedAsset {
  std::string key;
  std::string body;
  std::string contentType;
  std::optional<std::string> contentSecurityPolicy;  // HTML documents only
};

// Errors are values: nullopt only when the table has no root document or an entry does not
// decompress, both faults of the build rather than of the request.
std::optional<ServedAsset> serveAsset(const AssetTable& table, std::string_view urlPath,
                                      const std::vector<std::string>& hostScriptSources = {});

std::optional<std::string> brotliDecompress(std::string_view compressed, size_t size);

// Why the table cannot serve the pages (no root document, or one that does not decompress);
// nullopt when it can. The host refuses to start on such a table.
std::optional<std::string> assetTableProblem(const AssetTable& table);

}  // namespace corvane
