// Time and size of the exports the WebAssembly core writes, measured in Node through the
// same adapters the pages use: a 10,000-row CSV, a 10,000-row two-sheet workbook and a
// 50-page PDF. Prints one line per file.
import { performance } from 'node:perf_hooks';
import { loadCore } from '../../tests/wasm/loadCore.mjs';

const core = await loadCore();
const ROWS = 10_000;
const RUNS = 5;

function transactionRows(count) {
  const rows = [['Invoice #', 'Date', 'Customer', 'Phone', 'Items', 'Subtotal', 'Tax', 'Total', 'Payment']];
  for (let i = 1; i <= count; i++) {
    const subtotal = Math.round(i * 137.35) / 100;
    rows.push([
      `INV-2025-${String(i).padStart(5, '0')}`,
      `2025-03-${String((i % 28) + 1).padStart(2, '0')} 10:${String(i % 60).padStart(2, '0')}`,
      i % 7 === 0 ? '' : `Customer ${i % 500}, "regular"`,
      `98${String(i).padStart(8, '0')}`,
      (i % 9) + 1,
      subtotal,
      Math.round(subtotal * 18) / 100,
      Math.round(subtotal * 118) / 100,
      i % 3 === 0 ? 'upi' : 'cash',
    ]);
  }
  return rows;
}

function reportDrawing(pages) {
  const commands = [{ op: 'text', text: 'Billing Report', x: 105, y: 20, size: 20, bold: true, color: 30, align: 'center' }];
  let y = 40;
  let page = 1;
  for (let i = 1; page <= pages; i++) {
    if (y > 265) {
      if (page === pages) break;
      commands.push({ op: 'page' });
      page += 1;
      y = 20;
    }
    commands.push(
      { op: 'rect', x: 14, y: y - 3.5, width: 182, height: 6.5, color: 248 },
      { op: 'text', text: `INV-${i}`, x: 14, y, size: 8.5, bold: true, color: 60 },
      { op: 'text', text: 'Customer name', x: 108, y, size: 8.5, color: 60 },
      { op: 'text', text: `Rs.${(i * 12.5).toFixed(2)}`, x: 196, y, size: 8.5, color: 60, align: 'right' },
      { op: 'text', text: 'Narration that is long enough to wrap over two lines of the register', x: 16, y: y + 4.5, size: 7.5, color: 120, maxWidth: 80, lineHeight: 4 },
    );
    y += 14;
  }
  return { title: 'Billing Report', commands };
}

function measure(label, build) {
  build(); // warm-up
  let best = Infinity;
  let result;
  for (let run = 0; run < RUNS; run++) {
    const start = performance.now();
    result = build();
    best = Math.min(best, performance.now() - start);
  }
  const bytes = Buffer.from(result.base64, 'base64').length;
  console.log(`${label.padEnd(34)} ${best.toFixed(1).padStart(8)} ms  ${(bytes / 1024).toFixed(1).padStart(9)} KiB`);
}

const rows = transactionRows(ROWS);
const lineItems = rows.map((row, i) => (i === 0 ? ['Invoice #', 'Item', 'Qty', 'Amount'] : [row[0], 'Masala tea', 2, row[7]]));
const drawing = reportDrawing(50);

console.log(`files benchmark (WebAssembly core in Node ${process.version}, best of ${RUNS})`);
measure(`CSV, ${ROWS} rows`, () => core.call('buildCsv', { fileName: 'b.csv', rows }));
measure(`XLSX, 2 sheets x ${ROWS} rows`, () =>
  core.call('buildWorkbook', { fileName: 'b.xlsx', sheets: [{ name: 'Transactions', rows }, { name: 'Line Items', rows: lineItems }] }),
);
measure('PDF, 50 pages', () => core.call('buildPdf', { fileName: 'b.pdf', drawing }));
