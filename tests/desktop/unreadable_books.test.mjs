// Books the window cannot read are never opened as empty books: books moved with this user's
// shop key keep reading, books sealed under a key this user does not have and a damaged data
// file keep the window closed with the reason, and nothing on disk changes.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, repoRoot } from './desktop_app.mjs';

const DATA_FILE = 'tallyhall-data.enc';
const DATABASE = 'tallyhall.db';
const SHOTS = join(repoRoot, 'build/screenshots');
const screenShown = `return document.querySelector('.app-footer') !== null`;
const refused = `return document.querySelector('.books-problem')?.textContent ?? null`;

// Every row of the database as text: the measure of "nothing on disk changed".
function databaseRows(dataDir) {
  const dump = execFileSync('sqlite3', [join(dataDir, DATABASE), '.dump'], { encoding: 'utf8' });
  return createHash('sha256').update(dump).digest('hex');
}

// The device key the books carry, as stored (scrambled) in the database.
function storedKey(dataDir) {
  return execFileSync('sqlite3', [join(dataDir, DATABASE), "SELECT value FROM entries WHERE key = 'tl__device_mid'"], {
    encoding: 'utf8',
  });
}

function clearDataFolder(dataDir) {
  rmSync(dataDir, { recursive: true, force: true });
  mkdirSync(dataDir, { recursive: true });
}

describe('books the window cannot read', () => {
  const app = new DesktopApp();
  const elsewhere = join(app.root, 'elsewhere');  // the other computer's data folder
  const names = ['Ginger tea', 'Lemon tea'];

  const productNames = async () => (await app.run(`return window.tallyhallCall('getProducts')`)).map((p) => p.name);

  async function screenshot(name) {
    mkdirSync(SHOTS, { recursive: true });
    execFileSync('sh', ['-c', `xwd -root -silent | /usr/bin/convert xwd:- png:'${join(SHOTS, `desktop-${name}.png`)}'`], {
      env: app.env(),
    });
  }

  before(async () => {
    // The other computer: its own key file, books in its database and its data file.
    mkdirSync(app.dataDir, { recursive: true });
    writeFileSync(join(app.dataDir, '.device-id'), '11111111-2222-4333-8444-555555555555');
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen' });
    await app.run(`for (const name of arguments[0]) window.tallyhallCall('addProduct', { fields: { name, price: 15 } });`, names);
    await app.closeWindow();
    mkdirSync(elsewhere, { recursive: true });
    for (const file of [DATABASE, `${DATABASE}-wal`, DATA_FILE]) {
      if (existsSync(join(app.dataDir, file))) copyFileSync(join(app.dataDir, file), join(elsewhere, file));
    }
  });
  after(() => app.dispose());

  // The database as the README says to move it: with its journal when there is one.
  const copyDatabase = () => {
    for (const file of [DATABASE, `${DATABASE}-wal`]) {
      if (existsSync(join(elsewhere, file))) copyFileSync(join(elsewhere, file), join(app.dataDir, file));
    }
  };

  // This computer's own key file, as its first start writes it.
  const thisComputer = () => writeFileSync(join(app.dataDir, '.device-id'), '99999999-8888-4777-8666-555555555555');

  test('a data file from another computer opens with its books, and is written back whole', async () => {
    clearDataFolder(app.dataDir);
    thisComputer();
    copyFileSync(join(elsewhere, DATA_FILE), join(app.dataDir, DATA_FILE));
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen' });
    assert.deepEqual(await productNames(), names);
    await app.closeWindow();
    const cli = join(repoRoot, 'build/core/tallyhall');
    rmSync(join(app.dataDir, DATABASE));
    const products = JSON.parse(
      execFileSync(cli, ['--data-dir', app.dataDir, 'call', 'getProducts'], { encoding: 'utf8', env: app.env() }),
    );
    assert.deepEqual(products.map((p) => p.name), names);
  });

  test('a database moved without its key file keeps its own key and is not re-keyed', async () => {
    clearDataFolder(app.dataDir);
    thisComputer();
    copyDatabase();
    const before = storedKey(app.dataDir);
    await app.start();
    await app.waitFor(screenShown, { what: 'the first screen' });
    assert.deepEqual(await productNames(), names);
    await app.stop();
    assert.equal(storedKey(app.dataDir), before);
  });

  test('a database whose shop key is lost stays closed, says why, offers the import and is left as it was', async () => {
    clearDataFolder(app.dataDir);
    thisComputer();
    copyDatabase();
    // Another computer: the key of this user is not the one the books were sealed with.
    rmSync(join(app.xdgConfigHome, 'com.corvane.app', 'data-key'));
    const before = databaseRows(app.dataDir);
    await app.start();
    try {
      await app.waitFor(`return document.querySelector('.books-problem code') !== null`, { what: 'the refusal' });
      const reason = await app.run(refused);
      assert.match(reason, /The books cannot be opened/);
      assert.match(reason, /another installation's shop key/);
      assert.match(reason, /Import Shop Key/);
      assert.ok(reason.includes(app.dataDir), reason);
      await screenshot('books-from-another-computer');
    } finally {
      await app.closeWindow();
    }
    assert.equal(databaseRows(app.dataDir), before);
  });

  test('a damaged data file stays closed, says why, and is not written over', async () => {
    clearDataFolder(app.dataDir);
    thisComputer();
    const whole = readFileSync(join(elsewhere, DATA_FILE));
    const cut = whole.subarray(0, Math.floor(whole.length / 2));
    writeFileSync(join(app.dataDir, DATA_FILE), cut);
    await app.start();
    try {
      const reason = await app.waitFor(refused, { what: 'the refusal' });
      assert.match(reason, /cannot be read/);
      assert.match(reason, /Nothing was changed/);
      await screenshot('damaged-data-file');
    } finally {
      await app.closeWindow();
    }
    assert.deepEqual(readFileSync(join(app.dataDir, DATA_FILE)), cut);
    if (existsSync(join(app.dataDir, DATABASE))) {
      const keys = execFileSync('sqlite3', [join(app.dataDir, DATABASE), 'SELECT key FROM entries'], { encoding: 'utf8' });
      assert.equal(keys.trim(), '', 'nothing stored from a file that could not be read');
    }
  });
});
