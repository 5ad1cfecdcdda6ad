/*
 * Turns a command name and a JSON value into a call of one native command. dispatchCommand finds
 * the name in the table, checks the arguments against the parameter names listed there, and passes
 * them by position to the entry's function. commandNames is derived from the same table, so the
 * names offered and the names accepted cannot drift apart.
 */
#include "commands/dispatch.h"

#include <functional>

#include "commands/commands.h"

namespace corvane {
namespace {

using Arguments = std::vector<std::string_view>;

struct Command {
  std::string name;
  std::vector<std::string> parameters;  // all strings, in call order
  std::function<CommandResult(const CommandContext&, const Arguments&)> run;
};

// Each function reads its arguments by index, so a[0] and a[1] must follow the order of the names
// beside it; changing one without the other swaps or overruns arguments.
const std::vector<Command>& commandTable() {
  static const std::vector<Command> table{
      {"load_db", {}, [](auto& c, auto&) { return load_db(c); }},
      {"save_db", {"data"}, [](auto& c, auto& a) { return save_db(c, a[0]); }},
      {"get_data_path", {}, [](auto& c, auto&) { return get_data_path(c); }},
      {"get_machine_id", {}, [](auto& c, auto&) { return get_machine_id(c); }},
      {"read_file", {"path"}, [](auto& c, auto& a) { return read_file(c, a[0]); }},
      {"write_file",
       {"path", "content"},
       [](auto& c, auto& a) { return write_file(c, a[0], a[1]); }},
      {"open_folder", {"path"}, [](auto& c, auto& a) { return open_folder(c, a[0]); }},
      {"open_url", {"url"}, [](auto& c, auto& a) { return open_url(c, a[0]); }},
      {"print_document",
       {"html", "paper"},
       [](auto& c, auto& a) { return print_document(c, a[0], a[1]); }},
  };
  return table;
}

}  // namespace

const std::vector<std::string>& commandNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out;
    for (const Command& command : commandTable()) out.push_back(command.name);
    return out;
  }();
  return names;
}

CommandResult dispatchCommand(const CommandContext& context, std::string_view name,
                              const nlohmann::json& arguments) {
  const Command* command = nullptr;
  for (const Command& candidate : commandTable())
    if (candidate.name == name) command = &candidate;
  if (!command) return CommandResult::failure("Unknown command \"" + std::string(name) + "\"");

  // null passes here: commands without parameters then run, while the others fail below with a
  // missing argument.
  if (!arguments.is_null() && !arguments.is_object())
    return CommandResult::failure("The arguments of \"" + command->name + "\" must be an object");
  Arguments values;
  for (const std::string& parameter : command->parameters) {
    if (!arguments.is_object() || !arguments.contains(parameter))
      return CommandResult::failure("Missing argument \"" + parameter + "\" for \"" +
                                    command->name + "\"");
    const nlohmann::json& value = arguments.at(parameter);
    if (!value.is_string())
      return CommandResult::failure("Argument \"" + parameter + "\" of \"" + command->name +
                                    "\" must be a string");
    // This is a view into the caller's JSON, not a copy, so the JSON must stay unchanged until run
    // returns. For {"paper": "A4", "html": "x"} values becomes "x", "A4", whatever the order of
    // the keys; extra keys are ignored.
    values.push_back(value.get_ref<const std::string&>());
  }
  return command->run(context, values);
}

}  // namespace corvane
