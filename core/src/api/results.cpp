/*
 * Packs a generated file as JSON, its bytes in base64 because JSON carries only text.
 */
#include "api/results.h"

#include "encoding/base64.h"

namespace tallyhall {

Json fileResult(const GeneratedFile& file) {
  return Json{{"fileName", file.fileName},
              {"mediaType", file.mediaType},
              {"base64", encodeBase64(file.bytes)}};
}

}  // namespace tallyhall
