// A registered shop in Maharashtra bills in the real window: a walk-in pays CGST and SGST,
// a registered buyer in Karnataka IGST with the place of supply, each invoice printed to a
// PDF file as the printer would get it, and the tax lands in the output ledgers by head.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { DesktopApp } from './desktop_app.mjs';
import { openRegisteredShop } from './gst_shop.mjs';

const F2 = '\uE032';
const SHOTS = join(import.meta.dirname, '../../build/screenshots/gst');

describe('GST invoices in the desktop window', () => {
  const printDir = mkdtempSync(join(tmpdir(), 'corvane-gst-print-'));
  const app = new DesktopApp({ extraEnv: { CORVANE_TEST_PRINT_DIR: printDir } });
  let printed = 0;
  const call = (operation, args = {}) => app.call(operation, args);
  const addToCart = (name, times) => app.addToCart(name, times);
  const press = (key) => app.press(key);

  before(async () => {
    mkdirSync(SHOTS, { recursive: true });
    await openRegisteredShop(app);
    assert.equal((await call('getTaxSettings')).enabled, true, 'a regular shop charges tax');
  });
  after(async () => {
    await app.dispose();
    rmSync(printDir, { recursive: true, force: true });
  });

  // Saves the cart with F2, prints it on A4 from the preview and reads the PDF back.
  async function sellAndPrint(shot) {
    await press(F2);
    const number = await app.waitFor(`return document.querySelector('.saved-dialog__number')?.textContent`, {
      what: 'the saved invoice',
    });
    await app.click('[aria-label="Invoice Saved"] .button--primary');
    await app.waitFor(`return document.querySelector('.print-preview') !== null`, { what: 'the print preview' });
    await app.run(
      `[...document.querySelectorAll('.print-preview .segmented__option')].find((b) => b.textContent.startsWith('A4')).click();`,
    );
    execFileSync('sh', ['-c', `xwd -root -silent | /usr/bin/convert xwd:- png:${join(SHOTS, `${shot}-preview.png`)}`]);
    await app.click('.print-preview .button--primary');
    const file = join(printDir, `print-${++printed}.pdf`);
    const until = Date.now() + 20000;
    while (!existsSync(file)) {
      assert.ok(Date.now() < until, `no PDF printed: ${readdirSync(printDir)}`);
      await sleep(100);
    }
    execFileSync('pdftoppm', ['-png', '-r', '60', '-singlefile', file, join(SHOTS, `${shot}-a4`)]);
    await app.waitFor(`return [...document.querySelectorAll('.print-preview button')].some((b) => b.textContent.includes('Close'))`);
    await app.run(`[...document.querySelectorAll('.print-preview button')].find((b) => b.textContent.includes('Close')).click();`);
    return { number, text: execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }) };
  }

  test('a walk-in in the shop’s own state pays CGST and SGST, each rate on its own line', async () => {
    await addToCart('Rice', 4);
    await addToCart('Electric Kettle', 3);
    const { number, text } = await sellAndPrint('walk-in');
    assert.match(text, new RegExp(number.replaceAll('/', '\\/')));
    for (const particular of ['27AAPFU0939F1ZV', 'CGST @2.5%', 'SGST @2.5%', 'CGST @9%', 'SGST @9%', '270.00', '3,938.97', 'Reverse charge: No']) {
      assert.ok(text.includes(particular), `the invoice lacks "${particular}":\n${text}`);
    }
    assert.ok(!text.includes('IGST'), 'an intra-state invoice carries no IGST');
    assert.ok(!text.includes('Place of supply'), 'the place of supply is printed on inter-state supplies only');
  });

  test('a registered buyer in Karnataka pays IGST, with its GSTIN and the place of supply', async () => {
    await app.run(`document.querySelector('.customer-section').scrollIntoView({ block: 'start' })`);
    await app.click('.customer-section__header');
    await app.type('input[aria-label="Name"]', 'Rao Traders');
    await app.type('input[aria-label="Buyer GSTIN"]', '29AABCR1718E1ZL');
    await addToCart('Furniture', 10);
    const { text } = await sellAndPrint('registered-buyer');
    for (const particular of ['Rao Traders', '29AABCR1718E1ZL', 'IGST @12%', '1,500.00', '14,000.00', 'Place of supply: 29-Karnataka']) {
      assert.ok(text.includes(particular), `the invoice lacks "${particular}":\n${text}`);
    }
    assert.ok(!/[CS]GST @/.test(text), 'an inter-state invoice carries no CGST or SGST');
  });

  test('the trial balance shows the output tax by head', async () => {
    const { financial_year: year } = await call('getAccountsDashboard');
    const trial = await call('getTrialBalance', { range: { from: year.from, to: year.to } });
    const credit = Object.fromEntries(trial.rows.map((row) => [row.ledger_name, row.net_credit]));
    assert.equal(credit['Output CGST'], 279.5);
    assert.equal(credit['Output SGST/UTGST'] ?? credit['Output SGST'], 279.5);
    assert.equal(credit['Output IGST'], 1500);
    assert.equal(trial.debit_total, trial.credit_total);
  });
});
