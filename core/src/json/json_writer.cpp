#include "json/json_writer.h"

#include <charconv>
#include <utility>

#include "json/browser_number.h"

namespace tallyhall {
namespace {

// Length of the well-formed UTF-8 sequence starting at text[i] (whose byte is >= 0x80), or
// 0 when it is not well formed: overlong forms, surrogates and code points past U+10FFFF
// are rejected, exactly as nlohmann's decoder rejects them.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < low || byte(i + 1) > high) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if (byte(i + k) < 0x80 || byte(i + k) > 0xBF) return 0;
  }
  return length;
}

// Escapes as JSON.stringify and nlohmann do: the two-letter forms where they exist, \u00xx
// for the other control characters, everything else as it is. Text that is not valid UTF-8
// is left to nlohmann, which replaces the bad bytes with U+FFFD.
void writeString(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out += '"';
  std::size_t plainFrom = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = sequenceLength(text, i);
      if (length == 0) {
        out.resize(start);
        out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
      }
      i += length;
      continue;
    }
    if (c >= 0x20 && c != '"' && c != '\\') {
      ++i;
      continue;
    }
    out.append(text, plainFrom, i - plainFrom);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: {
        static constexpr char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
      }
    }
    plainFrom = ++i;
  }
  out.append(text, plainFrom, text.size() - plainFrom);
  out += '"';
}

template <typename Integer>
void writeInteger(Integer value, std::string& out) {
  char digits[24];
  const auto written = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, written.ptr);
}

}  // namespace

void JsonWriter::beforeValue() {
  if (separate_) out_ += ',';
  separate_ = true;
}

JsonWriter& JsonWriter::beginObject() {
  beforeValue();
  out_ += '{';
  separate_ = false;
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_ += '}';
  separate_ = true;
  return *this;
}

JsonWriter& JsonWriter::beginArray() {
  beforeValue();
  out_ += '[';
  separate_ = false;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_ += ']';
  separate_ = true;
  return *this;
}

JsonWriter& JsonWriter::key(std::string_view name) {
  beforeValue();
  writeString(name, out_);
  out_ += ':';
  separate_ = false;
  return *this;
}

JsonWriter& JsonWriter::text(std::string_view value) {
  beforeValue();
  writeString(value, out_);
  return *this;
}

JsonWriter& JsonWriter::number(double value) {
  beforeValue();
  writeBrowserNumber(value, out_);
  return *this;
}

JsonWriter& JsonWriter::flag(bool value) {
  beforeValue();
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null() {
  beforeValue();
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::json(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      beginObject();
      for (const auto& [name, member] : value.get_ref<const Json::object_t&>()) key(name).json(member);
      return endObject();
    case Json::value_t::array:
      beginArray();
      for (const Json& element : value.get_ref<const Json::array_t&>()) json(element);
      return endArray();
    case Json::value_t::string:
      return text(value.get_ref<const std::string&>());
    case Json::value_t::number_float:
      return number(value.get<double>());
    case Json::value_t::number_integer:
      beforeValue();
      writeInteger(value.get<Json::number_integer_t>(), out_);
      return *this;
    case Json::value_t::number_unsigned:
      beforeValue();
      writeInteger(value.get<Json::number_unsigned_t>(), out_);
      return *this;
    case Json::value_t::boolean:
      return flag(value.get<bool>());
    case Json::value_t::null:
      return null();
    default:
      beforeValue();
      if (const Json::binary_t* text = prewrittenText(value)) {
        out_.append(text->begin(), text->end());
      } else {
        out_ += value.dump(-1, ' ', false, Json::error_handler_t::replace);
      }
      return *this;
  }
}

std::string JsonWriter::take() {
  separate_ = false;
  return std::exchange(out_, std::string());
}

}  // namespace tallyhall
