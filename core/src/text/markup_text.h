#pragma once

// Text placed into markup, escaped so that nothing typed by a user becomes markup: a shop
// called "<A&B>" reads as written. Both forms replace & < > and " with references, so the
// text fits element content and a double-quoted attribute. They differ where their readers
// do:
// - XML (the workbook's parts): characters XML 1.0 cannot carry at all (control characters
//   other than tab, LF and CR; U+FFFE, U+FFFF) are dropped, since any of them makes the whole
//   part unreadable, and CR is written as a reference so the parser's line-end normalisation
//   does not turn it into LF.
// - HTML (the printed documents): every character is kept, and ' is escaped too, for the
//   single-quoted attributes a template may hold.

#include <string>
#include <string_view>

namespace tallyhall {

void appendXmlText(std::string& out, std::string_view utf8);
std::string xmlText(std::string_view utf8);

std::string escapeHtml(std::string_view text);

}  // namespace tallyhall
