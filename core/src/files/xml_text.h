#pragma once

#include <string>
#include <string_view>

namespace tallyhall {

// Text escaped for XML element content or a double-quoted attribute. Characters XML 1.0
// cannot carry at all (control characters other than tab, LF and CR; U+FFFE, U+FFFF) are
// dropped, since any of them makes the whole part unreadable. CR is written as a character
// reference so the parser's line-end normalisation does not turn it into LF.
void appendXmlText(std::string& out, std::string_view utf8);
std::string xmlText(std::string_view utf8);

}  // namespace tallyhall
