/*
 * Finds the inline scripts of an HTML page and turns each into a policy source holding its hash.
 * inlineScriptSources drives the work: inlineScripts cuts out the bodies, sha256Base64 hashes
 * each, and repeated results are dropped. Tags are searched in a lower-cased copy, while bodies
 * are cut from the original, so a hash covers the exact bytes of the page.
 */
#include "assets/inline_scripts.h"

#include <openssl/evp.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cctype>

namespace corvane {
namespace {

bool isHtmlSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// Changes bytes one for one and never the length, so an offset found in the lower-cased copy
// points at the same byte of the original; inlineScripts relies on this.
std::string lowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Attribute names of an opening tag's inside (between "<script" and ">").
bool hasSrcAttribute(std::string_view attributes) {
  size_t i = 0;
  while (i < attributes.size()) {
    while (i < attributes.size() && (isHtmlSpace(attributes[i]) || attributes[i] == '/')) ++i;
    size_t nameStart = i;
    while (i < attributes.size() && !isHtmlSpace(attributes[i]) && attributes[i] != '=' &&
           attributes[i] != '/')
      ++i;
    // The whole name is compared, so "data-src" does not count, and values are skipped below, so
    // neither does title="src".
    if (lowerAscii(attributes.substr(nameStart, i - nameStart)) == "src") return true;
    while (i < attributes.size() && isHtmlSpace(attributes[i])) ++i;
    if (i < attributes.size() && attributes[i] == '=') {
      ++i;
      while (i < attributes.size() && isHtmlSpace(attributes[i])) ++i;
      if (i < attributes.size() && (attributes[i] == '"' || attributes[i] == '\'')) {
        char quote = attributes[i++];
        while (i < attributes.size() && attributes[i] != quote) ++i;
        ++i;
      } else {
        while (i < attributes.size() && !isHtmlSpace(attributes[i])) ++i;
      }
    }
  }
  return false;
}

// End of an opening tag starting at `from`, skipping ">" inside quoted attribute values.
size_t tagEnd(std::string_view html, size_t from) {
  char quote = 0;
  for (size_t i = from; i < html.size(); ++i) {
    char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i;
    }
  }
  return std::string_view::npos;
}

}  // namespace

std::vector<std::string> inlineScripts(std::string_view html) {
  const std::string lower = lowerAscii(html);
  std::vector<std::string> scripts;
  size_t pos = 0;
  while ((pos = lower.find("<script", pos)) != std::string::npos) {
    // 7 is the length of "<script". The next character must end the name, or a tag such as
    // "<scripted>" would be taken for a script.
    size_t afterName = pos + 7;
    if (afterName < lower.size() && !isHtmlSpace(lower[afterName]) && lower[afterName] != '>' &&
        lower[afterName] != '/') {
      pos = afterName;
      continue;
    }
    size_t end = tagEnd(html, afterName);
    if (end == std::string_view::npos) break;
    size_t close = lower.find("</script", end + 1);
    if (close == std::string::npos) close = lower.size();
    if (!hasSrcAttribute(html.substr(afterName, end - afterName)))
      scripts.emplace_back(html.substr(end + 1, close - end - 1));
    // Resuming at the closing tag rather than after the opening one keeps a "<script" inside a
    // script's own text from counting as another element.
    pos = close;
  }
  return scripts;
}

std::string sha256Base64(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  // 32 digest bytes give 4 * ((32 + 2) / 3) = 44 characters. EVP_EncodeBlock also writes a NUL
  // after them, which lands on the string's own terminator.
  std::string out(4 * ((SHA256_DIGEST_LENGTH + 2) / 3), '\0');
  int written =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), digest, SHA256_DIGEST_LENGTH);
  out.resize(static_cast<size_t>(written));
  return out;
}

std::vector<std::string> inlineScriptSources(std::string_view html) {
  std::vector<std::string> sources;
  for (const std::string& script : inlineScripts(html)) {
    std::string source = "'sha256-" + sha256Base64(script) + "'";
    if (std::find(sources.begin(), sources.end(), source) == sources.end())
      sources.push_back(std::move(source));
  }
  return sources;
}

}  // namespace corvane
