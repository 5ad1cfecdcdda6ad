// The statements' PDF drawings and workbooks, laid out line by line as the shop's
// accountant reads them on paper.
import type { PdfDrawing, Row, Sheet } from '../../lib/files';
import { calendarDateText, generatedStamp, money } from '../shared/format';
import { COLUMN_GAP, cut, fit, LIGHT_BLUE, LIGHT_GREY, PAGE_RIGHT, PagedDrawing, safe, widest } from '../shared/pdfPages';
import type {
  BalanceSheet,
  LedgerStatement,
  PeriodChoice,
  StatementSection,
  TrialBalance,
  Voucher,
} from '../shared/records';
import { debitTotal, type LedgerNames } from '../vouchers/voucherDocuments';

const amount = money;

// ---- day book ---------------------------------------------------------------------------

export interface DateGroup {
  date: string;
  vouchers: Voucher[];
}

// Day-book order is newest first, so consecutive vouchers of a date form its group.
export function groupByDate(vouchers: Voucher[]): DateGroup[] {
  const groups: DateGroup[] = [];
  for (const v of vouchers) {
    const last = groups[groups.length - 1];
    if (last && last.date === v.date) last.vouchers.push(v);
    else groups.push({ date: v.date, vouchers: [v] });
  }
  return groups;
}

export function dayBookDrawing(groups: DateGroup[], count: number, period: PeriodChoice, names: LedgerNames, symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const d = new PagedDrawing('Day Book', 20, `Period: ${period.label}`);
  d.text('Day Book', 105, { size: 18, bold: true, align: 'center' });
  d.down(7).text(`Period: ${period.label}  |  ${count} vouchers  |  Generated: ${generatedStamp()}`, 105, {
    size: 9,
    color: 110,
    align: 'center',
  });
  d.down(10);
  for (const group of groups) {
    d.room(0).text(calendarDateText(group.date), 14, { size: 11, bold: true });
    d.down(6);
    for (const v of group.vouchers) {
      d.room(0).labelled(`${v.type.toUpperCase()}  ${v.number}`, 18, amount(sym, debitTotal(v)), { size: 8.5, bold: true });
      d.down(4.5);
      for (const e of v.entries) {
        const side = e.type === 'debit' ? 'Dr' : '  Cr';
        d.room(0).labelled(`  ${side} ${safe(names.get(e.ledger_id) ?? '—')}`, 22, amount(sym, e.amount), { size: 7.5, color: 100 });
        d.down(4);
      }
      if (v.narration) {
        d.room(0).text(fit(`  ${safe(v.narration)}`, PAGE_RIGHT - 22, { size: 7.5 }), 22, { size: 7.5, color: 150 });
        d.down(4);
      }
      d.down(1);
    }
    d.down(2);
  }
  return d.finish();
}

export function dayBookSheets(vouchers: Voucher[], period: PeriodChoice, names: LedgerNames): Sheet[] {
  const rows: Row[] = [['Day Book'], [`Period: ${period.label}`], [], ['Date', 'Type', 'Voucher #', 'Side', 'Ledger', 'Amount', 'Narration']];
  for (const v of vouchers) {
    for (const e of v.entries) {
      rows.push([v.date, v.type, v.number, e.type === 'debit' ? 'Dr' : 'Cr', names.get(e.ledger_id) ?? null, e.amount, v.narration]);
    }
  }
  return [{ name: 'Day Book', rows }];
}

// ---- ledger statement -------------------------------------------------------------------

export function ledgerDrawing(s: LedgerStatement, period: PeriodChoice, symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const d = new PagedDrawing(`Ledger: ${s.ledger.name}`, 18, `Period: ${period.label}`);
  const title = { size: 16, bold: true } as const;
  const sub = { size: 9, color: 110 } as const;
  d.text(fit(`Ledger: ${safe(s.ledger.name)}`, PAGE_RIGHT - 14, title), 14, title);
  d.down(6).text(fit(`Group: ${safe(s.group.name)} · Period: ${period.label}`, PAGE_RIGHT - 14, sub), 14, sub);
  d.down(8).band(8, LIGHT_GREY);
  const head = { size: 9, bold: true } as const;
  const row = { size: 8 } as const;
  // Amount columns as wide as their largest figure (the bold totals), right to left; the
  // particulars take what is left and are cut with "…" before the debit column.
  const creditRight = PAGE_RIGHT;
  const debitRight =
    creditRight - COLUMN_GAP - widest(['Credit', amount(sym, s.total_credit), amount(sym, s.opening_credit)], head);
  const particularsEnd =
    debitRight - COLUMN_GAP - widest(['Debit', amount(sym, s.total_debit), amount(sym, s.opening_debit)], head);
  const particularsX = 78;
  d.text('Date', 14, head).text('Voucher', 50, head).text('Particulars', particularsX, head);
  d.text('Debit', debitRight, { ...head, align: 'right' }).text('Credit', creditRight, { ...head, align: 'right' });
  d.down(6);
  if (s.opening_debit !== 0 || s.opening_credit !== 0) {
    d.text('Opening Balance', 14, { size: 8.5, bold: true });
    if (s.opening_debit) d.text(amount(sym, s.opening_debit), debitRight, { size: 8.5, bold: true, align: 'right' });
    if (s.opening_credit) d.text(amount(sym, s.opening_credit), creditRight, { size: 8.5, bold: true, align: 'right' });
    d.down(5);
  }
  for (const r of s.rows) {
    d.room(0).text(calendarDateText(r.date), 14, row).text(fit(r.voucher_number, particularsX - 50 - 2, row), 50, row);
    d.text(fit(safe(r.narration || '—'), particularsEnd - particularsX, row), particularsX, row);
    if (r.debit) d.text(amount(sym, r.debit), debitRight, { ...row, align: 'right' });
    if (r.credit) d.text(amount(sym, r.credit), creditRight, { ...row, align: 'right' });
    d.down(4.5);
  }
  d.down(2).room(7).band(7, LIGHT_BLUE);
  d.text('TOTALS', 14, head);
  d.text(amount(sym, s.total_debit), debitRight, { ...head, align: 'right' });
  d.text(amount(sym, s.total_credit), creditRight, { ...head, align: 'right' });
  if (s.closing_debit || s.closing_credit) {
    d.down(6).room(0);
    const closing = s.closing_debit ? `${amount(sym, s.closing_debit)} Dr` : `${amount(sym, s.closing_credit)} Cr`;
    d.text(`Closing Balance: ${closing}`, 14, { size: 9, bold: true });
  }
  return d.finish();
}

export function ledgerSheets(s: LedgerStatement, period: PeriodChoice): Sheet[] {
  const rows: Row[] = [
    [`Ledger: ${s.ledger.name}`],
    [`Group: ${s.group.name}`],
    [`Period: ${period.label}`],
    [],
    ['Date', 'Voucher', 'Type', 'Particulars', 'Debit', 'Credit', 'Running Balance'],
  ];
  if (s.opening_debit !== 0 || s.opening_credit !== 0) {
    rows.push([null, null, null, 'Opening Balance', s.opening_debit, s.opening_credit, s.opening_debit - s.opening_credit]);
  }
  for (const r of s.rows) {
    rows.push([r.date, r.voucher_number, r.voucher_type, r.narration, r.debit || null, r.credit || null, r.running_balance]);
  }
  rows.push([null, null, null, 'TOTALS', s.total_debit, s.total_credit, null]);
  rows.push([null, null, null, 'Closing', s.closing_debit || null, s.closing_credit || null, null]);
  return [{ name: cut(s.ledger.name, 30), rows }];
}

// ---- trial balance ----------------------------------------------------------------------

export function trialDrawing(trial: TrialBalance, period: PeriodChoice, symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const d = new PagedDrawing('Trial Balance', 18, `Period: ${period.label}`);
  d.text('Trial Balance', 105, { size: 18, bold: true, align: 'center' });
  d.down(6).text(`Period: ${period.label}`, 105, { size: 10, align: 'center' });
  d.down(10).band(8, LIGHT_GREY);
  const head = { size: 9, bold: true } as const;
  const total = { size: 10, bold: true } as const;
  // Amount columns as wide as the totals (the largest figures), right to left.
  const creditRight = PAGE_RIGHT;
  const debitRight = creditRight - COLUMN_GAP - widest(['Credit', amount(sym, trial.credit_total)], total);
  const namesEnd = debitRight - COLUMN_GAP - widest(['Debit', amount(sym, trial.debit_total)], total);
  d.text('Ledger', 14, head);
  d.text('Debit', debitRight, { ...head, align: 'right' }).text('Credit', creditRight, { ...head, align: 'right' });
  d.down(6);
  for (const group of trial.groups) {
    const groupStyle = { size: 8.5, bold: true } as const;
    d.room(0).text(fit(safe(group.name), namesEnd - 14, groupStyle), 14, groupStyle);
    d.down(4);
    for (const row of group.rows) {
      d.room(0).text(fit(`  ${safe(row.ledger_name)}`, namesEnd - 14, { size: 8 }), 14, { size: 8 });
      if (row.net_debit) d.text(amount(sym, row.net_debit), debitRight, { size: 8, align: 'right' });
      if (row.net_credit) d.text(amount(sym, row.net_credit), creditRight, { size: 8, align: 'right' });
      d.down(4);
    }
    d.down(1);
  }
  d.down(3).room(7).band(7, LIGHT_BLUE);
  d.text('TOTALS', 14, total);
  d.text(amount(sym, trial.debit_total), debitRight, { ...total, align: 'right' });
  d.text(amount(sym, trial.credit_total), creditRight, { ...total, align: 'right' });
  return d.finish();
}

export function trialSheets(trial: TrialBalance, period: PeriodChoice): Sheet[] {
  const rows: Row[] = [
    ['Trial Balance'],
    [`Period: ${period.label}`],
    [],
    ['Ledger', 'Group', 'Debit Total', 'Credit Total', 'Net Debit', 'Net Credit'],
  ];
  for (const r of trial.rows) rows.push([r.ledger_name, r.group_name, r.debit_total, r.credit_total, r.net_debit, r.net_credit]);
  rows.push([], ['TOTALS', null, null, null, trial.debit_total, trial.credit_total]);
  return [{ name: 'Trial Balance', rows }];
}

// ---- two-sided statements ---------------------------------------------------------------

type Rgb = readonly [number, number, number];

function sectionsBlock(d: PagedDrawing, sections: StatementSection[], sym: string) {
  for (const section of sections) {
    d.room(0).labelled(safe(section.group_name), 16, amount(sym, section.subtotal), { size: 9, bold: true });
    d.down(5);
    for (const line of section.ledgers) {
      d.room(0).labelled(`  ${safe(line.name)}`, 18, amount(sym, line.amount), { size: 8, color: 100 });
      d.down(4.5);
    }
    d.down(1);
  }
}

export interface ProfitBlocks {
  title: string;
  income: { title: string; sections: StatementSection[]; total: number };
  expense: { title: string; sections: StatementSection[]; total: number };
  result: number;
  resultWords: [string, string]; // positive, negative
}

export function profitDrawing(p: ProfitBlocks, period: PeriodChoice, symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const d = new PagedDrawing(p.title, 18, `Period: ${period.label}`);
  d.text(p.title, 105, { size: 18, bold: true, align: 'center' });
  d.down(6).text(`Period: ${period.label}`, 105, { size: 10, align: 'center' });
  d.down(10);
  const block = (title: string, sections: StatementSection[], total: number, color: Rgb) => {
    d.room(7, 250).band(7, color);
    d.text(title, 16, { size: 11, bold: true });
    d.text(amount(sym, total), 196, { size: 11, bold: true, align: 'right' });
    d.down(7);
    sectionsBlock(d, sections, sym);
    d.down(2);
  };
  block(p.income.title, p.income.sections, p.income.total, [220, 245, 220]);
  block(p.expense.title, p.expense.sections, p.expense.total, [255, 230, 230]);
  d.down(4).room(9, 260).band(9, LIGHT_BLUE);
  d.text(p.result >= 0 ? p.resultWords[0] : p.resultWords[1], 16, { size: 13, bold: true });
  d.text(amount(sym, Math.abs(p.result)), 196, { size: 13, bold: true, align: 'right' });
  return d.finish();
}

export function profitSheets(
  sheetName: string,
  title: string,
  p: { income: StatementSection[]; expense: StatementSection[]; income_total: number; expense_total: number },
  result: number,
  resultWords: [string, string],
  period: PeriodChoice,
): Sheet[] {
  const rows: Row[] = [[title], [`Period: ${period.label}`], [], ['Section', 'Group', 'Ledger', 'Amount']];
  for (const s of p.income) for (const l of s.ledgers) rows.push(['Income', s.group_name, l.name, l.amount]);
  rows.push(['Income Total', null, null, p.income_total], []);
  for (const s of p.expense) for (const l of s.ledgers) rows.push(['Expense', s.group_name, l.name, l.amount]);
  rows.push(['Expense Total', null, null, p.expense_total], []);
  rows.push([result >= 0 ? resultWords[0] : resultWords[1], null, null, Math.abs(result)]);
  return [{ name: sheetName, rows }];
}

export function balanceSheetDrawing(b: BalanceSheet, asOf: string, symbol: string): PdfDrawing {
  const sym = safe(symbol);
  const d = new PagedDrawing('Balance Sheet', 18, `As of ${asOf}`);
  d.text('Balance Sheet', 105, { size: 18, bold: true, align: 'center' });
  d.down(6).text(`As of ${asOf}`, 105, { size: 10, align: 'center' });
  d.down(10);
  const block = (title: string, sections: StatementSection[], total: number, extra?: () => void) => {
    d.room(7, 250).band(7, LIGHT_GREY);
    d.text(title, 16, { size: 11, bold: true });
    d.down(7);
    sectionsBlock(d, sections, sym);
    extra?.();
    d.room(6, 260).band(6, LIGHT_BLUE);
    d.text(`Total ${title}`, 16, { size: 10, bold: true });
    d.text(amount(sym, total), 196, { size: 10, bold: true, align: 'right' });
    d.down(8);
  };
  block('Liabilities & Equity', [...b.liabilities, ...b.equity], b.total_right, () => {
    d.room(0).text('Retained P&L', 16, { size: 9, bold: true });
    d.text((b.retained_pl < 0 ? '-' : '') + amount(sym, Math.abs(b.retained_pl)), 196, { size: 9, bold: true, align: 'right' });
    d.down(5);
  });
  block('Assets', b.assets, b.total_left);
  return d.finish();
}

export function balanceSheetSheets(b: BalanceSheet, asOf: string): Sheet[] {
  const rows: Row[] = [['Balance Sheet'], [`As of ${asOf}`], [], ['Side', 'Group', 'Ledger', 'Amount']];
  const side = (label: string, sections: StatementSection[]) => {
    for (const s of sections) for (const l of s.ledgers) rows.push([label, s.group_name, l.name, l.amount]);
  };
  side('Asset', b.assets);
  side('Liability', b.liabilities);
  side('Equity', b.equity);
  rows.push(['Equity', 'Retained P&L', null, b.retained_pl], []);
  rows.push(['TOTAL ASSETS', null, null, b.total_left], ['TOTAL LIAB+EQ', null, null, b.total_right]);
  return [{ name: 'Balance Sheet', rows }];
}
