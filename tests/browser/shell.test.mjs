// The page shell in a real Chromium against the built pages: routes, header variants,
// theme, footer, contact and not-found pages.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { collectPageErrors, eventually, installHostBridge, pagesInChromium, signInAsOwner } from './harness.mjs';

const site = pagesInChromium();

async function openPage(path, { hostHandlers, storage } = {}) {
  const context = await site.newContext({ viewport: { width: 1280, height: 800 } });
  const hostCalls = hostHandlers ? await installHostBridge(context, hostHandlers) : null;
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  if (storage) {
    // Storage belongs to the origin, so seed it from a page of the origin first.
    await page.goto(`${site.url}/404.html`);
    await page.evaluate((entries) => {
      for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
    }, storage);
  }
  const response = await page.goto(site.url + path);
  return { context, page, errors, hostCalls, response };
}

// The shell has rendered once the footer (or the route's own content) is on screen.
const waitForShell = (page) => page.locator('.app-footer').waitFor();

const sectionRoutes = [
  { path: '/accounts', title: 'Accounts', variant: 'accounts' },
  { path: '/admin', title: 'Settings', variant: 'admin' },
  { path: '/reports', title: 'Reports', variant: 'reports' },
];

describe('routes', () => {
  test('every route document has the shared head and the right title', async () => {
    const cases = [
      { path: '/', title: 'Tallyhall' },
      { path: '/pos', title: 'Tallyhall' },
      { path: '/pos/', title: 'Tallyhall' },
      { path: '/accounts', title: 'Tallyhall' },
      { path: '/admin', title: 'Tallyhall' },
      { path: '/reports', title: 'Tallyhall' },
      { path: '/contact', title: 'Contact – Corvane Systems' },
      { path: '/no/such/page', title: '404: This page could not be found.' },
    ];
    for (const { path, title } of cases) {
      const { context, page, errors } = await openPage(path);
      const head = await page.evaluate(() => {
        const meta = (name) => document.querySelector(`meta[name="${name}"]`)?.getAttribute('content');
        return {
          lang: document.documentElement.lang,
          description: meta('description'),
          themeColor: meta('theme-color'),
          viewport: meta('viewport'),
          manifest: document.querySelector('link[rel="manifest"]')?.getAttribute('href'),
          capable: meta('mobile-web-app-capable'),
          appleTitle: meta('apple-mobile-web-app-title'),
          appleStatusBar: meta('apple-mobile-web-app-status-bar-style'),
        };
      });
      assert.deepEqual(
        head,
        {
          lang: 'en',
          description: 'All-in-one venue ticketing and billing — offline, fast, and secure',
          themeColor: '#08090c',
          viewport: 'width=device-width, initial-scale=1, maximum-scale=1',
          manifest: '/manifest.json',
          capable: 'yes',
          appleTitle: 'Tallyhall',
          appleStatusBar: 'default',
        },
        path,
      );
      await page.waitForFunction((expected) => document.title === expected, title);
      assert.deepEqual(errors, [], path);
      await context.close();
    }
  });

  test('"/" lands on "/pos" and the back button does not return to "/"', async () => {
    const { context, page } = await openPage('/contact');
    await page.goto(`${site.url}/`);
    await page.waitForURL(`${site.url}/pos`);
    await waitForShell(page);
    await page.goBack();
    await page.waitForURL(`${site.url}/contact`);
    await context.close();
  });

  test('an unknown path answered with the root document, as the desktop host does, leads to "/pos"', async () => {
    const context = await site.newContext();
    const rootDocument = await (await fetch(`${site.url}/`)).text();
    await context.route('**/old/bookmark', (route) => route.fulfill({ contentType: 'text/html', body: rootDocument }));
    const page = await context.newPage();
    await page.goto(`${site.url}/old/bookmark`);
    await page.waitForURL(`${site.url}/pos`);
    await page.locator('.app-header[data-variant="app"]').waitFor();
    await context.close();
  });

  test('the frame fills the window exactly and only the main area scrolls', async () => {
    const { context, page } = await openPage('/pos');
    await waitForShell(page);
    const frame = await page.evaluate(() => {
      const box = document.querySelector('.page-frame').getBoundingClientRect();
      return { height: box.height, overflow: getComputedStyle(document.querySelector('main')).overflowY };
    });
    assert.deepEqual(frame, { height: 800, overflow: 'auto' });
    await context.close();
  });

  test('the manifest and icons are served', async () => {
    const manifest = await (await fetch(`${site.url}/manifest.json`)).json();
    assert.equal(manifest.start_url, '/');
    for (const { src, sizes } of manifest.icons) {
      const response = await fetch(site.url + src);
      assert.equal(response.headers.get('content-type'), 'image/png');
      const bytes = new Uint8Array(await response.arrayBuffer());
      const view = new DataView(bytes.buffer);
      assert.equal(`${view.getUint32(16)}x${view.getUint32(20)}`, sizes, src);
    }
  });
});

describe('header', () => {
  test('the sales header links to the sections, which lead back to "/pos"', async () => {
    const { context, page } = await openPage('/pos');
    await waitForShell(page);
    assert.equal(await page.locator('.app-header__title').textContent(), 'Tallyhall');
    assert.equal(await page.locator('.brand-mark').textContent(), 'T');
    assert.deepEqual(await page.locator('.app-header__actions > a').evaluateAll((links) =>
      links.map((link) => [link.textContent, link.getAttribute('href')])), [
      ['Reports', '/reports'],
      ['Accounts', '/accounts'],
      ['Settings', '/admin'],
    ]);
    // A marker on the window survives only if no new document is loaded.
    await page.evaluate(() => (window.__sameDocument = true));
    for (const { path, title, variant } of sectionRoutes) {
      await page.locator(`.app-header__actions a[href="${path}"]`).click();
      await page.waitForURL(site.url + path);
      const header = page.locator(`.app-header[data-variant="${variant}"]`);
      assert.equal(await header.locator('h1').textContent(), title);
      await header.getByRole('link', { name: 'Back' }).click();
      await page.waitForURL(`${site.url}/pos`);
      await page.locator('.app-header[data-variant="app"]').waitFor();
    }
    assert.equal(await page.evaluate(() => window.__sameDocument), true);
    await context.close();
  });

  test('the business title is read from the settings on each mount of the sales header', async () => {
    const { context, page } = await openPage('/pos');
    const title = page.locator('.app-header__title');
    await waitForShell(page);
    const remountSalesHeader = async () => {
      await page.locator('a[href="/reports"]').click();
      await page.getByRole('link', { name: 'Back' }).click();
      await page.locator('.app-header[data-variant="app"]').waitFor();
    };
    await signInAsOwner(page);
    for (const [saved, shown] of [['Café Nova', 'Café Nova'], ['', 'Tallyhall']]) {
      await page.evaluate((value) => window.tallyhallCall('saveAppSettings', { fields: { header_title: value } }), saved);
      await remountSalesHeader();
      assert.equal(await title.textContent(), shown, `saved ${JSON.stringify(saved)}`);
    }
    await context.close();
  });

  test('section headers lead back to "/pos" even when entered directly', async () => {
    for (const { path } of sectionRoutes) {
      const { context, page } = await openPage(path);
      await waitForShell(page);
      await page.getByRole('link', { name: 'Back' }).click();
      await page.waitForURL(`${site.url}/pos`);
      await context.close();
    }
  });

  test('narrow windows show the section links as icons only', async () => {
    const { context, page } = await openPage('/pos');
    await waitForShell(page);
    await page.setViewportSize({ width: 600, height: 700 });
    assert.equal(await page.locator('.nav-link__label').first().isVisible(), false);
    assert.equal(await page.locator('.app-header__actions svg').first().isVisible(), true);
    await context.close();
  });
});

describe('loading indicators', () => {
  // With the screen's code unreachable the indicator stays, and the frame stays usable.
  test('each lazily loaded route keeps its indicator when its screen cannot load', async () => {
    const cases = [
      { path: '/accounts', chunk: 'AccountsScreen', text: '', minimumHeightShare: 0.6 },
      { path: '/admin', chunk: 'AdminScreen', text: 'Loading admin panel...' },
      { path: '/reports', chunk: 'ReportsScreen', text: '' },
    ];
    for (const { path, chunk, text, minimumHeightShare } of cases) {
      const context = await site.newContext({ viewport: { width: 1280, height: 800 } });
      await context.route(`**/assets/${chunk}-*.js`, (route) => route.abort());
      const page = await context.newPage();
      await page.goto(site.url + path);
      await waitForShell(page);
      const loading = page.locator('main .screen-loading');
      await loading.locator('.spinner').waitFor();
      assert.equal((await loading.textContent()).trim(), text, path);
      if (minimumHeightShare) {
        const height = await loading.evaluate((element) => element.getBoundingClientRect().height);
        assert.ok(height >= 800 * minimumHeightShare, `${path}: ${height}px`);
      }
      await page.getByRole('link', { name: 'Back' }).click();
      await page.waitForURL(`${site.url}/pos`);
      await context.close();
    }
  });

  test('a loaded screen replaces the indicator', async () => {
    const { context, page } = await openPage('/reports');
    await page.locator('main section.screen').waitFor();
    assert.equal(await page.locator('main .screen-loading').count(), 0);
    await context.close();
  });
});

describe('theme', () => {
  const backgroundOf = (page) =>
    page.evaluate(() => getComputedStyle(document.body).backgroundColor);

  test('the first paint already has the stored theme, before any page script runs', async () => {
    for (const [stored, theme, background] of [
      [null, 'dark', 'rgb(8, 9, 12)'],
      ['', 'dark', 'rgb(8, 9, 12)'],
      ['light', 'light', 'rgb(255, 248, 240)'],
      ['dark', 'dark', 'rgb(8, 9, 12)'],
    ]) {
      const context = await site.newContext();
      // Only the inline bootstrap may act: the application's module never arrives.
      await context.route('**/assets/main-*.js', (route) => route.abort());
      const page = await context.newPage();
      await page.goto(`${site.url}/404.html`);
      await page.evaluate((value) => {
        if (value !== null) localStorage.setItem('tl-theme', value);
      }, stored);
      await page.goto(`${site.url}/pos`);
      assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), theme, `stored ${stored}`);
      assert.equal(await backgroundOf(page), background, `stored ${stored}`);
      await context.close();
    }
  });

  test('the toggle flips the theme, stores it raw and updates its tooltip and icon', async () => {
    const cases = [
      { stored: undefined, flips: ['light', 'dark'] },
      { stored: 'light', flips: ['dark', 'light'] },
      // Anything but "dark" counts as not dark.
      { stored: 'sepia', flips: ['dark', 'light'] },
    ];
    for (const { stored, flips } of cases) {
      const { context, page } = await openPage('/pos', stored ? { storage: { 'tl-theme': stored } } : {});
      await waitForShell(page);
      const toggle = page.locator('.theme-toggle');
      for (const expected of flips) {
        await toggle.click();
        const state = await page.evaluate(() => ({
          attribute: document.documentElement.dataset.theme,
          stored: localStorage.getItem('tl-theme'),
        }));
        assert.deepEqual(state, { attribute: expected, stored: expected }, `from ${stored}`);
        const tooltip = expected === 'dark' ? 'Switch to light mode' : 'Switch to dark mode';
        assert.equal(await toggle.getAttribute('title'), tooltip);
        const icon = await toggle.locator('svg circle').count();
        assert.equal(icon > 0, expected === 'dark', 'a sun while dark, a moon while light');
      }
      await context.close();
    }
  });

  test('the theme chosen on one route holds on the next, and after a reload', async () => {
    const { context, page } = await openPage('/pos');
    await waitForShell(page);
    await page.locator('.theme-toggle').click();
    await page.locator('a[href="/admin"]').click();
    await page.waitForURL(`${site.url}/admin`);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
    await page.reload();
    await waitForShell(page);
    assert.equal(await page.evaluate(() => document.documentElement.dataset.theme), 'light');
    await context.close();
  });
});

describe('footer', () => {
  test('in a plain browser the helpline is a tel: link', async () => {
    const { context, page } = await openPage('/pos');
    await waitForShell(page);
    const footer = page.locator('.app-footer');
    assert.equal((await footer.textContent()).replace(/\s+/g, ' ').trim(),
      'Built by Corvane Systems, Helpline: 98765 43210');
    assert.equal(await footer.locator('a[href="/contact"]').textContent(), 'Corvane Systems');
    assert.equal(await footer.locator('a.app-footer__helpline').getAttribute('href'), 'tel:+919876543210');
    await context.close();
  });

  test('in the desktop host the helpline is a button that goes through open_url', async () => {
    const { context, page, hostCalls } = await openPage('/pos', {
      hostHandlers: { open_url: () => null, load_db: () => '', get_machine_id: () => 'machine-1' },
    });
    await waitForShell(page);
    await page.locator('button.app-footer__helpline').click();
    await eventually(() => hostCalls.some((call) => call.command === 'open_url'), { message: 'open_url' });
    assert.deepEqual(hostCalls.filter((call) => call.command === 'open_url').map((call) => call.args),
      [{ url: 'tel:+919876543210' }]);
    await context.close();
  });

  test('the supplier link opens the contact page, whose back link leads to "/pos"', async () => {
    const { context, page } = await openPage('/pos');
    await waitForShell(page);
    await page.locator('.app-footer a[href="/contact"]').click();
    await page.waitForURL(`${site.url}/contact`);
    await page.waitForFunction(() => document.title === 'Contact – Corvane Systems');
    await page.getByRole('link', { name: '← Back' }).click();
    await page.waitForURL(`${site.url}/pos`);
    await context.close();
  });
});

describe('contact and not-found pages', () => {
  test('the contact page shows the supplier details', async () => {
    const { context, page } = await openPage('/contact');
    await page.locator('.contact-details').waitFor();
    assert.equal(await page.locator('.contact-bar h1').textContent(), 'Contact Us');
    assert.equal(await page.locator('.supplier-card__initials').textContent(), 'CS');
    assert.equal(await page.locator('.supplier-card__caption').textContent(), 'Developed & Supported by');
    const rows = await page.locator('.contact-details__row').evaluateAll((elements) =>
      elements.map((row) => [
        row.querySelector('dt').textContent,
        row.querySelector('dd').textContent,
        row.querySelector('dd a')?.getAttribute('href') ?? null,
      ]));
    assert.deepEqual(rows, [
      ['Company', 'Corvane Systems', null],
      ['Helpline', '98765 43210', 'tel:+919876543210'],
      ['Email', 'support@corvane.example', 'mailto:support@corvane.example'],
      ['Address', '12 Market Road, Bengaluru 560001, Karnataka, India', null],
      ['Website', 'https://corvane.example', 'https://corvane.example'],
    ]);
    await context.close();
  });

  test('an unknown path answers 404 with the not-found page in its own colours', async () => {
    for (const scheme of ['light', 'dark']) {
      const context = await site.newContext({ colorScheme: scheme });
      const page = await context.newPage();
      const response = await page.goto(`${site.url}/missing`);
      assert.equal(response.status(), 404);
      await page.locator('.not-found').waitFor();
      assert.equal(await page.locator('.not-found__code').textContent(), '404');
      assert.equal(await page.locator('.not-found__text').textContent(), 'This page could not be found.');
      const colours = await page.locator('.not-found').evaluate((element) => {
        const style = getComputedStyle(element);
        return [style.color, style.backgroundColor];
      });
      assert.deepEqual(colours, scheme === 'light'
        ? ['rgb(0, 0, 0)', 'rgb(255, 255, 255)']
        : ['rgb(255, 255, 255)', 'rgb(0, 0, 0)']);
      assert.equal(await page.locator('.app-header, .app-footer').count(), 0);
      await context.close();
    }
  });
});

describe('books that cannot be read', () => {
  test('a damaged stored record is named on the screen that needs it and is left as it was', async () => {
    const { context, page } = await openPage('/pos');
    await waitForShell(page);
    await signInAsOwner(page);
    await page.evaluate(() => {
      window.tallyhallCall('saveAppSettings', { fields: { header_title: 'Lamp House' } });
      window.tallyhallCall('addProduct', { fields: { name: 'Lamp', price: 450 } });
    });
    const damaged = await page.evaluate(() => {
      const stored = localStorage.getItem('tl_pos_products');
      localStorage.setItem('tl_pos_products', stored.slice(0, -4));
      return stored.slice(0, -4);
    });
    await page.reload();
    const problem = page.locator('.books-problem');
    await problem.waitFor();
    const text = await problem.innerText();
    assert.match(text, /the products \(tl_pos_products\)/);
    assert.match(text, /Nothing was changed/);
    assert.equal(await page.evaluate(() => localStorage.getItem('tl_pos_products')), damaged);
    await context.close();
  });
});
