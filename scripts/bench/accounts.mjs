// Drives the built back office over a large book: a period change to the redrawn trial
// balance, and opening the day book to its first painted voucher. Each figure is the median of
// several runs, measured inside the page from the click to the animation frame that paints the
// result.
//
// In the desktop window (`--window`, under xvfb-run) the native core keeps 20,000 vouchers in
// its database, dated up to today (its clock is the machine's). In Chromium the web view's
// storage takes 8,000 at most (about 4.5 million of its 5 million characters), so the page's
// clock is fixed at 31 March 2025 and the financial year (the screens' default period) holds
// most of that book.
// Run after `make build`: node scripts/bench/accounts.mjs [--window]
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { benchVouchers } from './bench_vouchers.mjs';
import { installTiming, newBenchPage, printFigure } from './shop_fixture.mjs';
import { evaluate, inWindow, openPath, openWindow } from './window_fixture.mjs';

const VOUCHERS = Number(process.env.BENCH_VOUCHERS ?? (inWindow ? 20000 : 8000));
const RUNS = 7;
const DAY_MS = 86400000;

function installHelpers() {
  window.tab = (name) => [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === name).click();
  window.preset = (label) => [...document.querySelectorAll('.acc-period button')].find((b) => b.textContent === label).click();
}

async function timeDayBook(runs) {
  const times = [];
  for (let run = 0; run < runs; run++) {
    times.push(await window.timeUntil(() => window.tab('Day Book'), () => document.querySelector('.acc-daybook__row') !== null));
    window.tab('Dashboard');
    await window.afterPaint();
  }
  return times;
}

async function timeTrialBalance(runs) {
  window.tab('Trial Balance');
  while (!document.querySelector('tfoot')) await window.afterPaint();
  const totals = () => document.querySelector('tfoot')?.textContent;
  const switchTo = async (label) => {
    const before = totals();
    return window.timeUntil(() => window.preset(label), () => totals() !== before);
  };
  const times = [];
  for (let run = 0; run < runs; run++) {
    times.push(await switchTo('All'));
    times.push(await switchTo('FY'));
  }
  return times;
}

// Seeds the book, opens "/accounts" on its dashboard; gives `run(fn, arg)` (evaluates in the
// page) and `close()`.
async function openChromium() {
  const server = await startServer();
  const browser = await launchBrowser();
  const { page } = await newBenchPage(browser, { height: 900 });
  await page.clock.setFixedTime(new Date('2025-03-31T10:00:00Z'));
  await page.goto(`${server.url}/accounts`);
  await page.waitForFunction(() => typeof window.tallyhallCall === 'function');
  await page.evaluate((vouchers) => {
    window.tallyhallCall('seedDefaultsIfNeeded');
    window.tallyhallCall('saveVouchers', { vouchers });
  }, benchVouchers(VOUCHERS));
  await page.reload();
  await page.getByRole('tab', { name: 'Dashboard' }).waitFor();
  await page.evaluate(installTiming);
  return {
    run: (fn, arg) => page.evaluate(fn, arg),
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

async function openDesktop() {
  const app = await openWindow();
  const first = new Date(Date.now() - 404 * DAY_MS);
  await evaluate(
    app,
    (vouchers) => {
      window.tallyhallCall('seedDefaultsIfNeeded');
      window.tallyhallCall('saveVouchers', { vouchers });
    },
    benchVouchers(VOUCHERS, first),
  );
  await openPath(app, '/accounts', `return [...document.querySelectorAll('[role="tab"]')].some((t) => t.textContent === 'Dashboard')`);
  return { run: (fn, arg) => evaluate(app, fn, arg), close: () => app.dispose() };
}

const shop = inWindow ? await openDesktop() : await openChromium();
try {
  await shop.run(installHelpers);
  console.log(`${VOUCHERS} stored vouchers, ${inWindow ? 'desktop window (native core)' : 'Chromium (WebAssembly core)'}`);
  printFigure('  Day Book tab → first vouchers painted', await shop.run(timeDayBook, RUNS));
  printFigure('  period FY ↔ All → trial balance redrawn', await shop.run(timeTrialBalance, RUNS));
} finally {
  await shop.close();
}
