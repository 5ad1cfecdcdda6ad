#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tallyhall {

// Records keep their members in the order they were written, as a browser's JSON does, so
// stored and exported records read the same whichever side wrote them.
using Json = nlohmann::ordered_json;

// JSON text with numbers in the browser's form (100 not 100.0). Compact, like
// JSON.stringify without indentation.
std::string toJsonText(const Json& value);

// Parsed JSON, or nullopt for text that is not JSON. Never throws.
std::optional<Json> parseJson(std::string_view text);

// A value already written as JSON text (see json_writer.h), for results too large to build
// as a tree first. toJsonText writes it out as it is; to anything else it is an opaque
// binary value, so it only suits results that go straight out as text.
Json prewrittenJson(std::string_view text);
// The text of a prewritten value, or nullptr for any other value.
const Json::binary_t* prewrittenText(const Json& value);

}  // namespace tallyhall
