#include "accounting/voucher_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "encoding/utf8.h"
#include "json/depth.h"

namespace tallyhall {
namespace {

// The voucher's member of that name that holds a text, or nullptr.
std::string* textMemberOf(Voucher& v, std::string_view key) {
  if (key == "id") return &v.id;
  if (key == "type") return &v.type;
  if (key == "number") return &v.number;
  if (key == "date") return &v.date;
  if (key == "narration") return &v.narration;
  if (key == "source") return &v.source;
  if (key == "created_at") return &v.created_at;
  return nullptr;
}

std::optional<std::string>* optionalMemberOf(Voucher& v, std::string_view key) {
  if (key == "party_ledger_id") return &v.party_ledger_id;
  if (key == "source_ref") return &v.source_ref;
  return nullptr;
}

// A member written twice counts at its last appearance, as in the parsed document, so each
// appearance first clears what an earlier one left.
void forgetMember(Voucher& v, std::string_view key) {
  if (std::string* text = textMemberOf(v, key)) text->clear();
  if (std::optional<std::string>* optional = optionalMemberOf(v, key)) optional->reset();
  if (key == "entries") v.entries.clear();
}

void forgetMember(VoucherEntry& e, std::string_view key) {
  if (key == "ledger_id") e.ledger_id.clear();
  if (key == "amount") e.amount = 0;
  if (key == "type") e.type = Side::Debit;
}

// Depth 1 is the list, 2 a voucher, 3 its entries array, 4 an entry. Anything else nested
// is skipped; members of the wrong type keep their empty value, as in voucherFromJson.
class VoucherListReader final : public nlohmann::json_sax<Json> {
 public:
  std::deque<Voucher> vouchers;
  bool isArray = false;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t value) override {
    return number(static_cast<double>(value));
  }
  bool number_unsigned(number_unsigned_t value) override {
    return number(static_cast<double>(value));
  }
  bool number_float(number_float_t value, const string_t&) override { return number(value); }
  bool binary(binary_t&) override { return scalar(); }

  bool string(string_t& value) override {
    if (depth_ == 2 && !inSkipped()) {
      Voucher& v = vouchers.back();
      if (std::string* text = textMemberOf(v, key_)) *text = value;
      if (std::optional<std::string>* optional = optionalMemberOf(v, key_)) *optional = value;
    } else if (depth_ == 4 && inEntry()) {
      VoucherEntry& e = vouchers.back().entries.back();
      if (key_ == "ledger_id")
        e.ledger_id = value;
      else if (key_ == "type")
        e.type = value == "credit" ? Side::Credit : Side::Debit;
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
    if (depth_ == 2 && !inSkipped()) forgetMember(vouchers.back(), key_);
    if (depth_ == 4 && inEntry()) forgetMember(vouchers.back().entries.back(), key_);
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

// The list as this system writes it, read in one pass without a tokenizer: vouchers are
// objects of texts, numbers and literals with one array of flat entry objects. Anything
// else (other nesting, escaped surrogates, numbers that need more than a double's exact
// range, text that is not JSON) makes it give up, and the full reader above takes over.
class WrittenListReader {
 public:
  explicit WrittenListReader(std::string_view text) : text_(text) {}

  // True when the whole text was read; the list is then in `vouchers`. (A member rather
  // than a local: a local needing cleanup makes WebAssembly route every call made while it
  // lives through the exception trampolines, a cost per voucher.)
  bool read() {
    if (!skipSpaceTo('[')) return false;
    ++at_;
    if (!skipSpace()) return false;
    if (peek() == ']') {
      ++at_;
    } else {
      for (;;) {
        if (!skipSpaceTo('{') || !readVoucher(vouchers.emplace_back())) return false;
        if (!skipSpace()) return false;
        const char next = text_[at_++];
        if (next == ']') break;
        if (next != ',') return false;
      }
    }
    skipSpace();
    return at_ == text_.size();
  }

  std::deque<Voucher> vouchers;

 private:
  char peek() const { return text_[at_]; }

  // False at the end of the text.
  bool skipSpace() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
    return at_ < text_.size();
  }

  bool skipSpaceTo(char expected) { return skipSpace() && peek() == expected; }

  // Calls `member(key)` with the reader at each member's value; it reads the value.
  template <typename Member>
  bool readObject(Member member) {
    ++at_;  // '{'
    if (!skipSpace()) return false;
    if (peek() == '}') {
      ++at_;
      return true;
    }
    for (;;) {
      if (!skipSpaceTo('"') || !readText(key_) || !skipSpaceTo(':')) return false;
      ++at_;
      if (!skipSpace() || !member(key_) || !skipSpace()) return false;
      const char next = text_[at_++];
      if (next == '}') return true;
      if (next != ',') return false;
    }
  }

  bool readVoucher(Voucher& v) {
    return readObject([&](const std::string& key) {
      forgetMember(v, key);
      if (key == "entries" && peek() == '[') return readEntries(v.entries);
      if (peek() != '"') return skipScalar();
      if (std::string* text = textMemberOf(v, key)) return readText(*text);
      if (std::optional<std::string>* optional = optionalMemberOf(v, key))
        return readText(optional->emplace());
      return readText(scratch_);
    });
  }

  bool readEntries(std::vector<VoucherEntry>& entries) {
    ++at_;  // '['
    if (!skipSpace()) return false;
    if (peek() == ']') {
      ++at_;
      return true;
    }
    for (;;) {
      if (!skipSpaceTo('{') || !readEntry(entries.emplace_back()) || !skipSpace()) return false;
      const char next = text_[at_++];
      if (next == ']') return true;
      if (next != ',') return false;
    }
  }

  bool readEntry(VoucherEntry& e) {
    return readObject([&](const std::string& key) {
      forgetMember(e, key);
      if (peek() == '"' && key == "ledger_id") return readText(e.ledger_id);
      if (peek() == '"' && key == "type") {
        if (!readText(scratch_)) return false;
        e.type = scratch_ == "credit" ? Side::Credit : Side::Debit;
        return true;
      }
      if (key == "amount" && peek() != '"') {
        std::optional<double> amount;
        if (!readScalar(amount)) return false;
        if (amount) e.amount = *amount;
        return true;
      }
      return skipScalar();
    });
  }

  bool skipScalar() {
    std::optional<double> ignored;
    return peek() == '"' ? readText(scratch_) : readScalar(ignored);
  }

  // A number (into `number`) or a literal; objects and arrays are not scalars.
  bool readScalar(std::optional<double>& number) {
    for (std::string_view literal : {"true", "false", "null"}) {
      if (text_.substr(at_, literal.size()) == literal) {
        at_ += literal.size();
        return true;
      }
    }
    return readNumber(number);
  }

  // A JSON number read as nlohmann reads it: whole numbers of up to 18 digits as integers
  // (so "-0" is 0), others as the nearest double, exactly with one rounding where the
  // digits and the power of ten are exact doubles, else by strtod on the token.
  bool readNumber(std::optional<double>& number) {
    const std::size_t start = at_;
    const bool negative = peek() == '-';
    if (negative) ++at_;
    std::uint64_t digits = 0;
    int count = 0;
    int scale = 0;
    const auto digitAt = [&] {
      return at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9';
    };
    const auto take = [&](bool fraction) {
      if (digits != 0 || text_[at_] != '0') ++count;
      digits = digits * 10 + static_cast<std::uint64_t>(text_[at_++] - '0');
      if (fraction) --scale;
    };
    if (!digitAt()) return false;
    if (text_[at_] == '0') {
      ++at_;
    } else {
      while (digitAt()) take(false);
    }
    const bool whole =
        at_ >= text_.size() || (text_[at_] != '.' && text_[at_] != 'e' && text_[at_] != 'E');
    if (at_ < text_.size() && text_[at_] == '.') {
      ++at_;
      if (!digitAt()) return false;
      while (digitAt()) take(true);
    }
    if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
      ++at_;
      const bool down = at_ < text_.size() && text_[at_] == '-';
      if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '+')) ++at_;
      if (!digitAt()) return false;
      int exponent = 0;
      while (digitAt()) {
        exponent = std::min(exponent * 10 + (text_[at_++] - '0'), 1000);
      }
      scale += down ? -exponent : exponent;
    }
    if (whole) {
      if (count > 18) return false;
      number = negative ? -static_cast<double>(static_cast<std::int64_t>(digits)) + 0.0
                        : static_cast<double>(digits);
      return true;
    }
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                         1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    double value = 0;
    if (count <= 18 && digits <= (1ULL << 53) && scale >= -22 && scale <= 22) {
      value = static_cast<double>(digits);
      value = scale < 0 ? value / kPowers[-scale] : value * kPowers[scale];
      if (negative) value = -value;
    } else {
      value = std::strtod(std::string(text_.substr(start, at_ - start)).c_str(), nullptr);
      if (!std::isfinite(value)) return false;  // nlohmann refuses numbers past a double's range
    }
    number = value;
    return true;
  }

  // A string without escaped surrogates, checked as nlohmann checks it: no raw control
  // characters, well-formed UTF-8.
  bool readText(std::string& out) {
    out.clear();
    ++at_;  // '"'
    std::size_t plainFrom = at_;
    bool wide = false;
    for (; at_ < text_.size(); ++at_) {
      const auto c = static_cast<unsigned char>(text_[at_]);
      if (c == '"') {
        out.append(text_, plainFrom, at_ - plainFrom);
        ++at_;
        return !wide || isValidUtf8(out);
      }
      if (c < 0x20) return false;
      if (c >= 0x80) wide = true;
      if (c != '\\') continue;
      out.append(text_, plainFrom, at_ - plainFrom);
      if (++at_ >= text_.size()) return false;
      switch (text_[at_]) {
        case '"':
          out += '"';
          break;
        case '\\':
          out += '\\';
          break;
        case '/':
          out += '/';
          break;
        case 'b':
          out += '\b';
          break;
        case 'f':
          out += '\f';
          break;
        case 'n':
          out += '\n';
          break;
        case 'r':
          out += '\r';
          break;
        case 't':
          out += '\t';
          break;
        case 'u': {
          unsigned code = 0;
          for (int k = 0; k < 4; ++k) {
            if (++at_ >= text_.size()) return false;
            const char h = text_[at_];
            const int nibble = h >= '0' && h <= '9'   ? h - '0'
                               : h >= 'a' && h <= 'f' ? h - 'a' + 10
                               : h >= 'A' && h <= 'F' ? h - 'A' + 10
                                                      : -1;
            if (nibble < 0) return false;
            code = code * 16 + static_cast<unsigned>(nibble);
          }
          if (code >= 0xD800 && code <= 0xDFFF) return false;
          appendUtf8(code, out);
          break;
        }
        default:
          return false;
      }
      plainFrom = at_ + 1;
    }
    return false;
  }

  static void appendUtf8(unsigned code, std::string& out) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string key_;
  std::string scratch_;
};

}  // namespace

std::deque<Voucher> vouchersFromJsonText(std::string_view text) {
  if (nestedTooDeep(text)) return {};
  WrittenListReader written(text);
  if (written.read()) return std::move(written.vouchers);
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
