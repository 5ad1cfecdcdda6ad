// The voucher register (PDF, workbook, CSV) and the printout of one voucher.
import { wrapPdfText, type PdfDrawing, type Row, type Sheet } from '../../lib/files';
import { calendarDateText, generatedStamp, money } from '../shared/format';
import { COLUMN_GAP, fit, LIGHT_GREY, PAGE_RIGHT, PagedDrawing, safe, widest } from '../shared/pdfPages';
import type { Voucher } from '../shared/records';

export type LedgerNames = Map<string, string>;

export const debitTotal = (voucher: Voucher) =>
  voucher.entries.reduce((sum, e) => sum + (e.type === 'debit' ? e.amount : 0), 0);
const round2 = (amount: number) => Math.round(amount * 100) / 100;
const sideText = (entry: { type: string }) => (entry.type === 'debit' ? 'Dr' : 'Cr');

export function registerDrawing(vouchers: Voucher[], names: LedgerNames, symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const d = new PagedDrawing('Vouchers Register', 18, `Generated: ${generatedStamp()}`);
  d.text('Vouchers Register', 105, { size: 18, bold: true, align: 'center' });
  d.down(7).text(`${vouchers.length} vouchers · Generated: ${generatedStamp()}`, 105, {
    size: 9,
    color: 110,
    align: 'center',
  });
  d.down(10);
  for (const voucher of vouchers) {
    if (d.y > 268) d.room(1000);
    d.band(7, LIGHT_GREY);
    const headline = { size: 10, bold: true } as const;
    d.text(fit(`${voucher.type.toUpperCase()}  ${voucher.number}`, 110 - 16 - COLUMN_GAP, headline), 16, headline);
    d.labelled(voucher.date, 110, money(sym, debitTotal(voucher)), headline);
    d.down(6);
    for (const entry of voucher.entries) {
      if (d.y > 270) d.room(1000);
      const side = entry.type === 'debit' ? 'Dr  ' : '  Cr';
      d.labelled(`${side}  ${safe(names.get(entry.ledger_id) ?? '—')}`, 22, money(sym, entry.amount), { size: 8.5 });
      d.down(4.5);
    }
    if (voucher.narration) {
      d.text(fit(`Narration: ${safe(voucher.narration)}`, PAGE_RIGHT - 22, { size: 8.5 }), 22, { size: 8.5, color: 140 });
      d.down(4.5);
    }
    d.down(3);
  }
  return d.finish();
}

export function registerSheets(vouchers: Voucher[], names: LedgerNames): Sheet[] {
  const summary: Row[] = [['Voucher #', 'Type', 'Date', 'Source', 'Source Ref', 'Narration', 'Total Debit']];
  const entries: Row[] = [['Voucher #', 'Type', 'Date', 'Ledger', 'Side', 'Amount', 'Narration']];
  for (const v of vouchers) {
    summary.push([v.number, v.type, v.date, v.source, v.source_ref ?? null, v.narration, round2(debitTotal(v))]);
    for (const e of v.entries) {
      entries.push([v.number, v.type, v.date, names.get(e.ledger_id) ?? null, sideText(e), e.amount, v.narration]);
    }
  }
  return [
    { name: 'Vouchers', rows: summary },
    { name: 'Entries', rows: entries },
  ];
}

export function registerCsvRows(vouchers: Voucher[], names: LedgerNames): Row[] {
  const rows: Row[] = [['Voucher #', 'Type', 'Date', 'Source', 'Ledger', 'Side', 'Amount', 'Narration']];
  for (const v of vouchers) {
    for (const e of v.entries) {
      rows.push([v.number, v.type, v.date, v.source, names.get(e.ledger_id) ?? null, sideText(e), e.amount, v.narration]);
    }
  }
  return rows;
}

// One voucher on an A4 sheet with a signature line; always printed, never saved.
export function singleVoucherDrawing(voucher: Voucher, names: LedgerNames, symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const d = new PagedDrawing(`Voucher ${voucher.number}`, 22, `Voucher ${voucher.number} · ${calendarDateText(voucher.date)}`);
  d.text(voucher.type.toUpperCase().replace('_', ' '), 105, { size: 22, bold: true, align: 'center' });
  d.down(8);
  d.text(`Voucher No: ${voucher.number}`, 14, { size: 11 });
  d.text(`Date: ${calendarDateText(voucher.date)}`, 196, { size: 11, align: 'right' });
  d.down(4);
  if (voucher.source === 'pos' && voucher.source_ref) {
    d.text(`Source: POS ${voucher.source_ref.slice(0, 8)}…`, 14, { size: 9, color: 110 });
    d.down(4);
  }
  d.drawing.line(14, d.y + 2, 196, d.y + 2, 0.4);
  d.down(9);
  d.band(8, LIGHT_GREY);
  d.text('Particulars', 14, { size: 10, bold: true });
  d.text('Debit', 140, { size: 10, bold: true, align: 'right' });
  d.text('Credit', 196, { size: 10, bold: true, align: 'right' });
  d.down(7);
  let debit = 0;
  let credit = 0;
  const namesEnd = 140 - COLUMN_GAP - widest(['Debit', money(sym, debitTotal(voucher))], { size: 11, bold: true });
  for (const entry of voucher.entries) {
    d.room(0);
    const name = safe(names.get(entry.ledger_id) ?? '—');
    d.text(fit(`${entry.type === 'debit' ? 'Dr  ' : '    Cr  '}${name}`, namesEnd - 14, { size: 10 }), 14, { size: 10 });
    d.text(money(sym, entry.amount), entry.type === 'debit' ? 140 : 196, { size: 10, align: 'right' });
    if (entry.type === 'debit') debit += entry.amount;
    else credit += entry.amount;
    d.down(6.5);
  }
  d.down(2);
  d.drawing.line(110, d.y - 4.5, 196, d.y - 4.5, 0.2);
  d.text('TOTAL', 14, { size: 11, bold: true });
  d.text(money(sym, debit), 140, { size: 11, bold: true, align: 'right' });
  d.text(money(sym, credit), 196, { size: 11, bold: true, align: 'right' });
  d.drawing.line(110, d.y + 1.5, 196, d.y + 1.5, 0.2);
  if (voucher.narration) {
    d.down(12);
    d.text('Narration:', 14, { size: 10, bold: true });
    d.down(5);
    for (const line of wrapPdfText(safe(voucher.narration), 182, 10)) {
      d.text(line, 14, { size: 10 });
      d.down(5);
    }
  }
  const signatureY = Math.max(d.y + 30, 245);
  d.drawing.line(132, signatureY, 196, signatureY, 0.3);
  d.drawing.text('Authorized Signature', 164, signatureY + 5, { size: 9, align: 'center' });
  return d.finish();
}
