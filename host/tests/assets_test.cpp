/*
 * Tests how request paths find embedded pages and what is served for them, and how inline scripts
 * are extracted and hashed for the policy. The lookup and serving tests share a small site that is
 * compressed with Brotli on the spot, so serving has to decompress real data. Tables without a
 * usable root document are built separately, since the root is the fallback for unknown paths.
 */
#include <brotli/encode.h>
#include <gtest/gtest.h>

#include <deque>

#include "assets/asset_table.h"
#include "assets/inline_scripts.h"

namespace corvane {
namespace {

// A table over real Brotli bytes, kept alive beside it.
struct Fixture {
  // push_back on a deque leaves the earlier strings where they are, so whatever the table refers
  // to in them survives later adds.
  std::deque<std::string> storage;
  AssetTable table;

  void add(const std::string& key, const std::string& content,
           std::vector<std::string> sources = {}) {
    // `size` goes in as the buffer's capacity and comes back as the compressed length, which is
    // why the buffer is trimmed to it afterwards.
    size_t size = BrotliEncoderMaxCompressedSize(content.size()) + 16;
    std::string packed(size, '\0');
    BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, content.size(),
                          reinterpret_cast<const uint8_t*>(content.data()), &size,
                          reinterpret_cast<uint8_t*>(packed.data()));
    packed.resize(size);
    storage.push_back(std::move(packed));
    // The uncompressed length is recorded beside the packed bytes.
    table.add(key, Asset{storage.back(), content.size(), std::move(sources)});
  }
};

// Both "/404.html" and "/404/index.html" exist so that their precedence shows, and only the root
// carries a script source of its own.
Fixture pages() {
  Fixture f;
  f.add("/index.html", "root document", {"'sha256-root'"});
  f.add("/pos/index.html", "pos document");
  f.add("/404.html", "not found");
  f.add("/404/index.html", "not found folder");
  f.add("/contact/index.html", "contact");
  f.add("/assets/app.js", "js");
  f.add("/assets/tallyhall-core.wasm", "wasm");
  f.add("/ग्राहक/index.html", "unicode route");
  return f;
}

// "/pos/" loses its slash and ends at the folder's index.html. "/pos//" still has a slash after
// that, matches nothing and gets the root document. The percent-encoded case decodes to the
// Devanagari route, and "pos" shows that a missing leading slash is supplied.
TEST(AssetLookup, RoutesFoldersAndFallbacks) {
  Fixture f = pages();
  const struct {
    const char* path;
    const char* key;
  } cases[] = {
      {"/pos", "/pos/index.html"},
      {"/pos/", "/pos/index.html"},
      {"", "/index.html"},
      {"/", "/index.html"},
      {"/index.html", "/index.html"},
      {"/404", "/404.html"},  // key + ".html" comes before the folder
      {"/contact", "/contact/index.html"},
      {"/assets/app.js", "/assets/app.js"},
      {"/no/such/page", "/index.html"},
      {"/pos//", "/index.html"},  // only one trailing "/" is removed
      {"/%E0%A4%97%E0%A5%8D%E0%A4%B0%E0%A4%BE%E0%A4%B9%E0%A4%95", "/ग्राहक/index.html"},
      {"/%FF%FE", "/index.html"},  // invalid UTF-8 never matches, never fails
      {"pos", "/pos/index.html"},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveAssetKey(f.table, c.path), c.key) << c.path;
}

TEST(AssetLookup, InvalidUtf8BecomesTheReplacementCharacter) {
  Fixture f = pages();
  f.add("/a\uFFFDb.txt", "replaced");
  EXPECT_EQ(resolveAssetKey(f.table, "/a%FFb.txt"), "/a\uFFFDb.txt");
}

TEST(AssetServing, DecompressesWithTypeAndPolicyOnDocumentsOnly) {
  Fixture f = pages();
  auto pos = serveAsset(f.table, "/pos/");
  ASSERT_TRUE(pos);
  EXPECT_EQ(pos->body, "pos document");
  EXPECT_EQ(pos->contentType, "text/html; charset=utf-8");
  EXPECT_EQ(pos->contentSecurityPolicy, std::string(kBaseContentSecurityPolicy));

  // No key matches "/unknown", so the root document answers. Its policy lists the root's own hash
  // first and then the source passed in by the caller; the comparison is exact, so that order
  // matters.
  auto root = serveAsset(f.table, "/unknown", {"'sha256-host'"});
  ASSERT_TRUE(root);
  EXPECT_EQ(root->body, "root document");
  EXPECT_EQ(root->contentSecurityPolicy,
            "default-src 'self'; script-src 'self' 'wasm-unsafe-eval' 'sha256-root' 'sha256-host'; "
            "style-src 'self' 'unsafe-inline'; img-src 'self' data: blob:; font-src 'self' data:");

  auto wasm = serveAsset(f.table, "/assets/tallyhall-core.wasm");
  ASSERT_TRUE(wasm);
  EXPECT_EQ(wasm->contentType, "application/wasm");
  EXPECT_FALSE(wasm->contentSecurityPolicy);

  // With no root document even the fallback fails, and the result is empty.
  AssetTable empty;
  EXPECT_FALSE(serveAsset(empty, "/"));
}

TEST(AssetTable, ATableWithoutAWorkingRootDocumentIsRefused) {
  AssetTable empty;
  EXPECT_EQ(assetTableProblem(empty), "the embedded pages have no /index.html");

  Fixture onlyAssets;
  onlyAssets.add("/pos/index.html", "pos");
  EXPECT_EQ(assetTableProblem(onlyAssets.table), "the embedded pages have no /index.html");

  Fixture damaged;
  // These bytes are pushed directly because Fixture::add would compress them into a valid stream.
  damaged.storage.push_back("not brotli at all");
  damaged.table.add("/index.html", Asset{damaged.storage.back(), 100, {}});
  EXPECT_EQ(assetTableProblem(damaged.table),
            "the embedded pages are damaged (/index.html does not decompress)");

  EXPECT_EQ(assetTableProblem(pages().table), std::nullopt);
}

// "/A.WASM" shows that case is ignored. In "/v1.2/LICENSE" the dot belongs to the folder, so the
// file has no extension and gets the generic type.
TEST(ContentType, ByExtension) {
  const struct {
    const char* key;
    const char* type;
  } cases[] = {
      {"/a.js", "text/javascript; charset=utf-8"},
      {"/a.mjs", "text/javascript; charset=utf-8"},
      {"/a.css", "text/css; charset=utf-8"},
      {"/manifest.json", "application/json"},
      {"/i.svg", "image/svg+xml"},
      {"/icons/icon-192x192.png", "image/png"},
      {"/favicon.ico", "image/x-icon"},
      {"/index.txt", "text/plain; charset=utf-8"},
      {"/A.WASM", "application/wasm"},
      {"/v1.2/LICENSE", "application/octet-stream"},
  };
  for (const auto& c : cases) EXPECT_EQ(contentTypeFor(c.key), c.type) << c.key;
}

// The quoted "a>b" must not end its tag early, tag and attribute names match in either case, and
// "<scripts>" must not pass for a script.
TEST(InlineScripts, OnlyScriptsWithoutSrcAreHashedByExactText) {
  const std::string html =
      "<!doctype html><html><head>"
      "<script>alert('Hello, world.');</script>"
      "<SCRIPT type=\"module\" data-x=\"a>b\">\n  boot();\n</SCRIPT>"
      "<script src=\"/assets/app.js\"></script>"
      "<script type=module crossorigin SRC=/assets/x.js></script>"
      "<scripts>not a script</scripts>"
      "<script>alert('Hello, world.');</script>"
      "</head></html>";
  // Line breaks and indentation are kept, since the hash covers the exact text, and a repeated
  // script is listed again.
  EXPECT_EQ(inlineScripts(html),
            (std::vector<std::string>{"alert('Hello, world.');", "\n  boot();\n",
                                      "alert('Hello, world.');"}));
  // The repeated script yields one source here. Its hash is a literal, so the hashing is checked
  // against a fixed value as well as against the helper.
  EXPECT_EQ(inlineScriptSources(html),
            (std::vector<std::string>{"'sha256-qznLcsROx4GACP2dm0UCKCzCG+HiZ1guq6ZZDob/Tng='",
                                      "'sha256-" + sha256Base64("\n  boot();\n") + "'"}));
}

}  // namespace
}  // namespace corvane
