// End-to-end checks of the desktop host with the real pages, driven through WebKitWebDriver.
import assert from 'node:assert/strict';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import { after, before, describe, test } from 'node:test';

import { appOrigin, DesktopApp, pidsRunning } from './desktop_app.mjs';

async function waitUntil(check, what, timeoutMs = 10000) {
  const until = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > until) throw new Error(`timed out waiting for ${what}`);
    await sleep(100);
  }
}

const shellReady = `return document.querySelector('.app-footer') !== null && document.readyState === 'complete'`;

describe('a fresh start', () => {
  const app = new DesktopApp();
  before(async () => {
    await app.start();
    await app.waitFor(shellReady, { what: 'the page shell' });
  });
  after(() => app.dispose());

  test('"/" lands on "/pos" with no history entry back to "/"', async () => {
    assert.equal(await app.url(), `${appOrigin}/pos`);
    assert.equal(await app.run('return history.length'), 1);

    await app.navigate(`${appOrigin}/`);
    await app.waitFor(`return location.pathname === '/pos'`, { what: 'the redirect to /pos' });
    const lengthAfterRedirect = await app.run('return history.length');
    await app.command('POST', '/back', {});
    assert.equal(new URL(await app.url()).pathname, '/pos');
    assert.ok(lengthAfterRedirect <= 2, `history has ${lengthAfterRedirect} entries`);
  });

  test('the window is "Corvane" at 1400 × 860 and the document is "Tallyhall"', async () => {
    assert.ok(app.windowTitles().includes('Corvane'), app.windowTitles().join(', '));
    assert.equal(await app.title(), 'Tallyhall');
    const rect = await app.command('GET', '/window/rect');
    assert.deepEqual([rect.width, rect.height], [1400, 860]);
    const screen = await app.run('return [screen.width, screen.height]');
    assert.ok(Math.abs(rect.x - (screen[0] - rect.width) / 2) <= 1, `x ${rect.x} on ${screen}`);
    assert.ok(Math.abs(rect.y - (screen[1] - rect.height) / 2) <= 1, `y ${rect.y} on ${screen}`);

    const shrunk = await app.command('POST', '/window/rect', { width: 600, height: 400 });
    assert.ok(shrunk.width >= 1024 && shrunk.height >= 680, JSON.stringify(shrunk));
    await app.command('POST', '/window/rect', { width: 1400, height: 860 });
  });

  // The web view lays out typed and picked dates by its preferred language: day first for
  // Indian English (seen on screen), month first for the "en-US" it would otherwise take.
  test('the pages run in Indian English', async () => {
    assert.deepEqual(await app.run('return [navigator.language, [...navigator.languages]]'), ['en-IN', ['en-IN']]);
    assert.equal(await app.run(`return new Date(2026, 11, 25).toLocaleDateString()`), '25/12/2026');
  });

  test('a refused call rejects with its text, runs nothing, and the page stays usable', async () => {
    const cases = [
      { command: 'format_disk', args: {}, rejected: 'Unknown command "format_disk"' },
      { command: 'save_db', args: {}, rejected: 'Missing argument "data" for "save_db"' },
      { command: 'save_db', args: { data: 7 }, rejected: 'Argument "data" of "save_db" must be a string' },
      { command: 'open_url', args: { url: 'https://example.com' }, rejected: 'Only tel: URLs are supported' },
      { command: 'write_file', args: { path: join(app.root, 'x.txt'), content: '' }, rejected: 'Only .json files are writable via this command' },
      { command: 'write_file', args: { path: join(app.root, 'y.json') }, rejected: 'Missing argument "content" for "write_file"' },
    ];
    for (const { command, args, rejected } of cases) {
      assert.deepEqual(await app.invoke(command, args), { rejected, kind: 'string' }, command);
    }
    assert.equal(existsSync(join(app.root, 'x.txt')) || existsSync(join(app.root, 'y.json')), false);

    assert.deepEqual(await app.invoke('get_data_path'), { value: app.dataDir });
    const machineId = readFileSync('/etc/machine-id', 'utf8').trim();
    const uuid = machineId.replace(/^(.{8})(.{4})(.{4})(.{4})(.{12})$/, '$1-$2-$3-$4-$5');
    assert.deepEqual(await app.invoke('get_machine_id'), { value: uuid });
    assert.deepEqual(await app.invoke('read_file', { path: join(app.root, 'none.json') }), { value: null });
    const theme = await app.run(`document.querySelector('.theme-toggle').click();
      await new Promise((done) => requestAnimationFrame(done));
      return document.documentElement.getAttribute('data-theme')`);
    assert.ok(['light', 'dark'].includes(theme));
  });

  test('only the application\'s own documents reach the native commands and the core', async () => {
    const reach = await app.run(`
      const seen = (w) => ({ bridge: typeof w.hostBridge, handler: typeof w.webkit?.messageHandlers?.corvane, core: typeof w.tallyhallNative });
      const frame = (set) => new Promise((done) => {
        const element = document.createElement('iframe');
        element.addEventListener('load', () => done(element), { once: true });
        set(element);
        document.body.appendChild(element);
      });
      const written = await frame((element) => { element.srcdoc = '<p>not ours</p>'; });
      const blank = await frame(() => {});
      const found = { page: seen(window), srcdoc: seen(written.contentWindow), blank: seen(blank.contentWindow) };
      written.remove();
      blank.remove();
      return found;`);
    const none = { bridge: 'undefined', handler: 'undefined', core: 'undefined' };
    assert.deepEqual(reach, { page: { bridge: 'object', handler: 'undefined', core: 'object' }, srcdoc: none, blank: none });
  });
});

describe('across restarts', () => {
  const app = new DesktopApp();
  before(() => app.start());
  after(() => app.dispose());

  test('the stored theme survives a restart and is in place before the pages\' scripts run', async () => {
    await app.waitFor(shellReady, { what: 'the page shell' });
    assert.equal(await app.run(`return document.documentElement.getAttribute('data-theme')`), 'dark');
    await app.run(`document.querySelector('.theme-toggle').click()`);
    await app.waitFor(`return localStorage.getItem('tl-theme') === 'light'`, { what: 'the stored theme' });
    await app.stop();

    await app.start();
    await app.waitFor(shellReady, { what: 'the page shell after the restart' });
    assert.equal(await app.run(`return localStorage.getItem('tl-theme')`), 'light');
    assert.equal(await app.run(`return document.documentElement.getAttribute('data-theme')`), 'light');

    // The head's bootstrap must be admitted by the served policy, or the first paint would be
    // in the default theme until the module scripts ran.
    const admitted = await app.run(`
      const response = await fetch(location.href);
      const policy = response.headers.get('content-security-policy') ?? '';
      const html = await response.text();
      const scripts = [...new DOMParser().parseFromString(html, 'text/html').querySelectorAll('script:not([src])')];
      const sources = [];
      for (const script of scripts) {
        const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode(script.textContent));
        sources.push("'sha256-" + btoa(String.fromCharCode(...new Uint8Array(digest))) + "'");
      }
      return { count: scripts.length, admitted: sources.every((source) => policy.includes(source)), policy };`);
    assert.ok(admitted.count > 0, 'the document has an inline theme bootstrap');
    assert.ok(admitted.admitted, admitted.policy);
  });
});

describe('start-up migration', () => {
  const app = new DesktopApp();
  const older = join(app.xdgDataHome, 'com.corvane.app');
  before(async () => {
    mkdirSync(older, { recursive: true });
    writeFileSync(join(older, 'tallyhall-data.enc'), '{"from":"the application-data folder"}');
    writeFileSync(join(older, '.device-id'), 'device-from-before');
    await app.start();
  });
  after(() => app.dispose());

  test('the first commands already see the files copied next to the executable', async () => {
    assert.deepEqual(await app.invoke('load_db'), { value: '{"from":"the application-data folder"}' });
    assert.deepEqual(await app.invoke('get_machine_id'), { value: 'device-from-before' });
    assert.ok(existsSync(join(older, 'tallyhall-data.enc')), 'the source stays');
  });
});

describe('handing things to the system', () => {
  const app = new DesktopApp();
  const record = join(app.root, 'tel-links.txt');
  const handedOver = join(app.root, 'links.txt');
  before(async () => {
    app.registerRecorder('x-scheme-handler/tel', record);
    for (const scheme of ['https', 'mailto']) app.registerRecorder(`x-scheme-handler/${scheme}`, handedOver);
    await app.start();
    await app.waitFor(shellReady, { what: 'the page shell' });
  });
  after(() => app.dispose());

  test('the footer\'s helpline goes to the system\'s tel: handler', async () => {
    await app.run(`document.querySelector('.app-footer__helpline').click()`);
    const dialled = await waitUntil(() => existsSync(record) && readFileSync(record, 'utf8'), 'the tel: handler');
    assert.equal(dialled.trim(), 'tel:+919876543210');
  });

  // Every frame has the host bridge, so a web page in the window could read the data file.
  test('links that leave the application open with the system, and the window stays', async () => {
    await app.navigate(`${appOrigin}/contact`);
    await app.waitFor(`return document.querySelector('.contact-details') !== null`, { what: 'the contact page' });
    // A link that opens a new window takes the other road out: the view's new-window action.
    await app.run(`const link = Object.assign(document.createElement('a'), { href: 'https://corvane.example/news', target: '_blank', id: 'news' });
      document.body.append(link);
      link.textContent = 'News';`);
    const cases = [
      { click: 'a[href^="https:"]', opened: 'https://corvane.example/' },
      { click: 'a[href^="mailto:"]', opened: 'mailto:support@corvane.example' },
      { click: '#news', opened: 'https://corvane.example/news' },
      { run: `location.assign('https://corvane.example/away')`, opened: 'https://corvane.example/away' },
    ];
    for (const [index, { click, run, opened }] of cases.entries()) {
      if (click) await app.click(click);
      else await app.run(run);
      const lines = await waitUntil(() => {
        const seen = existsSync(handedOver) ? readFileSync(handedOver, 'utf8').trim().split('\n') : [];
        return seen.length > index && seen;
      }, opened);
      assert.equal(lines[index], opened, opened);
      assert.equal(await app.url(), `${appOrigin}/contact`, opened);
    }
    assert.equal(await app.run(`return typeof window.hostBridge`), 'object');
  });
});

describe('closing the window', () => {
  // On the web view's storage the pages write the data file; on the database the host copies
  // it afterwards (storage.test.mjs).
  test('waits for the pages to hand over their pending snapshot', async () => {
    const app = new DesktopApp({ extraEnv: { CORVANE_STORAGE: 'webview' } });
    try {
      await app.start();
      await app.waitFor(shellReady, { what: 'the page shell' });
      await app.run(`window.tallyhallFlushMirror = async () => {
        await new Promise((done) => setTimeout(done, 700));
        await window.hostBridge.invoke('save_db', { data: 'written while closing' });
      };`);
      await app.command('DELETE', '/window').catch(() => {});
      await waitUntil(() => pidsRunning(app.executable).length === 0, 'the process to end');
      assert.equal(readFileSync(join(app.dataDir, 'tallyhall-data.enc'), 'utf8'), 'written while closing');
    } finally {
      await app.dispose();
    }
  });

  test('closes after a few seconds when the pages do not answer in time', async () => {
    const app = new DesktopApp();
    try {
      await app.start();
      await app.waitFor(shellReady, { what: 'the page shell' });
      await app.run(`window.tallyhallFlushMirror = () => new Promise((done) => setTimeout(done, 30000));`);
      const started = Date.now();
      await app.command('DELETE', '/window').catch(() => {});
      await waitUntil(() => pidsRunning(app.executable).length === 0, 'the process to end', 8000);
      const waited = Date.now() - started;
      assert.ok(waited >= 2500, `closed after ${waited} ms; ${app.driverLog.join("")}`);
    } finally {
      await app.dispose();
    }
  });
});
