// The sales statistics in the real desktop window: sales stored through the page's core, the
// screen opened at "/reports", a period switched, and each theme captured for a look.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { appOrigin, DesktopApp, repoRoot } from './desktop_app.mjs';

const SCREENS = join(repoRoot, 'build/screens');

describe('the sales statistics in the desktop window', () => {
  const app = new DesktopApp();

  before(async () => {
    await app.start();
    await app.waitFor(`return typeof window.tallyhallCall === 'function'`, { what: 'the core' });
    // Three sales of today: cash, UPI and one on credit, with the tea's SKU and a Devanagari
    // name among the items.
    await app.run(`
      const call = window.tallyhallCall;
      const line = (name, sku, price, quantity, icon) => ({ id: name, name, sku, price, quantity, icon, kind: 'product' });
      const sale = (number, mode, items, customer) => {
        const total = items.reduce((sum, item) => sum + item.price * item.quantity, 0);
        const paid = mode !== 'Pay Later';
        return { invoice_number: number, items, subtotal: total, total, total_qty: items.reduce((sum, item) => sum + item.quantity, 0),
          tax_enabled: false, tax_rate: 0, tax_amount: 0, received: paid ? total : 0, balance: paid ? 0 : total,
          payment_mode: mode, pay_later: !paid, customer, currency: 'INR', currency_symbol: '₹' };
      };
      call('addTransaction', { sale: sale('INV-1', 'Cash', [line('Masala Tea', 'BEV-01', 20, 3, '☕')], { name: 'Ravi', phone: '9123456780', address: 'MG Road' }) });
      call('addTransaction', { sale: sale('INV-2', 'UPI', [line('Samosa', '', 15, 2, '🥟'), line('चाय', 'CH', 12, 1, '🍵')], { name: 'Asha', phone: '9876543210', address: '' }) });
      call('addTransaction', { sale: sale('INV-3', 'Pay Later', [line('Masala Tea', 'BEV-01', 20, 1, '☕')], { name: 'Meera', phone: '9000000001', address: '' }) });
    `);
    await app.navigate(`${appOrigin}/reports`);
    await app.waitFor(`return document.querySelector('.reports-revenue__amount')?.textContent`, { what: 'the statistics' });
  });
  after(() => app.dispose());

  const text = (selector) => app.run(`return document.querySelector(${JSON.stringify(selector)})?.textContent ?? null`);

  test('shows the figures of each period', async () => {
    assert.equal(await text('.reports-revenue__amount'), '₹122.00');
    assert.equal(await text('.reports-revenue .reports-card__note'), '3 invoices · 7 items sold');
    await app.click('[aria-label="Period"] button:first-child');
    await app.waitFor(`return document.querySelector('[aria-label="Period"] button[aria-pressed="true"]')?.textContent === 'today'`);
    assert.equal(await text('.reports-revenue__amount'), '₹122.00');
    assert.equal(await app.run(`return document.querySelectorAll('.reports-chart__bar').length`), 1);
  });

  test('is captured in both themes', async () => {
    mkdirSync(SCREENS, { recursive: true });
    for (const theme of ['dark', 'light']) {
      await app.run(`localStorage.setItem('tl-theme', ${JSON.stringify(theme)})`);
      await app.navigate(`${appOrigin}/reports`);
      await app.waitFor(`return document.querySelector('.reports-revenue__amount') !== null`);
      for (const view of ['Ledger', 'Products', 'Overview']) {
        await app.run(`[...document.querySelectorAll('[aria-label="View"] button')].find((b) => b.textContent === ${JSON.stringify(view)}).click()`);
        await app.waitFor(`return [...document.querySelectorAll('[aria-label="View"] button')].find((b) => b.getAttribute('aria-pressed') === 'true')?.textContent === ${JSON.stringify(view)}`);
        // The display as the user sees it: WebDriver's own capture never answers on the
        // ledger view in this WebKit.
        const path = join(SCREENS, `desktop-reports-${view.toLowerCase()}-${theme}.png`);
        execFileSync('sh', ['-c', `xwd -root -silent | /usr/bin/convert xwd:- png:'${path}'`], { env: app.env() });
      }
      assert.equal(await app.run(`return document.documentElement.getAttribute('data-theme')`), theme);
    }
  });
});
