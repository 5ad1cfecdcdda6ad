// The window on the common shop screen of 1366×768: it opens within the screen, and the whole
// sales screen shows in it, from the product search to the cart's checkout button.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { after, before, describe, test } from 'node:test';

import { DesktopApp } from './desktop_app.mjs';

const SCREEN = { width: 1366, height: 768 };

// A display of its own at the shop's size, whatever size the suite's display has.
async function startDisplay() {
  const server = spawn('Xvfb', ['-displayfd', '1', '-screen', '0', `${SCREEN.width}x${SCREEN.height}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'pipe', 'ignore'],
  });
  const number = await new Promise((done, fail) => {
    let out = '';
    server.stdout.on('data', (chunk) => {
      out += chunk;
      if (out.includes('\n')) done(out.trim());
    });
    server.once('exit', (code) => fail(new Error(`Xvfb ended with ${code}`)));
  });
  return { server, display: `:${number}` };
}

describe('the window on a 1366×768 screen', () => {
  let display;
  let app;

  before(async () => {
    display = await startDisplay();
    app = new DesktopApp({ extraEnv: { DISPLAY: display.display } });
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  });
  after(async () => {
    await app?.dispose();
    display?.server.kill();
  });

  test('fits the screen and shows the whole sales screen', async () => {
    const view = await app.run(`
      const box = (selector) => {
        const r = document.querySelector(selector).getBoundingClientRect();
        return { left: r.left, top: r.top, right: r.right, bottom: r.bottom };
      };
      return {
        width: innerWidth,
        height: innerHeight,
        scrollWidth: document.documentElement.scrollWidth,
        scrollHeight: document.documentElement.scrollHeight,
        search: box('input[placeholder^="Search"]'),
        checkout: box('.cart-panel__checkout'),
        footer: box('.app-footer'),
      };`);
    assert.ok(view.width <= SCREEN.width && view.height <= SCREEN.height, JSON.stringify(view));
    // Nothing of the page lies beyond the window.
    assert.ok(view.scrollWidth <= view.width && view.scrollHeight <= view.height, JSON.stringify(view));
    for (const part of [view.search, view.checkout, view.footer]) {
      assert.ok(part.left >= 0 && part.top >= 0, JSON.stringify(view));
      assert.ok(part.right <= view.width && part.bottom <= view.height, JSON.stringify(view));
    }
  });
});
