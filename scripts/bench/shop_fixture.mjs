// The shop the sales-screen benchmarks measure against, and how they take their figures.

// The sales screen's catalogue shape, with every third product tracking stock.
export function benchProducts(count) {
  return Array.from({ length: count }, (_, i) => ({
    id: `p${i}`,
    name: `Product ${i} ${['Tea', 'Coffee', 'Rice', 'Dal', 'Soap'][i % 5]}`,
    sku: `SKU-${String(i).padStart(5, '0')}`,
    price: 10 + (i % 90),
    icon: '📦',
    track_stock: i % 3 === 0,
    current_qty: 500,
    cost_price: 5,
  }));
}

// The sales screen in a page of its own, holding `products`, `sales` stored sales (spread over
// four days and the three payment modes) and `bookings` saved bookings. One real checkout and
// one real booking give records of the right shape; the rest are copies of them written in one
// go (the store takes plain JSON and encrypts it on first read). The page gets
// `window.timeUntil` and `window.afterPaint` for measuring.
export async function openBenchShop(browser, url, { products = [], sales, bookings = 0 }) {
  const { context, page } = await newBenchPage(browser);
  await page.goto(`${url}/pos`);
  await page.waitForSelector('.pos-screen');
  await page.evaluate(
    ({ products, sales, bookings }) => {
      const call = window.tallyhallCall;
      let item = { id: 'tea', name: 'Masala Tea', sku: 'T-1', price: 59.5, icon: '☕' };
      if (products.length > 0) {
        call('saveProducts', { array: products });
        item = call('getProducts')[1];
      }
      const cart = {
        lines: call('addToCart', { lines: [], item, kind: 'product' }).lines,
        customer: { name: 'Bench', phone: '9000000000', address: 'MG Road' },
      };
      const first = call('checkout', { cart });
      if (!first.ok) throw new Error(first.reason);
      const days = ['31/01/2025', '01/02/2025', '02/02/2025', '15/03/2025'];
      const modes = ['Cash', 'UPI', 'Pay Later'];
      const stored = Array.from({ length: sales }, (_, i) => ({
        ...first.sale,
        id: `sale-${i}`,
        invoice_number: `BENCH-${i}`,
        date: days[i % days.length],
        payment_mode: modes[i % modes.length],
        delivery_date: i % 2 ? '2025-02-09' : undefined,
      }));
      localStorage.setItem('tl_pos_transactions', JSON.stringify(stored));
      if (bookings > 0) {
        const booking = call('saveBooking', { cart, name: 'Table', notes: 'later' });
        if (!booking.ok) throw new Error(booking.reason);
        const copies = Array.from({ length: bookings }, (_, i) => ({ ...booking.booking, id: `b-${i}`, name: `Table ${i}` }));
        localStorage.setItem('tl_pos_drafts', JSON.stringify(copies));
      }
    },
    { products, sales, bookings },
  );
  await page.reload();
  await page.waitForSelector('.pos-screen');
  await page.evaluate(installTiming);
  return { context, page };
}

// A fresh page in Indian time, with the page's errors printed.
export async function newBenchPage(browser, { height = 860 } = {}) {
  const context = await browser.newContext({ viewport: { width: 1400, height }, timezoneId: 'Asia/Kolkata' });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error('page error:', error.message));
  return { context, page };
}

// Run inside the page (page.evaluate(installTiming)): `window.afterPaint` resolves after the
// frame that shows a change has been painted; `window.timeUntil(act, shown)` acts, then checks
// in animation frames only: the first frame that finds the result is the one that paints it,
// so the time is taken there; the page then settles before the next run.
export function installTiming() {
  window.afterPaint = () => new Promise((done) => requestAnimationFrame(() => setTimeout(done, 0)));
  window.timeUntil = (act, shown) =>
    new Promise((done) => {
      const start = performance.now();
      act();
      const poll = () => {
        if (!shown()) return requestAnimationFrame(poll);
        const elapsed = performance.now() - start;
        window.afterPaint().then(() => setTimeout(() => done(elapsed), 50));
      };
      requestAnimationFrame(poll);
    });
}

// In the page: empties the sales screen's search, lets it settle, then times typing `typed`
// until the section's count ("111 / 2000") changes in the frame that draws the matches. The
// time includes the search's debounce.
export async function searchTimed(typed) {
  const field = document.querySelector('.catalogue__search');
  field.value = '';
  field.dispatchEvent(new Event('input', { bubbles: true }));
  await new Promise((done) => setTimeout(done, 300));
  const count = () => document.querySelector('.catalogue-section__count').textContent;
  const before = count();
  return window.timeUntil(
    () => {
      field.value = typed;
      field.dispatchEvent(new Event('input', { bubbles: true }));
    },
    () => count() !== before,
  );
}

// In the page: rings up one sale from the first tiles and times F2 to its banner. Each sale
// has its own number, so a new banner differs from the one still showing.
export async function timedSale() {
  document.querySelectorAll('.catalogue-tile')[2].click();
  await window.afterPaint();
  if (!document.querySelector('input[aria-label="Name"]')) document.querySelector('.customer-section__header').click();
  await window.afterPaint();
  for (const [label, value] of [['Phone', '9000000001'], ['Name', 'Bench']]) {
    const field = document.querySelector(`input[aria-label="${label}"]`);
    field.value = value;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }
  await window.afterPaint();
  const banner = () => document.querySelector('.pos-banner')?.textContent ?? '';
  const before = banner();
  const elapsed = await window.timeUntil(
    () => window.dispatchEvent(new KeyboardEvent('keydown', { key: 'F2', bubbles: true })),
    () => banner() !== '' && banner() !== before,
  );
  [...document.querySelectorAll('button')].find((b) => b.textContent === 'Skip (Print Later)')?.click();
  await new Promise((done) => setTimeout(done, 400));
  return elapsed;
}

export function timeSearch(page, typed) {
  return page.evaluate(searchTimed, typed);
}

export function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// One figure line: the median and every run behind it.
export function printFigure(label, values) {
  console.log(`${label.padEnd(46)} median ${median(values).toFixed(1)} ms   (runs: ${values.map((v) => v.toFixed(0)).join(', ')})`);
}
