// The GST Returns tab in the real window: both worked sales rung up at the counter in one
// month, the tab shows their sections, and the GSTR-1 file it downloads carries exactly the
// rows worked out by hand.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { setTimeout as sleep } from 'node:timers/promises';

import installation from '../../config/installation.json' with { type: 'json' };
import { appOrigin, DesktopApp } from './desktop_app.mjs';
import { openRegisteredShop } from './gst_shop.mjs';

const F2 = '\uE032';
const SHOTS = join(import.meta.dirname, '../../build/screenshots/gst');

describe('GST returns in the desktop window', () => {
  const app = new DesktopApp();
  const saveDir = join(app.root, 'Saved');
  mkdirSync(saveDir);
  app.extraEnv.CORVANE_TEST_SAVE_DIR = saveDir;
  const call = (operation, args = {}) => app.call(operation, args);
  const addToCart = (name, times) => app.addToCart(name, times);
  const press = (key) => app.press(key);
  async function sell() {
    await press(F2);
    const number = await app.waitFor(`return document.querySelector('.saved-dialog__number')?.textContent`, {
      what: 'the saved invoice',
    });
    await app.run(
      `[...document.querySelectorAll('[aria-label="Invoice Saved"] button')].find((b) => b.textContent.startsWith('Skip')).click();`,
    );
    return number;
  }

  before(async () => {
    await openRegisteredShop(app);
  });
  after(() => app.dispose());

  test('the tab shows both sales in their sections and downloads the rows worked out by hand', async () => {
    await addToCart('Rice', 4);
    await addToCart('Electric Kettle', 3);
    const walkIn = await sell();
    await app.run(`document.querySelector('.customer-section').scrollIntoView({ block: 'start' })`);
    await app.click('.customer-section__header');
    await app.type('input[aria-label="Name"]', 'Rao Traders');
    await app.type('input[aria-label="Buyer GSTIN"]', '29AABCR1718E1ZL');
    await addToCart('Furniture', 10);
    const registered = await sell();

    await app.navigate(`${appOrigin}/accounts?tab=gst-returns`);
    await app.waitFor(`return document.querySelector('input[aria-label="Return month"]') !== null`, { what: 'the GST Returns tab' });
    // The sales are today's: choose this month.
    const month = await app.run(`
      const now = new Date();
      const month = now.getFullYear() + '-' + String(now.getMonth() + 1).padStart(2, '0');
      const input = document.querySelector('input[aria-label="Return month"]');
      input.value = month;
      input.dispatchEvent(new Event('input', { bubbles: true }));
      return month;`);
    const fp = month.slice(5, 7) + month.slice(0, 4);
    await app.waitFor(`return document.querySelector('[data-section="hsn_b2c"] tbody tr') !== null`, { what: 'the sections' });
    const rows = await app.run(`
      const out = {};
      for (const section of document.querySelectorAll('[data-section]')) {
        out[section.dataset.section] = [...section.querySelectorAll('tbody tr')].map((row) => row.textContent);
      }
      return out;`);
    assert.equal(rows.b2b.length, 1, JSON.stringify(rows));
    assert.ok(rows.b2b[0].includes('29AABCR1718E1ZL') && rows.b2b[0].includes(registered), rows.b2b[0]);
    assert.equal(rows.b2cs.length, 2);
    assert.equal(rows.hsn_b2b.length, 1);
    assert.equal(rows.hsn_b2c.length, 2);
    assert.ok(!(await app.run(`return document.querySelector('[data-section="check"]') !== null`)), 'nothing to fix');
    assert.ok(await app.run(`return document.querySelector('.gst-returns .acc-ok')?.textContent.includes('nothing to fix')`));
    mkdirSync(SHOTS, { recursive: true });
    execFileSync('sh', ['-c', `xwd -root -silent | /usr/bin/convert xwd:- png:${join(SHOTS, 'gst-returns-tab.png')}`]);

    await app.run(`[...document.querySelectorAll('.gst-returns button')].find((b) => b.textContent === 'GSTR-1 JSON').click();`);
    const file = join(saveDir, `GSTR1_27AAPFU0939F1ZV_${fp}.json`);
    const until = Date.now() + 10000;
    while (!existsSync(file)) {
      assert.ok(Date.now() < until, 'the GSTR-1 file was not saved');
      await sleep(100);
    }
    await sleep(200);
    const saved = JSON.parse(readFileSync(file, 'utf8'));
    const day = await app.run(`
      const now = new Date();
      return String(now.getDate()).padStart(2, '0') + '-' + String(now.getMonth() + 1).padStart(2, '0') + '-' + now.getFullYear();`);
    assert.deepEqual(saved, {
      gstin: '27AAPFU0939F1ZV',
      fp,
      version: 'GST3.0.4',
      hash: 'hash',
      b2b: [
        {
          ctin: '29AABCR1718E1ZL',
          inv: [
            {
              inum: registered,
              idt: day,
              val: 14000,
              pos: '29',
              rchrg: 'N',
              inv_typ: 'R',
              itms: [{ num: 1, itm_det: { rt: 12, txval: 12500, iamt: 1500, camt: 0, samt: 0, csamt: 0 } }],
            },
          ],
        },
      ],
      b2cs: [
        { sply_ty: 'INTRA', pos: '27', typ: 'OE', rt: 5, txval: 380, iamt: 0, camt: 9.5, samt: 9.5, csamt: 0 },
        { sply_ty: 'INTRA', pos: '27', typ: 'OE', rt: 18, txval: 2999.97, iamt: 0, camt: 270, samt: 270, csamt: 0 },
      ],
      hsn: {
        hsn_b2b: [
          { num: 1, hsn_sc: '9403', desc: 'FURNITURE', uqc: 'NOS', qty: 10, rt: 12, txval: 12500, iamt: 1500, camt: 0, samt: 0, csamt: 0 },
        ],
        hsn_b2c: [
          { num: 1, hsn_sc: '1006', desc: 'RICE', uqc: 'KGS', qty: 4, rt: 5, txval: 380, iamt: 0, camt: 9.5, samt: 9.5, csamt: 0 },
          { num: 2, hsn_sc: '8516', desc: 'ELECTRIC KETTLE', uqc: 'NOS', qty: 3, rt: 18, txval: 2999.97, iamt: 0, camt: 270, samt: 270, csamt: 0 },
        ],
      },
      doc_issue: { doc_det: [{ doc_num: 1, docs: [{ num: 1, from: walkIn, to: registered, totnum: 2, cancel: 0, net_issue: 2 }] }] },
    });

    // A sale the tab names opens on the sales screen, ready to be put right.
    await app.run(`[...document.querySelectorAll('[data-section="b2b"] a')].find((a) => a.textContent === 'Open sale').click();`);
    await app.waitFor(`return document.querySelector('[aria-label="Invoice ${registered}"]') !== null`, {
      what: 'the sale opened from the tab',
    });
  });
});
