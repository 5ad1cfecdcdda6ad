// Drives the built statistics screen over 10,000 stored sales spread over the last 365 days,
// 400 customers and 50 products: one real checkout's sale copied 10,000 times. Opening
// therefore reads the whole list, as a fresh window does. Each figure is the median of several
// runs, measured inside the page from the click or keystroke to the animation frame that
// paints the result.
//
// In the desktop window (`--window`, under xvfb-run) the sales are in the data file the
// window's database is filled from at its first start, and the core is the native one. In
// Chromium the browser's storage quota (about 5 million characters) holds some 3,000 sales, so
// the page's storage is an unbounded in-memory one with the same interface, filled before the
// page's scripts run with what a first page stored.
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { repoRoot } from '../../tests/desktop/desktop_app.mjs';
import { benchProducts, installTiming, printFigure } from './shop_fixture.mjs';
import { evaluate, inWindow, openPath, openWindow, paintTimes } from './window_fixture.mjs';

const SALES = Number(process.env.BENCH_SALES ?? 10000);
const RUNS = 7;

// Replaces the page's local storage with a Map holding `seed` (key → stored text).
function installMemoryStorage(seed) {
  const items = new Map(Object.entries(seed));
  const storage = {
    get length() {
      return items.size;
    },
    key: (index) => [...items.keys()][index] ?? null,
    getItem: (key) => (items.has(key) ? items.get(key) : null),
    setItem: (key, value) => void items.set(key, String(value)),
    removeItem: (key) => void items.delete(key),
    clear: () => items.clear(),
  };
  Object.defineProperty(window, 'localStorage', { value: storage, configurable: true });
}

async function newPage(browser, seed) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 }, timezoneId: 'Asia/Kolkata' });
  await context.addInitScript(installMemoryStorage, seed);
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  return { context, page };
}

// `count` sales like `first` (a real checkout's), one every 365/count days back from `now`,
// of one to three of the catalogue's products, in the three payment modes.
function benchSales(first, catalogue, count, now) {
  const modes = ['Cash', 'UPI', 'Pay Later'];
  return Array.from({ length: count }, (_, i) => {
    const items = [0, 1, 2].slice(0, 1 + (i % 3)).map((k) => {
      const product = catalogue[(i * 7 + k * 13) % catalogue.length];
      const quantity = 1 + (k % 2);
      return { ...first.items[0], id: product.id, name: product.name, sku: product.sku, price: product.price, quantity };
    });
    const total = items.reduce((sum, item) => sum + item.price * item.quantity, 0);
    const mode = modes[i % modes.length];
    return {
      ...first,
      id: `sale-${i}`,
      invoice_number: `BENCH-${i}`,
      created_at: new Date(now - i * ((365 * 86400000) / count)).toISOString(),
      items,
      subtotal: total,
      total,
      total_qty: items.reduce((sum, item) => sum + item.quantity, 0),
      payment_mode: mode,
      pay_later: mode === 'Pay Later',
      received: mode === 'Pay Later' ? 0 : total,
      balance: mode === 'Pay Later' ? total : 0,
      customer: { name: `Customer ${i % 400}`, phone: `90000${String(i % 400).padStart(5, '0')}`, address: '' },
    };
  });
}

// What the store holds after one checkout and `SALES` copies of its sale written over it.
async function storedShop(browser, url) {
  const { context, page } = await newPage(browser, {});
  await page.goto(`${url}/pos`);
  await page.waitForSelector('.pos-screen');
  const { first, catalogue } = await page.evaluate((products) => {
    const call = window.tallyhallCall;
    call('saveProducts', { array: products });
    const catalogue = call('getProducts');
    const cart = {
      lines: call('addToCart', { lines: [], item: catalogue[1], kind: 'product' }).lines,
      customer: { name: 'Bench', phone: '9000000000', address: 'MG Road' },
    };
    const first = call('checkout', { cart });
    if (!first.ok) throw new Error(first.reason);
    return { first: first.sale, catalogue };
  }, benchProducts(50));
  const dump = await page.evaluate((sales) => {
    localStorage.setItem('tl_pos_transactions', JSON.stringify(sales));
    window.tallyhallCall('getTransactions'); // the store encrypts the plain list in place
    const all = {};
    for (let i = 0; i < localStorage.length; i += 1) all[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
    return all;
  }, benchSales(first, catalogue, SALES, Date.now()));
  await context.close();
  return dump;
}

// The data file of a shop like storedShop's, for the window's first start: the command-line
// tool rings up the first sale in a scratch folder's data file (a snapshot of the storage),
// and the copies replace its list as plain JSON, which the store encrypts on first read.
function storedDataFile(dataDir) {
  const scratch = mkdtempSync(join(tmpdir(), 'bench-reports-'));
  try {
    const call = (operation, args) =>
      JSON.parse(
        execFileSync(join(repoRoot, 'build/core/tallyhall'), ['--data-dir', scratch, 'call', operation, JSON.stringify(args)], {
          encoding: 'utf8',
        }),
      );
    call('saveProducts', { array: benchProducts(50) });
    const catalogue = call('getProducts', {});
    const lines = call('addToCart', { lines: [], item: catalogue[1], kind: 'product' }).lines;
    const first = call('checkout', { cart: { lines, customer: { name: 'Bench', phone: '9000000000', address: 'MG Road' } } });
    if (!first.ok) throw new Error(first.reason);
    const snapshot = JSON.parse(readFileSync(join(scratch, 'tallyhall-data.enc'), 'utf8'));
    snapshot.tl_pos_transactions = JSON.stringify(benchSales(first.sale, catalogue, SALES, Date.now()));
    mkdirSync(dataDir, { recursive: true });
    writeFileSync(join(dataDir, 'tallyhall-data.enc'), JSON.stringify(snapshot));
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// In the page: `window.switchTo(group, name, selector)` clicks the button and times until the
// text of `selector` changes.
function installSwitch() {
  const button = (group, name) =>
    [...document.querySelectorAll(`[aria-label="${group}"] button`)].find((b) => b.textContent === name);
  window.switchTo = (group, name, selector) => {
    const text = () => document.querySelector(selector)?.textContent ?? null;
    const before = text();
    return window.timeUntil(() => button(group, name).click(), () => text() !== null && text() !== before);
  };
}

// In "/accounts": the Statistics tab from the dashboard, to its figures painted.
async function timeStatisticsTab(runs) {
  const tab = (name) => [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === name).click();
  const times = [];
  for (let run = 0; run < runs; run++) {
    times.push(await window.timeUntil(() => tab('Statistics'), () => document.querySelector('.reports-revenue__amount') !== null));
    tab('Dashboard');
    await window.afterPaint();
  }
  return times;
}

async function timeSearch(runs) {
  const times = [];
  for (let run = 0; run < runs; run++) {
    const field = document.querySelector('.reports__search input');
    const titles = () => [...document.querySelectorAll('.reports-card__title')].map((h) => h.textContent).join();
    const before = titles();
    times.push(
      await window.timeUntil(
        () => {
          field.value = `customer ${run + 1}2`;
          field.dispatchEvent(new Event('input', { bubbles: true }));
        },
        () => titles() !== before,
      ),
    );
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await window.afterPaint();
  }
  return times;
}

function timeDownloads() {
  const out = {};
  const year = { period: 'year' };
  const generated = { generated: 'now' };
  const downloads = {
    exportBillingPdf: { ...year, ...generated },
    exportBillingWorkbook: year,
    exportProductPdf: { ...year, ...generated },
    exportProductWorkbook: year,
    exportLedgerPdf: generated,
    exportLedgerWorkbook: {},
  };
  for (const [op, args] of Object.entries(downloads)) {
    const times = [];
    let size = 0;
    for (let run = 0; run < 3; run++) {
      const start = performance.now();
      size = window.tallyhallCall(op, args).base64.length;
      times.push(performance.now() - start);
    }
    out[op] = { times, size };
  }
  return out;
}

// Opens the shop and "/reports" in Chromium; gives `run(fn, arg)`, the navigation figures and
// `close()`.
async function openChromium() {
  const server = await startServer();
  const browser = await launchBrowser();
  const seed = await storedShop(browser, server.url);
  console.log(`stored sales: ${Math.round(seed.tl_pos_transactions.length / 1e6)} million characters`);
  const opening = [];
  let opened;
  for (let run = 0; run < 3; run++) {
    if (opened) await opened.context.close();
    opened = await newPage(browser, seed);
    await opened.page.goto(`${server.url}/reports`);
    await opened.page.waitForSelector('.reports-revenue__amount');
    // From the navigation's start to the first frame that shows the figures.
    opening.push(await opened.page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done(performance.now())))));
  }
  const { page } = opened;
  await page.evaluate(installTiming);
  return {
    opening,
    run: (fn, arg) => page.evaluate(fn, arg),
    goto: async (path) => {
      await page.goto(`${server.url}${path}`);
      await page.waitForFunction(() => typeof window.tallyhallCall === 'function' && document.querySelector('[role="tab"]') !== null);
      await page.evaluate(installTiming);
    },
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

async function openDesktop() {
  const app = await openWindow({ beforeStart: (dataDir) => storedDataFile(dataDir) });
  const opening = [];
  const arrival = [];
  for (let run = 0; run < 3; run++) {
    await openPath(app, '/reports', `return document.querySelector('.reports-revenue__amount') !== null`);
    const { painted, arrived } = await app.run(paintTimes);
    opening.push(painted);
    arrival.push(arrived);
  }
  return {
    opening,
    arrival,
    run: (fn, arg) => evaluate(app, fn, arg),
    goto: (path) => openPath(app, path, `return typeof window.tallyhallCall === 'function' && document.querySelector('[role="tab"]') !== null`),
    close: () => app.dispose(),
  };
}

const shop = inWindow ? await openDesktop() : await openChromium();
try {
  await shop.run(installSwitch);
  console.log(
    await shop.run(
      () =>
        `${window.tallyhallCall('getTransactions').length} sales; week: ` +
        `${document.querySelector('.reports-revenue__amount').textContent}, ` +
        document.querySelector('.reports-revenue .reports-card__note').textContent,
    ),
  );

  const periods = { today: [], week: [], month: [], year: [] };
  for (let run = 0; run < RUNS; run++) {
    for (const name of Object.keys(periods)) {
      periods[name].push(await shop.run((n) => window.switchTo('Period', n, '.reports-revenue__amount'), name));
    }
  }
  const views = { Products: [], Ledger: [], Overview: [] };
  for (let run = 0; run < RUNS; run++) {
    for (const name of Object.keys(views)) {
      views[name].push(await shop.run((n) => window.switchTo('View', n, '.reports__body'), name));
    }
  }
  const search = await shop.run(timeSearch, RUNS);
  const downloads = await shop.run(timeDownloads);
  await shop.goto('/accounts');
  const tab = await shop.run(timeStatisticsTab, RUNS);

  console.log(inWindow ? 'desktop window (native core)' : 'Chromium (WebAssembly core)');
  printFigure('open /reports → figures painted (from navigation)', shop.opening);
  if (shop.arrival) printFigure('  of which leaving the previous page and loading', shop.arrival);
  printFigure('Statistics tab → figures painted', tab);
  for (const [name, times] of Object.entries(periods)) printFigure(`period "${name}" → figures painted`, times);
  for (const [name, times] of Object.entries(views)) printFigure(`view "${name}" → painted (week)`, times);
  printFigure('search keystroke → matches painted (week)', search);
  for (const [op, { times, size }] of Object.entries(downloads)) {
    printFigure(`${op} (year or all), ${Math.round((size * 3) / 4 / 1024)} KB`, times);
  }
} finally {
  await shop.close();
}
