// The persistence mirror and the start-up gates in a real Chromium: the desktop host's
// commands are answered by a recording stand-in, the plain-browser mode uses the real
// IndexedDB.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { eventually, installHostBridge, pagesInChromium, signInAsOwner } from './harness.mjs';

const MACHINE_ID = '4c1f9a2e-7b3d-4e8f-9a6b-1d2c3e4f5a6b';

const site = pagesInChromium();

// A desktop-host page whose data file is `dataFile.text`; save_db replaces it.
async function openHostPage(dataFile, { machineId = MACHINE_ID, seed, shown = '.app-footer' } = {}) {
  const context = await site.newContext();
  const calls = await installHostBridge(context, {
    load_db: () => dataFile.text,
    save_db: ({ data }) => {
      dataFile.text = data;
      return null;
    },
    get_machine_id: () => {
      if (machineId instanceof Error) throw machineId;
      return machineId;
    },
  });
  const page = await context.newPage();
  if (seed) {
    await page.route('**/*', (route) => route.fulfill({ contentType: 'text/html', body: '<!doctype html>' }));
    await page.goto(`${site.url}/seed`);
    await page.evaluate((entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, seed);
    await page.unroute('**/*');
  }
  await page.goto(`${site.url}/pos`);
  await page.locator(shown).waitFor();
  return { context, page, calls };
}

const saves = (calls) => calls.filter((call) => call.command === 'save_db');
const headerTitle = (page) => page.locator('.app-header__title').textContent();

async function saveTitle(page, title) {
  await signInAsOwner(page);
  return page.evaluate((value) => {
    window.tallyhallCall('saveAppSettings', { fields: { header_title: value } });
    return Date.now();
  }, title);
}

// Lets the device-key write of the start settle, so the test sees only its own writes.
async function settleStartup(calls) {
  await eventually(() => saves(calls).length === 1, { message: 'the start-up snapshot' });
  calls.length = 0;
}

describe('mirror in the desktop host', () => {
  test('a burst of ten writes gives one save_db, 500 ms after the last, with every change', async () => {
    const dataFile = { text: '' };
    const { context, page, calls } = await openHostPage(dataFile);
    await signInAsOwner(page);
    await settleStartup(calls);
    const lastWriteAt = await page.evaluate(async () => {
      let at = 0;
      for (let i = 1; i <= 10; i += 1) {
        window.tallyhallCall('saveAppSettings', { fields: { header_title: `Burst ${i}` } });
        at = Date.now();
        await new Promise((done) => setTimeout(done, 10));
      }
      return at;
    });
    await eventually(() => saves(calls).length > 0, { message: 'save_db' });
    await new Promise((done) => setTimeout(done, 800));
    const [save, ...more] = saves(calls);
    assert.equal(more.length, 0, 'exactly one save');
    const delay = save.at - lastWriteAt;
    assert.ok(delay >= 490 && delay < 1500, `saved ${delay} ms after the last write`);
    const snapshot = JSON.parse(save.args.data);
    const storage = await page.evaluate(() => ({ ...localStorage }));
    assert.equal(snapshot.tl_ticket_settings, storage.tl_ticket_settings);
    assert.equal(snapshot.tl__device_mid, storage.tl__device_mid);
    await context.close();
  });

  test('flushing sends a pending snapshot at once and leaves nothing pending', async () => {
    const dataFile = { text: '' };
    const { context, page, calls } = await openHostPage(dataFile);
    await settleStartup(calls);
    const wroteAt = await saveTitle(page, 'Closing time');
    await page.evaluate(() => window.tallyhallFlushMirror());
    assert.equal(saves(calls).length, 1);
    assert.ok(saves(calls)[0].at - wroteAt < 400, 'sent before the debounce would have');
    await new Promise((done) => setTimeout(done, 800));
    assert.equal(saves(calls).length, 1, 'the debounced write was cancelled');
    await context.close();
  });

  test('reloading right after a change still sends the snapshot from the page being left', async () => {
    // Calls from a page that is unloading do not reach a test binding, so this bridge keeps
    // its record in the tab's session storage, tagged with the document that made the call.
    const context = await site.newContext();
    await context.addInitScript((machineId) => {
      window.hostBridge = {
        invoke: async (command, args) => {
          if (command === 'get_machine_id') return machineId;
          if (command === 'save_db') {
            const saves = JSON.parse(sessionStorage.getItem('saves') ?? '[]');
            saves.push({ document: performance.timeOrigin, data: args.data });
            sessionStorage.setItem('saves', JSON.stringify(saves));
          }
          return '';
        },
      };
    }, MACHINE_ID);
    const page = await context.newPage();
    await page.goto(`${site.url}/pos`);
    await page.locator('.app-footer').waitFor();
    await eventually(() => page.evaluate(() => sessionStorage.getItem('saves') !== null), { message: 'start-up save' });
    await page.evaluate(() => sessionStorage.removeItem('saves'));
    const leftDocument = await page.evaluate(() => performance.timeOrigin);
    await saveTitle(page, 'Reloaded at once');
    await page.reload();
    await page.locator('.app-footer').waitFor();
    const { saves, stored } = await page.evaluate(() => ({
      saves: JSON.parse(sessionStorage.getItem('saves') ?? '[]'),
      stored: localStorage.getItem('tl_ticket_settings'),
    }));
    const fromLeftPage = saves.filter((save) => save.document === leftDocument);
    assert.equal(fromLeftPage.length, 1);
    assert.equal(JSON.parse(fromLeftPage[0].data).tl_ticket_settings, stored);
    await context.close();
  });

  test('an empty storage is refilled from the data file before the first screen reads it', async () => {
    const dataFile = { text: '' };
    const first = await openHostPage(dataFile);
    await saveTitle(first.page, 'Restored Hall');
    await first.page.evaluate(() => window.tallyhallFlushMirror());
    const written = await first.page.evaluate(() => ({ ...localStorage }));
    await first.context.close();

    // A new profile on the same machine: only the data file carries the shop.
    const second = await openHostPage(dataFile);
    assert.equal(await headerTitle(second.page), 'Restored Hall');
    const restored = await second.page.evaluate(() => ({ ...localStorage }));
    for (const key of ['tl_ticket_settings', 'tl__device_mid']) assert.equal(restored[key], written[key], key);
    await second.context.close();
  });

  test('nothing is restored when the storage already holds a mirrored key or the file holds no data', async () => {
    const saved = { text: '' };
    const source = await openHostPage(saved);
    await saveTitle(source.page, 'Should not come back');
    await source.page.evaluate(() => window.tallyhallFlushMirror());
    await source.context.close();

    const cases = [
      { name: 'storage holds only the theme', file: saved.text, seed: { 'tl-theme': 'light' } },
      { name: 'empty object', file: '{}' },
      { name: 'empty file', file: '' },
    ];
    for (const { name, file, seed } of cases) {
      const { context, page } = await openHostPage({ text: file }, { seed });
      assert.equal(await headerTitle(page), 'Tallyhall', name);
      const keys = await page.evaluate(() => Object.keys(localStorage).sort());
      assert.ok(!keys.includes('tl_ticket_settings'), `${name}: ${keys}`);
      await context.close();
    }
  });

  test('a data file that is no snapshot keeps the books closed and is not written over', async () => {
    const dataFile = { text: 'Salted__ garbage' };
    const { context, page, calls } = await openHostPage(dataFile, { shown: '.books-problem' });
    assert.match(await page.locator('.books-problem').innerText(), /cannot be read[\s\S]*Nothing was changed/);
    const keys = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('tl_')));
    assert.deepEqual(keys, []);
    assert.deepEqual(saves(calls), []);
    assert.equal(dataFile.text, 'Salted__ garbage');
    await context.close();
  });

  test('a failing get_machine_id falls back to a stored or new identifier', async () => {
    const { context, page } = await openHostPage({ text: '' }, { machineId: new Error('no id') });
    const deviceKey = await page.evaluate(() => localStorage.getItem('tl__device_mid'));
    assert.ok(deviceKey, 'a device key is stored');
    await saveTitle(page, 'Still works');
    await page.reload();
    await page.locator('.app-footer').waitFor();
    assert.equal(await headerTitle(page), 'Still works');
    assert.equal(await page.evaluate(() => localStorage.getItem('tl__device_mid')), deviceKey);
    await context.close();
  });
});

describe('mirror in a plain browser', () => {
  test('changes reach IndexedDB and come back into a cleared storage', async () => {
    const context = await site.newContext();
    const page = await context.newPage();
    await page.goto(`${site.url}/pos`);
    await page.locator('.app-footer').waitFor();
    const deviceKey = await page.evaluate(() => localStorage.getItem('tl__device_mid'));
    await saveTitle(page, 'Browser Hall');
    const snapshotText = () =>
      page.evaluate(
        () =>
          new Promise((resolve) => {
            const open = indexedDB.open('tallyhall-persist', 1);
            open.onsuccess = () => {
              const get = open.result.transaction('kv').objectStore('kv').get('all_data');
              get.onsuccess = () => resolve(get.result ?? null);
              get.onerror = () => resolve(null);
            };
            open.onerror = () => resolve(null);
          }),
      );
    await eventually(async () => (await snapshotText())?.includes('tl_ticket_settings'), { message: 'the snapshot' });

    await page.evaluate(() => localStorage.clear());
    await page.reload();
    await page.locator('.app-footer').waitFor();
    assert.equal(await headerTitle(page), 'Browser Hall');
    assert.equal(await page.evaluate(() => localStorage.getItem('tl__device_mid')), deviceKey,
      'the identifier made at the first start is kept');
    await context.close();
  });
});
