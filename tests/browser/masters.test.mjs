// The products, services and customers masters of the back-office workspace in a real
// Chromium against the built pages: catalogue files imported, merged and exported, a product
// with opening stock, bad files, and the customer directory with its files.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { describe, test } from 'node:test';
import { collectPageErrors, downloadOf, eventually, pagesInChromium } from './harness.mjs';

const BOM = '\uFEFF';
const SHOTS = resolve(import.meta.dirname, '../../build/screenshots');
const DEVANAGARI = ['समोसा', 'जलेबी', 'कचौरी', 'लस्सी', 'पकौड़ा'];
const ICONS = ['🍩', '🥪', '🥭', '☕', '🥟'];

const site = pagesInChromium();

async function openWorkspace() {
  const context = await site.newContext({ viewport: { width: 1400, height: 900 }, timezoneId: 'Asia/Kolkata', acceptDownloads: true });
  await context.addInitScript(() => delete window.showSaveFilePicker);
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  // Confirmations are answered by each test; an unexpected one is accepted and kept.
  const confirms = [];
  let answer = true;
  page.on('dialog', (dialog) => {
    confirms.push(dialog.message());
    void (answer ? dialog.accept() : dialog.dismiss());
  });
  await page.goto(`${site.url}/accounts`);
  await page.getByRole('tab', { name: 'Products' }).waitFor();
  await page.waitForFunction(() => typeof window.tallyhallCall === 'function');
  return { context, page, errors, confirms, answerConfirms: (yes) => (answer = yes) };
}

const call = (page, operation, args = {}) => page.evaluate(([op, a]) => window.tallyhallCall(op, a), [operation, args]);

function quoted(text) {
  return /[",\r\n]/.test(text) ? `"${text.replaceAll('"', '""')}"` : text;
}

// 2,000 rows: Devanagari and Latin names, commas and quotes inside quoted fields, CR LF line
// ends, and one description with a quoted line break, which splits its row in two.
function bigCatalogue() {
  const lines = ['SKU,Name,Price,Icon,Description'];
  for (let i = 1; i <= 2000; i++) {
    const name = i % 5 === 0 ? `${DEVANAGARI[i % DEVANAGARI.length]} ${i}` : `Snack ${i}, "special"`;
    const description = i === 1500 ? 'first line\nsecond line' : `Tray of ${i}, fresh`;
    lines.push([`SN-${i}`, quoted(name), quoted(`₹${(i * 1.25).toFixed(2)}`), ICONS[i % ICONS.length], quoted(description)].join(','));
  }
  return BOM + lines.join('\r\n') + '\r\n';
}

async function chooseFile(page, name, content, mimeType = 'text/csv') {
  const buffer = typeof content === 'string' ? Buffer.from(content, 'utf8') : content;
  await page.locator('input[type="file"]').setInputFiles({ name, mimeType, buffer });
  await page.getByRole('dialog', { name: 'Import Preview' }).waitFor();
}

async function previewFigures(page) {
  const dialog = page.getByRole('dialog', { name: 'Import Preview' });
  const figure = async (label) => Number(await dialog.locator('.import-preview__counter', { hasText: label }).locator('dd').textContent());
  const issues = await dialog.locator('.import-preview__issues li').allTextContents();
  return { added: await figure('New'), updated: await figure('Updates'), errors: await figure('Errors'), issues };
}

const fields = (items) => items.map(({ name, sku, price, icon, description }) => ({ name, sku, price, icon, description }));

function shoot(page, name) {
  mkdirSync(SHOTS, { recursive: true });
  return page.screenshot({ path: join(SHOTS, `${name}.png`) });
}

describe('the products master', () => {
  test('imports 2,000 rows, merges a second file, and the sales screen shows them', async () => {
    const { context, page, errors } = await openWorkspace();
    await page.getByRole('tab', { name: 'Products' }).click();
    await page.getByText('No products yet. Add your first product above.').waitFor();
    assert.equal(await page.getByRole('button', { name: 'Export CSV' }).isDisabled(), true);

    await chooseFile(page, 'catalogue.csv', bigCatalogue());
    assert.deepEqual(await previewFigures(page), { added: 2000, updated: 0, errors: 1, issues: ['Row 1502: missing name'] });
    assert.equal(await call(page, 'getProducts').then((items) => items.length), 0, 'nothing is stored before the confirmation');
    await shoot(page, 'products-import-preview');
    await page.getByRole('button', { name: 'Import', exact: true }).click();
    await page.getByText('Imported — 2000 added, 0 updated').waitFor();
    await page.getByText('2000 products · inventory + finance tracking').waitFor();

    const stored = await call(page, 'getProducts');
    assert.deepEqual(fields([stored[0], stored[4], stored[1499]]), [
      { name: 'Snack 1, "special"', sku: 'SN-1', price: 1.25, icon: '🥪', description: 'Tray of 1, fresh' },
      { name: 'समोसा 5', sku: 'SN-5', price: 6.25, icon: '🍩', description: 'Tray of 5, fresh' },
      { name: 'समोसा 1500', sku: 'SN-1500', price: 1875, icon: '🍩', description: 'first line' },
    ]);

    // A product with stock, then a second file merged: a matched SKU in other letter case
    // updates the item and keeps its stock.
    await call(page, 'updateProduct', { id: stored[1].id, fields: { track_stock: true, current_qty: 7, cost_price: 1 } });
    await chooseFile(
      page,
      'more.csv',
      'sku,name,price\r\nsn-2,Snack 2 large,"1,250.50"\r\nNEW-1,लस्सी मीठी,45\r\nNEW-2,Broken,abc\r\n',
    );
    assert.deepEqual(await previewFigures(page), { added: 1, updated: 1, errors: 1, issues: ['Row 4: invalid price "abc" (write the amount in digits, such as 1250.50)'] });
    await page.getByRole('button', { name: 'Import', exact: true }).click();
    await page.getByText('Imported — 1 added, 1 updated').waitFor();
    const merged = await call(page, 'getProducts');
    assert.equal(merged.length, 2001);
    assert.deepEqual(
      { ...fields([merged[1]])[0], current_qty: merged[1].current_qty },
      { name: 'Snack 2 large', sku: 'sn-2', price: 1250.5, icon: '📦', description: '', current_qty: 7 },
    );
    await shoot(page, 'products-list');

    // The sales screen reads the catalogue when it opens.
    await page.goto(`${site.url}/pos`);
    await page.locator('.catalogue-section[aria-label="Products"] .catalogue-section__count').filter({ hasText: '2001' }).waitFor();
    await page.getByRole('searchbox', { name: 'Search by name or SKU' }).fill('लस्सी मीठी');
    await page.getByRole('button', { name: 'Add लस्सी मीठी to cart, ₹45.00' }).waitFor();
    await page.getByRole('searchbox', { name: 'Search by name or SKU' }).fill('');
    await page.locator('.catalogue-section__count', { hasText: /^2001$/ }).waitFor();
    await shoot(page, 'pos-with-imported-catalogue');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('an exported file imports back to the same catalogue', async () => {
    const first = await openWorkspace();
    await first.page.getByRole('tab', { name: 'Products' }).click();
    await chooseFile(first.page, 'catalogue.csv', bigCatalogue());
    await first.page.getByRole('button', { name: 'Import', exact: true }).click();
    await first.page.getByText('Imported — 2000 added, 0 updated').waitFor();
    const exported = await downloadOf(first.page, () => first.page.getByRole('button', { name: 'Export CSV' }).click());
    assert.match(exported.name, /^products-\d{4}-\d{2}-\d{2}-\d{2}-\d{2}-\d{2}\.csv$/);
    assert.equal(exported.bytes.subarray(0, 3).toString('hex'), 'efbbbf');
    await first.page.getByText('Exported 2000 products').waitFor();
    const before = await call(first.page, 'getProducts');
    await first.context.close();

    const second = await openWorkspace();
    await second.page.getByRole('tab', { name: 'Products' }).click();
    await chooseFile(second.page, exported.name, exported.bytes);
    assert.deepEqual(await previewFigures(second.page), { added: 2000, updated: 0, errors: 0, issues: [] });
    await second.page.getByRole('button', { name: 'Import', exact: true }).click();
    await second.page.getByText('Imported — 2000 added, 0 updated').waitFor();
    assert.deepEqual(fields(await call(second.page, 'getProducts')), fields(before));

    // Replace All with the same file: every item matched, all replaced, stock dropped.
    await chooseFile(second.page, exported.name, exported.bytes);
    await second.page.getByRole('button', { name: 'Replace All' }).first().click();
    await second.page.getByText('⚠️ Delete ALL existing products and import only the CSV rows.').waitFor();
    await second.page.getByRole('dialog', { name: 'Import Preview' }).getByRole('button', { name: 'Replace All' }).last().click();
    const replace = second.page.getByRole('dialog', { name: 'Replace all', exact: true });
    await replace.getByText('This will DELETE all 2000 existing products and replace them with 2000 from the CSV. Continue?').waitFor();
    await replace.getByRole('button', { name: 'Replace', exact: true }).click();
    await second.page.getByText('Replaced — 2000 products imported').waitFor();
    assert.deepEqual(second.confirms, []);
    assert.deepEqual(second.errors, []);
    await second.context.close();
  });

  test('a product with opening stock posts its journal; the form refuses what it must', async () => {
    const { context, page, errors, confirms } = await openWorkspace();
    await page.getByRole('tab', { name: 'Products' }).click();
    await page.getByRole('button', { name: 'Add Product' }).click();
    const form = page.getByRole('dialog', { name: 'Add Product' });
    await form.getByRole('button', { name: 'Save' }).click();
    await form.getByText('⚠️ Product name is required.').waitFor();
    await form.getByPlaceholder('Product name').fill('Basmati Rice');
    assert.equal(await form.getByRole('alert').count(), 0, 'typing the name clears the error');
    await form.getByPlaceholder('0.00').first().fill('-1');
    await form.getByRole('button', { name: 'Save' }).click();
    await form.getByText('⚠️ Selling price cannot be negative.').waitFor();
    await form.getByPlaceholder('0.00').first().fill('40');
    await form.getByLabel('Track stock & finance').check();
    await form.getByRole('button', { name: 'Save' }).click();
    await form.getByText('⚠️ Cost price is required when stock tracking is on (used for COGS & margins).').waitFor();
    await form.getByLabel('Opening Qty *').fill('10');
    await form.getByLabel('Cost Price *').fill('25.5');
    await form.getByText('Opening stock value: ₹255.00').waitFor();
    await form.getByText("A journal voucher will be posted to Stock-in-Hand (Dr) and Owner's Capital (Cr).").waitFor();
    await form.getByLabel('Barcode').fill(' 8901234567890 ');
    await form.getByRole('button', { name: '🥭' }).click();
    assert.equal(await form.getByLabel('Icon on the sales screen').textContent(), '🥭');
    await shoot(page, 'product-form');
    await form.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Product saved · Stock-in-Hand journal posted').waitFor();

    const [rice] = await call(page, 'getProducts');
    assert.deepEqual(
      { icon: rice.icon, opening_qty: rice.opening_qty, current_qty: rice.current_qty, cost_price: rice.cost_price, barcode: rice.barcode },
      { icon: '🥭', opening_qty: 10, current_qty: 10, cost_price: 25.5, barcode: '8901234567890' },
    );
    const vouchers = await call(page, 'getVouchers');
    assert.equal(vouchers.length, 1);
    assert.equal(vouchers[0].source_ref, `opening:${rice.id}`);
    assert.deepEqual(vouchers[0].entries.map((e) => [e.ledger_id, e.amount, e.type]), [
      ['led-stock', 255, 'debit'],
      ['led-capital', 255, 'credit'],
    ]);
    await page.getByText('Stock: 10 · Cost: ₹25.50').waitFor();

    // Edit: the current quantity, the margin; nothing more is posted.
    await page.getByRole('button', { name: 'Edit Basmati Rice' }).click();
    const edit = page.getByRole('dialog', { name: 'Edit Product' });
    assert.equal(await edit.getByLabel('Barcode').inputValue(), '8901234567890');
    await edit.getByLabel('Current Qty').fill('0');
    await edit.getByLabel('Low-stock alert (optional)').fill('5');
    await edit.getByText('Margin: ₹14.50 · 36.3%').waitFor();
    await edit.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Product saved', { exact: true }).waitFor();
    await page.locator('.master-row .stock-badge', { hasText: 'OUT' }).waitFor();
    assert.equal((await call(page, 'getVouchers')).length, 1);

    // A barcode names one item: another product with it is refused, naming the one that has it.
    await page.getByRole('button', { name: 'Add Product' }).click();
    const twin = page.getByRole('dialog', { name: 'Add Product' });
    await twin.getByPlaceholder('Product name').fill('Brown Rice');
    await twin.getByLabel('Barcode').fill('8901234567890');
    await twin.getByRole('button', { name: 'Save' }).click();
    await twin
      .getByText('⚠️ Barcode "8901234567890" is already used by the product "Basmati Rice". Give this item another barcode, or leave it empty.')
      .waitFor();
    await twin.getByRole('button', { name: 'Close' }).click();
    await twin.waitFor({ state: 'detached' });
    assert.equal((await call(page, 'getProducts')).length, 1);

    await page.getByRole('button', { name: 'Delete Basmati Rice' }).click();
    const question = page.getByRole('dialog', { name: 'Delete product' });
    await question.getByText('Delete "Basmati Rice"?').waitFor();
    await question.getByRole('button', { name: 'Delete', exact: true }).click();
    await page.getByText('Deleted Basmati Rice').waitFor();
    assert.deepEqual(confirms, []);
    assert.equal((await call(page, 'getVouchers')).length, 1, 'deleting leaves the books alone');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the product form and the import take GST rate, HSN code, unit and supply, checked by the core', async () => {
    const { context, page, errors } = await openWorkspace();
    await page.getByRole('tab', { name: 'Products' }).click();
    await page.getByRole('button', { name: 'Add Product' }).click();
    const form = page.getByRole('dialog', { name: 'Add Product' });
    await form.getByPlaceholder('Product name').fill('Toned Milk');
    await form.getByPlaceholder('0.00').first().fill('56');
    await form.getByLabel(/^GST Rate/).fill('5');
    await form.getByLabel('HSN Code').fill('04011');
    await form.getByLabel('Unit').selectOption('LTR');
    await form.getByRole('button', { name: 'Save' }).click();
    await form.getByText('⚠️ An HSN/SAC code has 4, 6 or 8 digits; "04011" has 5.').waitFor();
    await form.getByLabel('HSN Code').fill('0401');
    await form.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Product saved', { exact: true }).waitFor();
    await page.getByText('SKU: — · GST 5% · HSN 0401 · LTR').waitFor();
    const [milk] = await call(page, 'getProducts');
    assert.deepEqual([milk.tax_rate, milk.hsn, milk.unit, milk.supply_kind], [5, '0401', 'LTR', 'taxable']);

    // An exempt item carries no rate: refused with one, stored at 0 without.
    await page.getByRole('button', { name: 'Edit Toned Milk' }).click();
    const edit = page.getByRole('dialog', { name: 'Edit Product' });
    assert.equal(await edit.getByLabel('HSN Code').inputValue(), '0401');
    await edit.getByLabel('Supply').selectOption('exempt');
    await edit.getByRole('button', { name: 'Save' }).click();
    await edit.getByText('⚠️ A nil-rated, exempt or non-GST item carries no GST: make its rate 0, or choose Taxable.').waitFor();
    await edit.getByLabel(/^GST Rate/).fill('');
    await edit.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Product saved', { exact: true }).waitFor();
    await page.getByText('SKU: — · Exempt · HSN 0401 · LTR').waitFor();
    assert.equal((await call(page, 'getProducts'))[0].tax_rate, 0);

    // A file's GST columns are imported; a column the import does not read is named.
    await chooseFile(page, 'dairy.csv', 'Name,Price,GST Rate,HSN/SAC,Unit,Opening Stock\nPaneer,90,5%,0406,kgs,12\n');
    await page.getByTestId('import-ignored').filter({ hasText: 'Not imported: Opening Stock.' }).waitFor();
    await page.getByRole('dialog', { name: 'Import Preview' }).getByRole('button', { name: 'Import' }).click();
    await page.getByText('SKU: — · GST 5% · HSN 0406 · KGS').waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('bad files get a clear message and store nothing', async () => {
    const { context, page, errors } = await openWorkspace();
    await page.getByRole('tab', { name: 'Products' }).click();
    const png = Buffer.from('89504e470d0a1a0a0000000d49484452000000010000000108060000001f15c489', 'hex');
    const cases = [
      ['picture.png', png, 'image/png', ['Failed to read file: the file is not CSV text (UTF-8)']],
      ['empty.csv', BOM + '\r\n  \r\n', 'text/csv', ['File is empty.']],
      ['header.csv', 'SKU,Title,Cost\r\nA,B,1', 'text/csv', ["Header must contain 'Name' and 'Price' columns."]],
      ['only-header.csv', 'SKU,Name,Price,Icon,Description', 'text/csv', ['No valid product rows found.']],
      ['widths.csv', 'A-1,Only a name\r\nA-2\r\n,,5\r\nA-3,Tea,₹12,☕,ok,extra', 'text/csv', ['Row 1: missing price', 'Row 2: missing name', 'Row 3: missing name']],
      [
        'numbers.csv',
        'Name,Price\r\nTea,abc\r\nCoffee,-3\r\nBun,\r\nVada,1e3\r\nIdli,3/4',
        'text/csv',
        ['Row 2: invalid price "abc"', 'Row 3: invalid price "-3"', 'Row 4: missing price', 'Row 5: invalid price "1e3"', 'Row 6: invalid price "3/4"'].map(
          (issue) => (issue.endsWith('"') ? `${issue} (write the amount in digits, such as 1250.50)` : issue),
        ),
      ],
    ];
    for (const [name, content, mimeType, issues] of cases) {
      await chooseFile(page, name, content, mimeType);
      const figures = await previewFigures(page);
      assert.deepEqual(figures.issues, issues, name);
      const confirm = page.getByRole('dialog', { name: 'Import Preview' }).getByRole('button', { name: 'Import', exact: true });
      if (name === 'widths.csv') {
        // The good row of the file is still offered; the others are listed as skipped.
        assert.equal(figures.added, 1);
        await shoot(page, 'products-import-issues');
      } else {
        assert.equal(await confirm.isDisabled(), true, name);
      }
      await page.getByRole('button', { name: 'Cancel' }).click();
    }
    assert.deepEqual(await call(page, 'getProducts'), []);

    // Thousands of bad rows: the first 50 are listed, the rest counted.
    await chooseFile(page, 'many.csv', 'Name,Price\r\n' + Array.from({ length: 120 }, (_, i) => `Item ${i},x`).join('\r\n'));
    const dialog = page.getByRole('dialog', { name: 'Import Preview' });
    assert.equal(await dialog.locator('.import-preview__issues li').count(), 50);
    await dialog.getByText('…and 70 more').waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the services master', () => {
  test('adds, templates and deletes without stock', async () => {
    const { context, page, errors } = await openWorkspace();
    await page.getByRole('tab', { name: 'Services' }).click();
    await page.getByText('No services yet. Add your first service above.').waitFor();
    const template = await downloadOf(page, () => page.getByRole('button', { name: 'Download template' }).click());
    assert.equal(template.name, 'services-template.csv');
    assert.equal(
      template.bytes.toString('utf8'),
      BOM + 'SKU,Name,Price,Icon,Description\r\nSVC-001,Haircut,200.00,💇,Includes wash\r\nSVC-002,Repair,500.00,🔧,Standard repair',
    );
    await chooseFile(page, template.name, template.bytes);
    await page.getByRole('button', { name: 'Import', exact: true }).click();
    await page.getByText('Imported — 2 added, 0 updated').waitFor();

    await page.getByRole('button', { name: 'Add Service' }).click();
    const form = page.getByRole('dialog', { name: 'Add Service' });
    await form.getByRole('button', { name: 'Save' }).click();
    assert.equal(await form.isVisible(), true, 'a service without a name keeps the form open');
    assert.equal(await form.getByRole('alert').count(), 0);
    await form.getByPlaceholder('Service name').fill('Gift Wrap');
    await form.getByPlaceholder('0.00').fill('30');
    assert.equal(await form.getByText('Track stock & finance').count(), 0);
    await form.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Service saved').waitFor();
    await page.getByText('3 services · posted to Service Income (Direct Incomes)').waitFor();
    await shoot(page, 'services-list');
    const [wrap] = (await call(page, 'getServices')).slice(-1);
    assert.equal(wrap.icon, '🛠️');
    assert.equal('track_stock' in wrap, false);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the customers master', () => {
  test('lists customers with their sales, searches, and exports CSV and PDF', async () => {
    const { context, page, errors } = await openWorkspace();
    const sale = (invoice, customer, total, balance) => ({
      invoice_number: invoice, date: '01/03/2025', time: '10:00:00', items: [], subtotal: total,
      tax_enabled: false, tax_rate: 0, tax_amount: 0, total, received: total - balance, balance, total_qty: 1,
      payment_mode: balance > 0 ? 'Pay Later' : 'Cash', pay_later: balance > 0, customer, currency: 'INR', currency_symbol: '₹',
    });
    await page.clock.setFixedTime(new Date('2025-03-05T09:00:00Z'));
    for (const snapshot of [
      { name: 'Asha Rao', phone: '9876543210', address: 'MG Road, Pune' },
      { name: 'Ravi', phone: '', address: '' },
      { name: 'नीता', phone: '9000000001', address: '' },
    ]) {
      await call(page, 'upsertCustomer', { snapshot });
    }
    // The store stamps a sale with the clock's moment.
    await page.clock.setFixedTime(new Date('2025-03-01T08:37:00Z'));
    await call(page, 'addTransaction', { sale: sale('INV-1', { name: 'A. Rao', phone: '9876543210', address: '' }, 1250.5, 200) });
    await page.clock.setFixedTime(new Date('2025-03-02T08:00:00Z'));
    await call(page, 'addTransaction', { sale: sale('INV-2', { name: 'ravi ', phone: '', address: '' }, 80, -20) });
    await page.reload();
    await page.getByRole('tab', { name: 'Customers' }).click();
    await page.getByRole('heading', { name: 'Customers (3)' }).waitFor();
    const rows = await page.locator('.customers-table tbody tr').evaluateAll((trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
    assert.deepEqual(rows, [
      ['9876543210', 'Asha Rao', 'MG Road, Pune', '1', '₹1,250.50', '₹200.00', '01/03/2025 14:07', '✎'],
      ['—', 'Ravi', '—', '1', '₹80.00', '—', '02/03/2025 13:30', '✎'],
      ['9000000001', 'नीता', '—', '0', '₹0.00', '—', '—', '✎'],
    ]);
    await shoot(page, 'customers');

    await page.getByRole('searchbox', { name: 'Search customers' }).fill('  PUNE ');
    await eventually(async () => (await page.locator('.customers-table tbody tr').count()) === 1);
    await page.getByRole('heading', { name: 'Customers (3)' }).waitFor();
    const basic = await downloadOf(page, () => page.getByRole('button', { name: 'CSV' }).click());
    assert.match(basic.name, /^customers-basic-\d{4}-\d{2}-\d{2}\.csv$/);
    assert.equal(basic.bytes.toString('utf8'), BOM + 'Phone,Name,Address\r\n9876543210,Asha Rao,"MG Road, Pune"');
    await page.getByRole('button', { name: 'Full Detail' }).click();
    const full = await downloadOf(page, () => page.getByRole('button', { name: 'CSV' }).click());
    assert.equal(
      full.bytes.toString('utf8').split('\r\n')[1],
      '9876543210,Asha Rao,"MG Road, Pune",1,1250.5,200,01/03/2025 14:07,INV-1,01/03/2025 14:07,1250.5,Pay Later,200',
    );
    const pdf = await downloadOf(page, () => page.getByRole('button', { name: 'PDF' }).click());
    assert.match(pdf.name, /^customers-full-\d{4}-\d{2}-\d{2}\.pdf$/);
    const dir = mkdtempSync(join(tmpdir(), 'customers-'));
    const path = join(dir, pdf.name);
    writeFileSync(path, pdf.bytes);
    execFileSync('qpdf', ['--check', path]);
    const text = execFileSync('pdftotext', ['-layout', path, '-'], { encoding: 'utf8' });
    assert.match(text, /Customer Directory — Full Detail/);
    assert.match(text, /Total Spent: Rs\.1,250\.50 +Outstanding: Rs\.200\.00/);

    await page.getByRole('searchbox', { name: 'Search customers' }).fill('nobody');
    await page.getByText('No customers match your search.').waitFor();
    assert.equal(await page.getByRole('button', { name: 'CSV' }).isDisabled(), true);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('adds a customer by hand with their mobile, once per number', async () => {
    const { context, page, errors } = await openWorkspace();
    await page.getByRole('tab', { name: 'Customers' }).click();
    const form = page.getByRole('form', { name: 'Add a customer' });
    const add = async (name, phone, address = '') => {
      await form.getByLabel('Name *').fill(name);
      await form.getByLabel('Mobile').fill(phone);
      await form.getByLabel('Address').fill(address);
      await form.getByRole('button', { name: 'Add Customer' }).click();
    };
    await add('Asha Rao', '12');
    await form.getByRole('alert').filter({ hasText: 'A mobile number has 10 digits; "12" has 2.' }).waitFor();
    await add('Asha Rao', '+91 98450 99999', 'MG Road, Pune');
    await page.getByText('Asha Rao added').waitFor();
    await page.getByRole('heading', { name: 'Customers (1)' }).waitFor();
    await add('Asha K', '098450 99999');
    await form.getByRole('alert').filter({ hasText: "The phone 9845099999 is already Asha Rao's." }).waitFor();
    assert.deepEqual(
      (await call(page, 'getCustomers')).map(({ name, phone, address }) => [name, phone, address]),
      [['Asha Rao', '9845099999', 'MG Road, Pune']],
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a registered buyer carries a checked GSTIN, and their state follows from it', async () => {
    const { context, page, errors } = await openWorkspace();
    await page.getByRole('tab', { name: 'Customers' }).click();
    const form = page.getByRole('form', { name: 'Add a customer' });
    await form.getByLabel('Name *').fill('Rao Traders');
    await form.getByLabel('GSTIN').fill('29AABCR1718E1ZK');
    assert.equal(await form.getByLabel('State').isDisabled(), true);
    assert.equal(await form.getByLabel('State').inputValue(), '29');
    await form.getByRole('button', { name: 'Add Customer' }).click();
    await form.getByRole('alert').filter({ hasText: 'The last character of "29AABCR1718E1ZK" does not match the rest' }).waitFor();
    await form.getByLabel('GSTIN').fill('29aabcr1718e1zl');
    await form.getByRole('button', { name: 'Add Customer' }).click();
    await page.getByText('Rao Traders added').waitFor();
    await page.getByText('GSTIN 29AABCR1718E1ZL').waitFor();

    // Corrected by hand: an unregistered buyer in another state.
    await page.getByRole('button', { name: 'Edit Rao Traders' }).click();
    const edit = page.getByRole('form', { name: 'Edit customer' });
    assert.equal(await edit.getByLabel('GSTIN').inputValue(), '29AABCR1718E1ZL');
    await edit.getByLabel('GSTIN').fill('');
    await edit.getByLabel('State').selectOption('32');
    await edit.getByRole('button', { name: 'Save Customer' }).click();
    await page.getByText('Rao Traders saved').waitFor();
    const [rao] = await call(page, 'getCustomers');
    assert.deepEqual([rao.gstin, rao.state_code], [undefined, '32']);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
