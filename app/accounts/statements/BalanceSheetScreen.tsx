// The balance sheet as of a date: liabilities and equity with the retained result against
// the assets, and the balance check.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { ExportButtons } from '../shared/ExportButtons';
import { money } from '../shared/format';
import type { StatementSection } from '../shared/records';
import { useOpenLedger } from './CustomerBreakdown';
import { SectionList } from './SectionsPanel';
import { balanceSheetDrawing, balanceSheetSheets } from './statementDocuments';

function localToday(): string {
  const now = new Date();
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

export function BalanceSheetScreen(props: { symbol: string }) {
  const { symbol } = props;
  const [asOf, setAsOf] = useState(localToday);
  const sheet = useMemo(() => callCore('getBalanceSheet', { asOf }), [asOf]);
  const opened = useOpenLedger();
  const { balanced, difference } = sheet;
  const subList = (title: string, sections: StatementSection[]) =>
    sections.length > 0 && (
      <div class="acc-sublist">
        <h4>{title}</h4>
        <SectionList sections={sections} symbol={symbol} opened={opened} />
      </div>
    );
  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Balance Sheet</h2>
          <p class={balanced ? 'acc-ok' : 'acc-bad'}>{balanced ? 'Balanced' : `Diff ${money(symbol, difference)}`}</p>
        </div>
      </header>
      <div class="acc-filters">
        <label class="acc-inline-field">
          As of <input type="date" aria-label="As of date" value={asOf} onInput={(event) => setAsOf(event.currentTarget.value)} />
        </label>
        <ExportButtons
          what="balance-sheet"
          range={{ to: asOf }}
          drawing={() => balanceSheetDrawing(sheet, asOf, symbol)}
          sheets={() => balanceSheetSheets(sheet, asOf)}
        />
      </div>
      <p class="acc-muted">Click any ledger row to expand its voucher history.</p>
      <div class="acc-columns">
        <section class="acc-panel" aria-label="Liabilities & Equity">
          <header class="acc-panel__head">
            <h3>Liabilities & Equity</h3>
            <strong>{money(symbol, sheet.total_right)}</strong>
          </header>
          {subList('Liabilities', sheet.liabilities)}
          {subList('Equity', sheet.equity)}
          <div class="acc-section__head">
            <span>{sheet.retained_pl >= 0 ? 'Retained Profit' : 'Retained Loss'}</span>
            <span class="acc-amount">{money(symbol, Math.abs(sheet.retained_pl))}</span>
          </div>
        </section>
        <section class="acc-panel" aria-label="Assets">
          <header class="acc-panel__head">
            <h3>Assets</h3>
            <strong>{money(symbol, sheet.total_left)}</strong>
          </header>
          {sheet.assets.length === 0 ? <p class="acc-empty">No balances yet.</p> : subList('Assets', sheet.assets)}
        </section>
      </div>
      <div class="acc-summary">
        <strong>Balance check</strong>
        <span>{balanced ? 'Books balance ✓' : `Out of balance by ${money(symbol, difference)}`}</span>
        <span>Assets: {money(symbol, sheet.total_left)}</span>
        <span>Liab + Equity + P&L: {money(symbol, sheet.total_right)}</span>
      </div>
    </section>
  );
}
