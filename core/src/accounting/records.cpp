/*
 * Turns the books' stored JSON into value types and back again. Single records are read field by
 * field through the member helpers, and lists go through one array reader that drops items that
 * are not objects; booksFromJson joins these into the full set that the statements compute with.
 * On the way out, groups, ledgers, entries and closures become Json values, while vouchers are
 * written straight to a JsonWriter. Field names must match between the reader and the writer of a
 * record, or a value is lost on its next round trip. The only lasting state is the constant table
 * of voucher types.
 */
#include "accounting/records.h"

#include "json/members.h"

namespace tallyhall {
namespace {

// Anything but "credit" is read as a debit, the side a new row starts on.
Side side(const Json& json, const char* name) {
  // The comparison is exact and in lower case, the same spelling sideName writes.
  return textMember(json, name) == "credit" ? Side::Credit : Side::Debit;
}

// List comes last and defaults to a vector, since Read can be deduced from the argument. A caller
// that wants another container has to spell out all three types.
template <typename T, typename Read, typename List = std::vector<T>>
List readArray(const Json& json, Read read) {
  List out;
  // A value that was never stored, or is no list, gives an empty result. Without this test an
  // object would be walked member by member as if it were a list.
  if (!json.is_array()) return out;
  for (const Json& item : json) {
    // Dropped items leave no gap, so a position in the result may differ from the position in the
    // stored array.
    if (item.is_object()) out.push_back(read(item));
  }
  return out;
}

}  // namespace

// Writes the two words that side() reads back, so a side survives being stored and loaded.
std::string_view sideName(Side side) {
  return side == Side::Debit ? "debit" : "credit";
}

// The table is built on the first call and lives until the program ends, so references to it, and
// pointers into it, stay valid. Its order is the order callers see.
const std::vector<VoucherTypeInfo>& voucherTypes() {
  static const std::vector<VoucherTypeInfo> types = {
      {"sales", "SAL", "Sales", "Cr Sales / Dr Cash, Bank or Debtor"},
      {"purchase", "PUR", "Purchase", "Dr Purchase / Cr Cash, Bank or Creditor"},
      {"receipt", "RCT", "Receipt", "Money in: Dr Cash/Bank / Cr Debtor or Income"},
      {"payment", "PMT", "Payment", "Money out: Cr Cash/Bank / Dr Creditor or Expense"},
      {"sales_return", "SRT", "Sales Return",
       "Goods returned: Dr Sales Return / Cr Debtor or Cash"},
      {"customer_return", "CRT", "Customer Return", "Refund: Dr Sales Return / Cr Cash/Bank"},
      {"journal", "JRN", "Journal", "Free-form double entry"},
      {"contra", "CTR", "Contra", "Cash ↔ Bank only"},
  };
  return types;
}

// Returns a pointer into the static table, which the caller must not free, or null for an unknown
// type. The name must match exactly: "sales" is found, "Sales" is a label and is not.
const VoucherTypeInfo* findVoucherType(std::string_view type) {
  for (const VoucherTypeInfo& info : voucherTypes()) {
    if (info.type == type) return &info;
  }
  return nullptr;
}

// The values fill Group by position, so their order must follow the struct's. Two swapped text
// fields would still compile and silently trade places.
Group groupFromJson(const Json& json) {
  return Group{textMember(json, "id"),
               textMember(json, "name"),
               optionalTextMember(json, "parent_id"),
               textMember(json, "nature"),
               flagMember(json, "is_pl"),
               flagMember(json, "is_default"),
               textMember(json, "notes"),
               textMember(json, "created_at")};
}

// Filled by position like a group. The opening balance is an amount whose direction comes from
// opening_type, so the two must be read together.
Ledger ledgerFromJson(const Json& json) {
  return Ledger{textMember(json, "id"),          textMember(json, "name"),
                textMember(json, "group_id"),    numberMember(json, "opening_balance"),
                side(json, "opening_type"),      flagMember(json, "is_default"),
                textMember(json, "party_phone"), textMember(json, "party_address"),
                textMember(json, "notes"),       textMember(json, "created_at")};
}

VoucherEntry entryFromJson(const Json& json) {
  return VoucherEntry{textMember(json, "ledger_id"), numberMember(json, "amount"),
                      side(json, "type")};
}

std::vector<VoucherEntry> entriesFromJson(const Json& json) {
  return readArray<VoucherEntry>(json, entryFromJson);
}

Voucher voucherFromJson(const Json& json) {
  Voucher voucher;
  voucher.id = textMember(json, "id");
  voucher.type = textMember(json, "type");
  voucher.number = textMember(json, "number");
  voucher.date = textMember(json, "date");
  voucher.narration = textMember(json, "narration");
  // A voucher without entries is still loaded, with an empty list, so one damaged record does not
  // stop the rest of the books from being read.
  if (const auto found = json.find("entries"); found != json.end()) {
    voucher.entries = entriesFromJson(*found);
  }
  voucher.party_ledger_id = optionalTextMember(json, "party_ledger_id");
  voucher.source = textMember(json, "source");
  voucher.source_ref = optionalTextMember(json, "source_ref");
  voucher.created_at = textMember(json, "created_at");
  return voucher;
}

FinancialYearClosure closureFromJson(const Json& json) {
  return FinancialYearClosure{textMember(json, "from"), textMember(json, "to"),
                              textMember(json, "closed_at"), numberMember(json, "net_profit"),
                              optionalTextMember(json, "closing_voucher_id")};
}

AccountingSettings settingsFromJson(const Json& json) {
  AccountingSettings settings;
  // The struct's defaults, month 4 and day 1, survive only when the value is not an object. For an
  // object both fields are overwritten below, so the caller should pass settings already merged
  // with their defaults.
  if (!json.is_object()) return settings;
  settings.fy_start_month = static_cast<int>(numberMember(json, "fy_start_month"));
  settings.fy_start_day = static_cast<int>(numberMember(json, "fy_start_day"));
  if (const auto serials = json.find("last_serials");
      serials != json.end() && serials->is_object()) {
    for (const auto& [type, value] : serials->items()) {
      // A serial that is not a number restarts at 0 instead of throwing, which get would do on
      // text.
      settings.last_serials[type] = value.is_number() ? value.get<long long>() : 0;
    }
  }
  settings.current_fy_start = optionalTextMember(json, "current_fy_start");
  if (const auto history = json.find("fy_history"); history != json.end()) {
    settings.fy_history = readArray<FinancialYearClosure>(*history, closureFromJson);
  }
  return settings;
}

// An absent parent is written as an explicit null, so the key is present for top-level groups too.
Json toJson(const Group& group) {
  return Json{{"id", group.id},
              {"name", group.name},
              {"parent_id", group.parent_id ? Json(*group.parent_id) : Json(nullptr)},
              {"nature", group.nature},
              {"is_pl", group.is_pl},
              {"is_default", group.is_default},
              {"notes", group.notes},
              {"created_at", group.created_at}};
}

Json toJson(const Ledger& ledger) {
  return Json{{"id", ledger.id},
              {"name", ledger.name},
              {"group_id", ledger.group_id},
              {"opening_balance", ledger.opening_balance},
              {"opening_type", sideName(ledger.opening_type)},
              {"is_default", ledger.is_default},
              {"party_phone", ledger.party_phone},
              {"party_address", ledger.party_address},
              {"notes", ledger.notes},
              {"created_at", ledger.created_at}};
}

Json toJson(const VoucherEntry& entry) {
  return Json{
      {"ledger_id", entry.ledger_id}, {"amount", entry.amount}, {"type", sideName(entry.type)}};
}

// Starting from an explicit array makes an empty list come out as [] and not as null.
Json entriesToJson(const std::vector<VoucherEntry>& entries) {
  Json out = Json::array();
  for (const VoucherEntry& entry : entries) out.push_back(toJson(entry));
  return out;
}

// Keys appear in the order of these calls, and each begin needs its matching end. The two optional
// fields are left out when absent, where a group's parent is written as null.
void writeJson(JsonWriter& out, const Voucher& voucher) {
  out.beginObject();
  out.key("id").text(voucher.id).key("type").text(voucher.type).key("number").text(voucher.number);
  out.key("date").text(voucher.date).key("narration").text(voucher.narration);
  out.key("entries").beginArray();
  for (const VoucherEntry& entry : voucher.entries) {
    out.beginObject().key("ledger_id").text(entry.ledger_id).key("amount").number(entry.amount);
    out.key("type").text(sideName(entry.type)).endObject();
  }
  out.endArray();
  if (voucher.party_ledger_id) out.key("party_ledger_id").text(*voucher.party_ledger_id);
  out.key("source").text(voucher.source);
  if (voucher.source_ref) out.key("source_ref").text(*voucher.source_ref);
  out.key("created_at").text(voucher.created_at).endObject();
}

// Takes pointers so that a selection can be written without copying vouchers. Each must be
// non-null and stay valid during the call; an empty selection gives an empty array.
void writeJson(JsonWriter& out, const std::vector<const Voucher*>& vouchers) {
  out.beginArray();
  for (const Voucher* voucher : vouchers) writeJson(out, *voucher);
  out.endArray();
}

Json toJson(const FinancialYearClosure& closure) {
  Json json{{"from", closure.from},
            {"to", closure.to},
            {"closed_at", closure.closed_at},
            {"net_profit", closure.net_profit}};
  // The key is added only when a closing voucher exists, and closureFromJson reads its absence
  // back as no value.
  if (closure.closing_voucher_id) json["closing_voucher_id"] = *closure.closing_voucher_id;
  return json;
}

Books booksFromJson(const Json& groups, const Json& ledgers, const Json& vouchers,
                    const Json& mergedSettings) {
  // Vouchers need the long form of readArray because they go into a deque, which is its third
  // type. Stored order is kept in all three lists.
  return Books{
      readArray<Group>(groups, groupFromJson), readArray<Ledger>(ledgers, ledgerFromJson),
      readArray<Voucher, Voucher (*)(const Json&), std::deque<Voucher>>(vouchers, voucherFromJson),
      settingsFromJson(mergedSettings)};
}

}  // namespace tallyhall
