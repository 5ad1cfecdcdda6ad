#pragma once

#include <functional>
#include <string>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

// One operation of the JSON boundary: a name, the parameter names its argument object
// carries (listed by `tallyhall ops`), and the function that runs it over the C++ API.
struct Operation {
  std::string name;
  std::vector<std::string> parameters;
  std::function<Json(const Json& arguments, Ports& ports)> run;
};

}  // namespace tallyhall
