// The back office in the real desktop window: "/accounts" opens on the dashboard, a year not
// over yet is closed there by mouse after a second confirmation, and the books on disk beside
// the executable then hold the closing journal and the closure, as the command-line tool reads
// them while the window is open.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';

import { appOrigin, DesktopApp, repoRoot } from './desktop_app.mjs';

const CLI = join(repoRoot, 'build/core/tallyhall');

function fromDisk(app, operation, args = {}) {
  const out = execFileSync(CLI, ['--data-dir', app.dataDir, 'call', operation, JSON.stringify(args)], {
    encoding: 'utf8',
    env: app.env(),
  });
  return JSON.parse(out);
}

describe('the back office in the desktop window', () => {
  const app = new DesktopApp();

  before(async () => {
    await app.start();
    await app.waitFor(`return typeof window.tallyhallCall === 'function'`, { what: 'the core' });
  });
  after(() => app.dispose());

  test('closes the year from the dashboard and stores the closing journal in the books on disk', async () => {
    // A counter sale of ₹250 entered as a voucher, dated today inside the active year.
    await app.run(`window.tallyhallCall('seedDefaultsIfNeeded');
      const start = window.tallyhallCall('startingVoucher', { type: 'sales' });
      const saved = window.tallyhallCall('saveVoucherForm', { form: { type: 'sales', number: '', date: start.date,
        narration: 'Counter sale', entries: [
          { type: 'debit', ledger_id: 'led-cash', amount: 250 }, { type: 'credit', ledger_id: 'led-sales', amount: 250 }] } });
      if (!saved.ok) throw new Error(saved.reason);`);
    await app.navigate(`${appOrigin}/accounts`);
    const label = await app.waitFor(
      `const heading = [...document.querySelectorAll('h2')].find((h) => h.textContent === 'Accounts Dashboard');
       return heading && window.tallyhallCall('getAccountsDashboard').financial_year.label;`,
      { what: 'the dashboard' },
    );
    // Closing the year is the administrator's: the owner signs in on this page first, replacing
    // the factory password as the first sign-in must.
    await app.replaceFactoryPassword('ledger-and-till-9');
    await app.signInAsOwner('ledger-and-till-9');
    await app.click('.acc-panel[aria-label="Fiscal Year"] .button--primary');
    await app.waitFor(`return document.querySelector('[role="dialog"]')?.textContent.includes("You're about to close")`, {
      what: 'the close dialog',
    });
    // The active year runs until after today: the dialog says so, and its first button only
    // asks again; the year closes on the separate "Close early".
    await app.waitFor(`return document.querySelector('[role="dialog"]')?.textContent.includes(${JSON.stringify(`${label} is not over yet`)})`, {
      what: 'the warning that the year is not over',
    });
    await app.click('[role="dialog"] .button--primary');
    await app.waitFor(`return document.querySelector('[role="dialog"] .button--danger')?.textContent === 'Close early'`, {
      what: 'the second confirmation',
    });
    assert.deepEqual(fromDisk(app, 'getAccountsDashboard').closures, []);
    await app.click('[role="dialog"] .button--danger');
    const status = await app.waitFor(`return document.querySelector('.acc-status')?.textContent`, { what: 'the status line' });
    assert.equal(status, `${label} closed · closing journal posted. New FY started.`);

    // Each operation is committed before it answers: the database holds the journal at once.
    const closing = fromDisk(app, 'getVouchers').find((v) => v.narration.startsWith('Closing entries for'));
    assert.ok(closing, 'the closing journal on disk');
    assert.equal(closing.type, 'journal');
    assert.equal(closing.narration, `Closing entries for ${label} — net profit 250.00`);
    assert.deepEqual(
      closing.entries.map((e) => [e.type, e.ledger_id, e.amount]),
      [['debit', 'led-sales', 250], ['credit', 'led-capital', 250]],
    );
    const settings = fromDisk(app, 'getAccountingSettings');
    assert.equal(settings.fy_history.length, 1);
    assert.equal(settings.fy_history[0].closing_voucher_id, closing.id);
  });
});
