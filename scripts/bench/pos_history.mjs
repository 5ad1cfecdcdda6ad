// Drives the built sales screen in Chromium with a long history: 1,000 and then 5,000 stored
// sales and 300 bookings. Each figure is the median of several runs, measured inside the page
// from the click to the moment the overlay shows its content (after the next paint).
// Run after `npm run build:app`: node scripts/bench/pos_history.mjs
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';

const SALE_COUNTS = [1000, 5000];
const BOOKINGS = 300;
const RUNS = 7;

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const line = (label, values) =>
  console.log(`${label.padEnd(46)} median ${median(values).toFixed(1)} ms   (runs: ${values.map((v) => v.toFixed(0)).join(', ')})`);

// Stores `sales` copies of one real sale and BOOKINGS copies of one real booking, written in
// one go (the store takes plain JSON and encrypts it on first read).
async function seedShop(page, sales) {
  await page.evaluate(
    ({ sales, bookings }) => {
      const call = window.tallyhallCall;
      const item = { id: 'tea', name: 'Masala Tea', sku: 'T-1', price: 59.5, icon: '☕' };
      const lines = call('addToCart', { lines: [], item, kind: 'product' }).lines;
      const customer = { name: 'Bench', phone: '9000000000', address: 'MG Road' };
      const first = call('checkout', { cart: { lines, customer } });
      if (!first.ok) throw new Error(first.reason);
      const days = ['31/01/2025', '01/02/2025', '02/02/2025', '15/03/2025'];
      const modes = ['Cash', 'UPI', 'Pay Later'];
      localStorage.setItem(
        'tl_pos_transactions',
        JSON.stringify(
          Array.from({ length: sales }, (_, i) => ({
            ...first.sale,
            id: `sale-${i}`,
            invoice_number: `BENCH-${i}`,
            date: days[i % days.length],
            payment_mode: modes[i % modes.length],
            delivery_date: i % 2 ? '2025-02-09' : undefined,
          })),
        ),
      );
      const booking = call('saveBooking', { cart: { lines, customer }, name: 'Table', notes: 'later' });
      if (!booking.ok) throw new Error(booking.reason);
      localStorage.setItem(
        'tl_pos_drafts',
        JSON.stringify(Array.from({ length: bookings }, (_, i) => ({ ...booking.booking, id: `b-${i}`, name: `Table ${i}` }))),
      );
    },
    { sales, bookings: BOOKINGS },
  );
  await page.reload();
  await page.waitForSelector('.pos-screen');
  await page.evaluate(() => {
    window.afterPaint = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
    window.timeUntil = (act, shown) =>
      new Promise((done) => {
        const start = performance.now();
        act();
        const poll = () => (shown() ? window.afterPaint().then(() => done(performance.now() - start)) : requestAnimationFrame(poll));
        poll();
      });
    window.button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(text));
    window.closeBy = async (label) => {
      document.querySelector(`[aria-label="${label}"]`)?.click();
      await window.afterPaint();
    };
  });
}

// Times `act` → `shown` RUNS times, running `reset` after each.
function measure(page, act, shown, reset) {
  return page.evaluate(
    async ({ act, shown, reset, runs }) => {
      const times = [];
      for (let run = 0; run < runs; run++) {
        times.push(await window.timeUntil(() => eval(act), () => eval(shown)));
        await eval(reset);
      }
      return times;
    },
    { act, shown, reset, runs: RUNS },
  );
}

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const sales of SALE_COUNTS) {
    const context = await browser.newContext({ viewport: { width: 1400, height: 860 }, timezoneId: 'Asia/Kolkata' });
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error('page error:', error.message));
    await page.goto(`${server.url}/pos`);
    await page.waitForSelector('.pos-screen');
    await seedShop(page, sales);
    console.log(`${sales} stored sales, ${BOOKINGS} bookings`);

    const openList = "window.button('History').click()";
    const listShown = "document.querySelectorAll('.history-dialog__list li').length > 0";
    line('  History → list of every sale', await measure(page, openList, listShown, "window.closeBy('Close transaction history')"));

    await page.evaluate(() => window.button('History').click());
    line(
      '  list → summary by mode and day',
      await measure(
        page,
        "window.button('summary').click()",
        "document.querySelector('.history-dialog__summary') !== null",
        "(async () => { window.button('list').click(); await window.afterPaint(); })()",
      ),
    );
    line(
      '  row → sale detail',
      await measure(
        page,
        "document.querySelectorAll('.history-dialog__open')[7].click()",
        "document.querySelector('.sale-detail') !== null",
        "window.closeBy('Close invoice details')",
      ),
    );
    const openDetail = "(async () => { document.querySelectorAll('.history-dialog__open')[3].click(); await window.afterPaint(); })()";
    await page.evaluate((script) => eval(script), openDetail);
    line(
      '  Preview & Print → invoice preview (thermal)',
      await measure(
        page,
        "window.button('Preview & Print').click()",
        `document.querySelector('iframe[title="receipt-preview"]') !== null`,
        `(async () => { await window.closeBy('Close preview'); await ${openDetail}; })()`,
      ),
    );
    await page.evaluate(() => window.closeBy('Close invoice details'));
    await page.evaluate(() => window.closeBy('Close transaction history'));
    line(
      '  Bookings → list of every booking',
      await measure(
        page,
        "window.button('Bookings').click()",
        "document.querySelectorAll('.bookings-list__rows li').length > 0",
        "window.closeBy('Close bookings list')",
      ),
    );
    await context.close();
  }
} finally {
  await browser.close();
  await server.close();
}
