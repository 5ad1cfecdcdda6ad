// Drives the built sales screen in Chromium with a long history: 1,000 and then 5,000 stored
// sales and 300 bookings. Each figure is the median of several runs, measured inside the page
// from the click to the animation frame that paints the overlay's content.
// Run after `npm run build:app`: node scripts/bench/pos_history.mjs
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { openBenchShop, printFigure } from './shop_fixture.mjs';

const SALE_COUNTS = [1000, 5000];
const BOOKINGS = 300;
const RUNS = 7;

// What the figures below open and close by.
function installHelpers(page) {
  return page.evaluate(() => {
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
    const { context, page } = await openBenchShop(browser, server.url, { sales, bookings: BOOKINGS });
    await installHelpers(page);
    console.log(`${sales} stored sales, ${BOOKINGS} bookings`);

    const openList = "window.button('History').click()";
    const listShown = "document.querySelectorAll('.history-dialog__list li').length > 0";
    printFigure('  History → list of every sale', await measure(page, openList, listShown, "window.closeBy('Close transaction history')"));

    await page.evaluate(() => window.button('History').click());
    printFigure(
      '  list → summary by mode and day',
      await measure(
        page,
        "window.button('summary').click()",
        "document.querySelector('.history-dialog__summary') !== null",
        "(async () => { window.button('list').click(); await window.afterPaint(); })()",
      ),
    );
    printFigure(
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
    printFigure(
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
    printFigure(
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
