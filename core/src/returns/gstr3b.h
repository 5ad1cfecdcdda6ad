#pragma once

// GSTR-3B, the period's summary and tax, from the same period's GSTR-1 and the books:
//   3.1(a) taxable outward supplies: every GSTR-1 invoice section at a rate above 0, less
//          the period's credit notes (cdnr, cdnur; those of b2cs are netted there already);
//   3.1(b) zero-rated supplies: none (the shop records no exports);
//   3.1(c) nil-rated and exempt, 3.1(e) non-GST: GSTR-1's nil table;
//   3.2    inter-state supplies to unregistered buyers, per place of supply (b2cl and b2cs);
//   4      input tax: an estimate from the input tax ledgers' debits of the period, for
//          comparison only, since the portal takes it from GSTR-2B;
//   5.1    interest and late fee: zeros, which the portal works out itself.
// 3.1(a)'s tax by head is set beside the output ledgers' credits of the period; a
// difference is listed with both figures, never netted away.

#include <map>
#include <string>
#include <vector>

#include "accounting/records.h"
#include "returns/gstr1.h"

namespace tallyhall {

struct HeadFigures {
  long long taxable = 0;
  long long igst = 0;
  long long cgst = 0;
  long long sgst = 0;
  long long cess = 0;
};

struct InterStateRow {
  std::string placeOfSupply;
  long long taxable = 0;
  long long igst = 0;
};

// One head of tax as the return has it and as the output ledger has it.
struct LedgerTie {
  std::string head;        // "IGST", "CGST", "SGST/UTGST", "Cess", or "GST Output"
  std::string ledgerName;  // as the chart names it now
  long long inReturn = 0;
  long long inLedger = 0;

  long long difference() const { return inLedger - inReturn; }
};

struct Gstr3b {
  ReturnHeader header;
  HeadFigures outward;                      // 3.1(a)
  long long nilExempt = 0;                  // 3.1(c)
  long long nonGst = 0;                     // 3.1(e)
  std::vector<InterStateRow> unregistered;  // 3.2
  HeadFigures inputTaxEstimate;             // 4 (taxable unused)
  std::vector<LedgerTie> ties;

  bool tiesToBooks() const;
};

Gstr3b gstr3b(const Gstr1& returned, const Books& books);
// The same from the chart's ledgers and each ledger's credits less debits over the period, in
// paise (from the kept totals, without reading the vouchers).
Gstr3b gstr3b(const Gstr1& returned, const Books& chart,
              const std::map<std::string, long long>& periodCredits);

}  // namespace tallyhall
