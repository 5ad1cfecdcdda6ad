/*
 * Lays a value out over several lines by recursion: a filled object or array puts its members on
 * lines of their own and goes one level deeper for them, while scalars and empty containers go
 * through JsonWriter, which keeps escaping and number text the same as in the compact form.
 */
#include "json/indented_json.h"

#include "json/json_writer.h"

namespace tallyhall {
namespace {

void write(const Json& value, int indent, int depth, std::string& out) {
  const bool container = value.is_object() || value.is_array();
  if (!container || value.empty()) {
    out += JsonWriter().json(value).take();
    return;
  }
  const std::string inner(static_cast<std::size_t>(indent * (depth + 1)), ' ');
  out += value.is_object() ? '{' : '[';
  bool first = true;
  for (auto member = value.begin(); member != value.end(); ++member) {
    out += first ? "\n" : ",\n";
    first = false;
    out += inner;
    if (value.is_object()) {
      out += JsonWriter().text(member.key()).take();
      out += ": ";
    }
    write(*member, indent, depth + 1, out);
  }
  out += '\n';
  // The closing bracket lines up with the line that opened it: with indent 2 at depth 1, members
  // get 4 blanks and the bracket 2.
  out.append(static_cast<std::size_t>(indent * depth), ' ');
  out += value.is_object() ? '}' : ']';
}

}  // namespace

std::string toIndentedJsonText(const Json& value, int indent) {
  std::string out;
  write(value, indent, 0, out);
  return out;
}

}  // namespace tallyhall
