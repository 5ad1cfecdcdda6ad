#include "accounting/voucher_text.h"

#include <string>

namespace tallyhall {
namespace {

// Depth 1 is the list, 2 a voucher, 3 its entries array, 4 an entry. Anything else nested
// is skipped; members of the wrong type keep their empty value, as in voucherFromJson.
class VoucherListReader final : public nlohmann::json_sax<Json> {
 public:
  std::vector<Voucher> vouchers;
  bool isArray = false;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t value) override { return number(static_cast<double>(value)); }
  bool number_unsigned(number_unsigned_t value) override { return number(static_cast<double>(value)); }
  bool number_float(number_float_t value, const string_t&) override { return number(value); }
  bool binary(binary_t&) override { return scalar(); }

  bool string(string_t& value) override {
    if (depth_ == 2 && !inSkipped()) {
      Voucher& v = vouchers.back();
      if (key_ == "id") v.id = value;
      else if (key_ == "type") v.type = value;
      else if (key_ == "number") v.number = value;
      else if (key_ == "date") v.date = value;
      else if (key_ == "narration") v.narration = value;
      else if (key_ == "party_ledger_id") v.party_ledger_id = value;
      else if (key_ == "source") v.source = value;
      else if (key_ == "source_ref") v.source_ref = value;
      else if (key_ == "created_at") v.created_at = value;
    } else if (depth_ == 4 && inEntry()) {
      VoucherEntry& e = vouchers.back().entries.back();
      if (key_ == "ledger_id") e.ledger_id = value;
      else if (key_ == "type") e.type = value == "credit" ? Side::Credit : Side::Debit;
    }
    return true;
  }

  bool start_object(std::size_t) override {
    ++depth_;
    if (depth_ == 2 && !skipping_) {
      vouchers.emplace_back();
    } else if (depth_ == 4 && inEntries_) {
      vouchers.back().entries.emplace_back();
      entryOpen_ = true;
    } else if (depth_ > 1 && !skipping_) {
      skipping_ = depth_;
    }
    key_.clear();
    return true;
  }

  bool end_object() override {
    if (skipping_ == depth_) skipping_ = 0;
    if (depth_ == 4) entryOpen_ = false;
    --depth_;
    key_.clear();
    return true;
  }

  bool start_array(std::size_t) override {
    ++depth_;
    if (depth_ == 1) {
      isArray = true;
    } else if (depth_ == 3 && !skipping_ && key_ == "entries") {
      inEntries_ = true;
      vouchers.back().entries.clear();
    } else if (!skipping_) {
      skipping_ = depth_;
    }
    return true;
  }

  bool end_array() override {
    if (skipping_ == depth_) skipping_ = 0;
    if (depth_ == 3) inEntries_ = false;
    --depth_;
    return true;
  }

  bool key(string_t& value) override {
    key_ = value;
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool inSkipped() const { return skipping_ != 0; }
  bool inEntry() const { return inEntries_ && entryOpen_ && !inSkipped(); }

  bool scalar() { return true; }

  bool number(double value) {
    if (depth_ == 4 && inEntry() && key_ == "amount") vouchers.back().entries.back().amount = value;
    return true;
  }

  int depth_ = 0;
  int skipping_ = 0;  // depth of the value being skipped, 0 when none
  bool inEntries_ = false;
  bool entryOpen_ = false;
  std::string key_;
};

}  // namespace

std::vector<Voucher> vouchersFromJsonText(std::string_view text) {
  VoucherListReader reader;
  bool parsed = false;
  try {
    parsed = Json::sax_parse(text, &reader);
  } catch (...) {
    parsed = false;
  }
  if (!parsed || !reader.isArray) return {};
  return std::move(reader.vouchers);
}

}  // namespace tallyhall
