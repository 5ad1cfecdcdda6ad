// The back office at "/accounts" in a real Chromium against the built pages: sales rung up on
// the sales screen read back in the statements with the core's own figures, a hand-entered
// voucher with auto-balance, the refusal to delete a sale's voucher, closing and re-opening a
// year, the group form's cycle refusal, the refused chart reset, and the exports read back
// with qpdf, pdftotext and openpyxl.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { downloadOf, eventually, pagesInChromium, signInAsOwner, workbookSheets } from './harness.mjs';
import { openSalesScreen } from './sales_screen.mjs';

const site = pagesInChromium();

// A PDF's text as pdftotext reads it, after qpdf has found the file sound.
async function pdfText({ name, bytes }) {
  const dir = await mkdtemp(join(tmpdir(), 'pdf-'));
  try {
    const path = join(dir, name);
    await writeFile(path, bytes);
    execFileSync('qpdf', ['--check', path], { encoding: 'utf8' });
    return execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// Every word pdftotext finds, with its box in points, page by page.
async function pdfWords({ name, bytes }) {
  const dir = await mkdtemp(join(tmpdir(), 'pdf-'));
  try {
    const path = join(dir, name);
    await writeFile(path, bytes);
    const xhtml = execFileSync('pdftotext', ['-bbox', path, '-'], { encoding: 'utf8' });
    return xhtml.split('<page ').slice(1).map((page) =>
      [...page.matchAll(/<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)<\/word>/g)].map((m) => ({
        xMin: Number(m[1]),
        yMin: Number(m[2]),
        xMax: Number(m[3]),
        yMax: Number(m[4]),
        text: m[5],
      })),
    );
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// Words of one page whose boxes cross: texts drawn into each other.
function crossingWords(words) {
  const crossing = [];
  for (let i = 0; i < words.length; i++) {
    for (let j = i + 1; j < words.length; j++) {
      const [a, b] = [words[i], words[j]];
      const across = Math.min(a.xMax, b.xMax) - Math.max(a.xMin, b.xMin);
      const down = Math.min(a.yMax, b.yMax) - Math.max(a.yMin, b.yMin);
      if (across > 0.5 && down > 1) crossing.push(`${a.text} × ${b.text}`);
    }
  }
  return crossing;
}

const call = (page, operation, args = {}) => page.evaluate(([op, a]) => window.tallyhallCall(op, a), [operation, args]);
const money = (amount) => `₹${amount.toFixed(2)}`;

// Rings up one sale of `count` samosas for a customer on the sales screen.
async function ringUp(page, count, customer) {
  const tile = page.getByRole('button', { name: /^(Add )?Samosa to cart/ });
  for (let i = 0; i < count; i++) await tile.click();
  if (!(await page.getByLabel('Name', { exact: true }).isVisible())) await page.locator('.customer-section__header').click();
  await page.getByLabel('Phone', { exact: true }).fill(customer.phone);
  await page.getByLabel('Name', { exact: true }).fill(customer.name);
  await page.keyboard.press('F2');
  await page.getByRole('dialog', { name: 'Invoice Saved' }).getByRole('button', { name: 'Skip (Print Later)' }).click();
}

// The workspace with two sales to Asha (2 and 3 samosas at ₹15) posted from the sales screen.
async function openWithSales(options) {
  const screen = await openSalesScreen(site, options);
  const { page } = screen;
  await call(page, 'addProduct', { fields: { name: 'Samosa', price: 15 } });
  await page.getByRole('button', { name: 'Refresh products and data' }).click();
  await ringUp(page, 2, { name: 'Asha', phone: '9876543210' });
  await ringUp(page, 3, { name: 'Asha', phone: '9876543210' });
  return openAccounts(screen);
}

// Changing the chart and closing the year are the administrator's: the back office is
// opened by the owner, signed in.
async function openAccounts(screen) {
  await screen.page.goto(`${site.url}/accounts`);
  await screen.page.getByRole('heading', { name: 'Accounts Dashboard' }).waitFor();
  await signInAsOwner(screen.page);
  return screen;
}

const tab = (page, name) => page.getByRole('tab', { name, exact: true }).click();

describe('the back office', () => {
  test('shows the sales of the till in the day book, trial balance, profit and loss and balance sheet, and exports them', async () => {
    const { context, page, errors } = await openWithSales();
    const fy = await call(page, 'periodPreset', { preset: 'fy' });

    await tab(page, 'Day Book');
    const dayBook = await call(page, 'getDayBook', { range: fy.range });
    assert.equal(dayBook.length, 2);
    await page.getByText('2 vouchers · total turnover ₹75.00').waitFor();
    for (const voucher of dayBook) await page.getByText(voucher.number, { exact: true }).waitFor();
    const dayBookPdf = await pdfText(await downloadOf(page, () => page.getByRole('button', { name: 'PDF' }).click()));
    assert.match(dayBookPdf, /Day Book/);
    assert.match(dayBookPdf, new RegExp(dayBook[0].number));
    const dayBookBook = await downloadOf(page, () => page.getByRole('button', { name: 'Excel' }).click());
    const fyDates = `${fy.range.from}-to-${fy.range.to}`;
    assert.equal(dayBookBook.name, `day-book-${fyDates}.xlsx`);
    const dayBookSheets = await workbookSheets(dayBookBook);
    assert.deepEqual(Object.keys(dayBookSheets), ['Day Book']);
    assert.deepEqual(dayBookSheets['Day Book'][3], ['Date', 'Type', 'Voucher #', 'Side', 'Ledger', 'Amount', 'Narration']);

    await tab(page, 'Trial Balance');
    const trial = await call(page, 'getTrialBalance', { range: fy.range });
    const totals = page.locator('tfoot tr');
    await totals.getByText(money(trial.debit_total)).first().waitFor();
    assert.equal(trial.debit_total, trial.credit_total);
    await page.getByText('Balanced', { exact: true }).waitFor();
    // The customer breakdown of the sales ledger: both sales are Asha's; Escape closes it.
    await page.getByRole('row', { name: /^Sales A\/c/ }).click();
    await page.getByRole('cell', { name: 'Asha (2×)', exact: true }).waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('cell', { name: 'Asha (2×)', exact: true }).waitFor({ state: 'detached' });
    const trialFile = await downloadOf(page, () => page.getByRole('button', { name: 'Excel' }).click());
    const trialSheets = await workbookSheets(trialFile);
    assert.deepEqual(trialSheets['Trial Balance'][3], ['Ledger', 'Group', 'Debit Total', 'Credit Total', 'Net Debit', 'Net Credit']);
    assert.deepEqual(trialSheets['Trial Balance'].at(-1), ['TOTALS', null, null, null, trial.debit_total, trial.credit_total]);
    const trialPdf = await downloadOf(page, () => page.getByRole('button', { name: 'PDF' }).click());
    assert.equal(trialPdf.name, `trial-balance-${fyDates}.pdf`);
    assert.match(await pdfText(trialPdf), /Trial Balance[\s\S]*Sales A\/c[\s\S]*TOTALS/);

    await tab(page, 'Profit & Loss');
    const pl = await call(page, 'getProfitAndLoss', { range: fy.range });
    assert.equal(pl.net_profit, 75);
    await page.getByText(`Net Profit: ${money(pl.net_profit)}`, { exact: true }).waitFor();
    await page.getByText('Margin: 100.0%').waitFor();
    const plBook = await workbookSheets(await downloadOf(page, () => page.getByRole('button', { name: 'Excel' }).click()));
    assert.deepEqual(plBook['P&L'][3], ['Section', 'Group', 'Ledger', 'Amount']);
    assert.deepEqual(plBook['P&L'].at(-1), ['Net Profit', null, null, 75]);
    const plPdf = await pdfText(await downloadOf(page, () => page.getByRole('button', { name: 'PDF' }).click()));
    assert.match(plPdf, /Profit & Loss Statement[\s\S]*INCOME[\s\S]*NET PROFIT/);

    await tab(page, 'Balance Sheet');
    const sheet = await call(page, 'getBalanceSheet', {});
    await page.getByText('Books balance ✓').waitFor();
    await page.getByText(`Assets: ${money(sheet.total_left)}`).waitFor();
    const bsFile = await downloadOf(page, () => page.getByRole('button', { name: 'PDF' }).click());
    assert.match(bsFile.name, /^balance-sheet-as-of-\d{4}-\d{2}-\d{2}\.pdf$/);
    assert.match(await pdfText(bsFile), /Balance Sheet[\s\S]*Liabilities & Equity[\s\S]*Retained P&L[\s\S]*Total Assets/);
    const bsBook = await workbookSheets(await downloadOf(page, () => page.getByRole('button', { name: 'Excel' }).click()));
    assert.deepEqual(bsBook['Balance Sheet'].at(-1), ['TOTAL LIAB+EQ', null, null, sheet.total_right]);

    await tab(page, 'Ledger Statement');
    await page.getByLabel('Ledger', { exact: true }).selectOption({ label: 'Sales A/c' });
    await page.getByText('TOTALS →').waitFor();
    const ledgerBook = await downloadOf(page, () => page.getByRole('button', { name: 'Excel' }).click());
    // The ledger's name as written, its slash (which no path may hold) as a dash.
    assert.equal(ledgerBook.name, `ledger-Sales-A-c-${fyDates}.xlsx`);
    const [ledgerRows] = Object.values(await workbookSheets(ledgerBook));
    assert.deepEqual(ledgerRows.slice(0, 2).map((cells) => cells[0]), ['Ledger: Sales A/c', 'Group: Sales Accounts']);
    assert.deepEqual(ledgerRows[4], ['Date', 'Voucher', 'Type', 'Particulars', 'Debit', 'Credit', 'Running Balance']);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('enters a voucher by hand with auto-balance, refuses bad totals and keeps a sale\'s voucher from deletion', async () => {
    const { context, page, errors } = await openWithSales();
    await tab(page, 'Vouchers');
    await page.getByText('2 entries · double-entry validated').waitFor();

    await page.getByRole('button', { name: /^Sales Cr Sales/ }).click();
    const form = page.getByRole('dialog', { name: 'New Sales Voucher' });
    const amount = (row) => form.getByLabel(`Amount of row ${row}`);
    // Auto-balance adds the Cash credit row at once; it follows the debits and other credits.
    assert.equal(await amount(3).inputValue(), '0');
    assert.equal(await amount(3).getAttribute('readonly'), '');
    // Nothing typed yet is no balanced voucher.
    await form.getByText('Enter the amounts').waitFor();
    assert.equal(await form.getByText('✓ Balanced').count(), 0);
    await amount(1).fill('500');
    assert.equal(await amount(3).inputValue(), '500');
    await amount(2).fill('500');
    assert.equal(await amount(3).inputValue(), '0');
    await form.getByText('✓ Balanced').waitFor();
    // Enter on an amount before the last moves on to the next row's side and saves nothing;
    // Tab does the same; Enter on the last amount adds a line.
    const focused = () => page.evaluate(() => document.activeElement?.getAttribute('aria-label'));
    await amount(1).press('Enter');
    assert.equal(await focused(), 'Side of row 2');
    await amount(2).press('Enter');
    assert.equal(await focused(), 'Side of row 3');
    assert.equal(await form.isVisible(), true);
    assert.equal((await call(page, 'getVouchers')).length, 2);
    await amount(2).focus();
    await page.keyboard.press('Tab');
    assert.equal(await page.evaluate(() => document.activeElement?.getAttribute('aria-label')), 'Side of row 3');
    await amount(3).press('Enter');
    await form.getByLabel('Side of row 4').waitFor();
    await form.getByLabel('Narration').fill('Counter sale');
    await form.getByRole('button', { name: 'Save Voucher' }).click();
    await form.waitFor({ state: 'detached' });
    const saved = (await call(page, 'getVouchers'))[0];
    assert.deepEqual(
      saved.entries.map((e) => [e.type, e.ledger_id, e.amount]),
      [['debit', 'led-cash', 500], ['credit', 'led-sales', 500]],
    );
    assert.equal(saved.source, 'manual');

    // Without auto-balance the footer shows the difference and saving is refused in the error line.
    await page.getByRole('button', { name: /^Journal Free-form/ }).click();
    const journal = page.getByRole('dialog', { name: 'New Journal Voucher' });
    await journal.getByLabel('Auto-balance with Cash').uncheck();
    await journal.getByLabel('Ledger of row 1').selectOption({ label: 'Purchase A/c' });
    await journal.getByLabel('Amount of row 1').fill('100');
    await journal.getByLabel('Side of row 2').selectOption('credit');
    await journal.getByLabel('Ledger of row 2').selectOption({ label: 'Cash A/c' });
    await journal.getByLabel('Amount of row 2').fill('90');
    await journal.getByText('Diff 10.00').waitFor();
    await journal.getByRole('button', { name: 'Save Voucher' }).click();
    await journal.getByRole('alert').filter({ hasText: 'Debit (100.00) ≠ Credit (90.00)' }).waitFor();
    await page.keyboard.press('Escape');
    await journal.waitFor({ state: 'detached' });

    // A sale's voucher: the dialog only informs, nothing is deleted.
    const posVoucher = (await call(page, 'getVouchers')).find((v) => v.source === 'pos');
    const row = (number) => page.locator('.acc-voucher', { hasText: number });
    await row(posVoucher.number).getByRole('button', { name: new RegExp(posVoucher.number) }).click();
    await row(posVoucher.number).getByRole('button', { name: 'Delete', exact: true }).click();
    const refusal = page.getByRole('dialog', { name: 'POS-linked voucher' });
    await refusal.getByText(`${posVoucher.number} was auto-posted from a POS sale.`, { exact: false }).waitFor();
    await refusal.getByRole('button', { name: 'Got it' }).click();
    assert.equal((await call(page, 'getVouchers')).length, 3);

    // The hand-made voucher goes after confirmation.
    await row(saved.number).getByRole('button', { name: new RegExp(saved.number) }).click();
    await row(saved.number).getByRole('button', { name: 'Delete', exact: true }).click();
    const confirm = page.getByRole('dialog', { name: 'Delete voucher?' });
    await confirm.getByText(`This will permanently delete ${saved.number} (SALES)`, { exact: false }).waitFor();
    await confirm.getByRole('button', { name: 'Delete' }).click();
    await page.getByText('2 entries · double-entry validated').waitFor();

    const register = await workbookSheets(await downloadOf(page, () => page.getByRole('button', { name: 'Excel' }).click()));
    assert.deepEqual(Object.keys(register), ['Vouchers', 'Entries']);
    assert.deepEqual(register.Vouchers[0], ['Voucher #', 'Type', 'Date', 'Source', 'Source Ref', 'Narration', 'Total Debit']);
    assert.deepEqual(register.Entries[0], ['Voucher #', 'Type', 'Date', 'Ledger', 'Side', 'Amount', 'Narration']);
    const registerPdf = await downloadOf(page, () => page.getByRole('button', { name: 'PDF' }).click());
    assert.match(registerPdf.name, /^vouchers-\d{4}-\d{2}-\d{2}\.pdf$/);
    assert.match(await pdfText(registerPdf), /Vouchers Register[\s\S]*2 vouchers/);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('closes a year not over yet only after a second confirmation, with its closing journal, and re-opens it', async () => {
    const { context, page, errors, alerts } = await openWithSales({ clockAt: new Date('2026-12-15T06:30:00Z') });
    const before = await call(page, 'getAccountsDashboard');
    const year = before.financial_year;
    assert.deepEqual([year.label, year.to, before.year_over], ['FY 2026-27', '2027-03-31', false]);
    await page.getByRole('button', { name: 'Close & Start New FY' }).click();
    const dialog = page.getByRole('dialog', { name: `Close ${year.label}` });
    await dialog.getByText(`You're about to close ${year.label} (01/04/2026 → 31/03/2027) and start a new fiscal year.`).waitFor();
    await dialog.getByText(`(${before.next_label})`, { exact: false }).waitFor();
    await dialog.getByText(`${year.label} is not over yet: it runs until 31/03/2027.`, { exact: false }).waitFor();
    // The first click only asks again; nothing is closed yet.
    await dialog.getByRole('button', { name: 'Close FY' }).click();
    await dialog.getByText(`Close ${year.label} early, before 31/03/2027?`, { exact: false }).waitFor();
    assert.equal(await dialog.getByRole('button', { name: 'Close FY' }).count(), 0);
    assert.equal((await call(page, 'getAccountsDashboard')).closures.length, 0);
    await dialog.getByRole('button', { name: 'Close early' }).click();
    await page.getByText(`${year.label} closed · closing journal posted. New FY started.`).waitFor();
    await page.getByText('Past closures').waitFor();
    await page.getByText(before.next_label, { exact: true }).waitFor();
    const closing = (await call(page, 'getVouchers')).find((v) => v.narration.startsWith('Closing entries for'));
    assert.equal(closing.narration, `Closing entries for ${year.label} — net profit 75.00`);

    await page.getByRole('button', { name: 'Re-open Last FY' }).click();
    const question = page.getByRole('dialog', { name: 'Re-open the last year' });
    await question.getByText(/^Re-open the most recent FY \(/).waitFor();
    await question.getByRole('button', { name: 'Re-open' }).click();
    await page.getByText('Last FY re-opened.').waitFor();
    assert.deepEqual(alerts, []);
    assert.equal((await call(page, 'getVouchers')).some((v) => v.id === closing.id), false);
    await page.getByText(year.label, { exact: true }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Re-open Last FY' }).count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test("keeps every statement's columns apart for a 60-character name and ₹12,34,56,789.00, under the shop's letterhead", async () => {
    const { context, page, errors } = await openAccounts(await openSalesScreen(site));
    await call(page, 'saveReceiptConfig', { fields: { shop_name: 'Asha Stores', address: 'MG Road, Pune' } });
    const name = 'Shree Ganesh Kirana and General Stores, Wholesale Retail Co.';
    assert.equal(name.length, 60);
    const party = await call(page, 'addLedger', { ledger: { name, group_id: 'grp-indirect-exp' } });
    const entries = [
      { ledger_id: party.id, amount: 123456789, type: 'debit' },
      { ledger_id: 'led-cash', amount: 123456789, type: 'credit' },
    ];
    const fy = await call(page, 'periodPreset', { preset: 'fy' });
    const narration = 'Paid in full for the whole year of supplies, with the transport and loading charges of every delivery';
    await call(page, 'addVoucher', { voucher: { type: 'payment', date: fy.range.from, entries, narration, source: 'manual' } });
    const amount = '12,34,56,789.00';
    for (const [section, before] of [
      ['Day Book', null],
      ['Trial Balance', null],
      ['Profit & Loss', null],
      ['Balance Sheet', null],
      ['Ledger Statement', () => page.getByLabel('Ledger', { exact: true }).selectOption({ label: name })],
    ]) {
      await tab(page, section);
      if (before) await before();
      const file = await downloadOf(page, () => page.getByRole('button', { name: 'PDF' }).click());
      const pages = await pdfWords(file);
      const words = pages.flat();
      assert.deepEqual(pages.map(crossingWords), pages.map(() => []), section);
      // The amount is whole, and the foot numbers the page.
      assert.ok(words.some((word) => /^-?Rs\.-?12,34,56,789\.00$/.test(word.text)), `${section}: ${amount} in ${words.map((w) => w.text).join(' ')}`);
      assert.ok(words.some((word) => word.text === 'Page'), section);
      assert.ok(words.some((word) => word.text === 'Stores'), `${section}: the shop's name at the head`);
      for (const word of words) assert.ok(word.xMax <= 196 * 72 / 25.4 + 0.5, `${section}: ${word.text} past the right margin`);
    }
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('refuses to reset the chart while a voucher uses a ledger of its own, and says which', async () => {
    const { context, page, errors, alerts } = await openAccounts(await openSalesScreen(site));
    const rent = await call(page, 'addLedger', { ledger: { name: 'Rent A/c', group_id: 'grp-indirect-exp' } });
    const entries = [
      { ledger_id: rent.id, amount: 15000, type: 'debit' },
      { ledger_id: 'led-cash', amount: 15000, type: 'credit' },
    ];
    await call(page, 'addVoucher', { voucher: { type: 'payment', date: '2025-04-05', entries, source: 'manual' } });
    await tab(page, 'Groups');
    await page.getByRole('button', { name: 'Reset Chart' }).click();
    await page.getByRole('dialog', { name: 'Reset Chart of Accounts?' }).getByRole('button', { name: 'Reset' }).click();
    // The refusal comes in the application's own dialog, and Enter closes it.
    const refusal = page.getByRole('alertdialog', { name: 'Chart not reset' });
    await refusal
      .getByText(
        'The chart was not reset: 1 voucher uses the ledger Rent A/c, which the default chart does not have. ' +
          'Move its entries to another ledger or delete it first.',
      )
      .waitFor();
    await page.keyboard.press('Enter');
    await refusal.waitFor({ state: 'detached' });
    assert.deepEqual(alerts, []);
    assert.ok((await call(page, 'getLedgers')).some((ledger) => ledger.id === rent.id));
    const trial = await call(page, 'getTrialBalance', { range: {} });
    assert.deepEqual([trial.debit_total, trial.credit_total], [15000, 15000]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('refuses to put a group under one of its own sub-groups, and offers the tabs in a drop-down on a narrow window', async () => {
    const screen = await openSalesScreen(site, { viewport: { width: 700, height: 900 } });
    const { context, page, errors } = await openAccounts(screen);
    const choice = page.getByLabel('Accounts section', { exact: true });
    await choice.selectOption('groups');
    await page.getByRole('heading', { name: 'Groups' }).waitFor();
    await page.getByRole('button', { name: 'Edit Current Assets' }).click();
    const form = page.getByRole('dialog', { name: 'Edit Group' });
    await form.getByLabel('Parent Group').selectOption({ label: 'Cash-in-Hand' });
    await form.getByRole('button', { name: 'Save' }).click();
    await form.getByRole('alert').filter({ hasText: 'A group cannot be placed under itself or under one of its own sub-groups.' }).waitFor();
    const groups = await call(page, 'getGroups');
    assert.equal(groups.find((g) => g.id === 'grp-current-assets').parent_id, null);
    await page.keyboard.press('Escape');
    await form.waitFor({ state: 'detached' });

    // A storage that refuses every write: the group and ledger forms stay open and say so.
    await page.evaluate(() => {
      Storage.prototype.setItem = () => {
        throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
      };
    });
    const refused = 'Not saved: the storage is full. Delete old backups and try again.';
    await page.getByRole('button', { name: 'New Group' }).click();
    const groupForm = page.getByRole('dialog', { name: 'New Group' });
    await groupForm.getByLabel('Name').fill('Shop Fittings');
    await groupForm.getByRole('button', { name: 'Save' }).click();
    await groupForm.getByRole('alert').filter({ hasText: refused }).waitFor();
    await page.keyboard.press('Escape');
    await choice.selectOption('ledgers');
    await page.getByRole('button', { name: 'New Ledger' }).click();
    const ledgerForm = page.getByRole('dialog', { name: 'New Ledger' });
    await ledgerForm.getByLabel('Name').fill('HDFC Bank');
    await ledgerForm.getByRole('button', { name: 'Save' }).click();
    await ledgerForm.getByRole('alert').filter({ hasText: refused }).waitFor();
    const names = (await call(page, 'getLedgers')).map((l) => l.name).concat((await call(page, 'getGroups')).map((g) => g.name));
    assert.equal(names.includes('HDFC Bank') || names.includes('Shop Fittings'), false);
    await page.keyboard.press('Escape');

    await choice.selectOption('products');
    await page.getByRole('region', { name: 'Products' }).waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });
});
