// The book the accounting benchmarks measure: `count` vouchers in stored order (newest first)
// spread over 405 days from 1 April 2024, as the till posts them: cash and UPI sales with
// GST, credit sales, and cost-of-goods journals. The same book as statements_book.h.

function isoDate(days) {
  const d = new Date(Date.UTC(2024, 3, 1 + days));
  return d.toISOString().slice(0, 10);
}

export function benchVouchers(count) {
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
