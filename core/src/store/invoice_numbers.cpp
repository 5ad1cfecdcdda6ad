#include "store/invoice_numbers.h"

#include <cstdio>
#include <unordered_map>
#include <vector>

#include "json/members.h"
#include "records/moments.h"
#include "store/main_store.h"
#include "text/text.h"
#include "vault/record_lists.h"
#include "vault/vault_cache.h"

namespace tallyhall {
namespace {

std::string numberKey(std::string_view number) {
  return lowerCase(trimmed(number));
}

// The numbers of the sales list whose stamp it carries; `made` false until the first look-up.
struct InvoiceIndex {
  bool made = false;
  std::uint64_t stamp = 0;
  std::unordered_map<std::string, std::vector<IssuedInvoice>> byNumber;
  std::unordered_map<std::string, std::string> numberOfSale;  // sale id to its number's key
};

bool isDigits(std::string_view text) {
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return !text.empty();
}

IssuedInvoice issuedInvoice(const Clock& clock, const Json& sale) {
  return {textMember(sale, "id"), textMember(sale, "invoice_number"), textMember(sale, "date"),
          saleIsoDate(sale, clock), numberMember(sale, "total")};
}

void add(InvoiceIndex& index, IssuedInvoice sale) {
  std::string key = numberKey(sale.invoiceNumber);
  if (key.empty()) return;
  index.numberOfSale[sale.saleId] = key;
  index.byNumber[std::move(key)].push_back(std::move(sale));
}

void remove(InvoiceIndex& index, std::string_view saleId) {
  const auto found = index.numberOfSale.find(std::string(saleId));
  if (found == index.numberOfSale.end()) return;
  const auto sales = index.byNumber.find(found->second);
  if (sales != index.byNumber.end()) {
    std::erase_if(sales->second, [&](const IssuedInvoice& sale) { return sale.saleId == saleId; });
    if (sales->second.empty()) index.byNumber.erase(sales);
  }
  index.numberOfSale.erase(found);
}

const InvoiceIndex& currentIndex(Ports& ports) {
  InvoiceIndex& index = ports.vault.slot<InvoiceIndex>();
  const std::uint64_t stamp = listStamp(ports, StoreCopy::Main, TRANSACTIONS_KEY);
  if (index.made && stamp != 0 && index.stamp == stamp) return index;
  InvoiceIndex fresh;
  for (const Json& sale : *readList(ports, StoreCopy::Main, TRANSACTIONS_KEY)) {
    if (sale.is_object()) add(fresh, issuedInvoice(ports.clock, sale));
  }
  fresh.made = true;
  fresh.stamp = listStamp(ports, StoreCopy::Main, TRANSACTIONS_KEY);
  index = std::move(fresh);
  return index;
}

}  // namespace

std::string saleIsoDate(const Json& sale, const Clock& clock) {
  const std::string date = textMember(sale, "date");
  if (date.size() == 10 && date[2] == '/' && date[5] == '/' && isDigits(date.substr(0, 2)) &&
      isDigits(date.substr(3, 2)) && isDigits(date.substr(6))) {
    return date.substr(6) + "-" + date.substr(3, 2) + "-" + date.substr(0, 2);
  }
  const std::optional<double> created = parseIsoTimestamp(textMember(sale, "created_at"));
  if (!created) return {};
  const LocalDateTime at = localDateTime(clock, *created);
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", at.year, at.month, at.day);
  return text;
}

std::optional<IssuedInvoice> findIssuedInvoice(Ports& ports, std::string_view number,
                                               std::string_view from, std::string_view to,
                                               std::string_view exceptSaleId) {
  const std::string key = numberKey(number);
  if (key.empty()) return std::nullopt;
  const InvoiceIndex& index = currentIndex(ports);
  const auto found = index.byNumber.find(key);
  if (found == index.byNumber.end()) return std::nullopt;
  for (const IssuedInvoice& sale : found->second) {
    if (sale.saleId != exceptSaleId && sale.isoDate >= from && sale.isoDate <= to) return sale;
  }
  return std::nullopt;
}

void noteSaleStored(Ports& ports, std::uint64_t stampBefore, std::string_view replacedId,
                    const Json& sale) {
  InvoiceIndex& index = ports.vault.slot<InvoiceIndex>();
  if (!index.made || stampBefore == 0 || index.stamp != stampBefore) return;
  if (!replacedId.empty()) remove(index, replacedId);
  add(index, issuedInvoice(ports.clock, sale));
  // 0 when the list is no longer held as stored: the next look-up makes the index again.
  index.stamp = heldListStamp(ports, TRANSACTIONS_KEY);
}

}  // namespace tallyhall
