// "Print Now" in the real window prints the document alone, on the paper chosen in the
// preview: the host prints it to PDF files here (CORVANE_TEST_PRINT_DIR) instead of asking
// the print dialog, and the files are read back as a printer would get them.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import { DesktopApp } from './desktop_app.mjs';

const F2 = '\uE032';
const POINTS_PER_MM = 72 / 25.4;
// Enough lines that the receipt runs past the 200 mm the preview shows of a roll.
const PRODUCTS = Array.from({ length: 16 }, (_, i) => ({ name: `Spice Tin ${i + 1}`, sku: `SP-${i + 1}`, price: 20 + i }));

function pdfPages(file) {
  const info = execFileSync('pdfinfo', [file], { encoding: 'utf8' });
  const pages = Number(/^Pages:\s+(\d+)/m.exec(info)[1]);
  const [, width, height] = /^Page size:\s+([\d.]+) x ([\d.]+) pts/m.exec(info).map(Number);
  return { pages, width, height };
}

describe('printing a document from the desktop window', () => {
  const printDir = mkdtempSync(join(tmpdir(), 'corvane-print-'));
  const app = new DesktopApp({ extraEnv: { CORVANE_TEST_PRINT_DIR: printDir } });
  let invoiceNumber;
  let printed = 0;

  before(async () => {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
    await app.run(
      `for (const fields of arguments[0]) window.tallyhallCall('addProduct', { fields });`,
      PRODUCTS,
    );
    await app.click('button[aria-label="Refresh products and data"]');
    await app.click('.customer-section__header');
    await type('input[aria-label="Phone"]', '9876543210');
    await type('input[aria-label="Name"]', 'Meera');
    await app.waitFor(`return document.querySelectorAll('button[aria-label^="Add Spice Tin"]').length === ${PRODUCTS.length}`);
    // More tins than the grid shows at once: the buttons are pressed in the page.
    await app.run(`document.querySelectorAll('button[aria-label^="Add Spice Tin"]').forEach((b) => b.click());`);
    await app.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: F2 }, { type: 'keyUp', value: F2 }] }],
    });
    invoiceNumber = await app.waitFor(`return document.querySelector('.saved-dialog__number')?.textContent`, {
      what: 'the saved invoice',
    });
    await app.click('[aria-label="Invoice Saved"] .button--primary');
    await app.waitFor(`return document.querySelector('.print-preview') !== null`, { what: 'the print preview' });
  });
  after(async () => {
    await app.dispose();
    rmSync(printDir, { recursive: true, force: true });
  });

  async function type(selector, text) {
    const found = await app.command('POST', '/element', { using: 'css selector', value: selector });
    await app.command('POST', `/element/${Object.values(found)[0]}/value`, { text });
  }

  // Chooses the paper, presses "Print Now" and waits for the next PDF the host prints.
  async function printOn(label) {
    await app.run(
      `[...document.querySelectorAll('.print-preview .segmented__option')]
         .find((b) => b.textContent.startsWith(arguments[0])).click();`,
      label,
    );
    await app.waitFor(`return document.querySelector('.print-preview .segmented__option[aria-pressed="true"]')?.textContent.startsWith(${JSON.stringify(label)})`);
    await app.click('.print-preview .button--primary');
    const file = join(printDir, `print-${++printed}.pdf`);
    const until = Date.now() + 20000;
    while (!existsSync(file)) {
      assert.ok(Date.now() < until, `no PDF printed for ${label}: ${readdirSync(printDir)}`);
      await sleep(100);
    }
    return { file, text: execFileSync('pdftotext', ['-layout', file, '-'], { encoding: 'utf8' }), ...pdfPages(file) };
  }

  test('prints the invoice alone on an A4 or A5 sheet', async () => {
    const total = PRODUCTS.reduce((sum, p) => sum + p.price, 0);
    for (const [label, width, height] of [['A4', 210, 297], ['A5', 148, 210]]) {
      const pdf = await printOn(label);
      assert.ok(Math.abs(pdf.width - width * POINTS_PER_MM) < 1, `${label} width ${pdf.width}`);
      assert.ok(Math.abs(pdf.height - height * POINTS_PER_MM) < 1, `${label} height ${pdf.height}`);
      assert.match(pdf.text, new RegExp(invoiceNumber));
      assert.match(pdf.text, new RegExp(`${total.toLocaleString('en-IN')}\\.00`));
      for (const { name } of [PRODUCTS[0], PRODUCTS.at(-1)]) assert.match(pdf.text, new RegExp(name));
      // Nothing of the window around the preview.
      for (const chrome of ['Print Now', 'Close (Print Later)', 'Preview is approximate']) {
        assert.ok(!pdf.text.includes(chrome), `${label} shows "${chrome}"`);
      }
    }
  });

  test('prints a long receipt whole on one length of an 80 mm roll', async () => {
    const pdf = await printOn('Thermal');
    assert.equal(pdf.pages, 1);
    assert.ok(Math.abs(pdf.width - 80 * POINTS_PER_MM) < 1, `roll width ${pdf.width}`);
    assert.ok(pdf.height > 200 * POINTS_PER_MM, `roll length ${pdf.height}`);
    assert.match(pdf.text, new RegExp(invoiceNumber));
    // What follows the total is printed too.
    assert.match(pdf.text, /In Words/);
    assert.match(pdf.text, new RegExp(PRODUCTS.at(-1).name));
    assert.ok(!pdf.text.includes('Print Now'));
  });
});
