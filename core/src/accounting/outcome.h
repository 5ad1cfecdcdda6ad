#pragma once

// A refusal as a value: `ok`, and when not ok the `reason` shown to the user word for word.

#include <string>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

struct Outcome {
  bool ok = true;
  std::string reason;

  static Outcome success() { return {}; }
  static Outcome refused(std::string reason) { return {false, std::move(reason)}; }
};

// Success when the storage took the books' write, else the refusal that says it did not.
inline Outcome writtenOrRefused(WriteStatus status) {
  switch (status) {
    case WriteStatus::Ok:
      return Outcome::success();
    case WriteStatus::QuotaExceeded:
      return Outcome::refused(
          "The books could not be saved: the storage is full. Free some space and try again.");
    case WriteStatus::Failed:
      break;
  }
  return Outcome::refused("The books could not be saved. Please try again.");
}

inline Json toJson(const Outcome& outcome) {
  return outcome.ok ? Json{{"ok", true}} : Json{{"ok", false}, {"reason", outcome.reason}};
}

}  // namespace tallyhall
