// One sale rung up in the real desktop window, by mouse and keyboard, ends up in the data
// file beside the executable: encrypted, and with its sales voucher in the books.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, repoRoot } from './desktop_app.mjs';

const DATA_FILE = 'tallyhall-data.enc';
const CLI = join(repoRoot, 'build/core/tallyhall');
const F2 = '\uE032';

// The core as the command-line tool sees the data file, decrypting it with the device
// identity the file carries.
function fromDataFile(dataDir, operation, args = {}) {
  const out = execFileSync(CLI, ['--data-dir', dataDir, 'call', operation, JSON.stringify(args)], {
    encoding: 'utf8',
  });
  return JSON.parse(out);
}

describe('a sale in the desktop window', () => {
  const app = new DesktopApp();

  before(async () => {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  });
  after(() => app.dispose());

  async function element(selector) {
    const found = await app.command('POST', '/element', { using: 'css selector', value: selector });
    return Object.values(found)[0];
  }
  async function click(selector) {
    await app.command('POST', `/element/${await element(selector)}/click`, {});
  }
  async function type(selector, text) {
    await app.command('POST', `/element/${await element(selector)}/value`, { text });
  }

  test('is stored encrypted in the data file with its sales voucher', async () => {
    await app.run(`window.tallyhallCall('addProduct', { fields: { name: 'Filter Coffee', sku: 'BEV-7', price: 35 } });`);
    await click('button[aria-label="Refresh products and data"]');
    await click('button[aria-label="Add Filter Coffee to cart, ₹35.00"]');
    await click('button[aria-label="Add Filter Coffee to cart, ₹35.00"]');
    await click('.customer-section__header');
    await type('input[aria-label="Phone"]', '9876543210');
    await type('input[aria-label="Name"]', 'Meera');

    await app.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: F2 }, { type: 'keyUp', value: F2 }] }],
    });
    const banner = await app.waitFor(`return document.querySelector('.pos-banner')?.textContent`, { what: 'the saved banner' });
    const invoiceNumber = /^Invoice (.+) saved & printed$/.exec(banner)?.[1];
    assert.ok(invoiceNumber, banner);

    // The mirror writes the file half a second after the last change; give it room.
    const dataFile = join(app.dataDir, DATA_FILE);
    const until = Date.now() + 10000;
    let sales = [];
    while (Date.now() < until) {
      await sleep(500);
      if (!existsSync(dataFile)) continue;
      sales = fromDataFile(app.dataDir, 'getTransactions');
      if (sales.length > 0) break;
    }
    assert.equal(sales.length, 1);
    const [sale] = sales;
    assert.equal(sale.invoice_number, invoiceNumber);
    assert.equal(sale.total, 70);
    assert.equal(sale.customer.name, 'Meera');

    const raw = readFileSync(dataFile, 'utf8');
    for (const plain of ['Filter Coffee', 'Meera', invoiceNumber]) assert.ok(!raw.includes(plain), `${plain} in the clear`);

    const vouchers = fromDataFile(app.dataDir, 'getVouchers').filter((v) => v.source_ref === sale.id);
    assert.equal(vouchers.length, 1, JSON.stringify(vouchers));
    const [voucher] = vouchers;
    assert.equal(voucher.type, 'sales');
    assert.equal(voucher.number, `POS-${invoiceNumber}`);
    const side = (type) => voucher.entries.filter((e) => e.type === type).reduce((sum, e) => sum + e.amount, 0);
    assert.equal(side('debit'), 70);
    assert.equal(side('credit'), 70);
  });
});
