#pragma once

// A write the storage refused, at the JSON boundary: the member "storeFailure": "quota" or
// "failed" added to the operation's result. A returned record carries it beside its own
// members; an operation without a result gives {} (or its usual null) when stored and
// {"storeFailure": ...} when not. A caller that sees it must not report the data as saved.

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

inline Json withStatus(Json result, WriteStatus status) {
  if (status == WriteStatus::Ok) return result;
  if (!result.is_object()) result = Json::object();
  result["storeFailure"] = status == WriteStatus::QuotaExceeded ? "quota" : "failed";
  return result;
}

inline Json statusOnly(WriteStatus status) {
  return withStatus(Json::object(), status);
}

// null when stored, for the operations whose result has always been null.
inline Json nullOrFailure(WriteStatus status) {
  return withStatus(Json(nullptr), status);
}

template <typename T>
Json saved(const Saved<T>& result) {
  return withStatus(Json(result.value), result.status);
}

}  // namespace tallyhall
