#pragma once

// The books' records as value types. Stored values are JSON; these types are what the
// rules compute with. Reading is forgiving (a missing or mistyped field reads as its empty
// value) because the stored arrays may come from older versions or hand-restored backups.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/json.h"
#include "json/json_writer.h"
#include "vault/record_lists.h"

namespace tallyhall {

inline constexpr std::string_view ACC_GROUPS_KEY = "tl_acc_groups";
inline constexpr std::string_view ACC_LEDGERS_KEY = "tl_acc_ledgers";
inline constexpr std::string_view ACC_VOUCHERS_KEY = kVouchersListKey;  // a record list
inline constexpr std::string_view ACC_SETTINGS_KEY = "tl_acc_settings";

enum class Side { Debit, Credit };

std::string_view sideName(Side side);  // "debit" / "credit"

struct Group {
  std::string id;
  std::string name;
  std::optional<std::string> parent_id;
  std::string nature;
  bool is_pl = false;
  bool is_default = false;
  std::string notes;
  std::string created_at;
};

struct Ledger {
  std::string id;
  std::string name;
  std::string group_id;
  double opening_balance = 0;
  Side opening_type = Side::Debit;
  bool is_default = false;
  std::string party_phone;
  std::string party_address;
  std::string notes;
  std::string created_at;
};

struct VoucherEntry {
  std::string ledger_id;  // empty when the entry names no ledger
  double amount = 0;
  Side type = Side::Debit;
};

struct Voucher {
  std::string id;
  std::string type;
  std::string number;
  std::string date;
  std::string narration;
  std::vector<VoucherEntry> entries;
  std::optional<std::string> party_ledger_id;
  std::string source;
  std::optional<std::string> source_ref;
  std::string created_at;
};

struct FinancialYearClosure {
  std::string from;
  std::string to;
  std::string closed_at;
  double net_profit = 0;
  std::optional<std::string> closing_voucher_id;
};

struct AccountingSettings {
  int fy_start_month = 4;
  int fy_start_day = 1;
  std::map<std::string, long long> last_serials;
  std::optional<std::string> current_fy_start;
  std::vector<FinancialYearClosure> fy_history;
};

// The eight voucher types in the order the screens list them, and their number prefixes.
struct VoucherTypeInfo {
  std::string_view type;
  std::string_view prefix;
  std::string_view label;
  std::string_view help;
};
const std::vector<VoucherTypeInfo>& voucherTypes();
const VoucherTypeInfo* findVoucherType(std::string_view type);

Group groupFromJson(const Json& json);
Ledger ledgerFromJson(const Json& json);
VoucherEntry entryFromJson(const Json& json);
Voucher voucherFromJson(const Json& json);
FinancialYearClosure closureFromJson(const Json& json);
AccountingSettings settingsFromJson(const Json& json);

Json toJson(const Group& group);
Json toJson(const Ledger& ledger);
Json toJson(const VoucherEntry& entry);
Json toJson(const FinancialYearClosure& closure);
Json entriesToJson(const std::vector<VoucherEntry>& entries);
// Vouchers travel out in bulk (day book, search), so they are written as text directly.
void writeJson(JsonWriter& out, const Voucher& voucher);
void writeJson(JsonWriter& out, const std::vector<const Voucher*>& vouchers);

std::vector<VoucherEntry> entriesFromJson(const Json& json);

// Everything the statements read: one consistent copy of the four stored values.
struct Books {
  std::vector<Group> groups;
  std::vector<Ledger> ledgers;
  // Newest first, as stored; a new voucher goes in front without moving the others.
  std::deque<Voucher> vouchers;
  AccountingSettings settings;
};

Books booksFromJson(const Json& groups, const Json& ledgers, const Json& vouchers,
                    const Json& mergedSettings);

}  // namespace tallyhall
