// The module's exports. The result text is malloc'ed; the caller reads it and hands it back
// to tallyhall_free.
#include <cstdlib>
#include <cstring>

#include "api/invoke.h"
#include "wasm_ports.h"

extern "C" {

char* tallyhall_invoke(const char* operation, const char* argumentsJson) {
  const std::string result = tallyhall::invoke(
      tallyhall::wasm::pagePorts(), operation ? operation : "", argumentsJson ? argumentsJson : "");
  char* out = static_cast<char*>(std::malloc(result.size() + 1));
  std::memcpy(out, result.c_str(), result.size() + 1);
  return out;
}

void tallyhall_free(char* text) {
  std::free(text);
}
}
