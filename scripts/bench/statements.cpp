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
  // The book is written through one storage and read through a copy of it, as after a
  // restart: the first call pays for decrypting and parsing the stored list.
  NativeEnvironment writer;
  writer.clock = NativeClock(1746871200000.0, 330);  // 2025-05-10 in India
  Ports writerPorts = writer.ports();
  seedDefaultsIfNeeded(writerPorts);
  const int count = 20000;
  saveVouchers(writerPorts, benchVouchers(count));
  NativeEnvironment env;
  env.clock = writer.clock;
  for (const std::string& key : writer.storage.keys())
    env.storage.set(key, *writer.storage.get(key));
  Ports ports = env.ports();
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
      const std::chrono::duration<double, std::milli> took =
          std::chrono::steady_clock::now() - start;
      best = std::min(best, took.count());
      if (run == 0) first = took.count();
    }
    std::printf("native  %-20s first %7.1f ms, best of %d: %7.1f ms  (result %zu bytes)\n",
                operation, first, runs, best, bytes);
  }
  // What a screen pays right after the till posts a sale: the posting itself rewrites the
  // whole list, and the next statement reads the new stored text.
  const char* posting =
      R"({"voucher":{"type":"journal","date":"2025-05-10","narration":"bench","source":"manual","entries":[)"
      R"({"ledger_id":"led-cash","amount":10,"type":"debit"},{"ledger_id":"led-sales","amount":10,"type":"credit"}]}})";
  for (int run = 0; run < 3; ++run) {
    auto start = std::chrono::steady_clock::now();
    invoke(ports, "addVoucher", posting);
    const std::chrono::duration<double, std::milli> added =
        std::chrono::steady_clock::now() - start;
    start = std::chrono::steady_clock::now();
    invoke(ports, "getTrialBalance", calls[0].second);
    const std::chrono::duration<double, std::milli> after =
        std::chrono::steady_clock::now() - start;
    std::printf("native  addVoucher %7.1f ms, then getTrialBalance %7.1f ms\n", added.count(),
                after.count());
  }
  return 0;
}
