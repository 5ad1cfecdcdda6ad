/*
 * Checks the JSON arguments of an operation and reads typed values out of them. One path compares
 * a whole object with a list of declared parameters and returns the first mismatch as text. The
 * other is used member by member: each reader looks its name up, tests the JSON kind and throws
 * ArgumentError when either step fails. Both paths build the wrong-kind sentence in the same
 * helper. Nothing is converted between kinds, so the string "5" is not accepted as a number.
 */
#include "api/arguments.h"

#include <algorithm>
#include <cmath>

namespace tallyhall {
namespace {

std::string mustBe(std::string_view name, std::string_view expected) {
  return "argument '" + std::string(name) + "' must be " + std::string(expected);
}

[[noreturn]] void fail(std::string_view name, std::string_view expected) {
  throw ArgumentError(mustBe(name, expected));
}

bool isOfKind(const Json& value, JsonKind kind) {
  switch (kind) {
    case JsonKind::String:
      return value.is_string();
    case JsonKind::Number:
      return value.is_number();
    case JsonKind::Boolean:
      return value.is_boolean();
    case JsonKind::Object:
      return value.is_object();
    case JsonKind::Array:
      return value.is_array();
  }
  return false;
}

// Objects and arrays take "an", the other kinds "a", giving "an object" but "a number".
std::string withArticle(JsonKind kind) {
  const bool vowel = kind == JsonKind::Object || kind == JsonKind::Array;
  return (vowel ? "an " : "a ") + std::string(kindName(kind));
}

}  // namespace

std::string_view kindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::String:
      return "string";
    case JsonKind::Number:
      return "number";
    case JsonKind::Boolean:
      return "boolean";
    case JsonKind::Object:
      return "object";
    case JsonKind::Array:
      return "array";
  }
  // Reached only by a kind that has no case above.
  return "";
}

// Parameters are checked in their declared order before undeclared names are looked for, so a
// misspelt required name is reported as missing, not as unexpected. An empty result means the
// arguments fit.
std::optional<std::string> argumentMismatch(const std::vector<Parameter>& parameters,
                                            const Json& arguments) {
  if (!arguments.is_object()) return "arguments must be a JSON object";
  for (const Parameter& parameter : parameters) {
    const auto found = arguments.find(parameter.name);
    // Null counts as absent only for an optional parameter; a required one holding null goes on to
    // the kind check and fails there.
    const bool absent = found == arguments.end() || (!parameter.required && found->is_null());
    if (absent) {
      if (parameter.required) return "missing argument '" + std::string(parameter.name) + "'";
    } else if (!isOfKind(*found, parameter.kind)) {
      return mustBe(parameter.name, withArticle(parameter.kind));
    }
  }
  for (auto member = arguments.begin(); member != arguments.end(); ++member) {
    const std::string& name = member.key();
    const bool declared =
        std::any_of(parameters.begin(), parameters.end(),
                    [&name](const Parameter& parameter) { return parameter.name == name; });
    if (!declared) return "unexpected argument '" + name + "'";
  }
  return std::nullopt;
}

// The reference points into the caller's arguments, which must outlive it. A null member counts as
// found here.
const Json& requireMember(const Json& arguments, std::string_view name) {
  if (!arguments.is_object()) throw ArgumentError("arguments must be a JSON object");
  const auto found = arguments.find(name);
  if (found == arguments.end()) {
    throw ArgumentError("missing argument '" + std::string(name) + "'");
  }
  return *found;
}

std::string requireString(const Json& arguments, std::string_view name) {
  const Json& member = requireMember(arguments, name);
  if (!member.is_string()) fail(name, "a string");
  return member.get<std::string>();
}

double requireNumber(const Json& arguments, std::string_view name) {
  const Json& member = requireMember(arguments, name);
  if (!member.is_number()) fail(name, "a number");
  return member.get<double>();
}

std::size_t requireCount(const Json& arguments, std::string_view name) {
  const double value = requireNumber(arguments, name);
  // The negated range test also rejects NaN, and it bounds the value before the cast below. 3.0
  // passes as 3, while 2.5 fails because its floor is 2.
  if (!(value >= 0 && value <= 1e9) || value != std::floor(value))
    fail(name, "a whole number from 0");
  return static_cast<std::size_t>(value);
}

bool requireBool(const Json& arguments, std::string_view name) {
  const Json& member = requireMember(arguments, name);
  if (!member.is_boolean()) fail(name, "a boolean");
  return member.get<bool>();
}

const Json& requireObject(const Json& arguments, std::string_view name) {
  const Json& member = requireMember(arguments, name);
  if (!member.is_object()) fail(name, "an object");
  return member;
}

const Json& requireArray(const Json& arguments, std::string_view name) {
  const Json& member = requireMember(arguments, name);
  if (!member.is_array()) fail(name, "an array");
  return member;
}

// Absent and null both give nullptr, so the optional readers use their fallback for either.
const Json* optionalMember(const Json& arguments, std::string_view name) {
  if (!arguments.is_object()) throw ArgumentError("arguments must be a JSON object");
  const auto found = arguments.find(name);
  if (found == arguments.end() || found->is_null()) return nullptr;
  return &*found;
}

std::string optionalString(const Json& arguments, std::string_view name,
                           std::string_view fallback) {
  // A present member of the wrong kind still throws; the fallback doesn't hide it.
  return optionalMember(arguments, name) ? requireString(arguments, name) : std::string(fallback);
}

double optionalNumber(const Json& arguments, std::string_view name, double fallback) {
  return optionalMember(arguments, name) ? requireNumber(arguments, name) : fallback;
}

bool optionalBool(const Json& arguments, std::string_view name, bool fallback) {
  return optionalMember(arguments, name) ? requireBool(arguments, name) : fallback;
}

}  // namespace tallyhall
