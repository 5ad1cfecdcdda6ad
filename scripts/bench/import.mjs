// Drives the built products master and sales screen in Chromium with a 50,000-row catalogue
// file. Each figure is the median of several runs, measured inside the page from the input
// event to the animation frame that paints the result.
import { launchBrowser, startServer } from '../../tests/browser/harness.mjs';
import { installTiming, newBenchPage, printFigure, timeSearch } from './shop_fixture.mjs';

// The sizes to measure: 50,000 rows, and a catalogue the web view's storage (about 5 million
// characters) can still hold.
const SIZES = (process.env.BENCH_ROWS ?? '50000,20000').split(',').map(Number);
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

// One catalogue size: the file to the preview and the confirmation to the stored catalogue,
// and, when the store took it, the sales screen over that catalogue.
async function measure(browser, url, rows) {
  const text = catalogueFile(rows);
  console.log(`\n${rows} rows, ${(Buffer.byteLength(text) / 1e6).toFixed(1)} MB file`);
  const preview = [];
  const confirm = [];
  let page;
  let refusal = null;
  for (let run = 0; run < RUNS && refusal === null; run++) {
    if (page) await page.context().close();
    ({ page } = await newBenchPage(browser));
    await page.goto(`${url}/accounts`);
    await page.getByRole('tab', { name: 'Products' }).click();
    await page.getByText('No products yet. Add your first product above.').waitFor();
    await page.evaluate(installTiming);
    const [toPreview, toStored, status] = await page.evaluate(async (content) => {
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
    }, text);
    preview.push(toPreview);
    confirm.push(toStored);
    if (!status.startsWith('Imported')) refusal = status;
  }
  printFigure(`choose ${rows}-row file -> preview`, preview);
  printFigure(refusal ? 'confirm -> refusal shown' : 'confirm -> stored catalogue', confirm);
  if (refusal) {
    console.log(`the store refused the catalogue: "${refusal}"`);
    await page.context().close();
    return;
  }

  const open = [];
  for (let run = 0; run < RUNS; run++) {
    await page.goto(`${url}/pos`);
    open.push(
      await page.evaluate(
        () =>
          new Promise((done) => {
            const poll = () => (document.querySelector('.catalogue-tile') ? done(performance.now()) : requestAnimationFrame(poll));
            requestAnimationFrame(poll);
          }),
      ),
    );
  }
  printFigure('open /pos (navigation start -> tiles painted)', open);

  await page.evaluate(installTiming);
  const search = [];
  for (let run = 0; run < RUNS; run++) {
    const elapsed = await timeSearch(page, `Tea ${run + 1}2`);
    search.push(elapsed - SEARCH_DELAY_MS);
  }
  printFigure('search keystroke -> redrawn, after the debounce', search);
  await page.context().close();
}

const server = await startServer();
const browser = await launchBrowser();
try {
  for (const rows of SIZES) await measure(browser, server.url, rows);
} finally {
  await browser.close();
  await server.close();
}
