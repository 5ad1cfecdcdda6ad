#pragma once

// Numbers appended as a browser writes them (String(n), JSON.stringify), the same text as
// formatNumber gives. Results carry thousands of amounts and formatNumber searches with
// printf and strtod, which are slow in WebAssembly; amounts are computed here exactly in
// integers instead, and only other values are left to formatNumber.

#include <string>

namespace tallyhall {

void writeBrowserNumber(double value, std::string& out);

}  // namespace tallyhall
