// The module's exports. The result text is malloc'ed; the caller reads it and hands it back
// to tallyhall_free.
#include <cstdlib>
#include <cstring>

#include "api/whole_or_nothing.h"
#include "wasm_ports.h"

extern "C" {

char* tallyhall_invoke(const char* operation, const char* argumentsJson) {
  // The page's storage has no transactions: a journal of what the call replaced stands in.
  const std::string result = tallyhall::invokeWholeOrNothing(
      tallyhall::wasm::pagePorts(), operation ? operation : "", argumentsJson ? argumentsJson : "");
  char* out = static_cast<char*>(std::malloc(result.size() + 1));
  std::memcpy(out, result.c_str(), result.size() + 1);
  return out;
}

void tallyhall_free(char* text) {
  std::free(text);
}
}
