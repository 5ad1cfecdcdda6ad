// Times the catalogue import's share of the core natively, through the same JSON boundary the
// pages call: a file of N rows to its preview, and the merge into a stored catalogue (parse,
// ids, one encrypted write), then the stored products read back, their stock marks and two
// keystrokes of the sales screen's search.
// Usage: import_core N...

#include <cstdio>
#include <ctime>
#include <string>

#include "api/invoke.h"
#include "native_ports.h"

using namespace tallyhall;

namespace {

std::string catalogueFile(int rows) {
  static const char* const names[] = {"Masala Tea", "समोसा", "Filter Coffee", "जलेबी",
                                      "Veg Sandwich, large"};
  std::string text = "\xEF\xBB\xBFSKU,Name,Price,Icon,Description";
  for (int i = 0; i < rows; ++i) {
    text += "\r\nSKU-" + std::to_string(i) + ",\"" + names[i % 5] + " " + std::to_string(i) +
            "\"," + std::to_string(10 + i % 90) + ".50,📦,Item " + std::to_string(i);
  }
  return text;
}

// The processor time the run took, in milliseconds: on a machine shared with other work the
// wall-clock time says more about the neighbours than about the import.
template <typename F>
double timedMs(F&& run) {
  const std::clock_t start = std::clock();
  run();
  return 1000.0 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

}  // namespace

int main(int argc, char** argv) {
  for (int arg = 1; arg < argc; ++arg) {
    const int rows = std::stoi(argv[arg]);
    NativeEnvironment env;  // no storage quota: the core's own cost at any size
    Ports ports = env.ports();
    const std::string args = Json{{"kind", "products"}, {"text", catalogueFile(rows)}}.dump();
    const std::string merge =
        Json{{"kind", "products"}, {"text", catalogueFile(rows)}, {"mode", "merge"}}.dump();
    std::string answer;
    const double preview = timedMs([&] { answer = invoke(ports, "previewCatalogImport", args); });
    const double apply = timedMs([&] { answer = invoke(ports, "applyCatalogImport", merge); });
    const double read = timedMs([&] { invoke(ports, "getProducts", "{}"); });
    const double marks = timedMs([&] { invoke(ports, "trackedStockStatuses", "{}"); });
    // A keystroke's share: the first search builds the catalogue's search index.
    const auto page = [](const char* search) {
      return Json{{"kind", "product"}, {"search", search}, {"offset", 0}, {"limit", 48}}.dump();
    };
    const double search = timedMs([&] { invoke(ports, "cataloguePage", page("Tea 1")); });
    const double again = timedMs([&] { invoke(ports, "cataloguePage", page("Tea 12")); });
    const std::size_t stored = env.storage.get("tl_pos_products").value_or("").size();
    std::printf(
        "native (cpu) rows=%d preview_ms=%.1f confirm_ms=%.1f getProducts_ms=%.1f "
        "trackedStockStatuses_ms=%.1f first_search_ms=%.1f next_search_ms=%.2f stored_chars=%zu "
        "(%s)\n",
        rows, preview, apply, read, marks, search, again, stored, answer.substr(0, 60).c_str());
  }
}
