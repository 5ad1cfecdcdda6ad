// End-to-end checks of where the desktop window keeps the books. On the web view's storage
// (CORVANE_STORAGE=webview) the persistence mirror copies it into the data file next to the
// executable, and an emptied storage is refilled from it before any screen reads it. On the
// database (the default) the first start takes the books from the web view's storage, or
// else from the data file, and the data file is not rewritten after every change, only
// copied from the database when the window closes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, watch, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, repoRoot } from './desktop_app.mjs';

const DATA_FILE = 'tallyhall-data.enc';
const DEBOUNCE_MS = 500;
const DEVICE_KEY = 'tl__device_mid';

// The first moment a screen exists: the page frame renders only below the start-up gates.
const screenShown = `return document.querySelector('.app-footer') !== null`;

// Every replacement of the data file, as the kernel reports it: the host writes a temporary
// file and renames it over the data file, so each save is one rename onto that name.
function watchDataFile(dataDir) {
  mkdirSync(dataDir, { recursive: true });
  const writes = [];
  const watcher = watch(dataDir, (eventType, name) => {
    if (eventType === 'rename' && name === DATA_FILE && existsSync(join(dataDir, DATA_FILE))) {
      writes.push(Date.now());
    }
  });
  return { writes, close: () => watcher.close() };
}

async function waitForQuiet(writes, quietMs) {
  const until = Date.now() + 15000;
  let seen = -1;
  let since = Date.now();
  while (Date.now() < until) {
    if (writes.length !== seen) {
      seen = writes.length;
      since = Date.now();
    } else if (Date.now() - since >= quietMs) {
      return;
    }
    await sleep(50);
  }
  throw new Error('the data file kept being written');
}

function localStorageContents(app) {
  return app.run(`const all = {};
    for (let i = 0; i < localStorage.length; i++) {
      const key = localStorage.key(i);
      all[key] = localStorage.getItem(key);
    }
    return all;`);
}

const productNames = Array.from({ length: 10 }, (_, i) => `Masala chai ${i + 1}`);

describe('the data file beside the executable', () => {
  const app = new DesktopApp({ extraEnv: { CORVANE_STORAGE: 'webview' } });
  const dataFile = join(app.dataDir, DATA_FILE);
  const webViewData = join(app.xdgDataHome, 'com.corvane.app');
  let mirrored;  // the data file after the burst

  before(async () => {
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen' });
  });
  after(() => app.dispose());

  test('a burst of ten store writes reaches it once, about half a second after the last', async () => {
    const watcher = watchDataFile(app.dataDir);
    try {
      // Start-up writes (the device identity) settle first.
      await waitForQuiet(watcher.writes, 1500);
      watcher.writes.length = 0;

      // Spaced so that the burst lasts longer than the debounce: a timer that is not
      // restarted by each write would fire in the middle of it.
      const lastWriteAt = await app.run(`
        const names = arguments[0];
        for (let i = 0; i < names.length; i++) {
          if (i > 0) await new Promise((done) => setTimeout(done, 80));
          const result = window.tallyhallCall('saveProducts', {
            array: names.slice(0, i + 1).map((name, n) => ({ id: 'p' + n, name, price: 20 + n })),
          });
          if (result && result.storeFailure) throw new Error('store refused: ' + result.storeFailure);
        }
        return Date.now();`, productNames);

      await sleep(DEBOUNCE_MS + 2000);
      assert.equal(watcher.writes.length, 1, `file writes at ${watcher.writes.map((t) => t - lastWriteAt)} ms`);
      const delay = watcher.writes[0] - lastWriteAt;
      assert.ok(delay >= DEBOUNCE_MS - 50 && delay < DEBOUNCE_MS + 1500, `written ${delay} ms after the last write`);
    } finally {
      watcher.close();
    }

    // The file holds the storage as it was after the tenth write, every "tl" key of it.
    mirrored = readFileSync(dataFile, 'utf8');
    assert.equal(mirrored, await app.run(`return window.tallyhallCall('buildPersistSnapshot')`));
    const snapshot = JSON.parse(mirrored);
    const storage = await localStorageContents(app);
    const mirroredKeys = Object.keys(storage).filter((key) => key.startsWith('tl') && storage[key] !== '');
    assert.deepEqual(Object.keys(snapshot).sort(), mirroredKeys.sort());
    for (const key of mirroredKeys) assert.equal(snapshot[key], storage[key], key);
  });

  test('an emptied web view storage is refilled from it before the first screen', async () => {
    assert.ok(mirrored, 'the burst left a data file');
    await app.stop();
    const localStorageFolder = join(webViewData, 'localstorage');
    assert.ok(existsSync(localStorageFolder), `the web view keeps its storage in ${localStorageFolder}`);
    rmSync(webViewData, { recursive: true, force: true });

    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen after the restart' });
    const storage = await localStorageContents(app);
    const snapshot = JSON.parse(mirrored);
    for (const [key, value] of Object.entries(snapshot)) {
      assert.equal(storage[key], value, `${key} restored exactly as mirrored`);
    }
    // The records read back through the core: the restored values decrypt with the same
    // device identity, which the device step found in the restored storage, not anew.
    const products = await app.run(`return window.tallyhallCall('getProducts')`);
    assert.deepEqual(products.map((product) => product.name), productNames);
  });

  test('a storage holding only the theme keeps it and takes nothing from the file', async () => {
    // The file offers a full store and a different theme; the storage has only its theme.
    const offered = { ...JSON.parse(mirrored), 'tl-theme': 'dark' };
    await app.run(`localStorage.clear(); localStorage.setItem('tl-theme', 'light');`);
    assert.deepEqual(await localStorageContents(app), { 'tl-theme': 'light' });
    await app.stop();
    writeFileSync(dataFile, JSON.stringify(offered));

    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen after the restart' });
    const storage = await localStorageContents(app);
    assert.equal(storage['tl-theme'], 'light');
    assert.equal(await app.run(`return document.documentElement.getAttribute('data-theme')`), 'light');
    // The device step writes its own key whatever happens; every other member must stay out.
    const restored = Object.keys(offered).filter(
      (key) => !['tl-theme', DEVICE_KEY].includes(key) && key in storage,
    );
    assert.deepEqual(restored, [], 'no member of the file was written into the storage');
    assert.deepEqual(await app.run(`return window.tallyhallCall('getProducts')`), []);
  });
});

describe('the database at its first start', () => {
  const app = new DesktopApp({ extraEnv: { CORVANE_STORAGE: 'webview' } });
  const names = ['Ginger tea', 'Lemon tea'];
  let dataFile;  // the mirror's copy of the books from the web view's storage

  before(async () => {
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen' });
    await app.run(`for (const name of arguments[0]) window.tallyhallCall('addProduct', { fields: { name, price: 15 } });
      await window.tallyhallFlushMirror();`, names);
    await app.stop();
    dataFile = readFileSync(join(app.dataDir, DATA_FILE), 'utf8');
  });
  after(() => app.dispose());

  const productNames = async () => (await app.run(`return window.tallyhallCall('getProducts')`)).map((p) => p.name);

  test("takes the books the web view's storage held, and keeps them in the database", async () => {
    rmSync(join(app.dataDir, DATA_FILE));  // so only the web view's storage can be the source
    app.extraEnv = {};
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen on the database' });
    assert.equal(await app.run(`return typeof window.tallyhallNative?.invoke`), 'function');
    // Only the application's own documents get the core: not a frame of another origin.
    assert.equal(await app.run(`const frame = document.createElement('iframe');
      frame.srcdoc = '<p>elsewhere</p>';
      await new Promise((done) => { frame.onload = done; document.body.append(frame); });
      const seen = typeof frame.contentWindow.tallyhallNative;
      frame.remove();
      return seen;`), 'undefined');
    assert.deepEqual(await productNames(), names);

    // A change goes to the database only: the web view's storage and the data file stay.
    await app.run(`window.tallyhallCall('addProduct', { fields: { name: 'Masala chai', price: 20 } });`);
    await sleep(DEBOUNCE_MS + 1000);
    assert.ok(!existsSync(join(app.dataDir, DATA_FILE)), 'no data file written after a change');
    const storage = await localStorageContents(app);
    assert.ok(!Object.values(storage).some((value) => value.includes('Masala')));
    await app.stop();
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen after the restart' });
    assert.deepEqual(await productNames(), [...names, 'Masala chai']);
  });

  test('closing the window copies the database into the data file', async () => {
    await app.closeWindow();
    // The command-line tool reads the data file where there is no database beside it.
    const alone = mkdtempSync(join(tmpdir(), 'tallyhall-data-file-'));
    try {
      for (const file of [DATA_FILE, '.device-id']) copyFileSync(join(app.dataDir, file), join(alone, file));
      const cli = join(repoRoot, 'build/core/tallyhall');
      const products = JSON.parse(execFileSync(cli, ['--data-dir', alone, 'call', 'getProducts'], { encoding: 'utf8', env: app.env() }));
      assert.deepEqual(
        products.map((product) => product.name),
        [...names, 'Masala chai'],
      );
    } finally {
      rmSync(alone, { recursive: true, force: true });
    }
  });

  test("takes the books from the data file when the web view's storage has none", async () => {
    await app.stop();
    rmSync(join(app.xdgDataHome, 'com.corvane.app'), { recursive: true, force: true });
    for (const suffix of ['', '-wal', '-shm']) rmSync(join(app.dataDir, `tallyhall.db${suffix}`), { force: true });
    writeFileSync(join(app.dataDir, DATA_FILE), dataFile);
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen on the new database' });
    assert.deepEqual(await productNames(), names);
    assert.ok(existsSync(join(app.dataDir, 'tallyhall.db')));
  });
});
