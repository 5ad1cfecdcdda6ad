#pragma once

#include "files/pdf_document.h"
#include "ports/ports.h"

namespace tallyhall {

// The setting of the shop's reports and statements: the fonts of this build and the shop's
// name, address and GSTIN from its receipt settings at the head of every page.
PdfSetting shopPdfSetting(Ports& ports);

}  // namespace tallyhall
