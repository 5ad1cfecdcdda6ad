#include "pos/html_text.h"

#include "text/text.h"

namespace tallyhall {

std::string escapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::optional<std::string> safeImageSource(std::string_view source) {
  const std::string text = trimmed(source);
  const std::string lower = lowerCase(text);
  const bool accepted = lower.starts_with("data:image/") || lower.starts_with("http://") ||
                        lower.starts_with("https://") || lower.starts_with(".") ||
                        lower.starts_with("/");
  if (!accepted) return std::nullopt;
  return escapeHtml(text);
}

}  // namespace tallyhall
