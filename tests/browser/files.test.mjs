// Files saved from a page in a real Chromium: the core builds the bytes, the page hands them
// to the user through the save dialog or a download.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { build } from 'vite';
import { collectPageErrors, launchBrowser, startServer } from './harness.mjs';

const REPO = resolve(import.meta.dirname, '../..');
const FIXTURE = join(import.meta.dirname, 'fixtures/files');
const BOM = '\uFEFF';

let outDir;
let server;
let browser;

before(async () => {
  // The fixture page bundles the real file helpers and core loader, as a route would.
  outDir = await mkdtemp(join(tmpdir(), 'files-fixture-'));
  await build({
    configFile: false,
    logLevel: 'error',
    root: FIXTURE,
    base: '/',
    resolve: { alias: { '@core-build': join(REPO, 'build/wasm/dist') } },
    build: { outDir, emptyOutDir: true, assetsInlineLimit: 0, target: 'es2022' },
  });
  server = await startServer({ root: outDir });
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  await server?.close();
  if (outDir) await rm(outDir, { recursive: true, force: true });
});

// A page with the helpers loaded. `picker` replaces the web view's save dialog: null removes
// it (as in web views without one), otherwise it names how the stand-in answers.
async function openFixture({ picker = null, timezoneId } = {}) {
  const context = await browser.newContext({ acceptDownloads: true, timezoneId });
  await context.addInitScript((mode) => {
    if (mode === null) {
      delete window.showSaveFilePicker;
      return;
    }
    window.pickerCalls = [];
    window.showSaveFilePicker = async (options) => {
      const call = { options, written: [] };
      window.pickerCalls.push(call);
      if (mode === 'cancel') throw new DOMException('The user aborted a request.', 'AbortError');
      if (mode === 'refuse') throw new DOMException('Not allowed', 'NotAllowedError');
      return {
        createWritable: async () => ({
          write: async (blob) => call.written.push(Array.from(new Uint8Array(await blob.arrayBuffer()))),
          close: async () => {
            call.closed = true;
          },
        }),
      };
    };
  }, picker);
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  await page.goto(`${server.url}/index.html`);
  await page.waitForFunction(() => document.body.dataset.ready === 'true');
  return { context, page, errors };
}

async function downloadFromScript(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), page.evaluate(action)]);
  return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
}

// Resolves with the downloads a page starts within `ms`.
function downloadsWithin(page, ms) {
  const seen = [];
  page.on('download', (download) => seen.push(download.suggestedFilename()));
  return new Promise((done) => setTimeout(() => done(seen), ms));
}

describe('downloads where the web view has no save dialog', () => {
  test('a CSV arrives under its name with the exact bytes', async () => {
    const { context, page, errors } = await openFixture();
    const { name, bytes } = await downloadFromScript(page, () =>
      window.files.saveCsv('vouchers-2025-03-31.csv', [
        ['Voucher #', 'Narration', 'Amount'],
        ['SV-1', 'A, B', 12.5],
        ['JV-2', 'say "hi"', , true],
        ['Dr', 'line\nbreak', 100],
      ]),
    );
    assert.equal(name, 'vouchers-2025-03-31.csv');
    assert.equal(
      bytes.toString('utf8'),
      `${BOM}Voucher #,Narration,Amount\r\nSV-1,"A, B",12.5\r\nJV-2,"say ""hi""",,true\r\nDr,"line\nbreak",100`,
    );
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('an XLSX arrives under its name and reads back sheet by sheet', async () => {
    const { context, page, errors } = await openFixture();
    const { name, bytes } = await downloadFromScript(page, () =>
      window.files.saveWorkbook('pos-transactions-2025-03-31.xlsx', [
        { name: 'Transactions', rows: [['Invoice #', 'Total', 'Paid'], ['INV-1', 1200.5, true]] },
        { name: 'Cash A/c', rows: [[null, 'café ₹']] },
      ]),
    );
    assert.equal(name, 'pos-transactions-2025-03-31.xlsx');
    const expected = await page.evaluate(
      () =>
        window.files.buildWorkbook('x.xlsx', [
          { name: 'Transactions', rows: [['Invoice #', 'Total', 'Paid'], ['INV-1', 1200.5, true]] },
          { name: 'Cash A/c', rows: [[null, 'café ₹']] },
        ]).base64,
    );
    assert.equal(bytes.toString('base64'), expected);

    const dir = await mkdtemp(join(tmpdir(), 'files-xlsx-'));
    const path = join(dir, name);
    await writeFile(path, bytes);
    const cells = execFileSync('/usr/bin/python3', [
      '-c',
      `import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
print(json.dumps([[s.title, [[c.coordinate, c.value] for r in s.iter_rows() for c in r if c.value is not None]] for s in book.worksheets], ensure_ascii=False))`,
      path,
    ]).toString();
    await rm(dir, { recursive: true });
    assert.deepEqual(JSON.parse(cells), [
      ['Transactions', [['A1', 'Invoice #'], ['B1', 'Total'], ['C1', 'Paid'], ['A2', 'INV-1'], ['B2', 1200.5], ['C2', true]]],
      ['Cash A-c', [['B1', 'café ₹']]],
    ]);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a PDF arrives whole and passes qpdf', async () => {
    const { context, page } = await openFixture();
    const { name, bytes } = await downloadFromScript(page, () => {
      const d = new window.files.Drawing('Report');
      d.text('Billing Report', 105, 20, { size: 20, bold: true, color: 30, align: 'center' });
      d.rect(14, 30, 182, 8, 235).line(14, 40, 196, 40, 0.3, [200, 0, 70]);
      d.text(window.files.pdfSafeText('₹1,200'), 196, 35, { align: 'right' });
      d.page().text('Narration that wraps', 14, 20, { maxWidth: 20, lineHeight: 5 });
      return window.files.savePdf('billing-report-today.pdf', d.finish());
    });
    assert.equal(name, 'billing-report-today.pdf');
    const dir = await mkdtemp(join(tmpdir(), 'files-pdf-'));
    const path = join(dir, name);
    await writeFile(path, bytes);
    execFileSync('qpdf', ['--check', path]);
    const text = execFileSync('pdftotext', ['-layout', path, '-']).toString();
    await rm(dir, { recursive: true });
    assert.match(text, /Billing Report[\s\S]*Rs\.1,200[\s\S]*\f[\s\S]*Narration[\s\S]*wraps/);
    await context.close();
  });
});

describe('the save dialog where the web view offers one', () => {
  test('gets the suggested name and the type list chosen by extension', async () => {
    const { context, page } = await openFixture({ picker: 'write' });
    const options = await page.evaluate(async () => {
      const blob = new Blob(['x']);
      for (const name of ['a.csv', 'b.xlsx', 'c.PDF', 'd.json', 'e.txt', 'noextension']) {
        await window.files.saveFileAs(name, blob);
      }
      return window.pickerCalls.map((call) => call.options);
    });
    const accept = (mediaType, extension) => [{ description: 'File', accept: { [mediaType]: [extension] } }];
    assert.deepEqual(options, [
      { suggestedName: 'a.csv', types: accept('text/csv', '.csv') },
      {
        suggestedName: 'b.xlsx',
        types: accept('application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', '.xlsx'),
      },
      { suggestedName: 'c.PDF', types: accept('application/pdf', '.pdf') },
      { suggestedName: 'd.json', types: accept('application/json', '.json') },
      { suggestedName: 'e.txt' },
      { suggestedName: 'noextension' },
    ]);
    await context.close();
  });

  test('the chosen file gets the whole content and no download starts', async () => {
    const { context, page } = await openFixture({ picker: 'write' });
    const downloads = downloadsWithin(page, 1000);
    const written = await page.evaluate(async () => {
      window.files.saveCsv('customers.csv', [['Name'], ['Café']]);
      await new Promise((done) => setTimeout(done, 200));
      return window.pickerCalls.map((call) => ({ closed: call.closed, bytes: call.written.flat() }));
    });
    assert.deepEqual(written, [
      { closed: true, bytes: [...Buffer.from(`${BOM}Name\r\nCafé`)] },
    ]);
    assert.deepEqual(await downloads, []);
    await context.close();
  });

  test('cancelling is silent; any other refusal ends in the download', async () => {
    const cancelled = await openFixture({ picker: 'cancel' });
    const none = downloadsWithin(cancelled.page, 1000);
    await cancelled.page.evaluate(() => window.files.saveCsv('vouchers.csv', [['x']]));
    assert.deepEqual(await none, []);
    assert.deepEqual(cancelled.errors, []);
    await cancelled.context.close();

    const refused = await openFixture({ picker: 'refuse' });
    const { name, bytes } = await downloadFromScript(refused.page, () =>
      window.files.saveWorkbook('ledgers.xlsx', [{ name: 'Ledgers', rows: [['Cash']] }]),
    );
    assert.equal(name, 'ledgers.xlsx');
    assert.equal(bytes.subarray(0, 2).toString(), 'PK');
    await refused.context.close();
  });
});

describe('shared helpers', () => {
  test("todayStamp is the browser's local date", async () => {
    const { context, page } = await openFixture({ timezoneId: 'Pacific/Kiritimati' });
    const [stamp, local] = await page.evaluate(() => {
      const now = new Date();
      const pad = (n) => String(n).padStart(2, '0');
      return [window.files.todayStamp(), `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`];
    });
    assert.equal(stamp, local);
    await context.close();
  });

  test('printPdf opens the document in a new window', async () => {
    const { context, page } = await openFixture();
    const [popup] = await Promise.all([
      page.waitForEvent('popup'),
      page.evaluate(() => window.files.printPdf(new window.files.Drawing('Voucher').text('SV-1', 14, 20).finish())),
    ]);
    assert.match(popup.url(), /^blob:/);
    await context.close();
  });
});
