/*
 * Judges an image source by its prefix alone: the prefix is compared in lower case, but the
 * escaped text returned keeps the letter case it was typed in.
 */
#include "pos/html_text.h"

#include "text/markup_text.h"
#include "text/text.h"

namespace tallyhall {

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
