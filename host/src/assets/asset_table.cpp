/*
 * Answers requests for the pages embedded in the program. serveAsset turns a URL path into a table
 * key, decompresses that asset with Brotli, and adds a content type and, for HTML, a content
 * security policy. Paths that match nothing fall back to /index.html, which is why
 * assetTableProblem checks that page before the host starts.
 */
#include "assets/asset_table.h"

#include <brotli/decode.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "encoding/utf8.h"

namespace corvane {
namespace {

// Returns -1 for anything but a hex digit, which percentDecode uses to recognise a malformed
// escape.
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes in a single pass: %41 becomes 4 * 16 + 1 = 65, the letter A, while %2541 becomes %41 and
// is not decoded again. A cut-off or malformed escape such as %4 or %zz stays as written.
std::string percentDecode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      int high = hexValue(text[i + 1]);
      int low = hexValue(text[i + 2]);
      if (high >= 0 && low >= 0) {
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        continue;
      }
    }
    bytes += text[i];
  }
  // Repair waits until all bytes are decoded, since one character may span several escapes, as in
  // %C3%A9.
  return tallyhall::repairUtf8(bytes);
}

std::string extensionOf(std::string_view key) {
  size_t slash = key.rfind('/');
  size_t dot = key.rfind('.');
  // A dot before the last slash belongs to a folder name, so /v1.2/readme has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return "";
  std::string ext(key.substr(dot + 1));
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

}  // namespace

// The pointer refers to the table's own entry, so it must not outlive the table; null means the
// key is absent.
const Asset* AssetTable::find(std::string_view key) const {
  auto it = assets_.find(key);
  return it == assets_.end() ? nullptr : &it->second;
}

std::string resolveAssetKey(const AssetTable& table, std::string_view urlPath) {
  if (!urlPath.empty() && urlPath.back() == '/') urlPath.remove_suffix(1);
  std::string key = percentDecode(urlPath);
  if (key.empty()) {
    key = "/index.html";
  } else if (key.front() != '/') {
    key.insert(key.begin(), '/');
  }
  // The first match wins. /reports/ loses its slash and is tried as /reports, /reports.html,
  // /reports/index.html and finally /index.html. The result is empty only when the table lacks
  // /index.html too.
  for (std::string candidate :
       {key, key + ".html", key + "/index.html", std::string("/index.html")}) {
    if (table.find(candidate)) return candidate;
  }
  return "";
}

std::string contentTypeFor(std::string_view key) {
  static const std::array<std::pair<std::string_view, std::string_view>, 16> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"json", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"map", "application/json"},
      {"wasm", "application/wasm"},
      {"svg", "image/svg+xml"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"jpeg", "image/jpeg"},
      {"ico", "image/x-icon"},
      {"woff2", "font/woff2"},
      {"txt", "text/plain; charset=utf-8"},
      {"csv", "text/csv; charset=utf-8"},
  }};
  std::string ext = extensionOf(key);
  for (const auto& [extension, type] : kTypes)
    if (extension == ext) return std::string(type);
  return "application/octet-stream";
}

std::string contentSecurityPolicy(const std::vector<std::string>& extraScriptSources) {
  std::string policy(kBaseContentSecurityPolicy);
  const std::string_view directive = "script-src 'self' 'wasm-unsafe-eval'";
  // Extra sources go directly behind this text so that they join script-src and no other
  // directive. The base policy must contain it word for word, as there is no branch for a failed
  // search.
  size_t insertAt = policy.find(directive) + directive.size();
  std::string extra;
  for (const std::string& source : extraScriptSources) extra += " " + source;
  policy.insert(insertAt, extra);
  return policy;
}

std::optional<std::string> brotliDecompress(std::string_view compressed, size_t size) {
  std::string out(size, '\0');
  // Holds the buffer's capacity on the way in and the number of bytes written on the way out.
  // Comparing it with size also rejects a stream that decodes without error but comes out shorter
  // than the table says.
  size_t decodedSize = size;
  BrotliDecoderResult result = BrotliDecoderDecompress(
      compressed.size(), reinterpret_cast<const uint8_t*>(compressed.data()), &decodedSize,
      reinterpret_cast<uint8_t*>(out.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decodedSize != size) return std::nullopt;
  return out;
}

std::optional<ServedAsset> serveAsset(const AssetTable& table, std::string_view urlPath,
                                      const std::vector<std::string>& hostScriptSources) {
  std::string key = resolveAssetKey(table, urlPath);
  if (key.empty()) return std::nullopt;
  // The lookup cannot give null here, because resolveAssetKey returns only keys it has just found
  // in this table.
  const Asset& asset = *table.find(key);
  std::optional<std::string> body = brotliDecompress(asset.compressed, asset.size);
  if (!body) return std::nullopt;
  ServedAsset served{key, std::move(*body), contentTypeFor(key), std::nullopt};
  // Type and policy follow the resolved key, not the requested path: a missing /logo.png that
  // falls back to /index.html is served as HTML with its policy.
  if (extensionOf(key) == "html") {
    std::vector<std::string> sources = asset.scriptSources;
    sources.insert(sources.end(), hostScriptSources.begin(), hostScriptSources.end());
    served.contentSecurityPolicy = contentSecurityPolicy(sources);
  }
  return served;
}

std::optional<std::string> assetTableProblem(const AssetTable& table) {
  const Asset* root = table.find("/index.html");
  if (!root) return "the embedded pages have no /index.html";
  // Decompresses the page once just to prove it is intact; the text is thrown away.
  if (!brotliDecompress(root->compressed, root->size))
    return "the embedded pages are damaged (/index.html does not decompress)";
  return std::nullopt;
}

}  // namespace corvane
