#pragma once

// A refusal as a value: `ok`, and when not ok the `reason` shown to the user word for word.

#include <string>

#include "json/json.h"

namespace tallyhall {

struct Outcome {
  bool ok = true;
  std::string reason;

  static Outcome success() { return {}; }
  static Outcome refused(std::string reason) { return {false, std::move(reason)}; }
};

inline Json toJson(const Outcome& outcome) {
  return outcome.ok ? Json{{"ok", true}} : Json{{"ok", false}, {"reason", outcome.reason}};
}

}  // namespace tallyhall
