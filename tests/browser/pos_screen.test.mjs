// The sales screen's guard rails in Chromium: stock limits on tiles and in the custom
// quantity (and a quantity no sale needs), the keyboard (F2 on an empty cart, Escape one
// overlay at a time), a scanned code added with Enter, walk-in sales and the mobile number
// check, the narrow-window drawer, a typed invoice number used before, and a sale the
// storage cannot take.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { eventually, pagesInChromium, signInAsOwner } from './harness.mjs';
import { openSalesScreen } from './sales_screen.mjs';

const site = pagesInChromium();

// A fresh sales screen with two products: tea with 2 in stock, samosas untracked.
async function openScreen(viewport) {
  const { context, page, errors, alerts } = await openSalesScreen(site, { viewport });
  await page.evaluate(() => {
    window.tallyhallCall('addProduct', {
      fields: { name: 'Masala Tea', sku: 'BEV-01', price: 20, track_stock: true, current_qty: 2 },
    });
    window.tallyhallCall('addProduct', { fields: { name: 'Samosa', price: 15 } });
  });
  await page.getByRole('button', { name: 'Refresh products and data' }).click();
  return { context, page, errors, alerts };
}

const tile = (page, name) => page.getByRole('button', { name: new RegExp(`^(Add )?${name}( to cart| — out of stock)`) });

describe('the sales screen', () => {
  test('takes a scanned code with Enter: the item goes into the cart and the field clears; an unknown code is named', async () => {
    const { context, page, errors } = await openScreen();
    await page.evaluate(() => {
      window.tallyhallCall('addProduct', { fields: { name: 'Rusk', barcode: '8901234567890', price: 30 } });
    });
    await page.getByRole('button', { name: 'Refresh products and data' }).click();
    const search = page.getByRole('searchbox', { name: 'Search by name or SKU' });
    const quantity = page.getByRole('button', { name: 'Quantity of Rusk' });
    for (const [code, count] of [['8901234567890', '1'], [' 8901234567890', '2']]) {
      await search.pressSequentially(code);
      await search.press('Enter');
      await eventually(async () => (await quantity.count()) === 1 && (await quantity.innerText()) === count, {
        message: `${count} rusk in the cart`,
      });
      assert.equal(await search.inputValue(), '');
    }

    await search.pressSequentially('0000');
    await search.press('Enter');
    await page.getByRole('status').filter({ hasText: 'No product or service has the code "0000".' }).waitFor();
    assert.equal(await search.inputValue(), '0000');
    assert.equal(await quantity.innerText(), '2');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('asks before selling beyond the stock in hand, says how many are left, and sells on yes', async () => {
    const { context, page, errors, alerts } = await openScreen();
    const question = page.getByRole('dialog', { name: 'Not enough stock' });
    const total = () => page.locator('.bill-block__row--total dd').textContent();
    await tile(page, 'Masala Tea').click();
    await tile(page, 'Masala Tea').click();
    const out = page.getByRole('button', { name: 'Masala Tea — out of stock' });
    await out.waitFor();
    assert.equal(await out.getAttribute('title'), 'Out of stock · Click to sell anyway');
    assert.match(await out.innerText(), /OUT/);

    // A third click asks; Cancel keeps two.
    await out.click();
    await question.getByText('Masala Tea: only 2 left in stock. Sell 3 anyway?').waitFor();
    await question.getByRole('button', { name: 'Cancel' }).click();
    await question.waitFor({ state: 'detached' });
    assert.equal(await total(), '₹40.00');

    // The custom quantity asks as well, and Enter sells: the quantity dialog closes.
    await out.click({ button: 'right' });
    const dialog = page.getByRole('dialog', { name: 'Custom quantity' });
    // A quantity no sale needs is refused in the dialog, with the reason, before any stock check.
    await dialog.getByRole('spinbutton').fill('2000000');
    await dialog.getByRole('button', { name: 'Add to Cart' }).click();
    await dialog
      .getByRole('alert')
      .filter({ hasText: 'A line takes a quantity of at most 10,00,000. Check the number typed.' })
      .waitFor();
    await dialog.getByRole('spinbutton').fill('0');
    assert.equal(await dialog.getByRole('button', { name: 'Add to Cart' }).isDisabled(), true);
    await dialog.getByRole('spinbutton').fill('1.5');
    await dialog.getByRole('button', { name: 'Add to Cart' }).click();
    await question.getByText('Masala Tea: only 2 left in stock. Sell 3.5 anyway?').waitFor();
    await page.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    await eventually(async () => (await total()) === '₹70.00', { message: '3.5 teas billed' });

    // So does a typed quantity; Escape leaves the line as it was.
    await page.getByRole('button', { name: 'Quantity of Masala Tea' }).click();
    await page.getByRole('spinbutton', { name: 'Quantity of Masala Tea' }).fill('5');
    await page.keyboard.press('Enter');
    await question.getByText('Masala Tea: only 2 left in stock. Sell 5 anyway?').waitFor();
    await page.keyboard.press('Escape');
    await question.waitFor({ state: 'detached' });
    assert.equal(await total(), '₹70.00');
    assert.deepEqual(alerts, []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('sells to a walk-in, checks a typed mobile, checks out by F2 only with something in the cart, and closes overlays one Escape at a time', async () => {
    const { context, page, errors } = await openScreen();
    await page.keyboard.press('F2');
    assert.equal(await page.evaluate(() => window.tallyhallCall('getTransactions').length), 0);

    // No name, no phone: a walk-in's sale, printed as such.
    await tile(page, 'Samosa').click();
    await page.keyboard.press('F2');
    await page.getByRole('dialog', { name: 'Invoice Saved' }).getByRole('button', { name: 'Skip (Print Later)' }).click();
    const walkIn = await page.evaluate(() => {
      const [sale] = window.tallyhallCall('getTransactions');
      return window.tallyhallCall('printInvoice', { sale, format: 'thermal' }).html;
    });
    assert.match(walkIn, />Walk-in</);

    await tile(page, 'Samosa').click();
    if (!(await page.getByLabel('Phone', { exact: true }).isVisible())) await page.locator('.customer-section__header').click();
    await page.getByLabel('Phone', { exact: true }).fill('12');
    await page.keyboard.press('F2');
    await page.getByRole('alert').filter({ hasText: 'A mobile number has 10 digits; "12" has 2.' }).waitFor();
    assert.equal(await page.evaluate(() => window.tallyhallCall('getTransactions').length), 1);
    await page.getByLabel('Phone', { exact: true }).fill('+91 98450 99999');
    await page.keyboard.press('F2');
    await page.getByRole('dialog', { name: 'Invoice Saved' }).getByRole('button', { name: 'Skip (Print Later)' }).click();
    const stored = await page.evaluate(() => ({
      sale: window.tallyhallCall('getTransactions')[0].customer.phone,
      customers: window.tallyhallCall('getCustomers').map((c) => c.phone),
    }));
    assert.deepEqual(stored, { sale: '9845099999', customers: ['9845099999'] });

    // History behind the detail: the first Escape closes the detail only.
    await page.getByRole('button', { name: /^History \(2\)/ }).click();
    await page.locator('.history-dialog__open').first().click();
    const detail = page.getByRole('button', { name: 'Close invoice details' });
    await detail.waitFor();
    await page.keyboard.press('Escape');
    await detail.waitFor({ state: 'detached' });
    const history = page.getByRole('dialog', { name: 'Transaction History' });
    assert.equal(await history.isVisible(), true);
    await page.keyboard.press('Escape');
    await history.waitFor({ state: 'detached' });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('keeps the cart in a drawer on a narrow window', async () => {
    const { context, page, errors } = await openScreen({ width: 700, height: 800 });
    const cart = page.locator('.pos-cart');
    const bar = page.locator('.pos-narrow-bar');
    // The drawer slides in from the right edge; closed, it lies beyond it.
    const drawerShown = async () => ((await cart.boundingBox())?.x ?? 700) < 700 - 100;
    await bar.getByText('Cart empty').waitFor();
    await tile(page, 'Samosa').click();
    await tile(page, 'Samosa').click();
    await bar.getByText('2 items').waitFor();
    assert.equal(await bar.getByText('₹30.00').count(), 1);
    assert.equal(await drawerShown(), false);
    await bar.getByRole('button', { name: 'View Cart' }).click();
    await eventually(drawerShown, { message: 'the drawer open' });
    await page.keyboard.press('Escape');
    await eventually(async () => !(await drawerShown()), { message: 'the drawer closed' });
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('refuses a typed invoice number already used this year, names its sale, and keeps the cart', async () => {
    const { context, page, errors } = await openScreen();
    await signInAsOwner(page);
    await page.evaluate(() => window.tallyhallCall('saveInvoiceConfig', { fields: { allow_manual: true } }));
    await page.getByRole('button', { name: 'Refresh products and data' }).click();
    const ringUp = async (number) => {
      await tile(page, 'Samosa').click();
      if (!(await page.getByLabel('Name', { exact: true }).isVisible())) await page.locator('.customer-section__header').click();
      await page.getByLabel('Phone', { exact: true }).fill('9876543210');
      await page.getByLabel('Name', { exact: true }).fill('Asha');
      await page.getByLabel('Invoice#').fill(number);
      await page.keyboard.press('F2');
    };
    await ringUp('INV-7');
    await page.getByRole('dialog', { name: 'Invoice Saved' }).getByRole('button', { name: 'Skip (Print Later)' }).click();
    const [first] = await page.evaluate(() => window.tallyhallCall('getTransactions'));
    const year = await page.evaluate(() => window.tallyhallCall('getCurrentFinancialYear'));

    await ringUp('inv-7');
    await page
      .getByRole('alert')
      .filter({ hasText: `Invoice number INV-7 is already used in ${year.label}, by the sale of ${first.date} for ₹15.00.` })
      .waitFor();
    assert.equal(await page.getByRole('dialog', { name: 'Invoice Saved' }).count(), 0);
    assert.equal(await page.locator('.cart-line').count(), 1);
    assert.equal(await page.getByLabel('Invoice#').inputValue(), 'inv-7');
    assert.equal(await page.evaluate(() => window.tallyhallCall('getTransactions').length), 1);

    // Another number goes through with the same cart.
    await page.getByLabel('Invoice#').fill('INV-8');
    await page.keyboard.press('F2');
    await page.getByRole('dialog', { name: 'Invoice Saved' }).waitFor();
    assert.deepEqual(
      await page.evaluate(() => window.tallyhallCall('getTransactions').map((sale) => sale.invoice_number)),
      ['INV-8', 'INV-7'],
    );
    assert.equal(await page.getByText('is already used in').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('keeps the cart and says so when the storage cannot take the sale', async () => {
    const { context, page, errors } = await openScreen();
    await tile(page, 'Samosa').click();
    await page.locator('.customer-section__header').click();
    await page.getByLabel('Phone', { exact: true }).fill('9876543210');
    await page.getByLabel('Name', { exact: true }).fill('Asha');
    // Fill what is left of the origin's storage.
    await page.evaluate(() => {
      let chunk = 'x'.repeat(1 << 20);
      for (let i = 0; chunk.length > 0; i++) {
        try {
          localStorage.setItem(`filler-${i}`, chunk);
        } catch {
          chunk = chunk.slice(0, chunk.length >> 1);
        }
      }
    });
    await page.keyboard.press('F2');
    await page.getByRole('alert').filter({ hasText: 'The sale could not be saved' }).waitFor();
    assert.equal(await page.locator('.pos-banner').count(), 0);
    assert.equal(await page.getByRole('dialog', { name: 'Invoice Saved' }).count(), 0);
    assert.equal(await page.locator('.cart-line').count(), 1);
    assert.equal(await page.getByLabel('Name', { exact: true }).inputValue(), 'Asha');

    // Once there is room again the same cart goes through.
    await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('filler-')).forEach((k) => localStorage.removeItem(k)));
    await page.keyboard.press('F2');
    await page.getByRole('dialog', { name: 'Invoice Saved' }).waitFor();
    assert.equal(await page.evaluate(() => window.tallyhallCall('getTransactions').length), 1);
    assert.equal(await page.getByText('The sale could not be saved').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
