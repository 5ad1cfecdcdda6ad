// The administrator's rights in the real desktop window: from the sales screen, without a
// sign-in, the operations that change credentials, settings, backups, the chart or the whole
// books are refused by the core, and the password's hash never reaches the page.
import assert from 'node:assert/strict';
import { after, before, describe, test } from 'node:test';

import { DesktopApp, appOrigin } from './desktop_app.mjs';

const REFUSED = /^Only the administrator may do this\. Sign in on the Admin page first, then try again\.$/;

describe('the administrator rights in the desktop window', () => {
  const app = new DesktopApp();
  // The core's answer to a call, or the reason it refused it.
  const attempt = (operation, args = {}) =>
    app.run(
      `try {
         return { answer: window.tallyhallCall(arguments[0], arguments[1]) };
       } catch (error) {
         return { refused: error.reason ?? String(error) };
       }`,
      operation,
      args,
    );

  before(async () => {
    await app.start();
    await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  });
  after(() => app.dispose());

  test('the sales screen cannot change what only the administrator may', async () => {
    const calls = [
      ['saveAdminCredentials', { record: { username: 'mallory', password: 'taken-over' } }],
      ['getAdminCredentials', {}],
      ['saveAppSettings', { fields: { header_title: 'Taken over' } }],
      ['saveInvoiceConfig', { fields: { allow_manual: true } }],
      ['createLocalBackup', {}],
      ['listLocalBackups', {}],
      ['restoreLocalBackup', { key: 'tl_backup_1' }],
      ['clearAllAccounting', {}],
      ['resetChartOfAccounts', {}],
      ['addLedger', { ledger: { name: 'Rent A/c', group_id: 'grp-indirect-exp' } }],
      ['closeFinancialYear', { options: { close_early: true } }],
    ];
    for (const [operation, args] of calls) {
      const result = await attempt(operation, args);
      assert.match(result.refused ?? JSON.stringify(result), REFUSED, operation);
    }
    // The sales screen's own reads stay open, and the factory sign-in still works.
    assert.equal(typeof (await attempt('getAppSettings')).answer, 'object');
    const signIn = await attempt('verifyAdminLogin', { username: 'mallory', password: 'taken-over' });
    assert.equal(signIn.answer.signedIn, false);
  });

  test('a sign-in on the Admin page holds on the Accounts page, and ends with the window', async () => {
    const password = 'owner-of-the-till-7';
    await app.replaceFactoryPassword(password);
    await app.navigate(`${appOrigin}/admin`);
    await app.waitFor(`return document.querySelector('.admin-login') !== null`, { what: 'the sign-in form' });
    await app.type('.admin-login input[placeholder="Username"]', 'admin');
    await app.type('.admin-login input[placeholder="Password"]', password);
    await app.click(`//button[normalize-space(.)='Login']`, 'xpath');
    await app.waitFor(`return document.querySelector('[role=tab]') !== null`, { what: 'the admin tabs' });

    await app.navigate(`${appOrigin}/accounts`);
    await app.waitFor(`return typeof window.tallyhallCall === 'function'`, { what: 'the accounts page' });
    const added = await attempt('addLedger', { ledger: { name: 'Rent A/c', group_id: 'grp-indirect-exp' } });
    assert.equal(added.answer?.name, 'Rent A/c', JSON.stringify(added));

    await app.stop();
    await app.start();
    await app.navigate(`${appOrigin}/accounts`);
    await app.waitFor(`return typeof window.tallyhallCall === 'function'`, { what: 'the accounts page' });
    const later = await attempt('addLedger', { ledger: { name: 'Power A/c', group_id: 'grp-indirect-exp' } });
    assert.match(later.refused ?? JSON.stringify(later), REFUSED);
  });
});
