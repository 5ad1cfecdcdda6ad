// One sale rung up in the real desktop window, by mouse and keyboard, ends up in the database
// beside the executable: encrypted, and with its sales voucher in the books.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, repoRoot } from './desktop_app.mjs';

const DATABASE = 'tallyhall.db';
const CLI = join(repoRoot, 'build/core/tallyhall');
const F2 = '\uE032';

// The core as the command-line tool sees the database, run as the window's user, whose shop
// key it reads the books with.
function fromDataFolder(app, operation, args = {}) {
  const out = execFileSync(CLI, ['--data-dir', app.dataDir, 'call', operation, JSON.stringify(args)], {
    encoding: 'utf8',
    env: app.env(),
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


  test('is stored encrypted in the database with its sales voucher', async () => {
    await app.run(`window.tallyhallCall('addProduct', { fields: { name: 'Filter Coffee', sku: 'BEV-7', price: 35 } });`);
    await app.click('button[aria-label="Refresh products and data"]');
    await app.click('button[aria-label="Add Filter Coffee to cart, ₹35.00"]');
    await app.click('button[aria-label="Add Filter Coffee to cart, ₹35.00"]');
    await app.click('.customer-section__header');
    await app.type('input[aria-label="Phone"]', '9876543210');
    await app.type('input[aria-label="Name"]', 'Meera');

    await app.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: F2 }, { type: 'keyUp', value: F2 }] }],
    });
    const banner = await app.waitFor(`return document.querySelector('.pos-banner')?.textContent`, { what: 'the saved banner' });
    const invoiceNumber = /^Invoice (.+) saved$/.exec(banner)?.[1];
    assert.ok(invoiceNumber, banner);

    // The sale was committed before the message appeared: another process sees it at once,
    // while the window is still open.
    const database = join(app.dataDir, DATABASE);
    assert.ok(existsSync(database));
    const sales = fromDataFolder(app, 'getTransactions');
    assert.equal(sales.length, 1);
    const [sale] = sales;
    assert.equal(sale.invoice_number, invoiceNumber);
    assert.equal(sale.total, 70);
    assert.equal(sale.customer.name, 'Meera');

    const raw = [database, `${database}-wal`].filter(existsSync).map((file) => readFileSync(file, 'latin1')).join('');
    for (const plain of ['Filter Coffee', 'Meera', invoiceNumber]) assert.ok(!raw.includes(plain), `${plain} in the clear`);

    const vouchers = fromDataFolder(app, 'getVouchers').filter((v) => v.source_ref === sale.id);
    assert.equal(vouchers.length, 1, JSON.stringify(vouchers));
    const [voucher] = vouchers;
    assert.equal(voucher.type, 'sales');
    assert.equal(voucher.number, `POS-${invoiceNumber}`);
    const side = (type) => voucher.entries.filter((e) => e.type === type).reduce((sum, e) => sum + e.amount, 0);
    assert.equal(side('debit'), 70);
    assert.equal(side('credit'), 70);
  });
});
