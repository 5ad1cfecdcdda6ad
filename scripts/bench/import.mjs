// Drives the built products master and sales screen with a 50,000-row catalogue file. Each
// figure is the median of several runs, measured inside the page from the input event to the
// animation frame that paints the result. `--window` measures the real desktop window (native
// core, database) under xvfb-run; without it, Chromium (WebAssembly core, web view storage).
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { installTiming, newBenchPage, printFigure, searchTimed } from './shop_fixture.mjs';
import { evaluate, inWindow, openPath, openWindow, paintTimes } from './window_fixture.mjs';

// The sizes to measure: 50,000 rows, and in Chromium a catalogue the web view's storage (about
// 5 million characters) can still hold.
const SIZES = (process.env.BENCH_ROWS ?? (inWindow ? '50000' : '50000,20000')).split(',').map(Number);
const RUNS = 5;
const SEARCH_DELAY_MS = 150;
const NAMES = ['Masala Tea', 'समोसा', 'Filter Coffee', 'जलेबी', 'Veg Sandwich, large'];

function catalogueFile(rows) {
  const lines = ['SKU,Name,Price,Icon,Description'];
  for (let i = 0; i < rows; i++) {
    const name = `${NAMES[i % NAMES.length]} ${i}`;
    lines.push(`SKU-${i},"${name}",${10 + (i % 90)}.50,📦,Item ${i}`);
  }
  return '\uFEFF' + lines.join('\r\n');
}

// In the page, on the Products tab with nothing stored: the file chosen to the preview, and
// the confirmation to the stored catalogue; with the status line shown.
async function timeImport(content) {
  const input = document.querySelector('input[type="file"]');
  const files = new DataTransfer();
  files.items.add(new File([content], 'catalogue.csv', { type: 'text/csv' }));
  const dialog = () => document.querySelector('[role="dialog"][aria-label="Import Preview"]');
  const toPreview = await window.timeUntil(
    () => {
      input.files = files.files;
      input.dispatchEvent(new Event('change', { bubbles: true }));
    },
    () => dialog() !== null,
  );
  const confirmButton = [...dialog().querySelectorAll('button')].find((b) => b.textContent === 'Import');
  const status = () => document.querySelector('.master__status').textContent;
  const toStored = await window.timeUntil(() => confirmButton.click(), () => status() !== '');
  return [toPreview, toStored, status()];
}

// In the page, on a workspace screen: its link back to the sales screen (a route of the page,
// as a user goes there) to the first frame that shows a tile.
function timeBackToPos() {
  return window.timeUntil(() => document.querySelector('a.back-link').click(), () => document.querySelector('.catalogue-tile') !== null);
}

// In the page: from the navigation's start to the first frame that shows a tile.
function tilesPainted() {
  return new Promise((done) => {
    const poll = () => (document.querySelector('.catalogue-tile') ? done(performance.now()) : requestAnimationFrame(poll));
    requestAnimationFrame(poll);
  });
}

// The pages of one shop: `products()` opens an empty Products tab (a fresh shop each time),
// `pos()` opens "/pos" and gives the time to its first tile, `run(fn, arg)` evaluates in the
// page.
async function chromiumShop() {
  const server = await startServer();
  const browser = await launchBrowser();
  let page;
  return {
    products: async () => {
      if (page) await page.context().close();
      ({ page } = await newBenchPage(browser));
      await page.goto(`${server.url}/accounts`);
      await page.getByRole('tab', { name: 'Products' }).click();
      await page.getByText('No products yet. Add your first product above.').waitFor();
      await page.evaluate(installTiming);
    },
    pos: async () => {
      await page.goto(`${server.url}/pos`);
      return page.evaluate(tilesPainted);
    },
    accounts: async () => {
      await page.goto(`${server.url}/accounts`);
      await page.getByRole('tab', { name: 'Dashboard' }).waitFor();
      await page.evaluate(installTiming);
    },
    run: (fn, arg) => page.evaluate(fn, arg),
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

// In the window the catalogue is emptied before each import, as a fresh shop's is.
async function windowShop() {
  const app = await openWindow();
  const arrivals = [];
  const productsTab = `const tab = [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === 'Products');
    if (tab && tab.getAttribute('aria-selected') !== 'true') tab.click();
    return [...document.querySelectorAll('p')].some((p) => p.textContent === 'No products yet. Add your first product above.')`;
  return {
    products: async () => {
      await evaluate(app, () => window.tallyhallCall('saveProducts', { array: [] }));
      await openPath(app, '/accounts', productsTab);
    },
    pos: async () => {
      await openPath(app, '/pos', `return document.querySelector('.catalogue-tile') !== null`);
      const { painted, arrived } = await app.run(paintTimes);
      arrivals.push(arrived);
      return painted;
    },
    arrivals,
    accounts: () => openPath(app, '/accounts', `return [...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === 'Dashboard')`),
    run: (fn, arg) => evaluate(app, fn, arg),
    close: () => app.dispose(),
  };
}

// One catalogue size: the file to the preview and the confirmation to the stored catalogue,
// and, when the store took it, the sales screen over that catalogue.
async function measure(shop, rows) {
  const text = catalogueFile(rows);
  console.log(`\n${rows} rows, ${(Buffer.byteLength(text) / 1e6).toFixed(1)} MB file`);
  const preview = [];
  const confirm = [];
  let refusal = null;
  for (let run = 0; run < RUNS && refusal === null; run++) {
    await shop.products();
    const [toPreview, toStored, status] = await shop.run(timeImport, text);
    preview.push(toPreview);
    confirm.push(toStored);
    if (!status.startsWith('Imported')) refusal = status;
  }
  printFigure(`choose ${rows}-row file -> preview`, preview);
  printFigure(refusal ? 'confirm -> refusal shown' : 'confirm -> stored catalogue', confirm);
  if (refusal) {
    console.log(`the store refused the catalogue: "${refusal}"`);
    return;
  }

  const open = [];
  for (let run = 0; run < RUNS; run++) open.push(await shop.pos());
  printFigure('open /pos (navigation start -> tiles painted)', open);
  if (shop.arrivals) printFigure('  of which leaving the previous page and loading', shop.arrivals);
  const back = [];
  for (let run = 0; run < RUNS; run++) {
    await shop.accounts();
    back.push(await shop.run(timeBackToPos));
  }
  printFigure('/accounts back link -> /pos tiles painted', back);

  await shop.run(installTiming);
  const search = [];
  for (let run = 0; run < RUNS; run++) {
    const elapsed = await shop.run(searchTimed, `Tea ${run + 1}2`);
    search.push(elapsed - SEARCH_DELAY_MS);
  }
  printFigure('search keystroke -> redrawn, after the debounce', search);
}

const shop = inWindow ? await windowShop() : await chromiumShop();
try {
  console.log(inWindow ? 'desktop window (native core)' : 'Chromium (WebAssembly core)');
  for (const rows of SIZES) await measure(shop, rows);
} finally {
  await shop.close();
}
