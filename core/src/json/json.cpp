#include "json/json.h"

#include "json/json_writer.h"

namespace tallyhall {
namespace {

// Marks a binary value as text already in JSON form.
constexpr std::uint64_t kPrewrittenSubtype = 0x4A53;

}  // namespace

std::string toJsonText(const Json& value) {
  return JsonWriter().json(value).take();
}

std::optional<Json> parseJson(std::string_view text) {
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
