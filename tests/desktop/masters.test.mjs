// The masters in the real desktop window: item icons are drawn in colour (an emoji font is
// installed), a catalogue file imported on the products tab reaches the sales screen, and
// screenshots of both are kept under build/screenshots.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { crc32, deflateSync } from 'node:zlib';

import { DesktopApp, appOrigin, repoRoot } from './desktop_app.mjs';

const SHOTS = join(repoRoot, 'build/screenshots');

// The X screen as xwd dumps it (a true-colour ZPixmap, 24 or 32 bits a pixel) written as a
// PNG: the window is photographed as the shopkeeper sees it, by the X server itself.
function xwdToPng(xwd) {
  const field = (index) => xwd.readUInt32BE(index * 4);
  const [headerSize, width, height, byteOrder, bitsPerPixel, bytesPerLine, colours] = [0, 4, 5, 7, 11, 12, 19].map(field);
  if (bitsPerPixel !== 24 && bitsPerPixel !== 32) throw new Error(`xwd gave ${bitsPerPixel} bits a pixel`);
  const bytes = bitsPerPixel / 8;
  const pixels = headerSize + colours * 12;
  const rows = Buffer.alloc(height * (1 + width * 3));
  for (let y = 0; y < height; y++) {
    const out = y * (1 + width * 3);
    for (let x = 0; x < width; x++) {
      const at = pixels + y * bytesPerLine + x * bytes;
      const value = byteOrder === 0 ? xwd.readUIntLE(at, bytes) : xwd.readUIntBE(at, bytes);
      rows[out + 1 + x * 3] = (value >> 16) & 255;
      rows[out + 2 + x * 3] = (value >> 8) & 255;
      rows[out + 3 + x * 3] = value & 255;
    }
  }
  const chunk = (type, data) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(data.length);
    head.write(type, 4, 'ascii');
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])));
    return Buffer.concat([head, data, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows)),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

describe('the masters in the desktop window', () => {
  const app = new DesktopApp();

  before(async () => {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  });
  after(() => app.dispose());

  async function screenshot(name) {
    mkdirSync(SHOTS, { recursive: true });
    // Let the page paint what the last step changed before the server is asked for it.
    await app.run('await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 100)));');
    const xwd = execFileSync('xwd', ['-root', '-silent'], { env: app.env(), maxBuffer: 64 << 20 });
    writeFileSync(join(SHOTS, `desktop-${name}.png`), xwdToPng(xwd));
  }

  test('draws 🍩 🥪 🥭 in colour', async () => {
    // A glyph from a colour font paints pixels whose channels differ; a missing glyph's box
    // or a monochrome fallback paints only greys in the black fill colour.
    const coloured = await app.run(`
      const canvas = document.createElement('canvas');
      canvas.width = 64; canvas.height = 64;
      const pen = canvas.getContext('2d');
      const result = {};
      for (const icon of ['🍩', '🥪', '🥭']) {
        pen.clearRect(0, 0, 64, 64);
        pen.fillStyle = '#000';
        pen.font = '40px sans-serif';
        pen.fillText(icon, 4, 48);
        const pixels = pen.getImageData(0, 0, 64, 64).data;
        let count = 0;
        for (let i = 0; i < pixels.length; i += 4) {
          if (pixels[i + 3] > 0 && (pixels[i] !== pixels[i + 1] || pixels[i + 1] !== pixels[i + 2])) count++;
        }
        result[icon] = count > 50;
      }
      return result;`);
    assert.deepEqual(coloured, { '🍩': true, '🥪': true, '🥭': true });
  });

  test('a file imported on the products tab reaches the sales screen', async () => {
    await app.navigate(`${appOrigin}/accounts`);
    await app.waitFor(`return [...document.querySelectorAll('[role="tab"]')].some((tab) => tab.textContent === 'Products')`, {
      what: 'the workspace tabs',
    });
    await app.run(`[...document.querySelectorAll('[role="tab"]')].find((tab) => tab.textContent === 'Products').click();`);
    await app.waitFor(`return document.querySelector('input[type="file"]') !== null`, { what: 'the products master' });
    // The window's file chooser is the system's; the page is handed the file as the chooser would.
    await app.run(`
      const file = new File(['\\uFEFFSKU,Name,Price,Icon,Description\\r\\nD-1,Donut,40,🍩,"Glazed, fresh"\\r\\n' +
        'S-1,सैंडविच,60,🥪,Veg\\r\\nM-1,Mango Lassi,80,🥭,\\r\\n,Broken,abc,,'], 'catalogue.csv', { type: 'text/csv' });
      const files = new DataTransfer();
      files.items.add(file);
      const input = document.querySelector('input[type="file"]');
      input.files = files.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));`);
    await app.waitFor(`return document.querySelector('[aria-label="Import Preview"]') !== null`, { what: 'the preview' });
    const issues = await app.run(`return [...document.querySelectorAll('.import-preview__issues li')].map((li) => li.textContent);`);
    assert.deepEqual(issues, ['Row 5: invalid price "abc" (write the amount in digits, such as 1250.50)']);
    await screenshot('products-import-preview');
    await app.run(`[...document.querySelectorAll('[aria-label="Import Preview"] button')].find((b) => b.textContent === 'Import').click();`);
    await app.waitFor(`return document.querySelector('.master__status').textContent === 'Imported — 3 added, 0 updated'`, {
      what: 'the import status',
    });
    await app.click('button[title="Edit"]');
    await app.waitFor(`return document.querySelector('[aria-label="Edit Product"]') !== null`, { what: 'the form' });
    await screenshot('product-form');
    await app.run(`[...document.querySelectorAll('[aria-label="Edit Product"] button')].find((b) => b.textContent === 'Cancel').click();`);
    await screenshot('products-list');

    await app.navigate(`${appOrigin}/pos`);
    await app.waitFor(`return document.querySelectorAll('.catalogue-tile').length === 3`, { what: 'three tiles' });
    const names = await app.run(`return [...document.querySelectorAll('.catalogue-tile')].map((tile) => tile.getAttribute('aria-label'));`);
    assert.deepEqual(names, ['Add Donut to cart, ₹40.00', 'Add सैंडविच to cart, ₹60.00', 'Add Mango Lassi to cart, ₹80.00']);
    await screenshot('pos-with-imported-catalogue');
  });

  // A search rewrites the tiles already drawn; in the window tiles made over into list rows
  // once kept the tiles' height when a stock mark was added to them.
  test('the catalogue redraws its rows at their own height after views and searches', async () => {
    await app.run(`for (let i = 1; i <= 8; i++) {
        window.tallyhallCall('addProduct', { fields: { name: 'Bun ' + i, price: 10 } });
        window.tallyhallCall('addProduct', { fields: { name: 'Tea ' + i, price: 10, track_stock: true, opening_qty: 5, current_qty: 5 } });
      }`);
    await app.navigate(`${appOrigin}/pos`);
    await app.waitFor(`return document.querySelectorAll('.catalogue-tile').length === 19`, { what: 'the tiles' });
    const search = (text) =>
      app.run(`const field = document.querySelector('.catalogue__search');
        field.value = ${JSON.stringify(text)};
        field.dispatchEvent(new Event('input', { bubbles: true }));`);
    await search('Bun');
    await app.waitFor(`return document.querySelectorAll('.catalogue-tile').length === 8`, { what: 'the search' });
    await app.run(`[...document.querySelectorAll('.segmented__option')].find((b) => b.textContent === 'List view').click();`);
    await search('Tea');
    await app.waitFor(`return document.querySelectorAll('.catalogue-row .stock-badge').length === 8`, { what: 'the found rows' });
    const heights = await app.run(`await new Promise((done) => requestAnimationFrame(() => setTimeout(done, 50)));
      return [...document.querySelectorAll('.catalogue-row')].map((row) => Math.round(row.getBoundingClientRect().height));`);
    assert.ok(heights.every((height) => height < 80), `rows ${heights.join(', ')} px high`);
    await screenshot('pos-list-search');
  });
});
