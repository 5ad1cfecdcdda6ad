// A cashier's day on the sales screen in Chromium: sales by mouse and by F2 with every kind
// of payment, a custom quantity and price, a booking held, updated, printed and billed, a
// sale edited, the history read and exported — and at the end the books balance.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { downloadOf, eventually, pagesInChromium, workbookSheets } from './harness.mjs';
import { openSalesScreen } from './sales_screen.mjs';

const site = pagesInChromium();

test("a cashier's day runs from the first click to balanced books", async () => {
  const { context, page, errors, alerts } = await openSalesScreen(site);

  await page.evaluate(() => {
    const call = window.tallyhallCall;
    call('addProduct', {
      fields: { name: 'Masala Tea', sku: 'BEV-01', price: 20, icon: '☕', track_stock: true, current_qty: 5, cost_price: 8 },
    });
    call('addProduct', { fields: { name: 'Samosa', sku: 'SN-02', price: 15, icon: '🥟' } });
    call('addService', { fields: { name: 'Gift Wrap', price: 30 } });
  });
  await page.getByRole('button', { name: 'Refresh products and data' }).click();

  const tile = (name) => page.getByRole('button', { name: new RegExp(`^Add ${name} to cart`) });
  const total = page.locator('.bill-block__row--total dd');
  const banner = page.locator('.pos-banner');
  const customer = async (phone, name) => {
    if (!(await page.getByLabel('Phone', { exact: true }).isVisible())) await page.locator('.customer-section__header').click();
    await page.getByLabel('Phone', { exact: true }).fill(phone);
    if (name !== undefined) await page.getByLabel('Name', { exact: true }).fill(name);
  };
  const savedDialog = page.getByRole('dialog', { name: 'Invoice Saved' });
  // Skipping the print says so: the banner never claims a receipt that was not printed.
  const skipPrinting = async () => {
    const number = await savedDialog.locator('.saved-dialog__number').textContent();
    await savedDialog.getByRole('button', { name: 'Skip (Print Later)' }).click();
    await eventually(async () => (await banner.textContent()) === `Invoice ${number} saved, not printed · print it from History`, {
      message: 'the banner after skipping',
    });
  };
  // The saved dialog names the invoice and the payment mode it was saved with.
  const savedNumber = async (mode = 'Cash') => {
    await savedDialog.waitFor();
    assert.equal(await savedDialog.locator('.saved-dialog__mode').textContent(), mode);
    return savedDialog.locator('.saved-dialog__number').textContent();
  };

  // 1. By mouse, paid in cash exactly. The phone field keeps digits, spaces and a leading +.
  await tile('Masala Tea').click();
  await tile('Masala Tea').click();
  await tile('Samosa').click();
  await assert.doesNotReject(eventually(async () => (await total.textContent()) === '₹55.00', { message: 'total 55' }));
  await customer('+91 98765abc43210', 'Asha');
  assert.equal(await page.getByLabel('Phone', { exact: true }).inputValue(), '+91 9876543210');
  await page.getByRole('button', { name: /^Save & Print/ }).click();
  const first = await savedNumber('Cash');
  await skipPrinting();
  await page.getByText('Cart empty').first().waitFor();

  // 2. By F2 over UPI, with a custom quantity and a custom price; the customer is picked
  // from the suggestions.
  await tile('Samosa').click({ button: 'right' });
  const quantity = page.getByRole('dialog', { name: 'Custom quantity' }).getByRole('spinbutton');
  await quantity.fill('3');
  await quantity.press('Enter');
  await page.getByRole('button', { name: 'Price of Samosa' }).click();
  await page.getByRole('spinbutton', { name: 'Price of Samosa' }).fill('12');
  await page.keyboard.press('Enter');
  await page.getByText('₹12.00 *').waitFor();
  await customer('98765');
  await page.getByRole('option', { name: /9876543210/ }).click();
  assert.equal(await page.getByLabel('Name', { exact: true }).inputValue(), 'Asha');
  await page.getByRole('button', { name: 'UPI', exact: true }).click();
  await page.keyboard.press('F2');
  await savedNumber('UPI');
  await skipPrinting();

  // 3. Pay later.
  await tile('Gift Wrap').click();
  await customer('9123456780', 'Ravi');
  await page.getByRole('button', { name: 'Later', exact: true }).click();
  await page.getByText('Unpaid · ₹30.00 owed by customer').waitFor();
  await page.keyboard.press('F2');
  await savedNumber('Pay Later');
  await skipPrinting();

  // 4. Part payment, then the invoice preview on another paper.
  await tile('Masala Tea').click();
  await tile('Samosa').click();
  await page.getByLabel('Received', { exact: true }).fill('20');
  await page.getByText('Due: ₹15.00').waitFor();
  await customer('9123');
  await page.getByRole('option', { name: /9123456780/ }).click();
  await page.keyboard.press('F2');
  // Less than the total was received: the rest is the customer's due once the cashier says so.
  const due = page.getByRole('dialog', { name: 'Balance due' });
  await due.getByText('Received ₹20.00 of ₹35.00. Keep the balance of ₹15.00 as Ravi\'s due?').waitFor();
  await due.getByRole('button', { name: 'Save with due' }).click();
  const fourth = await savedNumber();
  await page.getByRole('dialog', { name: 'Invoice Saved' }).getByRole('button', { name: 'Preview & Print' }).click();
  const preview = page.getByRole('dialog', { name: `Invoice — ${fourth}` });
  await preview.waitFor();
  await page.getByRole('button', { name: 'Close (Print Later)' }).click();
  await preview.waitFor({ state: 'detached' });

  // A booking saved twice keeps its number, is printed from the list and then billed.
  await tile('Samosa').click();
  await tile('Samosa').click();
  await customer('98765');
  await page.getByRole('option', { name: /9876543210/ }).click();
  await page.getByRole('button', { name: 'Booking', exact: true }).click();
  const saveDialog = page.getByRole('dialog', { name: 'Save as Booking' });
  await saveDialog.getByPlaceholder('e.g. Table 5, John Doe, Pending payment').fill('Table 5');
  await saveDialog.getByRole('button', { name: 'Save', exact: true }).click();
  await page.getByText('Editing booking: Table 5').waitFor();
  const [saved] = await page.evaluate(() => window.tallyhallCall('getBookings'));
  await page.getByRole('button', { name: 'Booking', exact: true }).click();
  await page.getByRole('dialog', { name: 'Update Booking' }).getByRole('button', { name: 'Update', exact: true }).click();
  const bookings = await page.evaluate(() => window.tallyhallCall('getBookings'));
  assert.equal(bookings.length, 1);
  assert.equal(bookings[0].booking_number, saved.booking_number);
  assert.ok(bookings[0].updated_at >= saved.updated_at);

  await page.getByRole('button', { name: 'Discard changes' }).click();
  await page.getByText('Cart empty').first().waitFor();
  await page.getByRole('button', { name: /^Bookings \(1\)/ }).click();
  await page.getByRole('button', { name: 'Print booking Table 5' }).click();
  await page.getByRole('dialog', { name: `Booking Receipt — ${saved.booking_number}` }).waitFor();
  await page.getByRole('button', { name: 'Close (Print Later)' }).click();
  await page.getByText('Editing booking: Table 5').waitFor();
  assert.equal(await total.textContent(), '₹30.00');
  await page.keyboard.press('F2');
  await savedNumber();
  await skipPrinting();
  await page.getByRole('button', { name: /^Bookings \(0\)/ }).waitFor();

  // The first sale is edited: one more samosa; the received amount stays, so 15 is due.
  await page.getByRole('button', { name: /^History \(5\)/ }).click();
  await page.getByRole('button', { name: new RegExp(`^${first}`) }).click();
  await page.getByRole('button', { name: 'Edit', exact: true }).click();
  await page.getByText(`Editing invoice: ${first}`).waitFor();
  await page.getByRole('button', { name: 'One more Samosa' }).click();
  await page.getByRole('button', { name: /^Update Invoice/ }).click();
  const edit = page.getByRole('dialog', { name: 'Balance due' });
  await edit.getByText(/^Received ₹55\.00 of ₹70\.00\. Keep the balance of ₹15\.00 as /).waitFor();
  await edit.getByRole('button', { name: 'Save with due' }).click();
  await savedNumber();
  await skipPrinting();
  const sales = await page.evaluate(() => window.tallyhallCall('getTransactions'));
  const edited = sales.find((sale) => sale.invoice_number === first);
  assert.deepEqual([edited.total, edited.received, edited.balance, typeof edited.edited_at], [70, 55, 15, 'string']);
  const products = await page.evaluate(() => window.tallyhallCall('getProducts'));
  assert.equal(products.find((p) => p.name === 'Masala Tea').current_qty, 2);

  // The summary adds the sales by payment mode.
  await page.getByRole('button', { name: /^History \(5\)/ }).click();
  await page.getByRole('button', { name: 'summary', exact: true }).click();
  const modes = page.getByRole('region', { name: 'Payment Mode' });
  for (const [mode, sum] of [['Cash', '₹135.00'], ['UPI', '₹36.00'], ['Pay Later', '₹30.00']]) {
    await assert.doesNotReject(
      eventually(async () => (await modes.innerText()).includes(`${mode}\n${sum}`) || (await modes.innerText()).includes(`${mode}\t${sum}`), {
        message: `${mode} ${sum} in ${await modes.innerText()}`,
      }),
    );
  }

  // Exports, read back with real readers.
  const exportOf = (name) => downloadOf(page, () => page.getByRole('button', { name, exact: true }).click());
  const csv = await exportOf('CSV');
  assert.match(csv.name, /^pos-transactions-\d{4}-\d{2}-\d{2}\.csv$/);
  const csvRows = csv.bytes.toString('utf8').replace(/^\uFEFF/, '').trim().split(/\r?\n/);
  assert.equal(csvRows.length, 6);
  assert.ok(csvRows[0].startsWith('Invoice #,Date,Time,Customer Name'));
  const xlsx = await exportOf('Excel');
  assert.match(xlsx.name, /^pos-transactions-\d{4}-\d{2}-\d{2}\.xlsx$/);
  const sheets = await workbookSheets(xlsx);
  assert.deepEqual(Object.keys(sheets), ['Transactions', 'Line Items']);
  assert.equal(sheets.Transactions.length, 6);
  assert.equal(sheets['Line Items'].length, 1 + sales.reduce((n, sale) => n + sale.items.length, 0));

  // The books: balanced, and the income ledgers hold exactly the net subtotals.
  const books = await page.evaluate(() => {
    const call = window.tallyhallCall;
    const year = call('getCurrentFinancialYear');
    return { trial: call('getTrialBalance', { range: { from: year.from, to: year.to } }), vouchers: call('getVouchers') };
  });
  assert.ok(Math.abs(books.trial.debit_total - books.trial.credit_total) < 0.005, JSON.stringify(books.trial));
  const credit = (ledger) => books.trial.rows.filter((row) => row.ledger_id === ledger).reduce((n, row) => n + row.credit_total - row.debit_total, 0);
  const netSubtotals = sales.reduce((n, sale) => n + sale.subtotal, 0);
  assert.ok(Math.abs(credit('led-sales') + credit('led-service-income') - netSubtotals) < 0.005, JSON.stringify(books.trial.rows));
  assert.equal(books.vouchers.filter((v) => v.type === 'sales').length, sales.length);

  assert.deepEqual(alerts, []);
  assert.deepEqual(errors, []);
  await context.close();
});
