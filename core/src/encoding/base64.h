#pragma once

// Base64 with the standard alphabet (A-Z a-z 0-9 + /) and "=" padding, as btoa/atob and
// `openssl enc -base64` use it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tallyhall {

std::string encodeBase64(std::span<const std::uint8_t> bytes);
std::string encodeBase64(std::string_view bytes);

// Strict: the length must be a multiple of four, only alphabet characters, padding only at
// the end (at most two), and the unused bits before the padding zero, so every byte
// sequence has exactly one accepted text. Anything else gives nullopt rather than a guess.
// Line breaks and spaces are not accepted; callers that read wrapped text strip them first.
std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text);

}  // namespace tallyhall
