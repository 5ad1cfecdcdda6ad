// The Debian package made from the build (scripts/package.sh): what the distribution's checkers
// say of it, what it holds, and the window it installs, unpacked into a root of its own and
// started in place as a user with fresh folders.
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, repoRoot } from '../desktop/desktop_app.mjs';

const F2 = '\uE032';

const deb = execFileSync('bash', [join(repoRoot, 'scripts/package.sh')], { cwd: repoRoot, encoding: 'utf8' }).trim();
const unpacked = mkdtempSync(join(tmpdir(), 'tallyhall-deb-'));
execFileSync('dpkg', ['-x', join(repoRoot, deb), unpacked]);
after(() => rmSync(unpacked, { recursive: true, force: true }));

function run(command, args) {
  const result = spawnSync(command, args, { encoding: 'utf8' });
  return { status: result.status, output: `${result.stdout}${result.stderr}` };
}

describe('the package', () => {
  test('passes lintian without errors', () => {
    const { output } = run('lintian', ['--tag-display-limit', '0', join(repoRoot, deb)]);
    const errors = output.split('\n').filter((line) => line.startsWith('E:'));
    assert.deepEqual(errors, [], output);
    // The warnings left are listed with their reasons in the release note.
    if (output.trim()) console.log(output.trim());
  });

  test('has a valid desktop entry and AppStream metadata', () => {
    const desktop = run('desktop-file-validate', [join(unpacked, 'usr/share/applications/com.corvane.app.desktop')]);
    assert.equal(desktop.status, 0, desktop.output);
    assert.equal(desktop.output.trim(), '');
    const metainfo = run('appstreamcli', ['validate', '--no-net', '--explain',
      join(unpacked, 'usr/share/metainfo/com.corvane.app.metainfo.xml')]);
    assert.equal(metainfo.status, 0, metainfo.output);
  });

  test('holds the window, its extension, the tool, the entry, icons, metadata, manual and copyright', () => {
    const contents = execFileSync('dpkg-deb', ['--contents', join(repoRoot, deb)], { encoding: 'utf8' });
    const paths = contents.split('\n').filter(Boolean).map((line) => line.split(/\s+/).slice(5).join(' '));
    for (const wanted of [
      './usr/lib/tallyhall/corvane',
      './usr/lib/tallyhall/web-extensions/libcorvane_web_extension.so',
      './usr/bin/corvane -> ../lib/tallyhall/corvane',
      './usr/bin/tallyhall',
      './usr/share/applications/com.corvane.app.desktop',
      './usr/share/icons/hicolor/48x48/apps/com.corvane.app.png',
      './usr/share/icons/hicolor/256x256/apps/com.corvane.app.png',
      './usr/share/metainfo/com.corvane.app.metainfo.xml',
      './usr/share/man/man1/tallyhall.1.gz',
      './usr/share/man/man1/corvane.1.gz',
      './usr/share/doc/tallyhall/changelog.gz',
      './usr/share/doc/tallyhall/copyright',
    ]) {
      assert.ok(paths.includes(wanted), `${wanted} in\n${contents}`);
    }
    assert.deepEqual(paths.filter((path) => !path.startsWith('./usr/') && path !== './'), []);
    assert.deepEqual(paths.filter((path) => path.includes('build') || path.includes(repoRoot)), []);
    const control = execFileSync('dpkg-deb', ['--field', join(repoRoot, deb), 'Depends'], { encoding: 'utf8' });
    assert.match(control, /libwebkit2gtk-4\.1-0/);
    assert.match(control, /fonts-noto-color-emoji/);
    // The documents embed Noto faces and shape with HarfBuzz.
    assert.match(control, /fonts-noto-core/);
    assert.match(control, /libharfbuzz-subset0/);
    const file = execFileSync('file', [join(unpacked, 'usr/bin/tallyhall')], { encoding: 'utf8' });
    assert.match(file, /, stripped/);
  });
});

describe('the installed window', () => {
  const app = new DesktopApp({ installed: join(unpacked, 'usr/bin/corvane') });

  before(async () => {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  });
  after(() => app.dispose());

  test('opens on /pos and keeps a sale in the user data folder, where the installed tool reads it', async () => {
    assert.equal(new URL(await app.url()).pathname, '/pos');
    // The menu entry's StartupWMClass names the window's class, so a desktop groups the two.
    const entry = readFileSync(join(unpacked, 'usr/share/applications/com.corvane.app.desktop'), 'utf8');
    const wmClass = /^StartupWMClass=(.+)$/m.exec(entry)?.[1];
    const tree = execFileSync('xwininfo', ['-root', '-tree'], { env: app.env(), encoding: 'utf8' });
    assert.ok(tree.includes(`"Corvane": ("corvane" "${wmClass}")`), tree);
    await app.run(`window.tallyhallCall('addProduct', { fields: { name: 'Filter Coffee', sku: 'BEV-7', price: 35 } });`);
    await app.click('button[aria-label="Refresh products and data"]');
    await app.click('button[aria-label="Add Filter Coffee to cart, ₹35.00"]');
    await app.click('.customer-section__header');
    await app.type('input[aria-label="Phone"]', '9876543210');
    await app.type('input[aria-label="Name"]', 'Meera');
    await app.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: F2 }, { type: 'keyUp', value: F2 }] }],
    });
    const banner = await app.waitFor(`return document.querySelector('.pos-banner')?.textContent`, { what: 'the saved banner' });
    const invoiceNumber = /^Invoice (.+) saved$/.exec(banner)?.[1];
    assert.ok(invoiceNumber, banner);

    // The AppStream screenshot, published with the release at the address the metadata names.
    mkdirSync(join(repoRoot, 'build/screenshots'), { recursive: true });
    const png = await app.command('GET', '/screenshot');
    writeFileSync(join(repoRoot, 'build/screenshots/appstream-pos.png'), Buffer.from(png, 'base64'));

    assert.ok(existsSync(join(app.home, '.local/share/com.corvane.app/data/tallyhall.db')));
    assert.ok(!existsSync(join(unpacked, 'usr/lib/tallyhall/data')));
    const out = execFileSync(join(unpacked, 'usr/bin/tallyhall'), ['call', 'getTransactions'], {
      encoding: 'utf8',
      env: app.env(),
    });
    const sales = JSON.parse(out);
    assert.equal(sales.length, 1);
    assert.equal(sales[0].invoice_number, invoiceNumber);
  });
});
