// The WebAssembly core under Node with the page's own adapters over in-memory storage: the
// same book as statements_book.h, then each statement timed through the core's invoke.
import { loadCore } from '../../tests/wasm/loadCore.mjs';

function isoDate(days) {
  const d = new Date(Date.UTC(2024, 3, 1 + days));
  return d.toISOString().slice(0, 10);
}

function benchVouchers(count) {
  const entry = (ledger_id, amount, type) => ({ ledger_id, amount, type });
  const vouchers = [];
  for (let i = count - 1; i >= 0; i -= 1) {
    const date = isoDate(i % 405);
    const net = 100 + (i % 97) * 3.5;
    const tax = net * 0.18;
    let type = 'sales';
    let entries;
    switch (i % 4) {
      case 0: entries = [entry('led-cash', net + tax, 'debit'), entry('led-sales', net, 'credit'), entry('led-gst-output', tax, 'credit')]; break;
      case 1: entries = [entry('led-upi-bank', net + tax, 'debit'), entry('led-service-income', net, 'credit'), entry('led-gst-output', tax, 'credit')]; break;
      case 2: entries = [entry('led-debtors-default', net, 'debit'), entry('led-sales', net, 'credit')]; break;
      default: type = 'journal'; entries = [entry('led-cogs', net / 2, 'debit'), entry('led-stock', net / 2, 'credit')];
    }
    const number = `POS-INV-${String(i).padStart(5, '0')}`;
    const id = `00000000-0000-4000-8000-${String(i).padStart(12, '0')}`;
    vouchers.push({ id, type, number, date, narration: `POS ${number} — Customer ${i % 50}`, entries,
                    source: 'pos', source_ref: id, created_at: `${date}T06:30:00.000Z` });
  }
  return vouchers;
}

// The book is written by one core and read by a fresh one over the same storage, as after a
// restart: the first call pays for decrypting and parsing the stored list.
const writer = await loadCore();
await writer.call('seedDefaultsIfNeeded');
const count = 20000;
await writer.call('saveVouchers', { vouchers: benchVouchers(count) });
const core = await loadCore({ storage: writer.storage });
console.log(`vouchers: ${count}`);

const calls = [
  ['getTrialBalance', { range: { from: '2025-04-01', to: '2025-05-10' } }],
  ['getProfitAndLoss', { range: { from: '2025-04-01', to: '2025-05-10' } }],
  ['getBalanceSheet', { asOf: '2025-05-10' }],
  ['getDayBook', { range: { from: '2025-04-01', to: '2025-05-10' } }],
  ['getLedgerStatement', { ledgerId: 'led-cash', range: {} }],
];
for (const [operation, args] of calls) {
  const runs = 5;
  let best = Infinity;
  let first = 0;
  for (let run = 0; run < runs; run += 1) {
    const start = performance.now();
    await core.call(operation, args);
    const took = performance.now() - start;
    best = Math.min(best, took);
    if (run === 0) first = took;
  }
  console.log(`wasm    ${operation.padEnd(20)} first ${first.toFixed(1).padStart(7)} ms, best of ${runs}: ${best.toFixed(1).padStart(7)} ms`);
}

// What a screen pays right after the till posts a sale: the posting itself rewrites the
// whole list, and the next statement reads the new stored text.
const posting = { voucher: { type: 'journal', date: '2025-05-10', narration: 'bench', source: 'manual',
                             entries: [{ ledger_id: 'led-cash', amount: 10, type: 'debit' },
                                       { ledger_id: 'led-sales', amount: 10, type: 'credit' }] } };
for (let run = 0; run < 3; run += 1) {
  let start = performance.now();
  await core.call('addVoucher', posting);
  const added = performance.now() - start;
  start = performance.now();
  await core.call('getTrialBalance', calls[0][1]);
  const after = performance.now() - start;
  console.log(`wasm    addVoucher ${added.toFixed(1).padStart(7)} ms, then getTrialBalance ${after.toFixed(1).padStart(7)} ms`);
}
