// Times the statements the accounts screens recompute on every period change, over a store
// holding 20,000 vouchers: each call goes through invoke, so it includes reading, decrypting
// and parsing the whole stored book, exactly as a screen pays for it.

#include <chrono>
#include <cstdio>
#include <string>

#include "accounting/books_store.h"
#include "api/invoke.h"
#include "json/json.h"
#include "native_ports.h"
#include "statements_book.h"

using namespace tallyhall;

int main() {
  NativeEnvironment env;
  env.clock = NativeClock(1746871200000.0, 330);  // 2025-05-10 in India
  Ports ports = env.ports();
  seedDefaultsIfNeeded(ports);
  const int count = 20000;
  saveVouchers(ports, benchVouchers(count));
  std::printf("vouchers: %d, stored value: %.1f MB\n", count,
              env.storage.get(ACC_VOUCHERS_KEY)->size() / 1e6);

  const std::pair<const char*, const char*> calls[] = {
      {"getTrialBalance", R"({"range":{"from":"2025-04-01","to":"2025-05-10"}})"},
      {"getProfitAndLoss", R"({"range":{"from":"2025-04-01","to":"2025-05-10"}})"},
      {"getBalanceSheet", R"({"asOf":"2025-05-10"})"},
      {"getDayBook", R"({"range":{"from":"2025-04-01","to":"2025-05-10"}})"},
      {"getLedgerStatement", R"({"ledgerId":"led-cash","range":{}})"},
  };
  for (const auto& [operation, arguments] : calls) {
    const int runs = 5;
    double best = 1e300;
    double first = 0;
    std::size_t bytes = 0;
    for (int run = 0; run < runs; ++run) {
      const auto start = std::chrono::steady_clock::now();
      bytes = invoke(ports, operation, arguments).size();
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count());
      if (run == 0) first = took.count();
    }
    std::printf("native  %-20s first %7.1f ms, best of %d: %7.1f ms  (result %zu bytes)\n", operation, first,
                runs, best, bytes);
  }
  return 0;
}
