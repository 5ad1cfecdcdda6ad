#pragma once

// The TypeScript declarations of the result types the operations name by name: records the
// pages receive and hand back (a sale, a voucher), and the larger views. Smaller results are
// written out in the operation's own declaration.

#include <string_view>

namespace tallyhall {

std::string_view resultTypeDeclarations();

}  // namespace tallyhall
