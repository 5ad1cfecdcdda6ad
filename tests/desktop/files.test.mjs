// Files the pages hand over in the desktop host: saved downloads and PDFs for printing.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, test } from 'node:test';

import { DesktopApp } from './desktop_app.mjs';

async function waitUntil(check, what, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

describe('files handed over by the pages', () => {
  const app = new DesktopApp();
  const saveDir = join(app.root, 'Saved');
  mkdirSync(saveDir);
  app.extraEnv.CORVANE_TEST_SAVE_DIR = saveDir;
  const opened = join(app.root, 'pdf-opened.txt');
  app.registerRecorder('application/pdf', opened, '%f');

  before(async () => {
    await app.start();
    await app.waitFor(`return document.readyState === 'complete' && location.pathname === '/pos'`);
  });
  after(() => app.dispose());

  test('a download goes through the save dialog and arrives whole under its suggested name', async () => {
    const rows = ['SKU,Name,Price', ...Array.from({ length: 20000 }, (_, i) => `P${i},"Chai, ₹ ${i}",${i}.50`)];
    const csv = `\uFEFF${rows.join('\r\n')}\r\n`;
    await app.run(`
      const url = URL.createObjectURL(new Blob([arguments[0]], { type: 'text/csv;charset=utf-8' }));
      const anchor = document.createElement('a');
      anchor.href = url;
      anchor.download = 'products-2026-12-15.csv';
      document.body.append(anchor);
      anchor.click();
      anchor.remove();`, csv);
    const file = join(saveDir, 'products-2026-12-15.csv');
    await waitUntil(() => existsSync(file), 'the saved file');
    assert.equal(readFileSync(file, 'utf8'), csv);
    assert.deepEqual(readdirSync(saveDir), ['products-2026-12-15.csv']);
  });

  test('a PDF opened in a new window for printing goes to the default PDF application', async () => {
    // Pop-ups need a user's click, as printPdf gets from the button that calls it.
    await app.run(`
      const pdf = '%PDF-1.4\\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\\ntrailer<</Root 1 0 R>>\\n%%EOF\\n';
      const url = URL.createObjectURL(new Blob([pdf], { type: 'application/pdf' }));
      const button = document.createElement('button');
      button.id = 'print-test';
      button.textContent = 'Print';
      button.style.cssText = 'position:fixed;left:10px;top:10px;z-index:99999;width:80px;height:40px';
      button.onclick = () => { window.printOpened = window.open(url, '_blank') !== null; };
      document.body.append(button);`);
    const element = await app.command('POST', '/element', { using: 'css selector', value: '#print-test' });
    await app.command('POST', `/element/${Object.values(element)[0]}/click`, {});
    assert.equal(await app.run(`return window.printOpened`), true);
    const recorded = await waitUntil(
      () => existsSync(opened) && readFileSync(opened, 'utf8').trim(),
      'the PDF application',
    );
    assert.ok(readFileSync(recorded, 'latin1').startsWith('%PDF-1.4'), recorded);
    assert.equal(await app.run(`return location.pathname`), '/pos');
  });
});
