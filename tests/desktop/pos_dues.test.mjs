// Card, split and credit sales in the real window, and a credit sale's due settled in two
// payments: one from the customer's row in the back office, one from the sale in History.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, appOrigin } from './desktop_app.mjs';

const F2 = '\uE032';

describe('payments and dues in the desktop window', () => {
  const app = new DesktopApp();
  const call = (operation, args = {}) => app.call(operation, args);
  const text = (selector) => app.run(`return document.querySelector(arguments[0])?.textContent ?? null`, selector);
  const press = (key) => app.press(key);
  const button = (label, within = '') => `//${within || '*'}//button[normalize-space(.)='${label}']`;

  async function replaceText(selector, value) {
    await app.command('POST', `/element/${await app.element(selector)}/clear`, {});
    await app.type(selector, value);
  }

  async function openPos() {
    await app.navigate(`${appOrigin}/pos`);
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  }

  // The saved dialog's mode, after which the sale is left unprinted.
  async function savedMode() {
    const mode = await app.waitFor(
      `return document.querySelector('[role=dialog][aria-label="Invoice Saved"] .saved-dialog__mode')?.textContent`,
      { what: 'the saved dialog' },
    );
    await app.click(button('Skip (Print Later)'), 'xpath');
    return mode;
  }

  before(async () => {
    await app.start();
    await app.command('POST', '/window/rect', { width: 1366, height: 768 });
    await openPos();
    await call('addProduct', { fields: { name: 'Table Lamp', price: 450 } });
    await call('addProduct', { fields: { name: 'Bulb', price: 60 } });
    await app.click('button[aria-label="Refresh products and data"]');
  });
  after(() => app.dispose());

  test('a card sale and a split sale are saved with their modes', async () => {
    await app.click('button[aria-label^="Add Bulb to cart"]');
    await app.click(button('Card', "div[@aria-label='Payment']"), 'xpath');
    await press(F2);
    assert.equal(await savedMode(), 'Card');

    await app.click('button[aria-label^="Add Table Lamp to cart"]');
    await app.click(button('Split', "div[@aria-label='Payment']"), 'xpath');
    await app.type('input[aria-label="Paid by Cash"]', '300');
    await app.type('input[aria-label="Paid by UPI"]', '150');
    await press(F2);
    const parts = await app.waitFor(`return document.querySelector('.saved-dialog__parts')?.textContent`, {
      what: 'the parts in the saved dialog',
    });
    assert.equal(parts, 'Cash ₹300.00 + UPI ₹150.00');
    assert.equal(await savedMode(), 'Split');

    const [split, card] = await call('getTransactions');
    assert.equal(card.payment_mode, 'Card');
    assert.deepEqual(split.payment_parts, [{ mode: 'Cash', amount: 300 }, { mode: 'UPI', amount: 150 }]);
    const ledgers = Object.fromEntries((await call('getLedgers')).map((ledger) => [ledger.id, ledger.name]));
    assert.equal(ledgers['led-card'], 'Card Receipts A/c');
  });

  test('a short cash payment is asked about, and kept as a due only on yes', async () => {
    await app.click('button[aria-label^="Add Bulb to cart"]');
    await app.type('input[aria-label="Received"]', '40');
    await press(F2);
    const question = await app.waitFor(`return document.querySelector('.ask-dialog__message')?.textContent`, {
      what: 'the due question',
    });
    assert.equal(question, "Received ₹40.00 of ₹60.00. Keep the balance of ₹20.00 as the customer's due?");
    await app.click(button('Back to cart', "div[contains(@class,'ask-dialog')]"), 'xpath');
    await app.waitFor(`return document.querySelector('.ask-dialog') === null`, { what: 'the question to close' });
    assert.equal(await call('countTransactions'), 2);

    await press(F2);
    await app.click(button('Save with due', "div[contains(@class,'ask-dialog')]"), 'xpath');
    assert.equal(await app.waitFor(`return document.querySelector('.saved-dialog__due')?.textContent`), '₹20.00');
    assert.equal(await savedMode(), 'Cash');
  });

  test('a credit sale settled in two payments leaves no due and two receipts', async () => {
    await app.click('button[aria-label^="Add Table Lamp to cart"]');
    await app.run(`document.querySelector('.customer-section').scrollIntoView({ block: 'start' })`);
    await app.click('.customer-section__header');
    await app.type('input[aria-label="Phone"]', '9876543210');
    await app.type('input[aria-label="Name"]', 'Meera');
    await app.click(button('Later', "div[@aria-label='Payment']"), 'xpath');
    await press(F2);
    assert.equal(await savedMode(), 'Pay Later');

    // The first payment, from Meera's row in the back office.
    await app.navigate(`${appOrigin}/accounts`);
    await app.waitFor(`return [...document.querySelectorAll('[role="tab"]')].some((tab) => tab.textContent === 'Customers')`, {
      what: 'the workspace tabs',
    });
    await app.run(`[...document.querySelectorAll('[role="tab"]')].find((tab) => tab.textContent === 'Customers').click();`);
    await app.click('button[aria-label="Receive payment from Meera"]');
    await app.waitFor(`return document.querySelector('[role=dialog][aria-label="Receive payment"]') !== null`, {
      what: 'the payment dialog',
    });
    await replaceText('input[aria-label="Amount received"]', '500');
    await app.click(button('Receive', "form[@aria-label='Receive payment']"), 'xpath');
    assert.equal(
      await app.waitFor(`return document.querySelector('.receive-payment__error')?.textContent`, { what: 'the refusal' }),
      '₹500.00 is more than the ₹450.00 due on Meera\'s sales. Enter ₹450.00 or less.',
    );
    await replaceText('input[aria-label="Amount received"]', '200');
    await app.click(button('Receive', "form[@aria-label='Receive payment']"), 'xpath');
    await app.waitFor(`return document.querySelector('.master__status')?.textContent === '₹200.00 received from Meera'`, {
      what: 'the payment status',
    });
    assert.equal((await call('customerDirectory', { search: 'Meera' })).rows[0].totalDue, 250);

    // The invoice now shows what was received and what is still due.
    await openPos();
    await app.click(button('History (4)'), 'xpath');
    await app.click('.history-dialog__row--unpaid .history-dialog__open');
    await app.waitFor(`return document.querySelector('.sale-detail') !== null`, { what: "the sale's detail" });
    await app.click(button('Preview & Print', "div[contains(@class,'sale-detail')]"), 'xpath');
    const invoice = await app.waitFor(
      `const frame = document.querySelector('iframe[title="receipt-preview"]');
       return frame?.contentDocument?.body?.innerText.includes('Balance due') && frame.contentDocument.body.innerText;`,
      { what: 'the invoice preview' },
    );
    assert.match(invoice, /Received:?\s+₹200\.00/);
    assert.match(invoice, /Balance due:?\s+₹250\.00/);
    await app.click(button('Close (Print Later)'), 'xpath');
    await app.waitFor(`return document.querySelector('iframe[title="receipt-preview"]') === null`, { what: 'the preview to close' });

    // The second payment, from the sale in History.
    if (!(await app.run(`return document.querySelector('.history-dialog') !== null`))) {
      await app.click(button('History (4)'), 'xpath');
    }
    await app.click('.history-dialog__row--unpaid .history-dialog__open');
    await app.click(button('Receive payment', "div[contains(@class,'sale-detail')]"), 'xpath');
    assert.equal(await app.run(`return document.querySelector('input[aria-label="Amount received"]').value`), '250');
    await app.click(button('UPI', "div[@aria-label='Received by']"), 'xpath');
    await app.click(button('Receive', "form[@aria-label='Receive payment']"), 'xpath');
    await app.waitFor(`return document.querySelector('.pos-banner')?.textContent.startsWith('₹250.00 received')`, {
      what: 'the payment banner',
    });
    assert.equal(await text('.sale-detail__figure--unpaid'), null);
    assert.equal(await app.run(`return document.querySelectorAll('.history-dialog__row--unpaid').length`), 0);

    assert.equal((await call('customerDirectory', { search: 'Meera' })).rows[0].totalDue, 0);
    const receipts = (await call('getVouchers')).filter((voucher) => voucher.type === 'receipt');
    assert.deepEqual(
      receipts.map((voucher) => voucher.entries.map((entry) => `${entry.type} ${entry.ledger_id} ${entry.amount}`)).reverse(),
      [
        ['debit led-cash 200', 'credit led-debtors-default 200'],
        ['debit led-upi-bank 250', 'credit led-debtors-default 250'],
      ],
    );
  });
});
