// Capacity benchmark: books of N three-line sales rung up through the core's checkout over
// the window's database (one transaction per operation), then per size, on a fresh
// connection: History's first page and summaries, the year's trial balance and profit and
// loss, one day's day book and the accounts dashboard (first, each on a connection of its
// own, and repeated), the statistics of the year and the GST returns of one month (the same
// way), the checkout's median time, ten in-store snapshots and the
// database's size. The fixture database of each size is kept in the temporary folder
// ($TMPDIR, else /tmp) and reused by later runs.
// Usage: capacity_bench SIZE...

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "encoding/base64.h"
#include "native_ports.h"
#include "records/moments.h"
#include "sqlite_storage.h"
#include "transactional_invoke.h"

using namespace tallyhall;
namespace fs = std::filesystem;

namespace {

// The data key the books are sealed under, the same at every opening; written beside each
// fixture as "SIZE.data-key" (the key file's Base64 text) for the window bench to put where
// the window looks for its key.
const Bytes kBenchDataKey(32, 0x5b);

double msSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// The books as the window opens them: the database's key-value storage and its record
// lists on one connection, one transaction per operation.
struct Shop {
  explicit Shop(const fs::path& file) : storage(openOrExit(file)) {
    env.clock = NativeClock(*parseIsoTimestamp("2025-06-01T04:30:00.000Z"), 330);
    // Sealed under a data key, as the window seals them.
    keys.kept = kBenchDataKey;
    ports.keys = &keys;
  }
  static std::unique_ptr<SqliteStorage> openOrExit(const fs::path& file) {
    auto opened = SqliteStorage::open(file);
    if (auto* problem = std::get_if<std::string>(&opened)) {
      std::fprintf(stderr, "%s\n", problem->c_str());
      std::exit(1);
    }
    return std::move(std::get<std::unique_ptr<SqliteStorage>>(opened));
  }
  std::string call(const std::string& operation, const std::string& arguments) {
    return invokeInTransaction(*storage, ports, operation, arguments);
  }
  std::unique_ptr<SqliteStorage> storage;
  NativeEnvironment env;
  MemoryKeyStore keys;
  Ports ports = env.portsOver(*storage, &storage->lists());
};

std::string cartText(const std::vector<Json>& products, int sale) {
  Json lines = Json::array();
  for (int i = 0; i < 3; ++i) {
    Json line = products[(sale * 3 + i) % products.size()];
    line["quantity"] = 1 + (sale + i) % 3;
    line["kind"] = "product";
    lines.push_back(line);
  }
  return toJsonText(Json{{"cart",
                          {{"lines", lines},
                           {"customer",
                            {{"name", "Customer " + std::to_string(sale % 50)},
                             {"phone", "98" + std::to_string(10000000 + sale % 50)}}}}}});
}

std::vector<Json> catalogue(Shop& shop) {
  std::vector<Json> products;
  const Json stored = parseJson(shop.call("getProducts", "{}")).value_or(Json::array());
  for (const Json& product : stored) products.push_back(product);
  if (!products.empty()) return products;
  for (int i = 0; i < 200; ++i) {
    const Json fields{
        {"name", "Item " + std::to_string(i)}, {"price", 50 + i},     {"cost_price", 30 + i},
        {"gst_rate", i % 3 == 0 ? 5 : 18},     {"track_stock", true}, {"current_qty", 1e9}};
    products.push_back(*parseJson(shop.call("addProduct", toJsonText(Json{{"fields", fields}}))));
  }
  return products;
}

// The sales are spread over a year, a day at a time, so the day book has a day to show.
void ringUp(Shop& shop, const std::vector<Json>& products, int from, int to, int perDay) {
  const double start = *parseIsoTimestamp("2024-04-01T04:30:00.000Z");
  for (int sale = from; sale < to; ++sale) {
    shop.env.clock.setNow(start + (sale / perDay) * 86400000.0 + (sale % perDay) * 1000.0);
    shop.call("checkout", cartText(products, sale));
  }
}

// This thread's processor time: the core's own work, without waiting for the disk to take a
// commit (which is the same at any size and varies with the machine's other load).
double cpuMs() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::uintmax_t databaseBytes(const fs::path& file) {
  std::uintmax_t total = 0;
  for (const char* suffix : {"", "-wal"}) {
    std::error_code error;
    const auto size = fs::file_size(file.string() + suffix, error);
    if (!error) total += size;
  }
  return total;
}

}  // namespace

int main(int argc, char** argv) {
  for (int a = 1; a < argc; ++a) {
    const int size = std::stoi(argv[a]);
    const int perDay = std::max(1, size / 365);
    const fs::path file =
        fs::temp_directory_path() / ("tallyhall-capacity-" + std::to_string(size) + ".db");
    double buildMs = 0;
    std::vector<Json> products;
    {
      Shop shop(file);
      std::ofstream(fs::path(file).replace_extension(".data-key")) << encodeBase64(kBenchDataKey);
      products = catalogue(shop);
      const int have =
          static_cast<int>(parseJson(shop.call("countTransactions", "{}"))->get<int>());
      const auto build = std::chrono::steady_clock::now();
      if (have < size) ringUp(shop, products, have, size, perDay);
      buildMs = msSince(build);
    }

    // A fresh connection and cache, as a new window opens the books.
    Shop open(file);
    open.env.clock.setNow(*parseIsoTimestamp("2025-03-31T10:00:00.000Z"));
    // What the sales screen asks when History opens: the count, the first page of rows, and
    // the summaries.
    const std::string firstPage = R"({"offset":0,"limit":100})";
    const auto first = std::chrono::steady_clock::now();
    open.call("countTransactions", "{}");
    const std::string history = open.call("historyPage", firstPage);
    const double historyFirst = msSince(first);
    const auto again = std::chrono::steady_clock::now();
    open.call("countTransactions", "{}");
    open.call("historyPage", firstPage);
    const double historyAgain = msSince(again);
    double summaries[2];
    for (double& figure : summaries) {
      const auto t = std::chrono::steady_clock::now();
      open.call("historySummaries", "{}");
      figure = msSince(t);
    }
    const std::string year = R"({"range":{"from":"2024-04-01","to":"2025-03-31"}})";
    const std::string day = R"({"range":{"from":"2024-10-01","to":"2024-10-01"}})";
    // Each statement first on a connection of its own, as the first screen of a morning, then
    // again on it.
    const auto coldThenAgain = [&](const char* operation, const std::string& arguments,
                                   double(&figures)[2]) {
      Shop fresh(file);
      fresh.env.clock.setNow(*parseIsoTimestamp("2025-03-31T10:00:00.000Z"));
      for (double& figure : figures) {
        const auto t = std::chrono::steady_clock::now();
        const std::string answer = fresh.call(operation, arguments);
        figure = msSince(t);
        // A figure of a call that failed would pass for a fast one.
        if (answer.starts_with(R"({"error")")) {
          std::fprintf(stderr, "%s: %s\n", operation, answer.c_str());
          std::exit(1);
        }
      }
    };
    double tb[2], pl[2], db[2], dash[2], stats[2], itemsView[2], gst[2];
    coldThenAgain("getTrialBalance", year, tb);
    coldThenAgain("getProfitAndLoss", year, pl);
    coldThenAgain("getDayBook", day, db);
    coldThenAgain("getAccountsDashboard", "{}", dash);
    // The statistics of the calendar year to date, the overview and the products' view.
    coldThenAgain("statisticsView",
                  R"({"period":"year","view":"overview","productSort":"revenue","search":""})",
                  stats);
    coldThenAgain("statisticsView",
                  R"({"period":"year","view":"products","productSort":"revenue","search":""})",
                  itemsView);
    // GSTR-1 and GSTR-3B of one month within the year.
    coldThenAgain("gstReturns", R"({"period":"102024"})", gst);
    std::vector<double> checkouts;
    std::vector<double> checkoutsCpu;
    for (int i = 0; i < 21; ++i) {
      const auto t = std::chrono::steady_clock::now();
      const double cpu = cpuMs();
      open.call("checkout", cartText(products, size + i));
      checkoutsCpu.push_back(cpuMs() - cpu);
      checkouts.push_back(msSince(t));
    }
    // Ten in-store snapshots, as a shop that backs up every day for ten days keeps them.
    std::vector<double> snapshots;
    for (int i = 0; i < 10; ++i) {
      open.env.clock.setNow(*parseIsoTimestamp("2025-03-31T10:00:00.000Z") + (i + 1) * 1000.0);
      const auto t = std::chrono::steady_clock::now();
      open.call("createLocalBackup", "{}");
      snapshots.push_back(msSince(t));
      open.call("checkout", cartText(products, size + 100 + i));
    }
    open.call("getTransactions", "{}");  // reads the rows back after the snapshots
    const double dbMb = databaseBytes(file) / 1e6;
    std::printf(
        "sales=%d built_in_ms=%.0f checkout_median_ms=%.2f checkout_cpu_median_ms=%.2f "
        "history_first_ms=%.1f history_again_ms=%.1f history_chars=%zu summaries_first_ms=%.1f "
        "summaries_again_ms=%.1f trial_balance_year_first_ms=%.1f "
        "trial_balance_year_again_ms=%.1f profit_and_loss_year_first_ms=%.1f "
        "profit_and_loss_year_again_ms=%.1f day_book_first_ms=%.1f day_book_again_ms=%.1f "
        "dashboard_first_ms=%.1f dashboard_again_ms=%.1f statistics_year_first_ms=%.1f "
        "statistics_year_again_ms=%.1f statistics_products_year_first_ms=%.1f "
        "statistics_products_year_again_ms=%.1f gst_returns_month_first_ms=%.1f "
        "gst_returns_month_again_ms=%.1f "
        "snapshot_median_ms=%.0f database_mb_with_ten_snapshots=%.1f\n",
        size, buildMs, median(checkouts), median(checkoutsCpu), historyFirst, historyAgain,
        history.size(), summaries[0], summaries[1], tb[0], tb[1], pl[0], pl[1], db[0], db[1],
        dash[0], dash[1], stats[0], stats[1], itemsView[0], itemsView[1], gst[0], gst[1],
        median(snapshots), dbMb);
    std::fflush(stdout);
  }
  return 0;
}
