#include <gtest/gtest.h>

#include <string>

#include "encoding/base64.h"

namespace tallyhall {
namespace {

std::string text(const std::vector<std::uint8_t>& bytes) {
  return {bytes.begin(), bytes.end()};
}

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
  // RFC 4648 test vectors, plus bytes that use '+' and '/' and every padding length.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xfb\xff\xbf", "+/+/"},
      {std::string("\0\0\0\xff", 4), "AAAA/w=="},
      {"Salted__", "U2FsdGVkX18="},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(encodeBase64(plain), encoded) << encoded;
    const auto decoded = decodeBase64(encoded);
    ASSERT_TRUE(decoded.has_value()) << encoded;
    EXPECT_EQ(text(*decoded), plain) << encoded;
  }
}

TEST(Base64, RoundTripsEveryByteValue) {
  std::vector<std::uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  for (std::size_t length = 250; length <= 256; ++length) {
    const std::vector<std::uint8_t> bytes(all.begin(), all.begin() + length);
    EXPECT_EQ(decodeBase64(encodeBase64(bytes)), bytes) << length;
  }
}

TEST(Base64, RejectsMalformedTextInsteadOfGuessing) {
  const char* cases[] = {
      "Zg",        // length not a multiple of four
      "Zg=",       // ditto, short padding
      "Zm9v\n",    // line break
      "Zm 9",      // space
      "Zm9-",      // URL-safe alphabet
      "Z===",      // three padding characters
      "====",      // padding only
      "Zg==Zm9v",  // padding in the middle
      "Zm=v",      // padding followed by data
      "Zh==",      // unused bits not zero ("Zg==" is the one form of "f")
      "Zm9=",      // ditto with one padding character
      "Zm9v\xc3\xa9"
      "AA",  // non-ASCII
  };
  for (const char* encoded : cases) EXPECT_FALSE(decodeBase64(encoded).has_value()) << encoded;
}

}  // namespace
}  // namespace tallyhall
