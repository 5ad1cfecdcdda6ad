#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "ports/ports.h"

namespace tallyhall {

enum class JsonKind { String, Number, Boolean, Object, Array };

// One member of an operation's argument object, declared as "name: kind" or, when it may be
// absent or null, "name?: kind"; kind is string, number, boolean, object or array. A
// declaration that does not read so does not compile.
struct Parameter {
  std::string_view name;
  JsonKind kind = JsonKind::Object;
  bool required = true;

  consteval Parameter(const char* declaration) {  // NOLINT: written as text on purpose
    std::string_view text(declaration);
    const std::size_t colon = text.find(": ");
    if (colon == std::string_view::npos || colon == 0) throw "a parameter reads \"name: kind\"";
    name = text.substr(0, colon);
    if (name.ends_with('?')) {
      required = false;
      name.remove_suffix(1);
    }
    const std::string_view kindText = text.substr(colon + 2);
    if (kindText == "string") {
      kind = JsonKind::String;
    } else if (kindText == "number") {
      kind = JsonKind::Number;
    } else if (kindText == "boolean") {
      kind = JsonKind::Boolean;
    } else if (kindText == "object") {
      kind = JsonKind::Object;
    } else if (kindText == "array") {
      kind = JsonKind::Array;
    } else {
      throw "a parameter's kind is string, number, boolean, object or array";
    }
  }
};

// Whether an operation may change the books. One that only reads runs in a transaction that
// only reads (on the database: one consistent view that never waits for, nor holds up, a
// writer). A write it attempts all the same (the vault tidying what it read) is refused, and
// the transaction runner then runs the call again as one that writes.
enum class Access { Writes, ReadsOnly };

// Who may run an operation. Anyone: every page, signed in or not (the sales screen's reads
// and sales, the timed backup). Administrator: only within a session the core issued at
// sign-in (store/admin_session.h), once the factory password was replaced; SignedIn: within
// such a session even before that (changing the factory password). The call carries the
// session's token as the argument member `session`; `invoke` checks it before the operation
// runs and refuses the call with {error} otherwise.
enum class Rights { Anyone, SignedIn, Administrator };

// One operation of the JSON boundary: its name, the members its argument object may carry,
// the TypeScript type of its result (a type written out, or one named in
// api/result_types.cpp), the function that runs it over the C++ API, whether it only reads
// and who may run it. `invoke` checks the rights and the arguments before `run` sees them.
struct Operation {
  std::string name;
  std::vector<Parameter> parameters;
  std::string result;
  std::function<Json(const Json& arguments, Ports& ports)> run;
  Access access = Access::Writes;
  Rights rights = Rights::Anyone;
};

// The argument member that carries the administrator's session token. Any call may carry
// it (the pages add it to every call while signed in); `invoke` takes it off before the
// arguments are checked, unless the operation declares it as a parameter of its own.
inline constexpr std::string_view kSessionMember = "session";

// The kind as the parameter declarations and the error texts write it.
std::string_view kindName(JsonKind kind);

}  // namespace tallyhall
