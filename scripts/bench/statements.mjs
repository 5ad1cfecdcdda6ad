// The WebAssembly core under Node with the page's own adapters over in-memory storage: the
// same book as statements_book.h, then each statement timed through the core's invoke.
import { loadCore } from '../../tests/wasm/loadCore.mjs';
import { benchVouchers } from './bench_vouchers.mjs';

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
