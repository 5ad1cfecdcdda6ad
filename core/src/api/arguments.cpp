#include "api/arguments.h"

namespace tallyhall {
namespace {

[[noreturn]] void fail(std::string_view name, std::string_view expected) {
  throw ArgumentError("argument '" + std::string(name) + "' must be " + std::string(expected));
}

}  // namespace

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

const Json* optionalMember(const Json& arguments, std::string_view name) {
  if (!arguments.is_object()) throw ArgumentError("arguments must be a JSON object");
  const auto found = arguments.find(name);
  if (found == arguments.end() || found->is_null()) return nullptr;
  return &*found;
}

}  // namespace tallyhall
