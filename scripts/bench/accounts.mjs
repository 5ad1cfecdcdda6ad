// Drives the built back office in Chromium over the largest book the web view's storage takes:
// 8,000 vouchers fill about 4.5 million of its 5 million characters (20,000 would be refused
// by the storage as over its quota). The page's clock is
// fixed at 31 March 2025, so the financial year (the screens' default period) holds most of
// the book. Each figure is the median of several runs, measured inside the page from the
// click to the animation frame that paints the result.
// Run after `npm run build:app`: node scripts/bench/accounts.mjs
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { benchVouchers } from './bench_vouchers.mjs';
import { installTiming, newBenchPage, printFigure } from './shop_fixture.mjs';

const VOUCHERS = 8000;
const RUNS = 7;

const server = await startServer();
const browser = await launchBrowser();
try {
  const { context, page } = await newBenchPage(browser, { height: 900 });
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
  await page.evaluate(() => {
    window.tab = (name) => [...document.querySelectorAll('[role="tab"]')].find((t) => t.textContent === name).click();
    window.preset = (label) => [...document.querySelectorAll('.acc-period button')].find((b) => b.textContent === label).click();
  });
  console.log(`${VOUCHERS} stored vouchers`);

  const dayBook = await page.evaluate(async (runs) => {
    const times = [];
    for (let run = 0; run < runs; run++) {
      times.push(await window.timeUntil(() => window.tab('Day Book'), () => document.querySelector('.acc-daybook__row') !== null));
      window.tab('Dashboard');
      await window.afterPaint();
    }
    return times;
  }, RUNS);
  printFigure('  Day Book tab → first vouchers painted', dayBook);

  await page.evaluate(() => window.tab('Trial Balance'));
  await page.locator('tfoot').waitFor();
  const trial = await page.evaluate(async (runs) => {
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
  }, RUNS);
  printFigure('  period FY ↔ All → trial balance redrawn', trial);
  await context.close();
} finally {
  await browser.close();
  await server.close();
}
