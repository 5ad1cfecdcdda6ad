// The WebAssembly core behind the page's JS adapters agrees with the native side: what one
// writes the other reads, byte-compatible with `openssl enc`, and a full storage reaches the
// core as a full storage.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { after, before, describe, test } from 'node:test';
import installation from '../../config/installation.json' with { type: 'json' };
import { loadCore } from './loadCore.mjs';
import { MemoryStorage } from './memoryStorage.mjs';

const TOOL = resolve(import.meta.dirname, '../../build/core/tallyhall');
const SETTINGS_KEY = 'tl_ticket_settings';

const devicePassphrase = (deviceId) =>
  installation.devicePassphrasePrefix + deviceId.replaceAll('-', '').slice(0, 24);

const openssl = (direction, passphrase, input) =>
  execFileSync('openssl', ['enc', direction, '-aes-256-cbc', '-md', 'md5', '-base64', '-A', '-pass', `pass:${passphrase}`], {
    input,
  }).toString('utf8');

function tool(dataDir, ...args) {
  return JSON.parse(execFileSync(TOOL, ['--data-dir', dataDir, ...args]).toString('utf8'));
}

let dataDir;
before(async () => {
  dataDir = await mkdtemp(join(tmpdir(), 'tallyhall-wasm-'));
});
after(async () => {
  await rm(dataDir, { recursive: true, force: true });
});

describe('interoperability', () => {
  test('a value written through the JS adapters decrypts with openssl under the device passphrase', async () => {
    const core = await loadCore();
    const deviceId = core.call('resolveDeviceId');
    assert.match(deviceId, /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
    core.call('saveAppSettings', { fields: { header_title: 'Café Nova ₹ Hall' } });
    assert.ok(core.persistRequests() >= 2, 'the device key and the settings write ask the mirror');

    const stored = core.storage.getItem(SETTINGS_KEY);
    assert.ok(stored.startsWith('U2FsdGVkX1'), 'OpenSSL salted format');
    const plaintext = openssl('-d', devicePassphrase(deviceId), stored);
    assert.ok(plaintext.startsWith('TL1:'));
    assert.equal(JSON.parse(plaintext.slice(4)).header_title, 'Café Nova ₹ Hall');
    assert.deepEqual(core.logs, []);
  });

  test('a value encrypted by openssl is read by the core in the page', async () => {
    const core = await loadCore();
    const deviceId = core.call('resolveDeviceId');
    const record = JSON.stringify({ header_title: 'Written by OpenSSL' });
    core.storage.setItem(SETTINGS_KEY, openssl('-e', devicePassphrase(deviceId), `TL1:${record}`));
    assert.equal(core.call('getAppSettings').header_title, 'Written by OpenSSL');
  });

  test('the mirror snapshot of the page is read by the native tool, and the other way round', {
    skip: !existsSync(TOOL) && 'the tallyhall tool is not built',
  }, async () => {
    const page = await loadCore();
    page.call('resolveDeviceId');
    page.call('saveAppSettings', { fields: { header_title: 'From the page' } });
    await writeFile(join(dataDir, 'tallyhall-data.enc'), page.call('buildPersistSnapshot'));
    assert.equal(tool(dataDir, 'call', 'getAppSettings').header_title, 'From the page');

    tool(dataDir, 'call', 'saveAppSettings', JSON.stringify({ fields: { header_title: 'From the tool' } }));
    const fresh = await loadCore();
    const snapshot = await readFile(join(dataDir, 'tallyhall-data.enc'), 'utf8');
    assert.deepEqual(fresh.call('restoreFromPersisted', { snapshot }), { ok: true, restored: true });
    assert.equal(fresh.call('getAppSettings').header_title, 'From the tool');
  });
});

describe('a full storage', () => {
  const BACKUP_KEY = 'tl_backup_1700000000000';
  const quotaExceeded = '[storage] Quota exceeded and could not be reclaimed for key:';
  const writeFailed = '[storage] setItem failed:';

  // Every shape in which web views report an exhausted quota, and two that are not.
  const cases = [
    ['QuotaExceededError', () => new DOMException('full', 'QuotaExceededError'), quotaExceeded],
    ['NS_ERROR_DOM_QUOTA_REACHED', () => Object.assign(new Error('full'), { name: 'NS_ERROR_DOM_QUOTA_REACHED' }), quotaExceeded],
    ['legacy code 22', () => Object.assign(new Error('full'), { code: 22 }), quotaExceeded],
    ['legacy code 1014', () => Object.assign(new Error('full'), { code: 1014 }), quotaExceeded],
    ['an I/O error', () => new Error('disk I/O error'), writeFailed],
    ['a security error', () => new DOMException('denied', 'SecurityError'), writeFailed],
  ];

  for (const [name, makeError, expectedLog] of cases) {
    test(`${name} reaches the core as ${expectedLog === quotaExceeded ? 'a quota error' : 'another error'}`, async () => {
      const storage = new MemoryStorage({
        failWrite: (key) => (key === SETTINGS_KEY ? makeError() : null),
      });
      storage.setItem(BACKUP_KEY, '{}');
      const removed = [];
      const removeItem = storage.removeItem.bind(storage);
      storage.removeItem = (key) => {
        removed.push(key);
        removeItem(key);
      };
      const core = await loadCore({ storage });
      core.call('saveAppSettings', { fields: { header_title: 'Does not fit' } });
      const messages = core.logs.map(([, text]) => text);
      assert.ok(messages.some((text) => text.startsWith(expectedLog)), messages.join('\n'));
      assert.equal(storage.getItem(SETTINGS_KEY), null);
      // Backups are given up only to make room, never for other failures; and as the
      // settings were not saved all the same, the call keeps nothing, the backup is back.
      assert.equal(removed.includes(BACKUP_KEY), expectedLog === quotaExceeded);
      assert.equal(storage.getItem(BACKUP_KEY), '{}');
    });
  }

  test('a write that fits once the oldest backups are gone succeeds quietly', async () => {
    const backup = 'x'.repeat(2000);
    const storage = new MemoryStorage({ quota: 7000 });
    for (const time of [1700000000001, 1700000000002, 1700000000003]) storage.setItem(`tl_backup_${time}`, backup);
    const core = await loadCore({ storage });
    core.call('saveAppSettings', { fields: { header_title: 'T'.repeat(1200) } });
    assert.deepEqual(core.logs, []);
    assert.equal(core.call('getAppSettings').header_title, 'T'.repeat(1200));
    const left = Object.keys(storage.toObject()).filter((key) => key.startsWith('tl_backup_'));
    assert.ok(left.length < 3 && left.length > 0, `backups left: ${left}`);
    assert.ok(!left.includes('tl_backup_1700000000001'), 'the oldest goes first');
  });
});
