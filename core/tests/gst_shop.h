#pragma once

// A shop registered for GST in Maharashtra on 14 August 2025, taxing at 18 % by default,
// selling through the real checkout: the fixture of the tests of GST sales and returns.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "encoding/base64.h"
#include "native_ports.h"
#include "owner_calls.h"
#include "pos/cart_state.h"
#include "records/moments.h"
#include "store/main_store.h"
#include "store/settings_store.h"

namespace tallyhall::testing_gst {

constexpr int kIndia = 330;
constexpr char kShopGstin[] = "27AAPFU0939F1ZV";   // Maharashtra
constexpr char kBuyerGstin[] = "29AABCR1718E1ZL";  // Karnataka

// A catalogue line with its rate and HSN; `kind` "exempt", "nil_rated" or "non_gst" for a
// supply other than a taxable one.
inline LineItem gstLine(const char* name, double price, double quantity, double rate,
                        const char* hsn = "1006", const char* unit = nullptr,
                        const char* kind = nullptr) {
  LineItem line;
  line.id = name;
  line.name = name;
  line.price = price;
  line.quantity = quantity;
  line.kind = "product";
  line.tax_rate = rate;
  line.gst.hsn = hsn;
  if (unit) line.gst.unit = unit;
  if (kind) line.gst.supply_kind = kind;
  return line;
}

struct RegisteredShop {
  explicit RegisteredShop(const char* registration = "regular", RecordLists* rows = nullptr)
      : ports(env.portsOver(env.storage, rows)) {
    env.storage = MemoryStorage();
    env.clock = NativeClock(*parseIsoTimestamp("2025-08-14T06:00:00.000Z"), kIndia);
    // The tax settings are written as their screen stores them.
    EXPECT_EQ(
        writeRecord(ports, StoreCopy::Main, TAX_SETTINGS_KEY,
                    Json{{"enabled", true}, {"rate", 18}, {"label", "GST"}, {"inclusive", false}}),
        WriteStatus::Ok);
    EXPECT_TRUE(call("saveReceiptConfig", {{"fields",
                                            {{"shop_name", "Kala Stores"},
                                             {"gstin", kShopGstin},
                                             {"registration", registration},
                                             {"state_code", "27"}}}})
                    .contains("shop_name"));
  }

  Json call(const std::string& operation, const Json& arguments) {
    return callAsOwner(ports, operation, arguments);
  }

  // The checkout's answer for a cart of these lines.
  Json sell(std::vector<LineItem> lines, CustomerSnapshot customer = {},
            std::string paymentMode = "Cash") {
    CartState cart;
    cart.lines = std::move(lines);
    cart.customer = std::move(customer);
    cart.paymentMode = std::move(paymentMode);
    cart.payLater = cart.paymentMode == "Pay Later";
    return call("checkout", {{"cart", toJson(cart)}});
  }

  // The lines as catalogue products, so their rates are the shop's rate list.
  void stock(const std::vector<LineItem>& lines) {
    for (const LineItem& line : lines) {
      Json fields{{"name", line.name},
                  {"price", line.price},
                  {"tax_rate", *line.tax_rate},
                  {"hsn", *line.gst.hsn}};
      if (line.gst.unit) fields["unit"] = *line.gst.unit;
      const Json added = call("addProduct", {{"fields", fields}});
      EXPECT_TRUE(added.contains("id")) << added;
    }
  }

  // The sale as stored; its lines join the catalogue first, whose rates are the rate list.
  Json sellFromCatalogue(std::vector<LineItem> lines, CustomerSnapshot customer = {}) {
    stock(lines);
    const Json result = sell(std::move(lines), std::move(customer));
    EXPECT_EQ(result["ok"], true) << result;
    return result["sale"];
  }

  // A downloaded JSON file of a period, read back.
  Json file(const std::string& operation, const std::string& period) {
    const Json answer = call(operation, {{"period", period}});
    EXPECT_TRUE(answer.contains("base64")) << answer;
    const auto bytes = decodeBase64(answer["base64"].get<std::string>());
    return *parseJson(std::string(bytes->begin(), bytes->end()));
  }

  NativeEnvironment env;
  Ports ports;
};

}  // namespace tallyhall::testing_gst
