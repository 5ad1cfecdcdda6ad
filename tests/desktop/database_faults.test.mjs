// The desktop window's database under faults: the window's processes killed at random moments
// while sales are rung up, and databases it must not write (damaged, from a newer version, in
// a folder that cannot be written). A sale whose "saved" message appeared is never lost or
// stored twice, an invoice number is never issued twice, and a database the window refuses is
// left exactly as it was, with the reason shown in the window.
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, cpSync, existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, truncateSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, test } from 'node:test';

import { DesktopApp } from './desktop_app.mjs';

const DATABASE = 'tallyhall.db';
const F2 = '\uE032';
const KILLS = 5;
const PRODUCT = 'Filter Coffee';

function sqlite(file, sql) {
  return execFileSync('sqlite3', [file, sql], { encoding: 'utf8' }).trim();
}

describe('the database in the desktop window', () => {
  const app = new DesktopApp();
  const database = join(app.dataDir, DATABASE);
  const confirmed = [];  // invoice numbers whose "saved" message appeared

  async function open() {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null || document.querySelector('.startup-failure') !== null`, {
      what: 'the sales screen or the start-up failure',
      timeoutMs: 20000,
    });
  }

  async function restart() {
    await app.stop();
    await open();
  }

  async function clickButton(text) {
    await app.click(`//button[normalize-space()="${text}"]`, 'xpath');
  }

  const banner = () => app.run(`return document.querySelector('.pos-banner')?.textContent ?? ''`);

  // One sale of one coffee by mouse and F2, as at the counter; the invoice number the
  // "saved" message names, or {refusal} with the screen's message when the sale was not
  // saved. Throws as soon as the window is gone (`gone()`).
  async function ringUpSale(gone = () => false) {
    const before = await banner();
    await app.click(`button[aria-label="Add ${PRODUCT} to cart, ₹35.00"]`);
    await app.click('.customer-section__header');
    await app.type('input[aria-label="Phone"]', '9876543210');
    await app.type('input[aria-label="Name"]', 'Meera');
    await app.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: F2 }, { type: 'keyUp', value: F2 }] }],
    });
    const until = Date.now() + 10000;
    while (!gone() && Date.now() < until) {
      const refusal = await app.run(`return document.querySelector('.pos-cart__error')?.textContent ?? ''`).catch(() => '');
      if (refusal) return { refusal };
      const text = await banner().catch(() => '');
      if (text !== before && /^Invoice .+ saved/.test(text)) {
        const number = /^Invoice (.+) saved/.exec(text)[1];
        await clickButton('Skip (Print Later)');
        return number;
      }
      await sleep(50);
    }
    throw new Error(gone() ? 'the window was killed' : 'no saved banner');
  }

  before(async () => {
    await open();
    await app.run(`window.tallyhallCall('addProduct', { fields: { name: ${JSON.stringify(PRODUCT)}, sku: 'BEV-7', price: 35 } });`);
    await app.click('button[aria-label="Refresh products and data"]');
  });
  after(() => app.dispose());

  test(`keeps every confirmed sale once through ${KILLS} kills at random moments`, async () => {
    let survived = 0;
    for (let kill = 1; kill <= KILLS; kill++) {
      // The kill lands anywhere: between sales, inside a checkout, during the commit.
      const killAt = Date.now() + 400 + Math.random() * 3600;
      let killed = false;
      const killer = (async () => {
        await sleep(killAt - Date.now());
        killed = app.killWindow() > 0;
      })();
      while (Date.now() < killAt + 5000) {
        try {
          const number = await ringUpSale(() => killed);
          assert.equal(typeof number, 'string', JSON.stringify(number));
          if (!killed) confirmed.push(number);  // a message seen after the kill cannot count
        } catch (error) {
          if (!killed) throw error;
          break;  // the window went away under the driver
        }
        if (killed) break;
      }
      await killer;
      assert.ok(killed, `kill ${kill} found the window's processes`);

      await restart();
      assert.ok(existsSync(database));
      const sales = await app.run(`return window.tallyhallCall('getTransactions')`);
      const numbers = sales.map((sale) => sale.invoice_number);
      assert.equal(new Set(numbers).size, numbers.length, `no invoice number twice: ${numbers}`);
      for (const number of confirmed) {
        assert.equal(numbers.filter((n) => n === number).length, 1, `confirmed sale ${number} stored once`);
      }
      const trial = await app.run(`return window.tallyhallCall('getTrialBalance', {})`);
      assert.ok(Math.abs(trial.debit_total - trial.credit_total) < 0.005, `books balance: ${JSON.stringify(trial)}`);
      const vouchers = await app.run(`return window.tallyhallCall('getVouchers')`);
      for (const sale of sales) {
        assert.equal(vouchers.filter((v) => v.source_ref === sale.id).length, 1, `one voucher for ${sale.invoice_number}`);
      }
      assert.equal(sqlite(database, 'PRAGMA integrity_check'), 'ok');
      survived++;
      await app.click('button[aria-label="Refresh products and data"]');
    }
    console.log(`# survived ${survived} kills with ${confirmed.length} confirmed sales`);
    assert.ok(confirmed.length > 0);
  });

  // The reason is shown in the window, the file is left byte for byte, and once the file is
  // put right every sale is still there.
  async function refusedThenMended(spoil, expectedText) {
    await app.stop();
    // Everything committed goes from the journal into the file itself, so the file alone is
    // the whole database while it is spoiled and put back.
    sqlite(database, 'PRAGMA wal_checkpoint(TRUNCATE)');
    rmSync(`${database}-wal`, { force: true });
    rmSync(`${database}-shm`, { force: true });
    const original = readFileSync(database);
    const kept = `${database}.kept`;
    copyFileSync(database, kept);
    const mend = spoil();
    const spoiled = existsSync(database) ? readFileSync(database) : null;
    await open();
    const shown = await app.run(`return document.body.innerText`);
    assert.match(shown, /Tallyhall could not start/);
    assert.match(shown, expectedText);
    await app.stop();
    if (spoiled) assert.ok(readFileSync(database).equals(spoiled), 'the refused database was not written');
    mend(kept);
    rmSync(kept, { force: true });
    assert.ok(readFileSync(database).equals(original));
    await open();
    const numbers = (await app.run(`return window.tallyhallCall('getTransactions')`)).map((s) => s.invoice_number);
    for (const number of confirmed) assert.ok(numbers.includes(number), `${number} kept`);
  }

  const putBack = (kept) => copyFileSync(kept, database);

  test('refuses a damaged or a cut-off database and shows why', async () => {
    await refusedThenMended(() => {
      truncateSync(database, Math.floor(readFileSync(database).length / 2));
      return putBack;
    }, /is damaged and cannot be read/);
    await refusedThenMended(() => {
      execFileSync('dd', ['if=/dev/urandom', `of=${database}`, 'bs=1024', 'count=4', 'seek=1', 'conv=notrunc'], { stdio: 'ignore' });
      return putBack;
    }, /is damaged and cannot be read/);
  });

  test('refuses a database from a newer version and shows why', async () => {
    await refusedThenMended(() => {
      sqlite(database, 'PRAGMA user_version = 7');
      return putBack;
    }, /was written by a newer version of Tallyhall/);
  });

  test('shows why when the data folder cannot be written', async (t) => {
    try {
      execFileSync('chattr', ['+i', app.dataDir], { stdio: 'ignore' });
      execFileSync('chattr', ['-i', app.dataDir], { stdio: 'ignore' });
    } catch {
      t.skip('this file system cannot make a folder unwritable for this user');
      return;
    }
    await refusedThenMended(() => {
      execFileSync('chattr', ['+i', app.dataDir]);
      return () => execFileSync('chattr', ['-i', app.dataDir]);
    }, /cannot be opened for writing/);
  });

  test("refuses a sale on a full disk with the screen's own message and loses nothing", async (t) => {
    await app.stop();
    const outside = mkdtempSync(join(tmpdir(), 'corvane-full-'));
    cpSync(app.dataDir, outside, { recursive: true });
    const used = readdirSync(outside).reduce((sum, name) => sum + statSync(join(outside, name)).size, 0);
    try {
      // Room for the books as they are and a few sales more.
      execFileSync('mount', ['-t', 'tmpfs', '-o', `size=${used + 256 * 1024}`, 'tmpfs', app.dataDir], { stdio: 'ignore' });
    } catch {
      t.skip('no small file system can be mounted here');
      return;
    }
    let refusal = null;
    try {
      cpSync(outside, app.dataDir, { recursive: true });
      await open();
      for (let sale = 0; sale < 200 && refusal === null; sale++) {
        const outcome = await ringUpSale();
        if (typeof outcome === 'string') confirmed.push(outcome);
        else refusal = outcome.refusal;
      }
      assert.match(refusal ?? '', /the storage is full/);
      assert.equal(
        await app.run(`return document.body.innerText.includes('Subtotal (1 items)')`),
        true,
        'the cart is kept',
      );
    } finally {
      await app.stop();
      rmSync(outside, { recursive: true, force: true });
      cpSync(app.dataDir, outside, { recursive: true });
      execFileSync('umount', [app.dataDir]);
      cpSync(outside, app.dataDir, { recursive: true });
      rmSync(outside, { recursive: true, force: true });
    }
    await open();
    const numbers = (await app.run(`return window.tallyhallCall('getTransactions')`)).map((s) => s.invoice_number);
    assert.equal(new Set(numbers).size, numbers.length);
    for (const number of confirmed) assert.ok(numbers.includes(number), `${number} kept`);
    await app.stop();
    assert.equal(sqlite(database, 'PRAGMA integrity_check'), 'ok');
  });

  // Another program (a second window exporting, the command-line tool) holds the write lock:
  // the cart still fills, and the sale, after the bounded wait for the lock, says why it was
  // not saved and keeps the cart, instead of a click that does nothing.
  test('fills the cart while another program writes, and says why the sale waits', async () => {
    await open();
    const holder = spawn('sqlite3', [database]);
    let said = '';
    holder.stdout.on('data', (chunk) => (said += chunk));
    holder.stdin.write("BEGIN IMMEDIATE;\nSELECT 'held';\n");
    while (!said.includes('held')) await sleep(20);
    let outcome;
    try {
      outcome = await ringUpSale();
    } finally {
      holder.stdin.end('ROLLBACK;\n');
      await new Promise((resolve) => holder.on('exit', resolve));
    }
    assert.match(outcome.refusal ?? '', /another Tallyhall window or the command-line tool/);
    assert.equal(
      await app.run(`return document.body.innerText.includes('Subtotal (1 items)')`),
      true,
      'the cart is kept',
    );
    await app.click(`button[aria-label="Add ${PRODUCT} to cart, ₹35.00"]`);
    await app.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: F2 }, { type: 'keyUp', value: F2 }] }],
    });
    await app.waitFor(`return /^Invoice .+ saved/.test(document.querySelector('.pos-banner')?.textContent ?? '')`, {
      what: 'the sale saved once the lock is free',
    });
    await app.stop();
  });
});
