// The admin panel in Chromium: the sign-in with its forced change of the factory password,
// sessions held by the page alone (a planted token opens nothing), the logo's byte limit, and
// settings reaching the sales screen and its printed invoice.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { collectPageErrors, eventually, installHostBridge, pagesInChromium, signInAsOwner } from './harness.mjs';

const site = pagesInChromium();

const DEFAULT_PASSWORD = '6392';  // config/installation.json
const NEW_PASSWORD = 'chai-time-42';

async function newShop({ clockAt, host } = {}) {
  const context = await site.newContext({ viewport: { width: 1280, height: 900 }, timezoneId: 'Asia/Kolkata' });
  if (host) await installHostBridge(context, host);
  // A fixed clock moves only when the test moves it; the page's timers still run.
  if (clockAt !== undefined) await context.clock.setFixedTime(clockAt);
  return context;
}

async function openAdmin(context) {
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  const alerts = [];
  page.on('dialog', (dialog) => {
    alerts.push(dialog.message());
    void dialog.accept();
  });
  await page.goto(`${site.url}/admin`);
  await page.waitForSelector('.admin-screen');
  return { page, errors, alerts };
}

async function signIn(page, { username = 'admin', password = NEW_PASSWORD, remember = false } = {}) {
  await page.getByRole('textbox', { name: 'Username' }).fill(username);
  await page.getByLabel('Password', { exact: true }).fill(password);
  if (remember) await page.getByLabel('Stay logged in for 24 hours').check();
  await page.getByRole('button', { name: 'Login' }).click();
}

// A shop whose factory password has been replaced, signed in: the session holds across the
// reload, as it does across the window's pages.
async function signedInShop(options) {
  const context = await newShop(options);
  const { page, errors, alerts } = await openAdmin(context);
  await signInAsOwner(page);
  await page.reload();
  await page.waitForSelector('.admin-screen');
  await page.getByRole('button', { name: 'Logout' }).waitFor();
  return { context, page, errors, alerts };
}

const isLoginCard = (page) => page.getByRole('heading', { name: 'Admin Login' }).isVisible();

describe('the admin sign-in', () => {
  test('refuses a wrong password, then forces the factory password to be replaced', async () => {
    const context = await newShop();
    const { page, errors } = await openAdmin(context);
    const login = page.getByRole('button', { name: 'Login' });
    assert.equal(await login.isDisabled(), true);

    // The comparison is exact: a trailing blank is a different user name.
    await signIn(page, { username: 'admin ', password: DEFAULT_PASSWORD });
    await page.getByText('⚠ Invalid username or password').waitFor();
    await page.getByRole('textbox', { name: 'Username' }).fill('admin');
    assert.equal(await page.getByText('Invalid username or password').count(), 0, 'typing clears the message');
    await page.getByLabel('Password', { exact: true }).fill('6393');
    await page.getByLabel('Password', { exact: true }).press('Enter');
    await page.getByText('Invalid username or password').waitFor();

    await signIn(page, { password: DEFAULT_PASSWORD });
    const dialog = page.getByRole('dialog', { name: 'Set a Secure Password' });
    await dialog.waitFor();
    await page.keyboard.press('Escape');
    assert.equal(await dialog.isVisible(), true, 'the dialog cannot be dismissed');

    const attempts = [
      { username: '  ', password: 'secret1', confirmation: 'secret1', message: 'Username cannot be empty' },
      { username: 'owner', password: 'short', confirmation: 'short', message: 'Password must be at least 6 characters' },
      { username: 'owner', password: 'secret1', confirmation: 'secret2', message: 'Passwords do not match' },
    ];
    for (const attempt of attempts) {
      await dialog.getByRole('textbox', { name: 'Username' }).fill(attempt.username);
      await dialog.getByLabel('New password (min 6 chars)').fill(attempt.password);
      await dialog.getByLabel('Confirm password').fill(attempt.confirmation);
      await dialog.getByRole('button', { name: 'Set Password & Continue' }).click();
      await dialog.getByText(attempt.message).waitFor();
      assert.equal(await page.evaluate(() => window.tallyhallCall('isDefaultAdminCredentials')), true);
    }
    await dialog.getByRole('textbox', { name: 'Username' }).fill(' owner ');
    await dialog.getByLabel('Confirm password').fill('secret1');
    await dialog.getByRole('button', { name: 'Set Password & Continue' }).click();
    await dialog.waitFor({ state: 'detached' });

    // The panel: no Backup tab outside the desktop window; the new user name is in force.
    const tabs = await page.getByRole('tablist', { name: 'Settings sections' }).getByRole('tab').allInnerTexts();
    assert.deepEqual(tabs, ['Receipt', 'Tax', 'Messaging', 'Security']);
    await page.getByRole('tab', { name: 'Security' }).click();
    assert.equal(await page.getByLabel('New Username').inputValue(), 'owner');
    // Nothing of the password, not even its hash, reaches the page.
    const stored = await page.evaluate(() => window.tallyhallCall('getAdminCredentials'));
    assert.deepEqual(stored, { username: 'owner' });

    await page.getByRole('button', { name: 'Logout' }).click();
    await page.getByRole('heading', { name: 'Admin Login' }).waitFor();
    await signIn(page, { username: 'owner', password: 'secret1' });
    await page.getByRole('button', { name: 'Logout' }).waitFor();
    assert.equal(await page.getByRole('dialog').count(), 0);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a session lives in the window: its pages keep it, a new window asks again, and a planted token opens nothing', async () => {
    const context = await newShop();
    const { page } = await openAdmin(context);
    await signInAsOwner(page);
    await page.reload();
    await page.getByRole('button', { name: 'Logout' }).click();
    await signIn(page, { remember: true });
    await page.getByRole('button', { name: 'Logout' }).waitFor();
    const stored = await page.evaluate(() => Object.keys(localStorage).filter((key) => key.startsWith('tl_admin_')));
    assert.deepEqual(stored, ['tl_admin_auth'], 'no token in the storage');

    // What an older version kept for "Stay logged in", planted in plain text as a crafted data
    // file would bring it, with the old window flag beside it.
    const second = await openAdmin(context);
    await second.page.evaluate(() => {
      localStorage.setItem('tl_admin_token', JSON.stringify({ expires: Date.now() + 86_400_000 }));
      sessionStorage.setItem('tl_admin_session', '1');
    });
    await second.page.reload();
    await second.page.locator('.admin-login, .admin-titlebar').first().waitFor();
    assert.equal(await isLoginCard(second.page), true);
    const refused = await second.page.evaluate(() => {
      try {
        window.tallyhallCall('saveAppSettings', { fields: { header_title: 'Taken over' } });
        return null;
      } catch (error) {
        return error.reason;
      }
    });
    assert.match(refused, /^Only the administrator may do this\. Sign in on the Admin page first/);
    await context.close();
  });

  test('wrong passwords make the next attempts wait', async () => {
    // A clock that stands still: the wait never passes on its own.
    const context = await newShop({ clockAt: Date.parse('2026-01-10T09:00:00.000Z') });
    const { page } = await openAdmin(context);
    for (let attempt = 0; attempt < 4; attempt += 1) await signIn(page, { password: `wrong-${attempt}` });
    await page.getByText('Too many wrong passwords. Wait 1 second, then try again.').waitFor();
    await signIn(page, { password: NEW_PASSWORD });
    await page.getByText('Too many wrong passwords. Wait 1 second, then try again.').waitFor();
    await context.close();
  });
});

// Restores the newest snapshot, answering the application's own question with yes.
async function restoreNewest(page) {
  await page.locator('.admin-backups__row').first().getByRole('button', { name: 'Restore', exact: true }).click();
  const question = page.getByRole('dialog', { name: 'Restore backup' });
  await question.getByText('Restore this backup? Current data will be overwritten.').waitFor();
  await question.getByRole('button', { name: 'Restore' }).click();
  await question.waitFor({ state: 'detached' });
}

describe('the settings cards', () => {
  test('take a logo of 300,000 bytes and refuse one of 300,001', async () => {
    const { context, page, errors, alerts } = await signedInShop();
    const picker = page.getByLabel('Business Logo (shown on receipts & invoices)');
    const png = (size) => ({ name: 'logo.png', mimeType: 'image/png', buffer: Buffer.alloc(size, 7) });

    await picker.setInputFiles(png(300_001));
    const tooLarge = page.getByRole('alertdialog', { name: 'Business Logo (shown on receipts & invoices)' });
    await tooLarge.getByText('Pick an image under 300 KB.').waitFor();
    await tooLarge.getByRole('button', { name: 'OK' }).click();
    await tooLarge.waitFor({ state: 'detached' });
    assert.equal(await page.locator('.admin-image img').count(), 0);

    await picker.setInputFiles(png(300_000));
    await page.locator('.admin-image img').waitFor();
    await page.getByRole('button', { name: 'Save', exact: true }).click();
    await page.getByRole('status').filter({ hasText: 'Business settings saved' }).waitFor();
    const logo = await page.evaluate(() => window.tallyhallCall('getAppSettings').logo_url);
    assert.equal(logo, `data:image/png;base64,${Buffer.alloc(300_000, 7).toString('base64')}`);

    await page.getByRole('button', { name: 'Remove' }).click();
    assert.equal(await page.locator('.admin-image img').count(), 0);
    assert.deepEqual(alerts, []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a new invoice template and shop name show on the next sale and its printed invoice', async () => {
    const { context, page, errors } = await signedInShop();
    const template = page.getByLabel('Format Template');
    // New books number for GST: one series per financial year.
    assert.equal(await template.inputValue(), 'INV/{FY}/{SEQ:4}');
    assert.match(await page.getByTestId('invoice-preview').innerText(), /^INV\/\d\d-\d\d\/0001$/);
    assert.equal(await page.getByRole('button', { name: 'Financial year' }).getAttribute('aria-pressed'), 'true');
    await template.fill('CP/{YY}/{SEQ:3}');
    await page.getByRole('button', { name: 'Daily reset' }).click();
    await page.getByText('With a daily reset the numbers repeat', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Continuous' }).click();
    assert.equal(await page.getByText(/numbers repeat|characters; a GST/).count(), 0);
    const previewed = await page.getByTestId('invoice-preview').innerText();
    assert.match(previewed, /^CP\/\d\d\/001$/);
    await page.getByRole('button', { name: 'Save Numbering' }).click();
    await page.getByRole('status').filter({ hasText: 'Invoice numbering saved' }).waitFor();
    // The format of earlier versions gives 17 characters: refused, and the stored one stays.
    await template.fill('{YYYY}{MM}{DD}-INV-{SEQ:4}');
    await page.getByTestId('invoice-refusal').filter({ hasText: 'This gives numbers of 17 characters' }).waitFor();
    await page.getByRole('button', { name: 'Save Numbering' }).click();
    await page.getByRole('status').filter({ hasText: 'a GST invoice number may have at most 16' }).waitFor();
    assert.equal(await page.evaluate(() => window.tallyhallCall('getInvoiceConfig').template), 'CP/{YY}/{SEQ:3}');

    await page.getByLabel('Shop / Business Name').fill('Chai Point Koramangala');
    await page.getByRole('button', { name: 'Save Receipt Config' }).click();
    await page.getByRole('status').filter({ hasText: 'Receipt config saved' }).waitFor();
    await page.getByRole('switch', { name: 'Show Services' }).uncheck({ force: true });
    await page.getByRole('button', { name: 'Save Visibility' }).click();
    await page.getByRole('status').filter({ hasText: 'Visibility settings saved' }).waitFor();

    await page.evaluate(() => {
      window.tallyhallCall('addProduct', { fields: { name: 'Masala Tea', price: 20 } });
      window.tallyhallCall('addService', { fields: { name: 'Gift Wrap', price: 30 } });
    });
    await page.goto(`${site.url}/pos`);
    await page.waitForSelector('.pos-screen');
    assert.equal(await page.getByRole('button', { name: /^Add Gift Wrap/ }).count(), 0, 'services hidden');
    await page.getByRole('button', { name: /^Add Masala Tea to cart/ }).click();
    if (!(await page.getByLabel('Phone', { exact: true }).isVisible())) await page.locator('.customer-section__header').click();
    await page.getByLabel('Phone', { exact: true }).fill('9876543210');
    await page.getByLabel('Name', { exact: true }).fill('Asha');
    await page.keyboard.press('F2');
    const saved = page.getByRole('dialog', { name: 'Invoice Saved' });
    await saved.waitFor();
    const sale = await page.evaluate(() => window.tallyhallCall('getTransactions')[0]);
    assert.equal(sale.invoice_number, previewed);
    await saved.getByRole('button', { name: 'Preview & Print' }).click();
    const preview = page.getByRole('dialog', { name: `Invoice — ${previewed}` });
    await preview.waitFor();
    const printed = await preview.locator('iframe').getAttribute('srcdoc');
    assert.ok(printed.includes(previewed), 'the printed invoice carries the number');
    assert.ok(printed.includes('Chai Point Koramangala'), 'and the shop name');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('messaging channels save what was typed and stay disabled', async () => {
    const { context, page, errors } = await signedInShop();
    await page.getByRole('tab', { name: 'Messaging' }).click();
    const sms = page.getByRole('region', { name: 'SMS (DLT)' });
    await sms.getByLabel('SMS (DLT) provider').selectOption('msg91');
    await sms.getByLabel('Sender ID (6-char, e.g. TLHALL)').fill('abcd98765');
    assert.equal(await sms.getByLabel('Sender ID (6-char, e.g. TLHALL)').inputValue(), 'ABCD98');
    await sms.getByRole('button', { name: 'Save SMS Config' }).click();
    await sms.getByRole('button', { name: '✓ Saved' }).waitFor();
    await sms.getByRole('button', { name: 'Save SMS Config' }).waitFor();
    const stored = await page.evaluate(() => window.tallyhallCall('getChannelConfig', { channel: 'sms' }));
    assert.deepEqual([stored.provider, stored.senderId, stored.enabled], ['msg91', 'ABCD98', false]);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the GST settings', () => {
  test('the Receipt tab refuses a mistyped GSTIN; Regular switches tax on and the Tax tab shows the next sale', async () => {
    const { context, page, errors } = await signedInShop();
    const receipt = page.getByRole('region', { name: 'Receipt / Invoice Settings' });
    await receipt.getByLabel('GSTIN', { exact: true }).fill('27AAPFU0939F1ZO');
    await receipt.getByLabel('Registration', { exact: true }).selectOption('regular');
    await page.getByRole('button', { name: 'Save Receipt Config' }).click();
    await page.getByRole('status').filter({ hasText: 'The last character of "27AAPFU0939F1ZO" does not match the rest' }).waitFor();
    assert.equal(await page.evaluate(() => window.tallyhallCall('getReceiptConfig').gstin), '');

    await receipt.getByLabel('GSTIN', { exact: true }).fill('27aapfu0939f1zv');
    assert.equal(await receipt.getByLabel('State').inputValue(), '27');
    await receipt.getByRole('switch', { name: 'Restaurant or event services' }).check({ force: true });
    await page.getByRole('button', { name: 'Save Receipt Config' }).click();
    await page.getByRole('status').filter({ hasText: 'Receipt config saved' }).waitFor();
    const stored = await page.evaluate(() => window.tallyhallCall('getReceiptConfig'));
    assert.deepEqual([stored.gstin, stored.state_code, stored.registration, stored.place_bound_services], ['27AAPFU0939F1ZV', '27', 'regular', true]);

    await page.getByRole('tab', { name: 'Tax' }).click();
    assert.equal(await page.getByRole('switch', { name: 'Charge tax on sales' }).isChecked(), true);
    assert.equal(await page.getByTestId('tax-example').innerText(), '₹100 item → ₹118.00 with GST 18%');
    await page.getByRole('button', { name: 'Tax included' }).click();
    await page.getByLabel('Default GST rate (%)').fill('5');
    assert.equal(await page.getByTestId('tax-example').innerText(), '₹100 item → ₹100.00 with GST 5% included (₹95.24 + ₹4.76 tax)');
    await page.getByLabel('Default GST rate (%)').fill('180');
    await page.getByRole('button', { name: 'Save Tax Settings' }).click();
    await page.getByRole('status').filter({ hasText: 'A GST rate is a percentage from 0 to 100' }).waitFor();
    await page.getByLabel('Default GST rate (%)').fill('5');
    await page.getByRole('button', { name: 'Save Tax Settings' }).click();
    await page.getByRole('status').filter({ hasText: 'Tax settings saved' }).waitFor();
    const tax = await page.evaluate(() => window.tallyhallCall('getTaxSettings'));
    assert.deepEqual([tax.enabled, tax.rate, tax.inclusive], [true, 5, true]);

    // A composition shop collects no tax: switched off, and not switched on again.
    await page.getByRole('tab', { name: 'Receipt' }).click();
    await page.getByLabel('Registration', { exact: true }).selectOption('composition');
    await page.getByRole('button', { name: 'Save Receipt Config' }).click();
    await page.getByRole('status').filter({ hasText: 'Receipt config saved' }).waitFor();
    await page.getByRole('tab', { name: 'Tax' }).click();
    assert.equal(await page.getByRole('switch', { name: 'Charge tax on sales' }).isChecked(), false);
    await page.getByRole('switch', { name: 'Charge tax on sales' }).check({ force: true });
    await page.getByRole('button', { name: 'Save Tax Settings' }).click();
    await page.getByRole('status').filter({ hasText: 'A composition shop collects no tax on its bills' }).waitFor();
    assert.equal(await page.evaluate(() => window.tallyhallCall('getTaxSettings').enabled), false);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a stored invoice format no GST invoice may carry stays, and the sales screen says so once a day', async () => {
    const { context, page, errors } = await signedInShop();
    await page.evaluate(() => window.tallyhallCall('addTransaction', { sale: { invoice_number: '20250101-INV-0001', items: [] } }));
    await page.goto(`${site.url}/pos`);
    const reminder = page.getByRole('note').filter({ hasText: 'Invoice numbers: This gives numbers of 17 characters' });
    await reminder.waitFor();
    await reminder.getByRole('button', { name: 'Dismiss' }).click();
    await page.reload();
    await page.waitForSelector('.pos-screen');
    assert.equal(await page.getByRole('note').count(), 0, 'once a day');
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('the Backup tab with a desktop host', () => {
  test('says so when a snapshot cannot be restored, and changes nothing', async () => {
    const { context, page, errors, alerts } = await signedInShop({
      host: { get_data_path: () => '/home/shop/corvane/data', write_file: () => null },
    });
    await page.getByRole('tab', { name: 'Backup' }).click();
    await eventually(async () => (await page.getByLabel('Database Folder').inputValue()) === '/home/shop/corvane/data', {
      message: 'the data folder from the host',
    });
    await page.evaluate(() => window.tallyhallCall('addTransaction', { sale: { invoice_number: 'KEPT-1' } }));
    await page.getByRole('button', { name: 'Create Backup' }).click();
    await page.getByRole('status').filter({ hasText: 'Backup created' }).waitFor();
    await page.getByText('Latest').waitFor();

    // A snapshot that no longer decrypts.
    await page.evaluate(() => {
      const [{ key }] = window.tallyhallCall('listLocalBackups');
      localStorage.setItem(key, 'TL1:not a snapshot');
      window.tallyhallCall('addTransaction', { sale: { invoice_number: 'LATER-2' } });
    });
    await restoreNewest(page);
    await page.getByText('⚠ This backup could not be restored: it is missing or unreadable. Nothing was changed.').waitFor();
    assert.deepEqual(alerts, []);
    const sales = await page.evaluate(() => window.tallyhallCall('getTransactions').map((sale) => sale.invoice_number));
    assert.deepEqual(sales, ['LATER-2', 'KEPT-1']);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('keeps the present records as a snapshot before a restore, and restores nothing when it cannot', async () => {
    const { context, page, errors } = await signedInShop({
      host: { get_data_path: () => '/home/shop/corvane/data', write_file: () => null },
    });
    await page.getByRole('tab', { name: 'Backup' }).click();
    const sales = () => page.evaluate(() => window.tallyhallCall('getTransactions').map((sale) => sale.invoice_number));
    await page.evaluate(() => window.tallyhallCall('addTransaction', { sale: { invoice_number: 'KEPT-1' } }));
    await page.getByRole('button', { name: 'Create Backup' }).click();
    await page.getByRole('status').filter({ hasText: 'Backup created' }).waitFor();
    await page.evaluate(() => window.tallyhallCall('addTransaction', { sale: { invoice_number: 'LATER-2' } }));

    // A storage that fails every write: today's records cannot be kept first, so none is replaced.
    await page.evaluate(() => {
      window.storedSetItem = Storage.prototype.setItem;
      Storage.prototype.setItem = () => {
        throw new Error('the disk went away');
      };
    });
    await restoreNewest(page);
    await page
      .getByText('⚠ The restore was not completed: the storage could not be written. Delete old backups and try again.')
      .waitFor();
    assert.deepEqual(await sales(), ['LATER-2', 'KEPT-1']);
    await page.evaluate(() => {
      Storage.prototype.setItem = window.storedSetItem;
    });

    await restoreNewest(page);
    await page.getByRole('status').filter({ hasText: 'Restored successfully' }).waitFor();
    assert.deepEqual(await sales(), ['KEPT-1']);
    // Besides the snapshot taken when the sales page was left, the one created and the one the
    // restore kept of today's records.
    const kept = await page.evaluate(() =>
      window.tallyhallCall('listLocalBackups').filter((backup) => !backup.key.endsWith('_closing')),
    );
    assert.equal(kept.length, 2, kept.map((backup) => backup.key).join(' / '));
    assert.match(kept[0].label, / \(before a restore\)$/);

    await restoreNewest(page);
    await eventually(async () => (await sales()).length === 2, { message: "today's sales back" });
    assert.deepEqual(await sales(), ['LATER-2', 'KEPT-1']);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
