// The books of the capacity bench in the real desktop window: for each data folder that
// scripts/bench/capacity --window prepared ($TMPDIR/tallyhall-capacity-SIZE-data, a copy of the
// fixture database, its data key beside it as ...-data.data-key), the window starts on a copy
// of it, with the key where the window keeps it, and the figures
// are taken inside the page: F2 → saved banner, History → first sales painted, and the
// year's trial balance and one day's day book through the window's core (the first call
// opens the books). Start-up on the same folders is timed by scripts/bench/startup.
import { chmodSync, copyFileSync, cpSync, existsSync, mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { printFigure, timedSale } from './shop_fixture.mjs';
import { pidsRunning } from '../../tests/desktop/desktop_app.mjs';
import { evaluate, openPath, openWindow, paintTimes } from './window_fixture.mjs';

const RUNS = 7;
const sizes = process.argv.slice(2).filter((a) => /^\d+$/.test(a)).map(Number);

// In the page: History → the first sales painted, then closed again.
async function timedHistory() {
  const open = [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith('History'));
  const elapsed = await window.timeUntil(
    () => open.click(),
    () => document.querySelectorAll('.history-dialog__list li').length > 0,
  );
  document.querySelector('[aria-label="Close transaction history"]')?.click();
  await window.afterPaint();
  return elapsed;
}

// In the page: one core call through the window's bridge, in milliseconds.
function timedCall(operation, args) {
  const start = performance.now();
  window.tallyhallCall(operation, args);
  return performance.now() - start;
}

function printMemory(label, { total, byName }) {
  const parts = Object.entries(byName).map(([name, mb]) => `${name} ${mb.toFixed(0)}`);
  console.log(`${label}: ${total.toFixed(0)} MB PSS (${parts.join(', ')})`);
}

for (const size of sizes) {
  const fixture = join(tmpdir(), `tallyhall-capacity-${size}-data`);
  if (!existsSync(fixture)) {
    console.log(`${size}: no data folder at ${fixture}; run scripts/bench/capacity --window ${size}`);
    continue;
  }
  const app = await openWindow({
    beforeStart: (dataDir, configDir) => {
      cpSync(fixture, dataDir, { recursive: true });
      mkdirSync(join(configDir, 'com.corvane.app'), { recursive: true, mode: 0o700 });
      copyFileSync(`${fixture}.data-key`, join(configDir, 'com.corvane.app', 'data-key'));
      chmodSync(join(configDir, 'com.corvane.app', 'data-key'), 0o600);
    },
  });
  try {
    await app.waitFor(`return document.querySelectorAll('.catalogue-tile').length > 0`, { timeoutMs: 120000, what: '/pos' });
    await openPath(app, '/pos', `return document.querySelectorAll('.catalogue-tile').length > 0`);
    printMemory('memory after start (/pos painted)', app.memory());
    const sales = [];
    for (let run = 0; run < RUNS; run++) sales.push(await evaluate(app, timedSale));
    const history = [];
    for (let run = 0; run < RUNS; run++) history.push(await evaluate(app, timedHistory));
    const year = { range: { from: '2024-04-01', to: '2025-03-31' } };
    const day = { range: { from: '2024-10-01', to: '2024-10-01' }, limit: 100 };
    const trial = [];
    const dayBook = [];
    for (let run = 0; run < RUNS; run++) {
      trial.push(await evaluate(app, timedCall, 'getTrialBalance', year));
      dayBook.push(await evaluate(app, timedCall, 'getDayBookView', day));
    }
    const count = await evaluate(app, () => window.tallyhallCall('countTransactions'));
    console.log(`${count} sales in the window's database (fixture of ${size})`);
    printFigure('F2 → saved banner', sales);
    printFigure('History → first sales painted', history);
    printFigure('trial balance for the year (core, first then again)', trial);
    printFigure('day book for one day (core, first then again)', dayBook);
    await evaluate(app, timedCall, 'getAccountsDashboard', {});
    await evaluate(app, timedCall, 'getProfitAndLoss', year);
    await evaluate(app, timedCall, 'getBalanceSheet', {});
    printMemory('memory after History, the statements and the dashboard', app.memory());
    // Leaving a page takes an in-store snapshot, and closing the window also writes the data
    // file: both grow with the books unless the snapshot shares their rows.
    const reload = [];
    for (let run = 0; run < RUNS; run++) {
      await openPath(app, '/pos', `return document.querySelectorAll('.catalogue-tile').length > 0`);
      reload.push((await app.run(paintTimes)).painted);
    }
    printFigure('reload of /pos → painted (snapshot on leaving included)', reload);
    const closing = performance.now();
    await app.command('DELETE', '/window').catch(() => {});
    while (pidsRunning(app.executable).length > 0) await new Promise((done) => setTimeout(done, 20));
    printFigure('close → process ended (snapshot and data file)', [performance.now() - closing]);
  } finally {
    await app.dispose();
  }
}
