// Drives the real corvane executable through WebKitWebDriver over plain HTTP.
//
// Every DesktopApp is isolated: its own HOME and XDG folders, and its own copy of the
// executable (the data directory sits next to it). Restarting keeps those folders, so the
// web view's storage and the data file survive exactly as they would for a user.

import { spawn, execFileSync } from 'node:child_process';
import {
  chmodSync, copyFileSync, cpSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, readlinkSync, realpathSync, rmSync, writeFileSync,
} from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { setTimeout as sleep } from 'node:timers/promises';
import installation from '../../config/installation.json' with { type: 'json' };

export const repoRoot = resolve(import.meta.dirname, '../..');
export const builtExecutable = join(repoRoot, 'build/host/corvane');
// The web process extension carrying the native core; it travels with the executable.
export const builtExtensions = join(repoRoot, 'build/host/web-extensions');
export const appOrigin = 'tallyhall://app';

async function freePort() {
  return new Promise((done, fail) => {
    const server = createServer();
    server.once('error', fail);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => done(port));
    });
  });
}

export class DesktopApp {
  // `installed` runs an installed window in place (as unpacked from the package) instead of a
  // copy of the build's: its books go to the user's data folder.
  constructor({ extraEnv = {}, installed = null } = {}) {
    this.root = mkdtempSync(join(tmpdir(), 'corvane-e2e-'));
    this.home = join(this.root, 'home');
    this.binDir = join(this.root, 'bin');
    this.executable = installed ?? join(this.binDir, 'corvane');
    this.xdgDataHome = join(this.home, '.local/share');
    this.xdgConfigHome = join(this.home, '.config');
    this.dataDir = installed ? join(this.xdgDataHome, 'com.corvane.app/data') : join(this.binDir, 'data');
    for (const dir of [this.binDir, this.xdgDataHome, this.xdgConfigHome, join(this.home, '.cache')]) {
      mkdirSync(dir, { recursive: true });
    }
    if (!installed) {
      copyFileSync(builtExecutable, this.executable);
      chmodSync(this.executable, 0o755);
      cpSync(builtExtensions, join(this.binDir, 'web-extensions'), { recursive: true });
    }
    this.extraEnv = extraEnv;
    this.driver = null;
    this.session = null;
  }

  env() {
    return {
      PATH: process.env.PATH,
      DISPLAY: process.env.DISPLAY,
      XAUTHORITY: process.env.XAUTHORITY ?? '',
      HOME: this.home,
      XDG_DATA_HOME: this.xdgDataHome,
      XDG_CONFIG_HOME: this.xdgConfigHome,
      XDG_CACHE_HOME: join(this.home, '.cache'),
      XDG_DATA_DIRS: '/usr/local/share:/usr/share',
      XDG_RUNTIME_DIR: this.root,
      NO_AT_BRIDGE: '1',
      CORVANE_AUTOMATION: '1',
      ...this.extraEnv,
    };
  }

  // Registers, in this app's own XDG folders, the default application for a MIME type
  // ("x-scheme-handler/tel", "application/pdf"): a script that appends its argument (the URI,
  // or with field "%f" the local file path) to `recordFile`.
  registerRecorder(mimeType, recordFile, field = '%u') {
    const name = `record-${mimeType.replace(/[^a-z0-9]+/gi, '-')}`;
    const script = join(this.root, `${name}.sh`);
    writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${recordFile}'\n`);
    chmodSync(script, 0o755);
    const applications = join(this.xdgDataHome, 'applications');
    mkdirSync(applications, { recursive: true });
    writeFileSync(
      join(applications, `${name}.desktop`),
      `[Desktop Entry]\nType=Application\nName=${name}\nExec=${script} ${field}\n` +
        `MimeType=${mimeType};\nNoDisplay=true\n`,
    );
    this.defaults = { ...(this.defaults ?? {}), [mimeType]: `${name}.desktop` };
    writeFileSync(
      join(this.xdgConfigHome, 'mimeapps.list'),
      '[Default Applications]\n' +
        Object.entries(this.defaults).map(([type, desktop]) => `${type}=${desktop}\n`).join(''),
    );
  }

  async start() {
    const port = await freePort();
    this.base = `http://127.0.0.1:${port}`;
    this.driverLog = [];
    this.driver = spawn('/usr/bin/WebKitWebDriver', [`--port=${port}`], {
      env: this.env(),
      stdio: ['ignore', 'pipe', 'pipe'],
    });
    const keep = (chunk) => this.driverLog.push(chunk.toString());
    this.driver.stdout.on('data', keep);
    this.driver.stderr.on('data', keep);
    for (let attempt = 0; ; attempt++) {
      try {
        const status = await fetch(`${this.base}/status`);
        if (status.ok) break;
      } catch {
        if (attempt > 100) throw new Error(`WebKitWebDriver did not start: ${this.driverLog.join('')}`);
      }
      await sleep(50);
    }
    const created = await this.request('POST', '/session', {
      capabilities: {
        alwaysMatch: { 'webkitgtk:browserOptions': { binary: this.executable, args: [] } },
      },
    });
    this.session = created.sessionId;
    return this;
  }

  async request(method, path, body) {
    const response = await fetch(`${this.base}${path}`, {
      method,
      headers: { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const answer = await response.json();
    if (!response.ok) {
      const { error, message } = answer.value ?? {};
      throw new Error(`WebDriver ${method} ${path}: ${error}: ${message}`);
    }
    return answer.value;
  }

  command(method, path, body) {
    return this.request(method, `/session/${this.session}${path}`, body);
  }

  // Runs `body` as an async function in the page and returns its result.
  run(body, ...args) {
    return this.command('POST', '/execute/async', {
      script: `const done = arguments[arguments.length - 1];
        (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
          .then((value) => done({ value }), (error) => done({ thrown: String(error && error.message !== undefined ? error.message : error), kind: typeof error }));`,
      args,
    }).then((outcome) => {
      if (outcome && 'thrown' in outcome) {
        const error = new Error(outcome.thrown);
        error.kind = outcome.kind;
        throw error;
      }
      return outcome?.value;
    });
  }

  // The proportional memory (PSS) of this window's processes (the window, its web and network
  // processes), in MB, and of each by name.
  memory() {
    const byName = {};
    for (const pid of pidsWithDataHome(this.xdgDataHome)) {
      try {
        const name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
        const pss = Number(/^Pss:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'))?.[1] ?? 0);
        byName[name] = (byName[name] ?? 0) + pss / 1024;
      } catch {
        // gone
      }
    }
    const total = Object.values(byName).reduce((sum, mb) => sum + mb, 0);
    return { total, byName };
  }

  // One core operation called from the page, its answer back.
  call(operation, args = {}) {
    return this.run(`return window.tallyhallCall(arguments[0], arguments[1])`, operation, args);
  }

  // One key pressed and released, as the keyboard sends it (a WebDriver key code for F2 and
  // the like).
  press(key) {
    return this.command('POST', '/actions', {
      actions: [{ type: 'key', id: 'keyboard', actions: [{ type: 'keyDown', value: key }, { type: 'keyUp', value: key }] }],
    });
  }

  // Adds an item of the sales screen's catalogue to the cart `times` times, by its tile.
  addToCart(name, times = 1) {
    return this.run(
      `const add = document.querySelector('button[aria-label^="Add ' + arguments[0] + ' to cart"]');
       for (let i = 0; i < arguments[1]; i++) add.click();`,
      name,
      times,
    );
  }

  // The owner's first sign-in replaces the factory password, as the admin panel insists, and
  // signs out again: the window then holds no session.
  replaceFactoryPassword(password) {
    return this.run(
      `window.tallyhallCall('verifyAdminLogin', { username: 'admin', password: arguments[0] });
       window.tallyhallCall('saveAdminCredentials', { record: { username: 'admin', password: arguments[1] } });
       window.tallyhallCall('adminLogout');`,
      installation.defaultAdminPassword,
      password,
    );
  }

  // Signs the page in as the owner, then calls `operation`: a session lives only as long as the
  // page's document, and the administrator's operations need one.
  asOwner(password, operation, args = {}) {
    return this.run(
      `const answer = window.tallyhallCall('verifyAdminLogin', { username: 'admin', password: arguments[0] });
       if (!answer.signedIn) throw new Error(answer.reason);
       return arguments[1] === null ? null : window.tallyhallCall(arguments[1], arguments[2]);`,
      password,
      operation,
      args,
    );
  }

  signInAsOwner(password) {
    return this.asOwner(password, null);
  }

  // The driver's id of the first element matching `value`: a CSS selector, or with `using`
  // 'xpath' an XPath.
  async element(value, using = 'css selector') {
    return Object.values(await this.command('POST', '/element', { using, value }))[0];
  }

  // Clicks the first element matching `selector` as a user would (a real pointer event, so
  // what a page allows only on a user's gesture is allowed; refused when something covers it).
  async click(selector, using = 'css selector') {
    await this.command('POST', `/element/${await this.element(selector, using)}/click`, {});
  }

  // Types `text` into the first field matching `selector`, key by key.
  async type(selector, text) {
    await this.command('POST', `/element/${await this.element(selector)}/value`, { text });
  }

  // The bridge's answer as {value} or {rejected, kind}, without throwing.
  invoke(command, args) {
    return this.run(
      `try { return { value: await window.hostBridge.invoke(arguments[0], arguments[1]) }; }
       catch (e) { return { rejected: e, kind: typeof e }; }`,
      command,
      args,
    );
  }

  url() {
    return this.command('GET', '/url');
  }
  title() {
    return this.command('GET', '/title');
  }
  navigate(url) {
    return this.command('POST', '/url', { url });
  }

  async waitFor(body, { timeoutMs = 10000, what = body } = {}) {
    const until = Date.now() + timeoutMs;
    for (;;) {
      let value;
      try {
        value = await this.run(body);
      } catch {
        value = undefined;  // the document is being replaced
      }
      if (value) return value;
      if (Date.now() > until) throw new Error(`timed out waiting for: ${what}`);
      await sleep(100);
    }
  }

  // The title of the X window the executable owns (what the desktop shows).
  windowTitles() {
    const tree = execFileSync('xwininfo', ['-root', '-tree'], { env: this.env(), encoding: 'utf8' });
    return [...tree.matchAll(/0x[0-9a-f]+ "([^"]*)"/g)].map((match) => match[1]);
  }

  // Ends the session and waits until the program and its web view helpers (network and web
  // processes, which outlive it for a moment while they flush storage) have all gone, so a
  // restart or a removal never races a late write into this app's folders. One left in a
  // modal dialog or still shutting down after a few seconds is killed.
  async stop() {
    if (this.session) {
      await this.command('DELETE', '').catch(() => {});
      this.session = null;
    }
    if (this.driver) {
      const exited = new Promise((done) => this.driver.once('exit', done));
      this.driver.kill('SIGTERM');
      await exited;
      this.driver = null;
    }
    // The session bus and accessibility daemons it started never end by themselves.
    const ours = () => pidsWithDataHome(this.xdgDataHome);
    const real = realpathSync(this.executable);
    const closing = () => ours().filter((pid) => isAppOrWebView(pid, real));
    const until = Date.now() + 5000;
    while (closing().length > 0 && Date.now() < until) await sleep(100);
    for (const pid of ours()) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
  }

  // Closes the window as its user does, and waits until the program has ended: the pages'
  // closing snapshot taken and the data file written. Ending the session instead (`stop`)
  // ends the program without closing its window.
  async closeWindow(timeoutMs = 20000) {
    await this.command('DELETE', '/window').catch(() => {});
    const until = Date.now() + timeoutMs;
    while (pidsRunning(this.executable).length > 0) {
      if (Date.now() > until) throw new Error(`the program still runs ${timeoutMs} ms after its window was closed`);
      await sleep(50);
    }
    await this.stop();
  }

  // Kills the program and its web view processes at once with SIGKILL, as a power cut or a
  // crash would end them; returns how many there were. The session is gone with them.
  killWindow() {
    const victims = pidsWithDataHome(this.xdgDataHome).filter((pid) => isAppOrWebView(pid, this.executable));
    for (const pid of victims) {
      try {
        process.kill(pid, 'SIGKILL');
      } catch {
        // already gone
      }
    }
    this.session = null;
    return victims.length;
  }

  async dispose() {
    await this.stop();
    rmSync(this.root, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
  }
}

// Process ids of everything started with `xdgDataHome` as its data folder: the executable,
// its web view helpers and whatever it launched.
function pidsWithDataHome(xdgDataHome) {
  const marker = Buffer.from(`\0XDG_DATA_HOME=${xdgDataHome}\0`);
  const pids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry) || Number(entry) === process.pid) continue;
    try {
      const environ = Buffer.concat([Buffer.from('\0'), readFileSync(`/proc/${entry}/environ`)]);
      if (environ.includes(marker)) pids.push(Number(entry));
    } catch {
      // gone or not ours to read
    }
  }
  return pids;
}

function isAppOrWebView(pid, executable) {
  try {
    const path = readlinkSync(`/proc/${pid}/exe`);
    return path === executable || /\/WebKit\w*Process$/.test(path);
  } catch {
    return false;
  }
}

// Process ids of running copies of this app's executable (unique per DesktopApp).
export function pidsRunning(executable) {
  const pids = [];
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      if (readlinkSync(`/proc/${entry}/exe`) === executable) pids.push(Number(entry));
    } catch {
      // gone or not ours to read
    }
  }
  return pids;
}
