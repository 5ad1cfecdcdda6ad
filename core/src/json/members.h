#pragma once

// Forgiving readers of a stored record's members. Records may come from older versions or
// restored backups, so a member that is missing or of another type reads as its empty value
// instead of failing the whole read.

#include <optional>
#include <string>

#include "json/json.h"

namespace tallyhall {

// The member, or null when the record is no object or lacks it.
const Json& member(const Json& record, const char* name);
// The member when it is an array, else an empty array.
const Json& arrayMember(const Json& record, const char* name);

std::string textMember(const Json& record, const char* name, std::string fallback = {});
double numberMember(const Json& record, const char* name);
bool flagMember(const Json& record, const char* name);

std::optional<std::string> optionalTextMember(const Json& record, const char* name);
std::optional<double> optionalNumberMember(const Json& record, const char* name);
std::optional<bool> optionalFlagMember(const Json& record, const char* name);

}  // namespace tallyhall
