#include "api/results.h"

#include "encoding/base64.h"

namespace tallyhall {

Json fileResult(const GeneratedFile& file) {
  return Json{{"fileName", file.fileName},
              {"mediaType", file.mediaType},
              {"base64", encodeBase64(file.bytes)}};
}

Json withStatus(Json result, WriteStatus status) {
  if (status == WriteStatus::Ok) return result;
  if (!result.is_object()) result = Json::object();
  result["storeFailure"] = status == WriteStatus::QuotaExceeded ? "quota" : "failed";
  return result;
}

}  // namespace tallyhall
