#pragma once

#include <cstddef>
#include <string_view>

namespace tallyhall {

// How deep arrays and objects may nest in JSON text that is read; parseJson reads text that
// nests deeper as no JSON. Far beyond any record of ours: a value nested deeper would run
// the stack out when it is copied, written or destroyed.
inline constexpr std::size_t kMaxJsonDepth = 512;

// True when the text opens more than kMaxJsonDepth arrays and objects inside one another.
bool nestedTooDeep(std::string_view text);

}  // namespace tallyhall
