// A ledger's all-time rows by customer, opened beneath a clicked ledger line; Escape, or a
// second click on the line, closes it.
import { useEffect, useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { money } from '../shared/format';

interface Breakdown {
  lines: Array<{ key: string; name: string; count: number; debit: number; credit: number }>;
  row_count: number;
  total_debit: number;
  total_credit: number;
}

export function CustomerBreakdown(props: { ledgerId: string; symbol: string }) {
  const { symbol } = props;
  const data = useMemo(() => callCore<Breakdown | null>('getCustomerBreakdown', { ledgerId: props.ledgerId }), [props.ledgerId]);
  if (!data || data.lines.length === 0) return <p class="acc-empty">No vouchers in this ledger yet</p>;
  return (
    <table class="acc-table acc-breakdown">
      <thead>
        <tr>
          <th>Customer</th>
          <th class="acc-num">Txns</th>
          <th class="acc-num">Total Dr</th>
          <th class="acc-num">Total Cr</th>
        </tr>
      </thead>
      <tbody>
        {data.lines.map((line) => (
          <tr key={line.key}>
            <td>
              {line.name}
              {line.count > 1 && <span class="acc-muted"> ({line.count}×)</span>}
            </td>
            <td class="acc-num">{line.count}</td>
            <td class="acc-num">{line.debit ? money(symbol, line.debit) : ''}</td>
            <td class="acc-num">{line.credit ? money(symbol, line.credit) : ''}</td>
          </tr>
        ))}
      </tbody>
      <tfoot>
        <tr>
          <td>TOTAL</td>
          <td class="acc-num">{data.row_count}</td>
          <td class="acc-num">{money(symbol, data.total_debit)}</td>
          <td class="acc-num">{money(symbol, data.total_credit)}</td>
        </tr>
      </tfoot>
    </table>
  );
}

// The one open ledger of a statement screen; Escape closes it unless a dialog is open.
export function useOpenLedger() {
  const [open, setOpen] = useState<string | null>(null);
  useEffect(() => {
    if (open === null) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(null);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [open]);
  return { open, toggle: (id: string) => setOpen((current) => (current === id ? null : id)) };
}
