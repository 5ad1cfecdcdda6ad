#pragma once
// The system's action for opening an item: a folder shows in the file manager, a tel: link
// goes to whatever the desktop registered for it.

#include <optional>
#include <string>

namespace corvane {

// `target` is an absolute folder path or a URL. Returns the error text when nothing could be
// started; does not wait for the launched program.
std::optional<std::string> openWithSystem(const std::string& target);

}  // namespace corvane
