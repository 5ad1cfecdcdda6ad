/*
 * Writes a stock status as JSON, with an empty quantity as null so that an unlimited item does not
 * read as zero left.
 */
#include "pos/stock_status.h"

namespace tallyhall {
namespace {

Json optionalNumber(const std::optional<double>& value) {
  return value ? Json(*value) : Json(nullptr);
}

}  // namespace

Json toJson(const StockStatus& status) {
  return Json{{"tracked", status.tracked},
              {"available", optionalNumber(status.available)},
              {"isLow", status.isLow},
              {"isOut", status.isOut},
              {"remaining", optionalNumber(status.remaining)}};
}

}  // namespace tallyhall
