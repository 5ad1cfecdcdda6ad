#pragma once
// Inline scripts of an HTML document and the policy sources that admit them.
//
// The content security policy only lets an inline script run when the SHA-256 of its exact
// text is listed in script-src, so the text must be taken byte for byte as the HTML parser
// sees it: everything between the opening tag's ">" and the next "</script".

#include <string>
#include <string_view>
#include <vector>

namespace corvane {

// The bodies of every <script> element without a src attribute, in document order.
std::vector<std::string> inlineScripts(std::string_view html);

// Base64 of the SHA-256 digest of the bytes.
std::string sha256Base64(std::string_view bytes);

// "'sha256-<digest>'" for every inline script of the document, without duplicates.
std::vector<std::string> inlineScriptSources(std::string_view html);

}  // namespace corvane
