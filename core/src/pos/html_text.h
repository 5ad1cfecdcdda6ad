#pragma once

// Image sources placed into the printed documents. Every text that comes from a record or a
// setting goes through escapeHtml (text/markup_text.h).

#include <optional>
#include <string>
#include <string_view>

namespace tallyhall {

// An image source fit for a document: trimmed, and only a data:image/ URL, an http(s) URL
// or a path beginning with "." or "/"; returned escaped for an attribute. Anything else
// (another scheme, a bare file name, blank) gives no image.
std::optional<std::string> safeImageSource(std::string_view source);

}  // namespace tallyhall
