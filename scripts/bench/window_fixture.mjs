// The real desktop window for the benchmarks: build/host/corvane with its native core over
// the database, driven by WebKitWebDriver under the virtual display the bench script started
// (`xvfb-run`). Figures are taken inside the page with the same paint timer as in Chromium.
import { appOrigin, DesktopApp } from '../../tests/desktop/desktop_app.mjs';
import { installTiming } from './shop_fixture.mjs';

export { appOrigin };

// True when the bench was asked for the window (`--window`) rather than Chromium.
export const inWindow = process.argv.includes('--window');

// A started window with its core loaded. `beforeStart(dataDir, configDir)` may first fill the
// data folder beside the executable and the configuration folder, where the window keeps its
// data key. `dispose()` ends it and removes its folders.
export async function openWindow({ beforeStart } = {}) {
  if (!process.env.DISPLAY) throw new Error('the window needs a display: run the bench script with --window');
  const app = new DesktopApp();
  beforeStart?.(app.dataDir, app.xdgConfigHome);
  await app.start();
  await app.waitFor(`return typeof window.tallyhallCall === 'function'`, { what: 'the core' });
  return app;
}

// Opens `path` in the window and waits until `ready` (a script body) answers true; the page
// then has `window.timeUntil` and `window.afterPaint`.
export async function openPath(app, path, ready) {
  await app.navigate(`${appOrigin}${path}`);
  await app.waitFor(ready, { timeoutMs: 60000, what: path });
  await app.run(`(${installTiming})()`);
}

// Runs `fn(...args)` in the page (an async function taking JSON arguments) and returns its
// result: the window's counterpart of Playwright's page.evaluate.
export function evaluate(app, fn, ...args) {
  return app.run(`return (${fn})(...args)`, ...args);
}

// In the page, once it shows what `path` was opened for: when its first content was painted
// (the screens draw nothing until the core has answered, so that paint shows the screen) and
// when its document had arrived, both from the navigation's start. The arrival includes
// leaving the previous page, which takes an in-store snapshot on the way out.
export const paintTimes = `const paint = performance.getEntriesByType('paint').find((e) => e.name === 'first-contentful-paint');
  const navigation = performance.getEntriesByType('navigation')[0];
  return { painted: paint ? paint.startTime : NaN, arrived: navigation.responseEnd };`;
