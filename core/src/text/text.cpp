/*
 * Trims and folds case byte by byte against fixed ASCII characters, independent of the locale, so
 * the bytes of multi-byte UTF-8 characters pass through unchanged.
 */
#include "text/text.h"

namespace tallyhall {
namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

std::string lowerCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string trimmed(std::string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

// An empty needle is found at position 0, so it matches every haystack.
bool containsCaseBlind(std::string_view haystack, std::string_view needle) {
  return lowerCase(haystack).find(lowerCase(needle)) != std::string::npos;
}

}  // namespace tallyhall
