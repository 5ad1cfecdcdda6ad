// corvane: the desktop host of Tallyhall. Reads no command-line arguments.

#include <gtk/gtk.h>

#include <cstdio>
#include <variant>

#include "app_context.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  auto built = corvane::buildAppContext();
  if (auto* error = std::get_if<std::string>(&built)) {
    std::fprintf(stderr, "corvane: cannot start: %s\n", error->c_str());
    return 101;
  }
  // GTK consumes its own options (and WebKitWebDriver's --automation is simply ignored).
  if (!gtk_init_check(&argc, &argv)) {
    std::fprintf(stderr, "corvane: fatal: the event loop cannot start (no display)\n");
    return 1;
  }
  corvane::runMainWindow(std::get<corvane::AppContext>(built));
  return 0;
}
