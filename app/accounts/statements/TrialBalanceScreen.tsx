// The trial balance by group as the core groups and sums it, with each ledger's customer breakdown a click away.
import { Fragment } from 'preact';
import { useMemo } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { DebitCreditHead } from '../shared/DebitCreditHead';
import { ExportButtons } from '../shared/ExportButtons';
import { money } from '../shared/format';
import { PeriodPicker, usePeriod } from '../shared/PeriodPicker';
import { CustomerBreakdown, useOpenLedger } from './CustomerBreakdown';
import { trialDrawing, trialSheets } from './statementDocuments';

export function TrialBalanceScreen(props: { symbol: string }) {
  const { symbol } = props;
  const period = usePeriod();
  const trial = useMemo(() => callCore('getTrialBalance', { range: period.choice.range }), [period.choice]);
  const opened = useOpenLedger();
  const cell = (amount: number) => (amount ? money(symbol, amount) : '');

  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Trial Balance</h2>
          <p class={trial.balanced ? 'acc-ok' : 'acc-bad'}>
            {trial.balanced ? 'Balanced' : `Unbalanced — Diff ${money(symbol, trial.difference)}`}
          </p>
        </div>
      </header>
      <div class="acc-filters">
        <PeriodPicker state={period.state} onChange={period.setState} />
        {trial.rows.length > 0 && (
          <ExportButtons
            what="trial-balance"
            range={period.choice.range}
            drawing={() => trialDrawing(trial, period.choice, symbol)}
            sheets={() => trialSheets(trial, period.choice)}
          />
        )}
      </div>
      {trial.rows.length === 0 ? (
        <p class="acc-empty">No balances in this period.</p>
      ) : (
        <>
          <p class="acc-muted">Click any ledger row to expand its voucher history.</p>
          <table class="acc-table acc-table--statement" aria-label="Trial Balance">
            <DebitCreditHead />
            <tbody>
              {trial.groups.map((group) => (
                <Fragment key={group.name}>
                  <tr class="acc-row--group">
                    <td>{group.name}</td>
                    <td class="acc-num">{cell(group.debit)}</td>
                    <td class="acc-num">{cell(group.credit)}</td>
                  </tr>
                  {group.rows.map((row) => (
                    <Fragment key={row.ledger_id}>
                      <tr class="acc-row--ledger" aria-expanded={opened.open === row.ledger_id} onClick={() => opened.toggle(row.ledger_id)}>
                        <td>{row.ledger_name}</td>
                        <td class="acc-num">{cell(row.net_debit)}</td>
                        <td class="acc-num">{cell(row.net_credit)}</td>
                      </tr>
                      {opened.open === row.ledger_id && (
                        <tr>
                          <td colSpan={3}>
                            <CustomerBreakdown ledgerId={row.ledger_id} symbol={symbol} />
                          </td>
                        </tr>
                      )}
                    </Fragment>
                  ))}
                </Fragment>
              ))}
            </tbody>
            <tfoot>
              <tr>
                <td>TOTALS</td>
                <td class="acc-num">{money(symbol, trial.debit_total)}</td>
                <td class="acc-num">{money(symbol, trial.credit_total)}</td>
              </tr>
            </tfoot>
          </table>
        </>
      )}
    </section>
  );
}
