/*
 * Reads members of a record without throwing on a missing or mistyped one. The lookups go through
 * find(), which returns a pointer into the record; the optional readers add a type check and copy
 * the value out, and the plain readers put a default in place of nullopt.
 */
#include "json/members.h"

namespace tallyhall {
namespace {

// The member, or nullptr when the record is no object or lacks it.
const Json* find(const Json& record, const char* name) {
  if (!record.is_object()) return nullptr;
  const auto found = record.find(name);
  return found != record.end() ? &*found : nullptr;
}

}  // namespace

const Json& member(const Json& record, const char* name) {
  // Static because a reference is returned: it must outlive the call. A found member is also only
  // a reference, valid as long as the record is alive and unchanged.
  static const Json none;
  const Json* found = find(record, name);
  return found != nullptr ? *found : none;
}

const Json& arrayMember(const Json& record, const char* name) {
  static const Json none = Json::array();
  const Json* found = find(record, name);
  return found != nullptr && found->is_array() ? *found : none;
}

std::string textMember(const Json& record, const char* name, std::string fallback) {
  return optionalTextMember(record, name).value_or(std::move(fallback));
}

double numberMember(const Json& record, const char* name) {
  return optionalNumberMember(record, name).value_or(0);
}

bool flagMember(const Json& record, const char* name) {
  return optionalFlagMember(record, name).value_or(false);
}

std::optional<std::string> optionalTextMember(const Json& record, const char* name) {
  const Json* member = find(record, name);
  if (member == nullptr || !member->is_string()) return std::nullopt;
  return member->get<std::string>();
}

std::optional<double> optionalNumberMember(const Json& record, const char* name) {
  const Json* member = find(record, name);
  // Accepts integers and floats alike, but a number stored as text, such as "5", counts as
  // missing.
  if (member == nullptr || !member->is_number()) return std::nullopt;
  return member->get<double>();
}

std::optional<bool> optionalFlagMember(const Json& record, const char* name) {
  const Json* member = find(record, name);
  if (member == nullptr || !member->is_boolean()) return std::nullopt;
  return member->get<bool>();
}

}  // namespace tallyhall
