#pragma once

namespace tallyhall {

inline constexpr char kCoreVersion[] = "1.1.0";

}  // namespace tallyhall
