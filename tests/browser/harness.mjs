// Shared by the browser end-to-end tests: serves the built pages the way a static web server
// would (route directories answer with their index.html, unknown paths with 404.html) and
// launches Debian's Chromium through playwright-core.
import { execFileSync } from 'node:child_process';
import { createServer } from 'node:http';
import { mkdtemp, readFile, rm, stat, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { after, before } from 'node:test';
import { chromium } from 'playwright-core';
import installation from '../../config/installation.json' with { type: 'json' };

export const APP_ROOT = resolve(import.meta.dirname, '../../build/app');

const MEDIA_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
};

async function isFile(path) {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

// The file answering a request path, or null for "not found".
async function resolveFile(root, pathname) {
  const relative = normalize(decodeURIComponent(pathname)).replace(/^([/\\])+/, '');
  const base = join(root, relative);
  if (base !== root && !base.startsWith(root + sep)) return null;
  for (const candidate of [base, join(base, 'index.html'), `${base}.html`]) {
    if (await isFile(candidate)) return candidate;
  }
  return null;
}

export async function startServer({ root = APP_ROOT } = {}) {
  const server = createServer(async (request, response) => {
    try {
      const { pathname } = new URL(request.url, 'http://localhost');
      const file = await resolveFile(root, pathname);
      const [status, path] = file ? [200, file] : [404, join(root, '404.html')];
      const body = await readFile(path);
      response.writeHead(status, {
        'content-type': MEDIA_TYPES[extname(path)] ?? 'application/octet-stream',
        'cache-control': 'no-store',
      });
      response.end(body);
    } catch (error) {
      response.writeHead(500, { 'content-type': 'text/plain' });
      response.end(String(error));
    }
  });
  await new Promise((done) => server.listen(0, '127.0.0.1', done));
  const { port } = server.address();
  return {
    url: `http://127.0.0.1:${port}`,
    close: () => new Promise((done) => server.close(done)),
  };
}

const CHROMIUM_ARGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

// Debian's Chromium; playwright-core gives every launch a fresh temporary profile
// (--user-data-dir) and each `browser.newContext()` its own storage and databases.
export function launchBrowser() {
  return chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
}

// The built pages served to one Chromium for all of a file's tests: started before the first,
// closed after the last. `site.url` is the server's origin; every `site.newContext()` has its
// own storage.
export function pagesInChromium() {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    await server?.close();
  });
  return {
    get url() {
      return server.url;
    },
    newContext: (options) => browser.newContext(options),
  };
}

// Stands in for the desktop host's bridge in a plain browser: every `hostBridge.invoke`
// call is recorded and answered by `handlers[command](args)` (a missing handler rejects with
// an unknown-command text, as the host does).
export async function installHostBridge(context, handlers = {}) {
  const calls = [];
  await context.exposeBinding('__tallyhallHostInvoke', async (_source, command, args) => {
    calls.push({ command, args, at: Date.now() });
    const handler = handlers[command];
    if (!handler) return { error: `Unknown command: ${command}` };
    try {
      return { value: await handler(args ?? {}) };
    } catch (error) {
      return { error: error instanceof Error ? error.message : String(error) };
    }
  });
  await context.addInitScript(() => {
    window.hostBridge = {
      invoke: async (command, args) => {
        const answer = await window.__tallyhallHostInvoke(command, args);
        if ('error' in answer) throw answer.error;
        return answer.value;
      },
    };
  });
  return calls;
}

// Collects uncaught page errors, so a test can insist the page ran cleanly.
export function collectPageErrors(page) {
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  return errors;
}

// Resolves once `condition()` is true; fails after `timeoutMs`.
export async function eventually(condition, { timeoutMs = 3000, message = 'condition' } = {}) {
  const deadline = Date.now() + timeoutMs;
  while (!(await condition())) {
    if (Date.now() > deadline) throw new Error(`Timed out waiting for ${message}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

// The file that `action` (a click, say) makes the page download: its suggested name and bytes.
export async function downloadOf(page, action) {
  const [download] = await Promise.all([page.waitForEvent('download'), action()]);
  return { name: download.suggestedFilename(), bytes: await readFile(await download.path()) };
}

// A workbook's sheets as openpyxl reads them: sheet title → rows of cell values, a date cell
// as its ISO day ("2025-02-01") so that it reads apart from a date written as text.
export async function workbookSheets({ name, bytes }) {
  const dir = await mkdtemp(join(tmpdir(), 'workbook-'));
  try {
    const path = join(dir, name);  // openpyxl goes by the file name's extension
    await writeFile(path, bytes);
    const script = `import json, sys, openpyxl
book = openpyxl.load_workbook(sys.argv[1])
day = lambda value: value.date().isoformat()
print(json.dumps({s.title: [list(r) for r in s.iter_rows(values_only=True)] for s in book.worksheets}, ensure_ascii=False, default=day))`;
    return JSON.parse(execFileSync('/usr/bin/python3', ['-c', script, path], { encoding: 'utf8' }));
  } finally {
    await rm(dir, { recursive: true, force: true });
  }
}

// Signs the page in as the shop's owner, as the admin panel would (the factory password
// replaced first), so that the administrator's operations called through the page's
// `tallyhallCall` carry the session; it lasts as long as the page's document.
export const OWNER_PASSWORD = 'chai-time-42';
export async function signInAsOwner(page) {
  await page.evaluate(
    ({ factory, own }) => {
      const call = window.tallyhallCall;
      if (call('isDefaultAdminCredentials')) {
        call('verifyAdminLogin', { username: 'admin', password: factory });
        call('saveAdminCredentials', { record: { username: 'admin', password: own } });
      }
      const answer = call('verifyAdminLogin', { username: 'admin', password: own });
      if (!answer.signedIn) throw new Error(`cannot sign in as the owner: ${answer.reason}`);
    },
    { factory: installation.defaultAdminPassword, own: OWNER_PASSWORD },
  );
}
