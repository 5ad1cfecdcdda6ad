// Drives the built sales screen in Chromium with a large shop: 2,000 products and 1,000
// stored sales. Each figure is the median of several runs, measured inside the page from the
// input event to the animation frame that paints the result.
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { benchProducts, openBenchShop, printFigure, timedSale, timeSearch } from './shop_fixture.mjs';

const PRODUCTS = 2000;
const SALES = Number(process.env.BENCH_SALES ?? 1000);
const RUNS = 7;

const server = await startServer();
const browser = await launchBrowser();
try {
  const { page } = await openBenchShop(browser, server.url, { products: benchProducts(PRODUCTS), sales: SALES });
  const tiles = await page.locator('.catalogue-section__count').first().textContent();
  const history = await page.locator('.pos-bar button', { hasText: 'History' }).textContent();
  console.log(`catalogue: ${tiles} products; ${history.trim()}`);

  const search = [];
  for (let run = 0; run < RUNS; run++) {
    search.push(await timeSearch(page, `Product ${run + 1}2`));
  }
  await page.evaluate(async () => {
    const field = document.querySelector('.catalogue__search');
    field.value = '';
    field.dispatchEvent(new Event('input', { bubbles: true }));
    await new Promise((done) => setTimeout(done, 300));
  });

  const click = [];
  for (let run = 0; run < RUNS; run++) {
    click.push(
      await page.evaluate(async (index) => {
        const tile = document.querySelectorAll('.catalogue-tile')[index * 7 + 1];
        const total = () => document.querySelector('.bill-block__row--total dd').textContent;
        const before = total();
        return window.timeUntil(() => tile.click(), () => total() !== before);
      }, run),
    );
  }

  const checkout = [];
  for (let run = 0; run < RUNS; run++) {
    checkout.push(await page.evaluate(timedSale));
  }

  printFigure('search keystroke → filtered catalogue', search);
  console.log(`${''.padEnd(46)} (of which 150 ms is the deliberate typing delay)`);
  printFigure('tile click → updated bill', click);
  printFigure('F2 → saved banner', checkout);
} finally {
  await browser.close();
  await server.close();
}
