#include "json/json.h"

#include "json/depth.h"
#include "json/json_writer.h"

namespace tallyhall {
namespace {

// Marks a binary value as text already in JSON form.
constexpr std::uint64_t kPrewrittenSubtype = 0x4A53;

}  // namespace

std::string toJsonText(const Json& value) {
  return JsonWriter().json(value).take();
}

bool nestedTooDeep(std::string_view text) {
  std::size_t depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > kMaxJsonDepth) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return false;
}

std::optional<Json> parseJson(std::string_view text) {
  // The parser itself would take any depth; the value it made would not survive being
  // copied, written or destroyed.
  if (nestedTooDeep(text)) return std::nullopt;
  Json parsed = Json::parse(text.begin(), text.end(), nullptr, false);
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

Json prewrittenJson(std::string_view text) {
  return Json::binary(Json::binary_t::container_type(text.begin(), text.end()), kPrewrittenSubtype);
}

const Json::binary_t* prewrittenText(const Json& value) {
  if (!value.is_binary()) return nullptr;
  const Json::binary_t& binary = value.get_binary();
  return binary.has_subtype() && binary.subtype() == kPrewrittenSubtype ? &binary : nullptr;
}

}  // namespace tallyhall
