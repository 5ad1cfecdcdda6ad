// The printouts of the chart of accounts and of the ledger list.
import type { PdfDrawing, Row } from '../../lib/files';
import { generatedStamp } from '../shared/format';
import { COLUMN_GAP, fit, LIGHT_GREY, PagedDrawing, safe, widest } from '../shared/pdfPages';

function titled(title: string, countLine: string): PagedDrawing {
  const d = new PagedDrawing(title, 18, `Generated: ${generatedStamp()}`);
  d.text(title, 105, { size: 18, bold: true, align: 'center' });
  d.down(6).text(`${countLine} · Generated: ${generatedStamp()}`, 105, { size: 9, color: 110, align: 'center' });
  d.down(10).band(7, LIGHT_GREY);
  return d;
}

const head = { size: 9, bold: true } as const;
const right = { size: 8, align: 'right' } as const;

// Rows as the core exports them: the header first, then
// Name, Path, Nature, Parent, P&L, Default, Ledgers, Balance, Notes.
export function chartDrawing(rows: Row[], symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const body = rows.slice(1);
  const d = titled('Chart of Accounts', `${body.length} groups`);
  d.text('Path', 14, head).text('Nature', 88, head).text('P&L', 116, head).text('Def', 138, head);
  d.text('Ledgers', 158, { ...head, align: 'right' }).text('Balance', 196, { ...head, align: 'right' });
  d.down(6);
  for (const row of body) {
    d.room(0).text(fit(safe(String(row[1])), 88 - 14 - COLUMN_GAP, { size: 8 }), 14, { size: 8 });
    d.text(String(row[2]), 88, { size: 8 }).text(row[4] ? 'Yes' : '', 116, { size: 8 }).text(row[5] ? 'Yes' : '', 138, { size: 8 });
    d.text(String(row[6]), 158, right).text(sym + Number(row[7]).toFixed(2), 196, right);
    d.down(4.5);
  }
  return d.finish();
}

// Rows as the core exports them: the header first, then Ledger, Group, Opening Balance,
// Opening Side, Debit Total, Credit Total, Closing, Closing Side, Phone, Address, Notes, Default.
export function ledgersDrawing(rows: Row[], symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const body = rows.slice(1);
  const d = titled('Ledgers Master', `${body.length} ledgers`);
  d.text('Ledger', 14, head).text('Group', 78, head);
  d.text('Opening', 110, { ...head, align: 'right' }).text('Dr', 138, { ...head, align: 'right' });
  d.text('Cr', 168, { ...head, align: 'right' }).text('Closing', 196, { ...head, align: 'right' });
  d.down(6);
  const money = (value: unknown) => sym + Number(value).toFixed(2);
  for (const row of body) {
    const opening = `${money(row[2])} ${String(row[3])}`;
    const groupEnd = 110 - COLUMN_GAP - widest([opening], right);
    d.room(0).text(fit(safe(String(row[0])), 78 - 14 - COLUMN_GAP, { size: 8 }), 14, { size: 8 });
    d.text(fit(safe(String(row[1] ?? '')), groupEnd - 78, { size: 8 }), 78, { size: 8 });
    d.text(opening, 110, right);
    d.text(money(row[4]), 138, right).text(money(row[5]), 168, right);
    d.text(row[7] ? `${money(row[6])} ${String(row[7])}` : '', 196, right);
    d.down(4.5);
  }
  return d.finish();
}
