#pragma once

// Where the books live, one rule for the window and the command-line tool: the folder "data"
// beside the window's executable where it already is, or where it can be made (a portable
// copy, or a build from source), else "data" in the user's application-data folder (an
// installed package, whose files under /usr are no place for a shop's books). A "data"
// folder that is there stays the books' folder even when it cannot be written: the window
// then says why it cannot write, where moving elsewhere would open empty books.

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace tallyhall {

// "$XDG_DATA_HOME/com.corvane.app" (XDG_DATA_HOME defaults to ~/.local/share), nullopt when
// neither it nor HOME is set.
std::optional<std::filesystem::path> userApplicationDataFolder();

// The data folder of a window at `windowExecutable`, given the user's application-data
// folder. The folder beside a packaged window (".../usr/lib/tallyhall/") is never used, even
// where its owner could write there, as root can. The error text when neither is known.
std::variant<std::filesystem::path, std::string> dataFolderFor(
    const std::optional<std::filesystem::path>& windowExecutable,
    const std::optional<std::filesystem::path>& applicationData);

// The window this tool was installed or built with: "../lib/tallyhall/corvane" from a
// packaged tool, "../host/corvane" from a build's; nullopt when neither is there.
std::optional<std::filesystem::path> windowBesideTool(const std::filesystem::path& toolExecutable);

}  // namespace tallyhall
