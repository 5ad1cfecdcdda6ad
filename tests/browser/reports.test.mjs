// The sales statistics in Chromium: sales rung up on the sales screen at fixed moments in
// India's time zone, then "/reports" read period by period, searched, refreshed, and its
// documents downloaded and read back with qpdf, pdftotext and openpyxl.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { downloadOf, eventually, pagesInChromium, workbookSheets } from './harness.mjs';
import { openSalesScreen } from './sales_screen.mjs';

const site = pagesInChromium();
const SCREENS = resolve(import.meta.dirname, '../../build/screens');

// Wednesday 5 March 2025, 14:07 in India.
const NOW = '2025-03-05T08:37:00Z';

// The PDF checked by qpdf and its text as pdftotext lays it out, blanks collapsed.
async function pdfText({ name, bytes }) {
  const dir = await mkdtemp(join(tmpdir(), 'report-pdf-'));
  try {
    const path = join(dir, name);
    await writeFile(path, bytes);
    execFileSync('qpdf', ['--check', path]);
    return execFileSync('pdftotext', ['-layout', path, '-']).toString().replace(/ +/g, ' ');
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

describe('the sales statistics', () => {
  let context;
  let page;
  let errors;

  // Four sales by mouse and keyboard: one in January, one six days back (Thursday), and two
  // today, to "Asha" over UPI and to "asha" on credit.
  before(async () => {
    ({ context, page, errors } = await openSalesScreen(site));
    await page.evaluate(() => {
      const call = window.tallyhallCall;
      call('addProduct', { fields: { name: 'Masala Tea', sku: 'BEV-01', price: 20, icon: '☕' } });
      call('addProduct', { fields: { name: 'Samosa', sku: 'SN-02', price: 15, icon: '🥟' } });
      call('addService', { fields: { name: 'Gift Wrap', price: 30 } });
    });
    await page.getByRole('button', { name: 'Refresh products and data' }).click();
    const tile = (name) => page.getByRole('button', { name: new RegExp(`^Add ${name} to cart`) });
    const ringUp = async (at, items, { phone, name, mode }) => {
      await page.clock.setFixedTime(new Date(at));
      for (const item of items) await tile(item).click();
      // The mode first: the customer suggestions that typing opens may cover its buttons.
      await page.getByRole('button', { name: mode, exact: true }).click();
      if (mode === 'Later') await page.getByText(/^Unpaid · /).waitFor();
      if (!(await page.getByLabel('Phone', { exact: true }).isVisible())) await page.locator('.customer-section__header').click();
      await page.getByLabel('Phone', { exact: true }).fill(phone);
      await page.getByLabel('Name', { exact: true }).fill(name);
      await page.keyboard.press('F2');
      await page.getByRole('dialog', { name: 'Invoice Saved' }).getByRole('button', { name: 'Skip (Print Later)' }).click();
      await page.getByText('Cart empty').first().waitFor();
    };
    await ringUp('2025-01-10T06:00:00Z', ['Samosa'], { phone: '9123456780', name: 'Ravi', mode: 'Cash' });
    await ringUp('2025-02-26T18:30:00Z', ['Samosa'], { phone: '9123456780', name: 'Ravi', mode: 'Cash' });
    await ringUp('2025-03-05T04:00:00Z', ['Masala Tea', 'Masala Tea', 'Samosa'], {
      phone: '9876543210',
      name: 'Asha',
      mode: 'UPI',
    });
    await ringUp('2025-03-05T05:00:00Z', ['Gift Wrap'], { phone: '9000000001', name: 'asha', mode: 'Later' });
    await page.clock.setFixedTime(new Date(NOW));
    await page.goto(`${site.url}/reports`);
    await page.getByRole('region', { name: 'Reports' }).getByRole('heading', { name: 'Reports' }).waitFor();
  });
  after(() => context?.close());

  const revenue = () => page.locator('.reports-revenue__amount').textContent();
  const figure = (label) =>
    page.locator('.reports-figure', { has: page.getByText(label, { exact: true }) }).locator('.reports-figure__value').textContent();
  const period = (name) => page.getByRole('group', { name: 'Period' }).getByRole('button', { name, exact: true });
  const view = (name) => page.getByRole('group', { name: 'View' }).getByRole('button', { name, exact: true });

  test('shows the week by default and each period on its button', async () => {
    assert.equal(await period('week').getAttribute('aria-pressed'), 'true');
    // The week starts at local midnight six days back: Thursday's sale counts, January's not;
    // the unpaid sale adds to the revenue but to neither cash nor UPI.
    assert.equal(await revenue(), '₹100.00');
    assert.equal(await figure('Invoices'), '3');
    assert.equal(await figure('Cash'), '₹15.00');
    assert.equal(await figure('UPI'), '₹55.00');
    assert.equal(await page.locator('.reports-revenue .reports-card__note').textContent(), '3 invoices · 5 items sold');
    assert.deepEqual(await page.locator('.reports-chart__label').allTextContents(), ['Thu', 'Fri', 'Sat', 'Sun', 'Mon', 'Tue', 'Wed']);
    assert.equal(await page.locator('.reports-chart__bar').count(), 2);
    assert.equal(await page.locator('.reports-split__caption').textContent(), 'Cash 15%UPI 55%');
    assert.deepEqual(await page.locator('.reports-invoice__number').allTextContents(), ['INV/24-25/0004', 'INV/24-25/0003', 'INV/24-25/0002']);

    await period('today').click();
    await eventually(async () => (await revenue()) === '₹85.00', { message: "today's revenue" });
    assert.deepEqual(await page.locator('.reports-chart__label').allTextContents(), ['Wed']);

    await period('month').click();
    await eventually(async () => (await revenue()) === '₹85.00', { message: "the month's revenue" });
    assert.equal(await page.locator('.reports-chart__label').count(), 30);

    // The year chart has every sale of the year in its month.
    await period('year').click();
    await eventually(async () => (await revenue()) === '₹115.00', { message: "the year's revenue" });
    const labels = await page.locator('.reports-chart__label').allTextContents();
    assert.deepEqual(labels.slice(0, 3), ['Jan', 'Feb', 'Mar']);
    assert.equal(await page.locator('.reports-chart__bar').count(), 3);

    // An invoice opens to its items.
    await page.getByRole('button', { name: /^INV\/24-25\/0003/ }).click();
    const detail = page.locator('.reports-invoice__detail');
    assert.match(await detail.textContent(), /Asha · 9876543210/);
    assert.deepEqual(await detail.locator('tbody tr').first().locator('td').allTextContents(), [
      '☕ Masala Tea', 'BEV-01', '2', '₹20.00', '₹40.00',
    ]);
    assert.deepEqual(errors, []);
  });

  test('search narrows the invoices, products and customers it matches', async () => {
    await period('week').click();
    const search = page.getByPlaceholder('Search invoice #, customer, phone, or item…');
    await search.fill('ASHA ');
    await page.getByRole('heading', { name: 'Search Results (2)' }).waitFor();
    await search.fill('zzz');
    await page.getByText('No invoices match “zzz”.').waitFor();
    await search.fill('bev');
    await page.getByRole('heading', { name: 'Search Results (1)' }).waitFor();

    await view('Products').click();
    await page.getByRole('heading', { name: 'Product Breakdown' }).waitFor();
    assert.deepEqual(await page.locator('.reports-table tbody tr td:nth-child(2)').allTextContents(), ['☕ Masala Tea']);
    await page.getByRole('button', { name: 'Clear search' }).click();
    // By revenue, equal revenues in the order first sold; then by name.
    assert.deepEqual(await page.locator('.reports-table tbody tr td:nth-child(2)').allTextContents(), [
      '☕ Masala Tea', 'Gift Wrap', '🥟 Samosa',
    ]);
    await page.getByRole('group', { name: 'Sort' }).getByRole('button', { name: 'Name' }).click();
    assert.deepEqual(await page.locator('.reports-table tbody tr td:nth-child(2)').allTextContents(), [
      'Gift Wrap', '☕ Masala Tea', '🥟 Samosa',
    ]);
    assert.equal(await figure('Top Seller'), '☕ Masala Tea');  // 2 units, sold before the samosas' 2
    assert.equal(await figure('Top Revenue'), '₹40.00');
    assert.equal(await page.locator('.reports-table tfoot').textContent(), 'Total5₹100.00100%');

    // Names compared as written: "Asha" and "asha" are two customers. The ledger has no
    // period buttons.
    await view('Ledger').click();
    await page.getByRole('heading', { name: 'Customer Ledger' }).waitFor();
    assert.equal(await page.getByRole('group', { name: 'Period' }).count(), 0);
    assert.deepEqual(await page.locator('.reports-customer__name').allTextContents(), ['Asha', 'asha', 'Ravi']);
    await page.getByPlaceholder('Search invoice #, customer, phone, or item…').fill('9000');
    await eventually(async () => (await page.locator('.reports-customer__name').count()) === 1, { message: 'one customer' });
    await page.getByRole('button', { name: /^asha/ }).click();
    assert.match(await page.locator('.reports-customer__invoice').textContent(), /INV\/24-25\/0004\s*05\/03\/2025 10:30\s*Pay Later\s*₹30\.00/);
    await page.getByRole('button', { name: 'Clear search' }).click();
    assert.deepEqual(errors, []);
  });

  test('downloads the view\'s PDF and workbook', async () => {
    await view('Overview').click();
    await period('week').click();
    const pdf = await downloadOf(page, () => page.getByRole('button', { name: 'PDF', exact: true }).click());
    assert.equal(pdf.name, 'billing-report-week.pdf');
    const text = await pdfText(pdf);
    for (const expected of ['Billing Report', 'Period: Week', 'Revenue Rs.100.00', 'INV/24-25/0003', 'Asha', 'Rs.55.00', 'Qty: 2 @Rs.20.00']) {
      assert.ok(text.includes(expected), `${expected} in\n${text}`);
    }
    assert.ok(!text.includes('₹'));

    const book = await workbookSheets(await downloadOf(page, () => page.getByRole('button', { name: 'Excel', exact: true }).click()));
    assert.deepEqual(Object.keys(book), ['Summary', 'Billing Transactions', 'Line Items']);
    assert.deepEqual(book.Summary[4], ['Revenue', 100]);
    assert.deepEqual(book['Billing Transactions'][1], ['INV/24-25/0004', '05/03/2025 10:30', 'asha', '9000000001', 1, 30, 0, 30, 'Pay Later']);

    await view('Products').click();
    const products = await downloadOf(page, () => page.getByRole('button', { name: 'Excel', exact: true }).click());
    assert.equal(products.name, 'product-report-week.xlsx');
    const sheets = await workbookSheets(products);
    assert.deepEqual(sheets['Product Breakdown'][1], ['Masala Tea', 'BEV-01', 2, 40, 20, 40, 1]);

    await view('Ledger').click();
    const ledger = await downloadOf(page, () => page.getByRole('button', { name: 'PDF', exact: true }).click());
    assert.equal(ledger.name, 'customer-ledger-2025-03-05.pdf');
    assert.ok((await pdfText(ledger)).includes('3 customers'));
    assert.deepEqual(errors, []);
  });

  test('shows a sale made elsewhere after a refresh', async () => {
    await view('Overview').click();
    await period('today').click();
    await page.evaluate(() => {
      const [sale] = window.tallyhallCall('getTransactions');
      window.tallyhallCall('addTransaction', { sale: { ...sale, invoice_number: 'INV-0099', total: 15 } });
    });
    await page.getByRole('button', { name: 'Refresh report data' }).click();
    await eventually(async () => (await revenue()) === '₹100.00', { message: 'the refreshed revenue' });
    assert.deepEqual(errors, []);
  });

  test('looks right in both themes', async () => {
    await mkdir(SCREENS, { recursive: true });
    // Tall enough for a whole view: only the page's main area scrolls.
    await page.setViewportSize({ width: 1400, height: 1900 });
    for (const theme of ['dark', 'light']) {
      await page.evaluate((value) => localStorage.setItem('tl-theme', value), theme);
      await page.reload();
      await page.getByRole('region', { name: 'Reports' }).getByRole('heading', { name: 'Reports' }).waitFor();
      await period('week').click();
      await page.screenshot({ path: join(SCREENS, `reports-overview-${theme}.png`), fullPage: true });
      await view('Products').click();
      await page.screenshot({ path: join(SCREENS, `reports-products-${theme}.png`), fullPage: true });
      await view('Ledger').click();
      await page.getByRole('button', { name: /^Asha/ }).click();
      await page.screenshot({ path: join(SCREENS, `reports-ledger-${theme}.png`), fullPage: true });
      await view('Overview').click();
    }
    assert.deepEqual(errors, []);
  });
});

test('an empty shop shows zeros, the empty texts and no downloads', async () => {
  const { context, page, errors } = await openSalesScreen(site);
  await page.goto(`${site.url}/reports`);
  await page.getByText('No activity this period').waitFor();
  await page.getByText('Make a sale in the POS to see reports here.').waitFor();
  assert.equal(await page.locator('.reports-revenue__amount').textContent(), '₹0.00');
  assert.equal(await page.getByRole('button', { name: 'PDF' }).count(), 0);
  assert.equal(await page.getByRole('heading', { name: 'Recent Invoices' }).count(), 0);
  await page.getByRole('button', { name: 'Products', exact: true }).click();
  await page.getByText('No sales recorded for this period. Try a different time range.').waitFor();
  await page.getByRole('button', { name: 'Ledger', exact: true }).click();
  await page.getByText('No transactions yet').waitFor();
  assert.equal(await page.getByRole('button', { name: 'Excel' }).count(), 0);
  assert.deepEqual(errors, []);
  await context.close();
});
