// The sales screen's history, saved bookings and print preview in a real Chromium against the
// built pages. Records are seeded through the page's own core calls at fixed moments; India's
// time zone makes the local texts (5:30 ahead of UTC) tell local from UTC.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { downloadOf, eventually, pagesInChromium, workbookSheets } from './harness.mjs';
import { openSalesScreen } from './sales_screen.mjs';

const BOM = '\uFEFF';

const site = pagesInChromium();

// The sales screen with an empty store.
async function openPos(options) {
  const screen = await openSalesScreen(site, { viewport: { width: 1280, height: 900 }, ...options });
  await screen.page.getByRole('button', { name: /^History \(/ }).waitFor();
  return screen;
}

// Stores a record as the screen would, with the clock at `at` (the store stamps the moment).
async function seed(page, at, operation, args) {
  await page.clock.setFixedTime(new Date(at));
  return page.evaluate(([op, a]) => window.tallyhallCall(op, a), [operation, args]);
}

const line = (name, price, quantity, extra = {}) => ({
  id: name.toLowerCase(),
  name,
  price,
  quantity,
  kind: 'product',
  icon: '☕',
  ...extra,
});

function sale(number, fields) {
  const total = fields.total ?? 450;
  const received = fields.received ?? total;
  return {
    invoice_number: number,
    time: '10:00:00',
    items: [line('Tea', total, 1)],
    subtotal: total,
    tax_enabled: false,
    tax_rate: 0,
    tax_amount: 0,
    total,
    received,
    balance: total - received,
    total_qty: 1,
    payment_mode: 'Cash',
    pay_later: false,
    customer: { name: '', phone: '', address: '' },
    currency: 'INR',
    currency_symbol: '₹',
    ...fields,
  };
}

// Three sales, newest first once stored: an unpaid edited one and a change-giving one on
// 01/02, and one with an amount due on 31/01.
async function seedSales(page) {
  await seed(page, '2025-01-31T06:00:00Z', 'addTransaction', {
    sale: sale('INV-1', { date: '31/01/2025', received: 400, total_qty: 2, items: [line('Tea', 225, 2, { sku: 'T-1' })] }),
  });
  await seed(page, '2025-01-31T19:15:00Z', 'addTransaction', {
    sale: sale('INV-2', {
      date: '01/02/2025',
      payment_mode: 'UPI',
      received: 500,
      delivery_date: '2025-02-03',
      customer: { name: 'Asha', phone: '9876543210', address: 'MG Road' },
      notes: 'leave at gate',
    }),
  });
  await seed(page, '2025-02-01T08:00:00Z', 'addTransaction', {
    sale: sale('INV-3', {
      date: '01/02/2025',
      total: 100.5,
      received: 0,
      payment_mode: 'Pay Later',
      pay_later: true,
      edited_at: '2025-02-02T04:00:00.000Z',
      total_qty: 1,
    }),
  });
}

const dialog = (page, name) => page.getByRole('dialog', { name, exact: true });

async function openHistory(page) {
  await page.getByRole('button', { name: /^History \(/ }).click();
  const history = dialog(page, 'Transaction History');
  await history.waitFor();
  return history;
}

const saleRow = (history, number) => history.locator('li').filter({ hasText: number }).getByRole('button');

async function rowTexts(list) {
  return list.locator('li').evaluateAll((rows) =>
    rows.map((row) => ({
      text: row.innerText.split('\n').map((part) => part.trim()).filter(Boolean),
      unpaid: row.querySelector('[aria-label="Unpaid"]') !== null,
    })),
  );
}

describe('transaction history', () => {
  test('lists the sales with their local moments, marks and totals, and summarises them', async () => {
    const { context, page, errors } = await openPos();
    let history = await openHistory(page);
    assert.deepEqual(await history.getByText('No transactions yet').count(), 1);
    await history.getByText('Completed sales will appear here').waitFor();
    for (const name of ['CSV', 'Excel']) {
      assert.equal(await history.getByRole('button', { name, exact: true }).isDisabled(), true, name);
    }
    await history.getByRole('button', { name: 'Close transaction history' }).click();

    await seedSales(page);
    history = await openHistory(page);
    assert.deepEqual(await rowTexts(history.getByRole('list', { name: 'Sales' })), [
      { text: ['INV-3', 'Pay Later', 'Edited', '01/02/2025 13:30', '₹100.50', '1 item'], unpaid: true },
      {
        text: ['INV-2', 'UPI', '01/02/2025 00:45 · Asha · 🚚 03/02/2025', '₹450.00', '1 item'],
        unpaid: false,
      },
      { text: ['INV-1', 'Cash', '31/01/2025 11:30', '₹450.00', '2 items'], unpaid: false },
    ]);

    await history.getByRole('button', { name: 'summary', exact: true }).click();
    const figures = (name) =>
      history
        .getByRole('region', { name })
        .locator('dt, dd')
        .allInnerTexts();
    assert.deepEqual(await figures('Payment Mode'), ['Pay Later', '₹100.50', 'UPI', '₹450.00', 'Cash', '₹450.00']);
    // 01/02 is the newer day although "31/01" sorts after it as text.
    assert.deepEqual(await figures('Daily Sales'), ['01/02/2025', '₹550.50', '31/01/2025', '₹450.00']);

    // The chosen view outlives closing the history.
    await history.getByRole('button', { name: 'Close transaction history' }).click();
    history = await openHistory(page);
    assert.equal(await history.getByRole('button', { name: 'summary', exact: true }).getAttribute('aria-pressed'), 'true');
    await history.getByRole('region', { name: 'Daily Sales' }).waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('the detail shows what was received, due or given back, and leads to prints and edits', async () => {
    const { context, page, errors } = await openPos();
    await seedSales(page);
    const history = await openHistory(page);
    const detailOf = async (number) => {
      await saleRow(history, number).click();
      const detail = dialog(page, `Invoice ${number}`);
      await detail.waitFor();
      return detail;
    };
    const totals = (detail) => detail.locator('.sale-detail__totals').locator('dt, dd').allInnerTexts();

    let detail = await detailOf('INV-1');
    assert.deepEqual(await totals(detail), ['Subtotal', '₹450.00', 'Total', '₹450.00', 'Received', '₹400.00', 'Due', '₹50.00']);
    assert.deepEqual(await detail.locator('tbody td').allInnerTexts(), ['1', '☕ Tea\nT-1', '2', '₹225.00', '₹450.00']);
    assert.equal(await detail.getByRole('button', { name: 'Delivery Note' }).count(), 0);
    assert.equal(await detail.getByRole('region', { name: 'Customer' }).count(), 0);
    await detail.getByRole('button', { name: 'Close invoice details' }).click();
    await detail.waitFor({ state: 'detached' });
    await history.waitFor();

    detail = await detailOf('INV-2');
    assert.deepEqual(await totals(detail), ['Subtotal', '₹450.00', 'Total', '₹450.00', 'Received', '₹500.00', 'Change', '₹50.00']);
    assert.deepEqual(await detail.getByRole('region', { name: 'Customer' }).locator('p').allInnerTexts(), [
      'Asha',
      '9876543210',
      'MG Road',
    ]);
    await detail.getByText('Delivery: 03/02/2025').waitFor();
    await detail.getByText('Note: leave at gate').waitFor();
    await detail.getByRole('button', { name: 'Delivery Note' }).click();
    const preview = dialog(page, 'Delivery Note — INV-2');
    await preview.waitFor();
    await detail.waitFor({ state: 'detached' });
    await preview.getByRole('button', { name: 'Close preview' }).click();

    detail = await detailOf('INV-3');
    assert.deepEqual(await totals(detail), ['Subtotal', '₹100.50', 'Total', '₹100.50', 'PAY LATER · UNPAID', '₹100.50']);
    assert.equal(await detail.getByText('Edited', { exact: true }).getAttribute('title'), 'Edited 02/02/2025 09:30');
    await detail.getByRole('button', { name: 'Edit', exact: true }).click();
    await history.waitFor({ state: 'detached' });
    await page.getByText('Editing invoice: INV-3').waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('draws a long history a hundred rows at a time as the list scrolls', async () => {
    const { context, page, errors } = await openPos();
    // Stored as plain records in one go; the store takes them as they are.
    await page.evaluate((stored) => localStorage.setItem('tl_pos_transactions', JSON.stringify(stored)),
      Array.from({ length: 250 }, (_, i) => ({
        ...sale(`INV-${250 - i}`, { date: '01/02/2025' }),
        id: `sale-${i}`,
        created_at: '2025-02-01T06:00:00.000Z',
      })));
    await page.reload();
    await page.getByRole('button', { name: 'History (250)' }).waitFor();
    const history = await openHistory(page);
    const rows = history.getByRole('list', { name: 'Sales' }).locator('li');
    assert.equal(await rows.count(), 100);
    for (const drawn of [200, 250]) {
      await rows.last().scrollIntoViewIfNeeded();
      await eventually(async () => (await rows.count()) === drawn, { message: `${drawn} rows` });
    }
    assert.equal(await rows.last().locator('.history-dialog__number').textContent(), 'INV-1');
    await history.getByRole('button', { name: 'summary' }).click();
    await history.getByText('₹1,12,500.00').first().waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('exports every sale as CSV and as a workbook that reads back', async () => {
    const { context, page, errors } = await openPos();
    await seedSales(page);
    await page.clock.setFixedTime(new Date('2025-02-02T06:00:00Z'));
    const history = await openHistory(page);

    const csv = await downloadOf(page, () => history.getByRole('button', { name: 'CSV', exact: true }).click());
    assert.equal(csv.name, 'pos-transactions-2025-02-02.csv');
    const csvLines = csv.bytes.toString('utf8').split('\r\n');
    assert.equal(
      csvLines[0],
      `${BOM}Invoice #,Date,Time,Customer Name,Phone,Address,Items,Subtotal,Discount,Discount Reason,Tax,Total,Received,Balance,Payment Mode,Pay Later,Delivery Date,Edited,Notes`,
    );
    assert.deepEqual(csvLines.slice(1), [
      'INV-3,01/02/2025,10:00:00,,,,1,100.5,0,,0,100.5,0,100.5,Pay Later,Yes,,Yes,',
      'INV-2,01/02/2025,10:00:00,Asha,9876543210,MG Road,1,450,0,,0,450,500,-50,UPI,No,03/02/2025,No,leave at gate',
      'INV-1,31/01/2025,10:00:00,,,,2,450,0,,0,450,400,50,Cash,No,,No,',
    ]);

    const xlsx = await downloadOf(page, () => history.getByRole('button', { name: 'Excel', exact: true }).click());
    assert.equal(xlsx.name, 'pos-transactions-2025-02-02.xlsx');
    const sheets = await workbookSheets(xlsx);
    assert.deepEqual(Object.keys(sheets), ['Transactions', 'Line Items']);
    // The same columns and figures as the CSV, its days as real dates.
    assert.deepEqual(sheets.Transactions[2], [
      'INV-2', '2025-02-01', '10:00:00', 'Asha', '9876543210', 'MG Road', 1, 450, 0, '', 0, 450, 500, -50, 'UPI', 'No', '2025-02-03', 'No', 'leave at gate',
    ]);
    assert.deepEqual(sheets['Line Items'].slice(1), [
      ['INV-3', '2025-02-01', 'Tea', 'product', '', 1, 100.5, 100.5],
      ['INV-2', '2025-02-01', 'Tea', 'product', '', 1, 450, 450],
      ['INV-1', '2025-01-31', 'Tea', 'product', 'T-1', 2, 225, 450],
    ]);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('print preview', () => {
  const frameSize = (preview) =>
    preview.locator('iframe[title="receipt-preview"]').evaluate((frame) => ({
      width: Math.round(frame.getBoundingClientRect().width),
      height: Math.round(frame.getBoundingClientRect().height),
      sheetMinHeight: getComputedStyle(frame.parentElement).minHeight,
      // Nothing of the document may lie beyond the sheet's right edge.
      fits: frame.contentDocument.documentElement.scrollWidth <= frame.contentDocument.documentElement.clientWidth,
    }));

  test('switches paper, sizes the sheet 3.5 px per millimetre and starts on thermal each time', async () => {
    const { context, page, errors } = await openPos();
    await seedSales(page);
    const history = await openHistory(page);
    await saleRow(history, 'INV-1').click();
    await dialog(page, 'Invoice INV-1').getByRole('button', { name: 'Preview & Print' }).click();
    const preview = dialog(page, 'Invoice — INV-1');
    await preview.waitFor();
    assert.equal(await page.evaluate(() => document.activeElement?.textContent), 'Print Now');
    await preview.getByText('Preview is approximate — actual output respects your printer driver.').waitFor();
    await preview.getByText('Close to print later — open the bookings or history list anytime to reprint.').waitFor();
    assert.equal(await preview.getByRole('button', { name: 'Close preview' }).getAttribute('title'), 'Close (print later)');

    const paper = preview.getByRole('group', { name: 'Paper' });
    const pressed = () =>
      paper.getByRole('button').evaluateAll((buttons) => buttons.map((b) => [b.textContent, b.getAttribute('aria-pressed')]));
    assert.deepEqual(await pressed(), [
      ['Thermal 62mm', 'true'],
      ['A5 (148×210mm)', 'false'],
      ['A4 (210×297mm)', 'false'],
    ]);
    const cases = [
      { label: 'A4 (210×297mm)', width: 735, height: 1120, sheetMinHeight: '1039.5px', fits: true, marker: 'TAX INVOICE' },
      { label: 'A5 (148×210mm)', width: 518, height: 1120, sheetMinHeight: '735px', fits: true, marker: 'TAX INVOICE' },
      { label: 'Thermal 62mm', width: 217, height: 1120, sheetMinHeight: '700px', fits: true, marker: 'Invoice#' },
    ];
    for (const { label, marker, ...size } of cases) {
      await paper.getByRole('button', { name: label }).click();
      assert.deepEqual(await frameSize(preview), size, label);
      const frame = preview.frameLocator('iframe[title="receipt-preview"]');
      await frame.getByText(marker, { exact: true }).first().waitFor();
    }

    await paper.getByRole('button', { name: 'A4 (210×297mm)' }).click();
    await preview.getByRole('button', { name: 'Close (Print Later)' }).click();
    await preview.waitFor({ state: 'detached' });
    await saleRow(history, 'INV-2').click();
    await dialog(page, 'Invoice INV-2').getByRole('button', { name: 'Preview & Print' }).click();
    const again = dialog(page, 'Invoice — INV-2');
    await again.waitFor();
    assert.equal(await again.getByRole('button', { name: 'Thermal 62mm' }).getAttribute('aria-pressed'), 'true');
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('prints from one hidden off-screen frame, and from a new window when the frame refuses', async () => {
    const { context, page, errors } = await openPos();
    await seedSales(page);
    const history = await openHistory(page);
    await saleRow(history, 'INV-1').click();
    await dialog(page, 'Invoice INV-1').getByRole('button', { name: 'Preview & Print' }).click();
    const preview = dialog(page, 'Invoice — INV-1');
    await preview.getByRole('button', { name: 'A4 (210×297mm)' }).click();

    const printFrames = () =>
      page.evaluate(() =>
        [...document.querySelectorAll('iframe')]
          .filter((frame) => frame.id === '__tl_preview_print__')
          .map((frame) => ({
            position: frame.style.position,
            left: frame.style.left,
            width: frame.style.width,
            height: frame.style.height,
            borderWidth: frame.style.borderWidth,
            title: frame.contentDocument?.title,
          })),
      );
    await preview.getByRole('button', { name: 'Print Now' }).click();
    await preview.getByRole('button', { name: 'Print Now' }).click();
    await page.waitForTimeout(400);
    assert.equal(context.pages().length, 1, 'the replaced frame opened no window');
    assert.deepEqual(await printFrames(), [
      { position: 'fixed', left: '-10000px', width: '210mm', height: '297mm', borderWidth: '0px', title: 'TAX INVOICE INV-1' },
    ]);
    // The preview stays; the frame goes once printing is over.
    await preview.waitFor();
    await page.evaluate(() =>
      document.getElementById('__tl_preview_print__').contentWindow.dispatchEvent(new Event('afterprint')),
    );
    assert.deepEqual(await printFrames(), []);

    // A frame whose print call fails hands the document to a new window instead.
    const popupPromise = context.waitForEvent('page');
    await preview.getByRole('button', { name: 'Print Now' }).click();
    await page.evaluate(() => {
      document.getElementById('__tl_preview_print__').contentWindow.print = () => {
        throw new Error('printing refused');
      };
    });
    const popup = await popupPromise;
    await eventually(async () => (await popup.title()) === 'TAX INVOICE INV-1', { message: 'the document in the new window' });
    assert.deepEqual(await printFrames(), []);
    assert.deepEqual(errors, []);
    await context.close();
  });
});

describe('saved bookings', () => {
  async function openBookings(page) {
    await page.getByRole('button', { name: /^Bookings \(/ }).click();
    const list = dialog(page, 'Saved Bookings');
    await list.waitFor();
    return list;
  }

  async function seedBookings(page) {
    await seed(page, '2025-03-05T10:00:00Z', 'addBooking', {
      booking: {
        name: 'Table 5',
        items: [line('Tea', 59.5, 2)],
        customer: { name: 'Asha', phone: '9876543210', address: '' },
        payment_mode: 'Cash',
        received: 0,
        delivery_date: '2025-03-09',
        notes: 'window seat',
      },
    });
    await seed(page, '2025-03-05T11:00:00Z', 'addBooking', {
      booking: {
        name: 'Counter',
        items: [line('Cake', 120, 1)],
        customer: { name: '', phone: '', address: '' },
        payment_mode: 'UPI',
        received: 0,
        notes: '',
      },
    });
  }

  test('lists bookings, loads one into the cart and marks it, prints its receipt', async () => {
    const { context, page, errors } = await openPos();
    let list = await openBookings(page);
    await list.getByText('No bookings yet').waitFor();
    await list.getByText('Save your current cart with the Booking button to resume billing later.').waitFor();
    assert.equal(await list.getByRole('button', { name: 'CSV' }).isDisabled(), true);
    await list.getByRole('button', { name: 'Close bookings list' }).click();

    await seedBookings(page);
    list = await openBookings(page);
    await list.getByText('Click to load · Press Print on any row to (re-)print').waitFor();
    const rows = () =>
      list.locator('li').evaluateAll((items) =>
        items.map((item) => item.querySelector('.bookings-list__load').innerText.split('\n').filter(Boolean)),
      );
    assert.deepEqual(await rows(), [
      ['Counter', 'BKG-20250305-0002', '05/03/2025 16:30', '₹120.00', '1 item'],
      ['Table 5', 'BKG-20250305-0001', '05/03/2025 15:30 · Asha · 🚚 09/03/2025 · window seat', '₹119.00', '2 items'],
    ]);
    assert.equal(
      await list.getByRole('button', { name: 'Print booking Table 5' }).getAttribute('title'),
      'Print this booking now (opens preview)',
    );

    await list.locator('li').filter({ hasText: 'Table 5' }).locator('.bookings-list__load').click();
    await list.waitFor({ state: 'detached' });
    await page.getByText('Editing booking: Table 5').waitFor();
    list = await openBookings(page);
    assert.deepEqual((await rows())[1].slice(0, 3), ['Table 5', 'BKG-20250305-0001', 'In Cart']);

    await list.getByRole('button', { name: 'Print booking Counter' }).click();
    const preview = dialog(page, 'Booking Receipt — BKG-20250305-0002');
    await preview.waitFor();
    await preview.frameLocator('iframe').getByText('BOOKING · NOT YET BILLED').waitFor();
    await page.getByText('Editing booking: Counter').waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('deletes only after confirmation, and exports the bookings as CSV', async () => {
    const { context, page, errors } = await openPos({ answerAlerts: false });
    await seedBookings(page);
    await page.clock.setFixedTime(new Date('2025-03-06T06:00:00Z'));
    const list = await openBookings(page);

    const csv = await downloadOf(page, () => list.getByRole('button', { name: 'CSV' }).click());
    assert.equal(csv.name, 'pos-bookings-2025-03-06.csv');
    assert.deepEqual(csv.bytes.toString('utf8').split('\r\n'), [
      `${BOM}Booking #,Name,Created,Updated,Customer Name,Phone,Address,Items,Total,Payment Mode,Received,Notes`,
      'BKG-20250305-0002,Counter,05/03/2025 16:30,05/03/2025 16:30,,,,1,120,UPI,0,',
      'BKG-20250305-0001,Table 5,05/03/2025 15:30,05/03/2025 15:30,Asha,9876543210,,2,119,Cash,0,window seat',
    ]);

    // Asked in the application's own dialog: Escape keeps the booking (and the list open),
    // the Delete button removes it.
    const question = page.getByRole('dialog', { name: 'Delete booking' });
    await list.getByRole('button', { name: 'Delete booking Counter' }).click();
    await question.getByText('Delete the booking "Counter"?').waitFor();
    await page.keyboard.press('Escape');
    await question.waitFor({ state: 'detached' });
    assert.equal(await list.isVisible(), true);
    assert.equal(await list.locator('li').count(), 2);
    await list.getByRole('button', { name: 'Delete booking Counter' }).click();
    await question.getByRole('button', { name: 'Delete', exact: true }).click();
    await eventually(async () => (await list.locator('li').count()) === 1, { message: 'the row to go' });
    const stored = await page.evaluate(() => window.tallyhallCall('getBookings').map((b) => b.name));
    assert.deepEqual(stored, ['Table 5']);
    await page.getByRole('button', { name: 'Bookings (1)' }).waitFor();
    assert.deepEqual(errors, []);
    await context.close();
  });
});
