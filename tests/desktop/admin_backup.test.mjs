// Backups in the real desktop window: the timed backup file, locked with the backup
// passphrase and private to its owner, written into a folder at load and again a minute later (the page's clock moved forward rather than waited for), a folder
// that cannot be written shown in the Backup tab and tried again at the next tick, the
// in-store snapshot left by closing the window, and a snapshot restored from the Backup tab.
import assert from 'node:assert/strict';
import { createDecipheriv, pbkdf2Sync } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, appOrigin } from './desktop_app.mjs';

const PASSWORD = 'chai-time-42';
const BACKUP_MEMBERS = [
  'timestamp', 'schema', 'app_settings', 'pos_products', 'pos_services', 'pos_transactions', 'pos_bookings',
  'customers', 'receipt_config', 'tax_settings', 'acc_groups', 'acc_ledgers', 'acc_vouchers', 'acc_settings',
];

const BACKUP_PASSPHRASE = 'monsoon ledger 2026';

// A locked backup file opened with Node's own OpenSSL, not the core: PBKDF2-HMAC-SHA256 over
// the passphrase, then AES-256-GCM (nonce, ciphertext, tag) after the "TL2:" tag.
function unlockBackup(content, passphrase) {
  const locked = JSON.parse(content);
  assert.equal(locked.format, 'tallyhall-backup-locked-v1');
  assert.equal(locked.kdf, 'pbkdf2-sha256');
  const key = pbkdf2Sync(passphrase, Buffer.from(locked.salt, 'base64'), locked.iterations, 32, 'sha256');
  assert.ok(locked.sealed.startsWith('TL2:'));
  const whole = Buffer.from(locked.sealed.slice(4), 'base64');
  const decipher = createDecipheriv('aes-256-gcm', key, whole.subarray(0, 12));
  decipher.setAuthTag(whole.subarray(whole.length - 16));
  return Buffer.concat([decipher.update(whole.subarray(12, whole.length - 16)), decipher.final()]).toString('utf8');
}

const stampOf = (ms) => new Date(ms).toISOString().replace(/[:.]/g, '-').slice(0, 16);

async function until(condition, what, timeoutMs = 10000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

describe('backups in the desktop window', () => {
  const app = new DesktopApp();
  const folder = join(app.root, 'backups');
  const call = (operation, args = {}) => app.asOwner(PASSWORD, operation, args);
  const backupFiles = () => (existsSync(folder) ? readdirSync(folder).sort() : []);

  // A real pointer click on the element an XPath finds.
  async function clickXPath(xpath) {
    const found = await app.command('POST', '/element', { using: 'xpath', value: xpath });
    await app.command('POST', `/element/${Object.values(found)[0]}/click`, {});
  }
  const button = (label) => clickXPath(`//button[normalize-space(.)='${label}']`);

  async function openBackupTab() {
    await app.navigate(`${appOrigin}/admin`);
    await app.waitFor(`return document.querySelector('.admin-login, .admin-titlebar') !== null`, { what: 'the admin panel' });
    if (await app.run(`return document.querySelector('.admin-login') !== null`)) {
      await app.run(`const set = (el, value) => {
          Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(el, value);
          el.dispatchEvent(new Event('input', { bubbles: true }));
        };
        set(document.querySelector('.admin-login input[placeholder="Username"]'), 'admin');
        set(document.querySelector('.admin-login input[placeholder="Password"]'), arguments[0]);`, PASSWORD);
      await button('Login');
    }
    await app.waitFor(`return document.querySelector('[role=tab]') !== null`, { what: 'the tabs' });
    await clickXPath(`//button[@role='tab' and normalize-space(.)='Backup']`);
    await app.waitFor(`return document.body.innerText.includes('Backup & Restore')`, { what: 'the Backup tab' });
  }

  before(async () => {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
    await app.replaceFactoryPassword(PASSWORD);
    assert.deepEqual(await call('setBackupPassphrase', { passphrase: BACKUP_PASSPHRASE }), { ok: true });
  });
  after(() => app.dispose());

  test('writes the backup file at load and again at the next minute', async () => {
    await call('saveAppSettings', {
      fields: { auto_backup_enabled: true, auto_backup_interval_minutes: 1, backup_path: folder },
    });
    const loadedAt = Date.now();
    await openBackupTab();
    const first = await until(() => backupFiles().length === 1 && backupFiles()[0], 'the file of the load');
    assert.ok(
      [stampOf(loadedAt), stampOf(Date.now())].some((stamp) => first === `tallyhall-backup-${stamp}.json`),
      first,
    );
    const locked = readFileSync(join(folder, first), 'utf8');
    assert.equal(statSync(join(folder, first)).mode & 0o777, 0o600, 'the file is the owner\'s alone');
    assert.equal(statSync(folder).mode & 0o777, 0o700, 'so is its folder');
    assert.throws(() => unlockBackup(locked, 'monsoon ledger 2025'), 'a wrong passphrase does not open it');
    const content = unlockBackup(locked, BACKUP_PASSPHRASE);
    const file = JSON.parse(content);
    assert.deepEqual(Object.keys(file), BACKUP_MEMBERS);
    assert.equal(file.schema, 'tallyhall-backup-v2');
    assert.equal(content, JSON.stringify(file, null, 2));
    assert.equal(/password|credentials|admin_auth/.test(content), false, 'no credentials in the file');
    await app.waitFor(`return document.body.innerText.includes('✓ Last automatic backup ')`, { what: 'the run shown' });

    // The store's clock is the window's own native clock, which a page script cannot move:
    // a tick within the minute skips, and ticks go on until the one a minute after the first
    // file writes the next. (The runner's own minute timer can fall a hair short of a whole
    // minute after the write it follows, and then skips to the minute after.)
    await app.run(`await window.tallyhallAutoBackupTick();`);
    assert.equal(backupFiles().length, 1);
    const shown = () => app.run(`return document.querySelector('[data-testid=auto-backup-result]').innerText`);
    assert.match(await shown(), /^✓ Last automatic backup \d\d \w{3} \d{4}, /, 'a skipped run keeps the last file shown');
    await until(
      async () => {
        await app.run(`await window.tallyhallAutoBackupTick();`);
        return backupFiles().length === 2;
      },
      'the file of the next minute',
      90000,
    );
    const next = backupFiles().find((name) => name !== first);
    assert.match(next, /^tallyhall-backup-\d{4}-\d\d-\d\dT\d\d-\d\d\.json$/);
    assert.ok(next > first, `${next} after ${first}`);
  });

  test('a folder that cannot be written shows the host error, and the next tick tries again', async () => {
    // The tests run as root, which no permission bit stops: a plain file where the folder
    // should be makes the host's write fail the same way.
    const blocked = join(app.root, 'not-a-folder');
    writeFileSync(blocked, 'in the way');
    const blockedFolder = join(blocked, 'backups');
    await call('saveAppSettings', { fields: { backup_path: blockedFolder, last_auto_backup_at: null } });
    await openBackupTab();
    await app.waitFor(`return document.body.innerText.includes('Write failed: ')`, { what: 'the failed run shown' });
    const shown = await app.run(`return document.querySelector('[data-testid=auto-backup-result]').innerText`);
    assert.match(shown, /^⚠ Automatic backup failed at .+: Write failed: Not a directory$/);
    assert.equal((await call('getAppSettings')).last_auto_backup_at, null, 'the last run is not moved');

    rmSync(blocked);
    await app.run(`await window.tallyhallAutoBackupTick();`);
    await until(() => existsSync(blockedFolder) && readdirSync(blockedFolder).length === 1, 'the retried file');
    await app.waitFor(`return document.body.innerText.includes('✓ Last automatic backup ')`, { what: 'the retry shown' });
    await call('saveAppSettings', { fields: { auto_backup_enabled: false } });
  });

  test('a snapshot restored from the Backup tab brings back its sales', async () => {
    await call('addTransaction', { sale: { invoice_number: 'KEPT-1', total: 20 } });
    await openBackupTab();
    await button('Create Backup');
    await app.waitFor(`return document.body.innerText.includes('Backup created')`, { what: 'the confirmation' });
    await call('addTransaction', { sale: { invoice_number: 'LATER-2', total: 30 } });
    assert.deepEqual((await call('getTransactions')).map((sale) => sale.invoice_number), ['LATER-2', 'KEPT-1']);

    await clickXPath(`(//li[contains(@class,'admin-backups__row')])[1]//button[normalize-space(.)='Restore']`);
    // Asked in the application's own dialog, not the web view's box.
    const question = await app.waitFor(
      `return document.querySelector('[role=dialog][aria-modal=true] .ask-dialog__message')?.textContent`,
      { what: 'the restore question' },
    );
    assert.equal(question, 'Restore this backup? Current data will be overwritten.');
    await clickXPath(`//div[contains(@class,'ask-dialog')]//button[normalize-space(.)='Restore']`);
    await app.waitFor(`return document.body.innerText.includes('Restored successfully')`, { what: 'the restore confirmation' });
    assert.deepEqual((await call('getTransactions')).map((sale) => sale.invoice_number), ['KEPT-1']);
  });

  test('closing the window leaves an in-store snapshot', async () => {
    const before = (await call('listLocalBackups')).map((entry) => entry.key);
    await app.closeWindow();
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen again' });
    const after = (await call('listLocalBackups')).map((entry) => entry.key);
    assert.equal(after.length, before.length + 1, after.join());
    assert.ok(!before.includes(after[0]), 'the newest snapshot is new');
  });
});
