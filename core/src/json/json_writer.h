#pragma once

// JSON text written straight from values, in the compact browser form of toJsonText: texts
// escaped as JSON.stringify escapes them, numbers as String(n) writes them. Results of
// thousands of rows are written this way instead of being built as a tree first. The
// writer puts the commas; the caller keeps objects and arrays balanced and names each
// member with key() before its value.

#include <string>
#include <string_view>

#include "json/json.h"

namespace tallyhall {

class JsonWriter {
 public:
  JsonWriter& beginObject();
  JsonWriter& endObject();
  JsonWriter& beginArray();
  JsonWriter& endArray();
  JsonWriter& key(std::string_view name);
  JsonWriter& text(std::string_view value);
  JsonWriter& number(double value);
  JsonWriter& flag(bool value);
  JsonWriter& null();
  // Any JSON value; a prewritten one goes in as it is.
  JsonWriter& json(const Json& value);

  // The text written so far; the writer starts over empty.
  std::string take();

 private:
  void beforeValue();

  std::string out_;
  bool separate_ = false;  // a value was just completed: the next one needs a comma
};

// `arrayText` (toJsonText of an array) with the element written as `elementText` put first:
// what toJsonText writes for the longer array, without writing the others again.
std::string withFirstElement(std::string_view elementText, std::string_view arrayText);

// The value as the JsonWriter overload `writeJson(JsonWriter&, const T&)` writes it, ready
// for toJsonText.
template <typename T>
Json writtenJson(const T& value) {
  JsonWriter writer;
  writeJson(writer, value);
  return prewrittenJson(writer.take());
}

}  // namespace tallyhall
