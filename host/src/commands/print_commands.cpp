/*
 * Checks a print request and hands it to the context's print callback, turning each refusal into
 * error text for the page.
 */
#include <variant>

#include "commands/commands.h"

namespace corvane {

CommandResult print_document(const CommandContext& context, std::string_view html,
                             std::string_view paper) {
  auto layout = pageLayoutFor(paper);
  if (auto* problem = std::get_if<std::string>(&layout)) return CommandResult::failure(*problem);
  if (html.empty())
    return CommandResult::failure(
        "The document to print is empty; close the preview and open it again.");
  // platformCommandContext leaves print unset, so the callback has to be tested before it is
  // called.
  if (!context.print)
    return CommandResult::failure("This window cannot print; print from the browser instead.");
  if (auto problem = context.print(std::string(html), std::get<PageLayout>(layout)))
    return CommandResult::failure("The document was not printed: " + *problem);
  return CommandResult::null();
}

}  // namespace corvane
