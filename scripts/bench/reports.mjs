// Drives the built statistics screen in Chromium over 10,000 stored sales spread over the last
// 365 days, 400 customers and 50 products. The browser's storage quota (about 5 million
// characters) holds some 3,000 sales, so the page's storage is an unbounded in-memory one with
// the same interface, filled before the page's scripts run with what a first page stored:
// one real checkout's sale copied 10,000 times and encrypted by the store itself. Opening
// therefore decrypts and reads the whole list, as a fresh window does. Each figure is the
// median of several runs, measured inside the page from the click or keystroke to the
// animation frame that paints the result.
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { benchProducts, installTiming, printFigure } from './shop_fixture.mjs';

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

// What the store holds after one checkout and `SALES` copies of its sale written over it.
async function storedShop(browser, url) {
  const { context, page } = await newPage(browser, {});
  await page.goto(`${url}/pos`);
  await page.waitForSelector('.pos-screen');
  const dump = await page.evaluate(
    ({ products, count }) => {
      const call = window.tallyhallCall;
      call('saveProducts', { array: products });
      const catalogue = call('getProducts');
      const cart = {
        lines: call('addToCart', { lines: [], item: catalogue[1], kind: 'product' }).lines,
        customer: { name: 'Bench', phone: '9000000000', address: 'MG Road' },
      };
      const first = call('checkout', { cart });
      if (!first.ok) throw new Error(first.reason);
      const now = Date.now();
      const modes = ['Cash', 'UPI', 'Pay Later'];
      const sales = Array.from({ length: count }, (_, i) => {
        const items = [0, 1, 2].slice(0, 1 + (i % 3)).map((k) => {
          const product = catalogue[(i * 7 + k * 13) % catalogue.length];
          const quantity = 1 + (k % 2);
          return { ...first.sale.items[0], id: product.id, name: product.name, sku: product.sku, price: product.price, quantity };
        });
        const total = items.reduce((sum, item) => sum + item.price * item.quantity, 0);
        const mode = modes[i % modes.length];
        return {
          ...first.sale,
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
      localStorage.setItem('tl_pos_transactions', JSON.stringify(sales));
      call('getTransactions'); // the store encrypts the plain list in place
      const all = {};
      for (let i = 0; i < localStorage.length; i += 1) all[localStorage.key(i)] = localStorage.getItem(localStorage.key(i));
      return all;
    },
    { products: benchProducts(50), count: SALES },
  );
  await context.close();
  return dump;
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const seed = await storedShop(browser, server.url);
  console.log(`stored sales: ${Math.round(seed.tl_pos_transactions.length / 1e6)} million characters`);

  const opening = [];
  let page;
  for (let run = 0; run < 3; run++) {
    const opened = await newPage(browser, seed);
    page = opened.page;
    await page.goto(`${server.url}/reports`);
    await page.waitForSelector('.reports-revenue__amount');
    // From the navigation's start to the first frame that shows the figures.
    opening.push(await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => done(performance.now())))));
    if (run < 2) await opened.context.close();
  }
  await page.evaluate(installTiming);
  await page.evaluate(() => {
    const button = (group, name) =>
      [...document.querySelectorAll(`[aria-label="${group}"] button`)].find((b) => b.textContent === name);
    // Clicks the button and waits for the text of `selector` to change.
    window.switchTo = (group, name, selector) => {
      const text = () => document.querySelector(selector)?.textContent ?? null;
      const before = text();
      return window.timeUntil(() => button(group, name).click(), () => text() !== null && text() !== before);
    };
  });
  console.log(
    await page.evaluate(
      () =>
        `${window.tallyhallCall('getTransactions').length} sales; week: ` +
        `${document.querySelector('.reports-revenue__amount').textContent}, ` +
        document.querySelector('.reports-revenue .reports-card__note').textContent,
    ),
  );

  const periods = { today: [], week: [], month: [], year: [] };
  for (let run = 0; run < RUNS; run++) {
    for (const name of Object.keys(periods)) {
      periods[name].push(await page.evaluate((n) => window.switchTo('Period', n, '.reports-revenue__amount'), name));
    }
  }

  const views = { Products: [], Ledger: [], Overview: [] };
  for (let run = 0; run < RUNS; run++) {
    for (const name of Object.keys(views)) {
      views[name].push(await page.evaluate((n) => window.switchTo('View', n, '.reports__body'), name));
    }
  }

  const search = [];
  for (let run = 0; run < RUNS; run++) {
    search.push(
      await page.evaluate(async (typed) => {
        const field = document.querySelector('.reports__search input');
        const titles = () => [...document.querySelectorAll('.reports-card__title')].map((h) => h.textContent).join();
        const before = titles();
        const elapsed = await window.timeUntil(
          () => {
            field.value = typed;
            field.dispatchEvent(new Event('input', { bubbles: true }));
          },
          () => titles() !== before,
        );
        field.value = '';
        field.dispatchEvent(new Event('input', { bubbles: true }));
        await window.afterPaint();
        return elapsed;
      }, `customer ${run + 1}2`),
    );
  }

  const downloads = await page.evaluate(() => {
    const out = {};
    for (const op of ['exportBillingPdf', 'exportBillingWorkbook', 'exportProductPdf', 'exportProductWorkbook', 'exportLedgerPdf', 'exportLedgerWorkbook']) {
      const times = [];
      let size = 0;
      for (let run = 0; run < 3; run++) {
        const start = performance.now();
        size = window.tallyhallCall(op, { period: 'year', generated: 'now' }).base64.length;
        times.push(performance.now() - start);
      }
      out[op] = { times, size };
    }
    return out;
  });

  printFigure('open /reports → figures painted (from navigation)', opening);
  for (const [name, times] of Object.entries(periods)) printFigure(`period "${name}" → figures painted`, times);
  for (const [name, times] of Object.entries(views)) printFigure(`view "${name}" → painted (week)`, times);
  printFigure('search keystroke → matches painted (week)', search);
  for (const [op, { times, size }] of Object.entries(downloads)) {
    printFigure(`${op} (year or all), ${Math.round((size * 3) / 4 / 1024)} KB`, times);
  }
} finally {
  await browser.close();
  await server.close();
}
