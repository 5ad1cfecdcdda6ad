// The profit and loss account and the trading account: income against expense over the
// period, with the result, its margin and the exports.
import { useMemo } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { ExportButtons } from '../shared/ExportButtons';
import { money } from '../shared/format';
import { PeriodPicker, usePeriod } from '../shared/PeriodPicker';
import { useOpenLedger } from './CustomerBreakdown';
import { SectionsPanel } from './SectionsPanel';
import { profitDrawing, profitSheets } from './statementDocuments';

// The core gives the margin, or null where there is no income to take it on.
const margin = (percent: number | null) => (percent === null ? '—' : `${percent.toFixed(1)}%`);

export function ProfitLossScreen(props: { symbol: string }) {
  const { symbol } = props;
  const period = usePeriod();
  const pl = useMemo(() => callCore('getProfitAndLoss', { range: period.choice.range }), [period.choice]);
  const opened = useOpenLedger();
  const word = pl.net_profit >= 0 ? 'Net Profit' : 'Net Loss';
  const words: [string, string] = ['Net Profit', 'Net Loss'];
  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Profit & Loss</h2>
          <p class="acc-subline">
            {word}: {money(symbol, Math.abs(pl.net_profit))}
          </p>
        </div>
      </header>
      <div class="acc-filters">
        <PeriodPicker state={period.state} onChange={period.setState} />
        {pl.income.length + pl.expense.length > 0 && (
          <ExportButtons
            what="profit-loss"
            range={period.choice.range}
            drawing={() =>
              profitDrawing(
                {
                  title: 'Profit & Loss Statement',
                  income: { title: 'INCOME', sections: pl.income, total: pl.income_total },
                  expense: { title: 'EXPENSE', sections: pl.expense, total: pl.expense_total },
                  result: pl.net_profit,
                  resultWords: ['NET PROFIT', 'NET LOSS'],
                },
                period.choice,
                symbol,
              )
            }
            sheets={() => profitSheets('P&L', 'Profit & Loss Statement', pl, pl.net_profit, words, period.choice)}
          />
        )}
      </div>
      <p class="acc-muted">Click any ledger to expand its voucher history.</p>
      <div class="acc-columns">
        <SectionsPanel title="Income" total={pl.income_total} sections={pl.income} empty="No income recorded yet." symbol={symbol} opened={opened} />
        <SectionsPanel title="Expense" total={pl.expense_total} sections={pl.expense} empty="No expenses recorded yet." symbol={symbol} opened={opened} />
      </div>
      <div class="acc-summary">
        <strong>
          {word} for {period.choice.label}: {money(symbol, Math.abs(pl.net_profit))}
        </strong>
        <span>Income: {money(symbol, pl.income_total)}</span>
        <span>Expense: {money(symbol, pl.expense_total)}</span>
        <span>Margin: {margin(pl.margin_percent)}</span>
      </div>
    </section>
  );
}

export function TradingScreen(props: { symbol: string }) {
  const { symbol } = props;
  const period = usePeriod();
  const t = useMemo(() => callCore('getTradingAccount', { range: period.choice.range }), [period.choice]);
  const opened = useOpenLedger();
  const word = t.gross_profit >= 0 ? 'Gross Profit' : 'Gross Loss';
  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Trading Account</h2>
          <p class="acc-subline">
            {word}: {money(symbol, Math.abs(t.gross_profit))}
          </p>
        </div>
      </header>
      <div class="acc-filters">
        <PeriodPicker state={period.state} onChange={period.setState} />
        {t.income.length + t.expense.length > 0 && (
          <ExportButtons
            busyState={false}
            what="trading-account"
            range={period.choice.range}
            drawing={() =>
              profitDrawing(
                {
                  title: 'Trading Account',
                  income: { title: 'INCOME (Sales + Direct Incomes)', sections: t.income, total: t.income_total },
                  expense: { title: 'EXPENSE (Purchases + Direct Expenses)', sections: t.expense, total: t.expense_total },
                  result: t.gross_profit,
                  resultWords: ['GROSS PROFIT', 'GROSS LOSS'],
                },
                period.choice,
                symbol,
              )
            }
            sheets={() =>
              profitSheets('Trading Account', 'Trading Account', t, t.gross_profit, ['Gross Profit', 'Gross Loss'], period.choice)
            }
          />
        )}
      </div>
      <div class="acc-columns">
        <SectionsPanel
          title="Dr — Cost (Purchases + Direct Expenses)"
          total={t.expense_total}
          sections={t.expense}
          empty="No activity in this period."
          symbol={symbol}
          opened={opened}
        />
        <SectionsPanel
          title="Cr — Revenue (Sales + Direct Incomes)"
          total={t.income_total}
          sections={t.income}
          empty="No activity in this period."
          symbol={symbol}
          opened={opened}
        />
      </div>
      <div class="acc-summary">
        <strong>
          {word} for {period.choice.label}: {money(symbol, Math.abs(t.gross_profit))}
        </strong>
        <span>Revenue: {money(symbol, t.income_total)}</span>
        <span>Cost: {money(symbol, t.expense_total)}</span>
        <span>GP Margin: {margin(t.margin_percent)}</span>
      </div>
    </section>
  );
}
