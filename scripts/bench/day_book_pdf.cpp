// A 500-page day book with Hindi ledger names, drawn as the Day Book screen draws it and
// written by the native core through `buildPdf` (shaped text, embedded subsets, the shop's
// letterhead). Prints the time of the call and the file's size; the goals are under 2 s and
// under 5 MB.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "api/invoke.h"
#include "json/json.h"
#include "native_ports.h"

using namespace tallyhall;

namespace {

const char* const kLedgers[] = {"नकद खाता",          "बिक्री खाता",           "राम कुमार शर्मा",
                                "श्री क्षत्रिय किराना", "जीएसटी देय (सीजीएसटी)", "Sales A/c",
                                "प्रिया वस्त्रालय",     "बैंक — एचडीएफसी"};

Json text(const std::string& value, double x, double y, double size, Json extra = Json::object()) {
  Json command = {{"op", "text"}, {"text", value}, {"x", x}, {"y", y}, {"size", size}};
  command.update(extra);
  return command;
}

// The Day Book screen's layout: a date heading, then per voucher its number and total and
// its two entries, each line 4 to 6 mm down, a new page past 270 mm.
Json dayBookDrawing(int pages) {
  Json commands = Json::array();
  double y = 20;
  int page = 1;
  const auto room = [&] {
    if (y > 270) {
      commands.push_back({{"op", "page"}});
      y = 20;
      ++page;
    }
  };
  commands.push_back(text("Day Book", 105, y, 18, {{"bold", true}, {"align", "center"}}));
  y += 17;
  for (int voucher = 1; page <= pages; ++voucher) {
    if (voucher % 12 == 1) {
      room();
      commands.push_back(
          text("1" + std::to_string(voucher % 28 + 1) + " Dec 2026", 14, y, 11, {{"bold", true}}));
      y += 6;
    }
    room();
    const std::string amount = "₹" + std::to_string(1000 + voucher * 37 % 90000) + ".00";
    commands.push_back(text("SALES  SV-" + std::to_string(voucher), 18, y, 8.5, {{"bold", true}}));
    commands.push_back(text(amount, 196, y, 8.5, {{"bold", true}, {"align", "right"}}));
    y += 4.5;
    for (int side = 0; side < 2; ++side) {
      room();
      const char* name = kLedgers[(voucher + side * 3) % std::size(kLedgers)];
      commands.push_back(
          text(std::string(side == 0 ? "  Dr " : "    Cr ") + name, 22, y, 7.5, {{"color", 100}}));
      commands.push_back(text(amount, 196, y, 7.5, {{"color", 100}, {"align", "right"}}));
      y += 4;
    }
    y += 1;
  }
  return {{"title", "Day Book"},
          {"letterhead", {{"period", "Period: FY 2026-27"}}},
          {"commands", commands}};
}

}  // namespace

int main() {
  NativeEnvironment env;
  Ports ports = env.ports();
  if (ports.typesetter == nullptr) {
    std::printf("Noto Sans is not installed: the PDF would use the standard fonts\n");
    return 1;
  }
  const std::string arguments =
      Json{{"fileName", "day-book.pdf"}, {"drawing", dayBookDrawing(500)}}.dump();
  double best = 1e300;
  std::size_t bytes = 0;
  for (int run = 0; run < 3; ++run) {
    const auto start = std::chrono::steady_clock::now();
    const Json file = Json::parse(invoke(ports, "buildPdf", arguments));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    best = std::min(best, took.count());
    bytes = file.at("base64").get<std::string>().size() * 3 / 4;
  }
  std::printf(
      "day book PDF, 500 pages, Hindi names: %.0f ms (goal < 2000 ms), %.2f MB (goal < 5 MB)\n",
      best, bytes / 1e6);
  return 0;
}
