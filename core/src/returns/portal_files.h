#pragma once

// The returns as the portal's offline tool takes them: JSON with the portal's member
// names, amounts with two decimals, dates "dd-mm-yyyy", the period "MMYYYY", places of
// supply as two-digit text. Sections of GSTR-1 without data are left out; the HSN summary
// and the documents issued are always there.

#include <string>

#include "files/generated_file.h"
#include "returns/gstr1.h"
#include "returns/gstr3b.h"

namespace tallyhall {

std::string gstr1JsonText(const Gstr1& returned);
std::string gstr3bJsonText(const Gstr3b& summary);

// "GSTR1_<GSTIN>_<MMYYYY>.json" and "GSTR3B_<GSTIN>_<MMYYYY>.json".
GeneratedFile gstr1File(const Gstr1& returned);
GeneratedFile gstr3bFile(const Gstr3b& summary);

}  // namespace tallyhall
