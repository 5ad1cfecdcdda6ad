/*
 * Builds compact JSON text by appending to one string. A single flag, separate_, decides the
 * commas: finishing a value sets it, opening a container or writing a key clears it, and
 * beforeValue() reads it before the next item. A whole Json tree goes through the same calls
 * recursively, so hand-written rows and trees come out alike. Nothing checks the nesting; take()
 * hands over the text and resets the writer.
 */
#include "json/json_writer.h"

#include <charconv>
#include <utility>

#include "encoding/utf8.h"
#include "json/browser_number.h"

namespace tallyhall {
namespace {

// Escapes as JSON.stringify and nlohmann do: the two-letter forms where they exist, \u00xx
// for the other control characters, everything else as it is. Text that is not valid UTF-8
// is left to nlohmann, which replaces the bad bytes with U+FFFD.
void writeString(std::string_view text, std::string& out) {
  const std::size_t start = out.size();
  out += '"';
  // Plain characters are not copied one by one: plainFrom marks the start of the run not yet
  // written, and the run is appended in one piece when an escape or the end of the text is
  // reached.
  std::size_t plainFrom = 0;
  bool checkedUtf8 = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80 && !checkedUtf8) {
      // Everything before is ASCII, so the rest decides whether the whole text is valid.
      if (!isValidUtf8(text.substr(i))) {
        // Drops the opening quote and whatever was already escaped, because dump writes the whole
        // literal again with its own quotes.
        out.resize(start);
        out += Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
      }
      checkedUtf8 = true;
    }
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(text, plainFrom, i - plainFrom);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\r':
        out += "\\r";
        break;
      default: {
        static constexpr char hex[] = "0123456789abcdef";
        out += "\\u00";
        out += hex[c >> 4];
        out += hex[c & 0xF];
      }
    }
    plainFrom = i + 1;
  }
  out.append(text, plainFrom, text.size() - plainFrom);
  out += '"';
}

template <typename Integer>
void writeInteger(Integer value, std::string& out) {
  // The longest 64-bit integer takes 20 characters including its sign, so to_chars always has room
  // and its error code needs no check.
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
  // The comma belongs before the name. Clearing the flag after the colon keeps the member's value
  // from getting a comma of its own.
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

// Recurses once per nesting level, so stack use grows with the depth of the value; parseJson
// limits that depth for text it reads.
JsonWriter& JsonWriter::json(const Json& value) {
  switch (value.type()) {
    case Json::value_t::object:
      beginObject();
      for (const auto& [name, member] : value.get_ref<const Json::object_t&>())
        key(name).json(member);
      return endObject();
    case Json::value_t::array:
      beginArray();
      for (const Json& element : value.get_ref<const Json::array_t&>()) json(element);
      return endArray();
    case Json::value_t::string:
      return text(value.get_ref<const std::string&>());
    case Json::value_t::number_float:
      return number(value.get<double>());
    // Integers skip the double path, which would lose digits above 2^53: 9007199254740993 would
    // come out as 9007199254740992.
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
      // A prewritten value still passes through beforeValue(), so it can stand as a member or
      // element among ordinary ones.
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

// Needs array text with at least its opening bracket, as substr(1) throws on empty text. Putting 3
// before [1,2] gives [3,1,2]; before [] the rest is just the closing bracket, so no comma is added
// and the result is [3].
std::string withFirstElement(std::string_view elementText, std::string_view arrayText) {
  const std::string_view rest = arrayText.substr(1);  // after the opening bracket
  std::string out;
  out.reserve(elementText.size() + arrayText.size() + 1);
  out.append("[").append(elementText);
  if (rest != "]") out += ',';
  out.append(rest);
  return out;
}

}  // namespace tallyhall
