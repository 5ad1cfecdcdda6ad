// The payment of a sale in the real window at the shop PC's 1366×768 and at the smallest
// window: the mode chosen with the customer section open is the mode saved, the saved dialog
// names the invoice and the mode, and a sale beyond the stock goes through once the cashier
// says yes in the application's own dialog. Screenshots of the cart and the saved dialog are
// kept under build/screenshots.
import assert from 'node:assert/strict';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, repoRoot } from './desktop_app.mjs';

const SHOTS = join(repoRoot, 'build/screenshots');
const F2 = '\uE032';

describe('paying for a sale in the desktop window', () => {
  const app = new DesktopApp();
  const call = (operation, args = {}) => app.call(operation, args);

  before(async () => {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  });
  after(() => app.dispose());

  const press = (key) => app.press(key);

  async function resize(width, height) {
    await app.command('POST', '/window/rect', { width, height });
    await app.waitFor(`return window.innerWidth <= ${width} && window.innerHeight <= ${height}`, {
      what: `the window at ${width}×${height}`,
    });
  }

  // Whether the element is inside the viewport and is what a click on its middle reaches.
  const inView = (selector) =>
    app.run(
      `const target = document.querySelector(arguments[0]);
       const box = target.getBoundingClientRect();
       const x = box.left + box.width / 2, y = box.top + box.height / 2;
       if (box.bottom > window.innerHeight || box.top < 0) return false;
       const hit = document.elementFromPoint(x, y);
       return hit === target || target.contains(hit);`,
      selector,
    );

  async function screenshot(name) {
    mkdirSync(SHOTS, { recursive: true });
    await app.run('await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 100)));');
    const png = await app.command('GET', '/screenshot');
    writeFileSync(join(SHOTS, `desktop-${name}.png`), Buffer.from(png, 'base64'));
  }

  test('an oversell asked in the window and a UPI sale with the customer open are saved as chosen', async () => {
    await resize(1366, 768);
    await call('addProduct', { fields: { name: 'Masala Tea', sku: 'BEV-01', price: 20, track_stock: true, current_qty: 2 } });
    for (const [name, price] of [['Filter Coffee', 35], ['Samosa', 15], ['Vada Pav', 25], ['Idli Plate', 40], ['Lassi', 30]]) {
      await call('addProduct', { fields: { name, price } });
    }
    await app.click('button[aria-label="Refresh products and data"]');
    await app.click('button[aria-label="Add Masala Tea to cart, ₹20.00"]');
    await app.click('button[aria-label="Add Masala Tea to cart, ₹20.00"]');

    // The third tea is beyond the stock: the application asks, in its own dialog.
    await app.click('button[aria-label="Masala Tea — out of stock"]');
    const question = await app.waitFor(
      `return document.querySelector('[role=dialog] .ask-dialog__message')?.textContent`,
      { what: 'the stock question' },
    );
    assert.equal(question, 'Masala Tea: only 2 left in stock. Sell 3 anyway?');
    await app.click(`//div[contains(@class,'ask-dialog')]//button[normalize-space(.)='Sell anyway']`, 'xpath');
    await app.waitFor(`return document.querySelector('.ask-dialog') === null`, { what: 'the question to close' });

    for (const name of ['Filter Coffee', 'Samosa', 'Vada Pav', 'Idli Plate', 'Lassi']) {
      await app.click(`button[aria-label^="Add ${name} to cart"]`);
    }
    // The cashier scrolls the cart to the customer section, as the lines fill it.
    await app.run(`document.querySelector('.customer-section').scrollIntoView({ block: 'start' })`);
    await app.click('.customer-section__header');
    await app.type('input[aria-label="Phone"]', '9876543210');
    await app.type('input[aria-label="Name"]', 'Meera');

    const upi = `//div[@role='group' and @aria-label='Payment']//button[normalize-space(.)='UPI']`;
    for (const [width, height] of [[1024, 680], [1366, 768]]) {
      await resize(width, height);
      for (const part of ['.payment-mode [role=group]', '.bill-block__row--total', '.cart-panel__checkout']) {
        assert.ok(await inView(part), `${part} in view at ${width}×${height}`);
      }
    }
    await app.click(upi, 'xpath');
    assert.equal(await app.run(`return document.querySelector('.payment-mode [aria-pressed=true]').textContent`), 'UPI');
    await screenshot('cart-customer-open-1366x768');

    await press(F2);
    const saved = await app.waitFor(
      `const dialog = document.querySelector('[role=dialog][aria-label="Invoice Saved"]');
       return dialog && { number: dialog.querySelector('.saved-dialog__number').textContent,
                          mode: dialog.querySelector('.saved-dialog__mode').textContent };`,
      { what: 'the saved dialog' },
    );
    await screenshot('saved-dialog-1366x768');
    assert.equal(saved.mode, 'UPI');
    const [sale] = await call('getTransactions');
    assert.equal(sale.invoice_number, saved.number);
    assert.equal(sale.payment_mode, 'UPI');
    assert.equal(sale.items.find((item) => item.name === 'Masala Tea').quantity, 3);
    const tea = (await call('getProducts')).find((product) => product.name === 'Masala Tea');
    assert.equal(tea.current_qty, -1);
  });
});
