#include "encoding/base64.h"

#include <array>

namespace tallyhall {
namespace {

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr int kInvalid = -1;

constexpr std::array<int, 256> makeReverseTable() {
  std::array<int, 256> table{};
  for (int& entry : table) entry = kInvalid;
  for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kAlphabet[i])] = i;
  return table;
}

constexpr std::array<int, 256> kReverse = makeReverseTable();

}  // namespace

// Both directions size their output up front and fill it by index: stored values run to
// megabytes, and a call per character is slow in WebAssembly.
std::string encodeBase64(std::span<const std::uint8_t> bytes) {
  std::string out((bytes.size() + 2) / 3 * 4, '=');
  char* to = out.data();
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
    *to++ = kAlphabet[(group >> 18) & 63];
    *to++ = kAlphabet[(group >> 12) & 63];
    *to++ = kAlphabet[(group >> 6) & 63];
    *to++ = kAlphabet[group & 63];
  }
  const std::size_t rest = bytes.size() - i;
  if (rest > 0) {
    // The characters past the last byte's bits stay "=".
    const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
    *to++ = kAlphabet[(group >> 18) & 63];
    *to++ = kAlphabet[(group >> 12) & 63];
    if (rest == 2) *to = kAlphabet[(group >> 6) & 63];
  }
  return out;
}

std::string encodeBase64(std::string_view bytes) {
  return encodeBase64(std::span<const std::uint8_t>(
      reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

std::optional<std::vector<std::uint8_t>> decodeBase64(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::size_t padding = 0;
  if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;

  std::vector<std::uint8_t> out(text.size() / 4 * 3 - padding);
  std::uint8_t* to = out.data();
  for (std::size_t i = 0; i < text.size(); i += 4) {
    const bool last = i + 4 == text.size();
    const std::size_t digits = last ? 4 - padding : 4;
    std::uint32_t group = 0;
    for (std::size_t j = 0; j < 4; ++j) {
      int value = 0;
      if (j < digits) {
        value = kReverse[static_cast<unsigned char>(text[i + j])];
        if (value == kInvalid) return std::nullopt;
      }
      group = (group << 6) | static_cast<std::uint32_t>(value);
    }
    *to++ = static_cast<std::uint8_t>(group >> 16);
    if (digits >= 3) *to++ = static_cast<std::uint8_t>(group >> 8);
    if (digits == 4) *to++ = static_cast<std::uint8_t>(group);
    // Bits left over before the padding must be zero, or two texts would decode alike.
    if (digits == 3 && (group & 0xFF) != 0) return std::nullopt;
    if (digits == 2 && (group & 0xFFFF) != 0) return std::nullopt;
  }
  return out;
}

}  // namespace tallyhall
