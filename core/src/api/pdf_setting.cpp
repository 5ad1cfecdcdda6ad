/*
 * Reads the receipt settings afresh on every call and pairs the letterhead made from them with the
 * ports' typesetter.
 */
#include "api/pdf_setting.h"

#include "records/settings_records.h"
#include "store/settings_store.h"

namespace tallyhall {

PdfSetting shopPdfSetting(Ports& ports) {
  const ReceiptConfig receipt = receiptConfigFromJson(getReceiptConfig(ports));
  return {ports.typesetter, PdfLetterhead{receipt.shop_name, receipt.address, receipt.gstin, {}}};
}

}  // namespace tallyhall
