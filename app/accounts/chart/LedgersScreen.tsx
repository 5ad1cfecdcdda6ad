// The ledgers with their all-time figures: filters, forms, deletion and exports.
import { useMemo, useState } from 'preact/hooks';
import { confirmInApp, noticeInApp } from '../../lib/ask/askDialog';
import { callCore } from '../../lib/core';
import { refusalOf } from '../../lib/core/storeRefusal';
import { FormDialog } from '../shared/Dialog';
import { money } from '../shared/format';
import type { Group, Ledger, Side } from '../shared/records';
import { RowActions } from '../shared/RowActions';
import { ChartExports } from './ChartExports';
import { ledgersDrawing } from './chartDocuments';
import { NATURES } from './GroupsScreen';

interface LedgerFields {
  name: string;
  group_id: string;
  opening_balance: string;
  opening_type: Side;
  party_phone: string;
  party_address: string;
  notes: string;
}

function LedgerForm(props: { ledger?: Ledger; groups: Group[]; onClose: () => void; onSaved: () => void }) {
  const { ledger, groups } = props;
  const [fields, setFields] = useState<LedgerFields>({
    name: ledger?.name ?? '',
    group_id: ledger?.group_id ?? groups[0]?.id ?? '',
    opening_balance: String(ledger?.opening_balance ?? 0),
    opening_type: ledger?.opening_type ?? 'debit',
    party_phone: ledger?.party_phone ?? '',
    party_address: ledger?.party_address ?? '',
    notes: ledger?.notes ?? '',
  });
  const [error, setError] = useState('');
  const natureLabel = (nature: string) => NATURES.find(([value]) => value === nature)?.[1] ?? nature;
  // The core refuses a ledger without a name or a group, and says so.
  const save = () => {
    const opening = Number(fields.opening_balance);
    const record = {
      ...fields,
      name: fields.name.trim(),
      opening_balance: Number.isNaN(opening) ? 0 : Math.abs(opening),
    };
    const answer = ledger ? callCore('updateLedger', { id: ledger.id, patch: record }) : callCore('addLedger', { ledger: record });
    const refusal = refusalOf(answer);
    if (refusal) return setError(refusal);
    props.onSaved();
  };
  const text = (name: keyof LedgerFields) => ({
    value: fields[name],
    onInput: (event: { currentTarget: { value: string } }) => setFields({ ...fields, [name]: event.currentTarget.value }),
  });
  return (
    <FormDialog title={ledger ? 'Edit Ledger' : 'New Ledger'} error={error} onSave={save} onClose={props.onClose}>
      <label class="field">
        <span class="field__label">
          Name <span class="required-mark">*</span>
        </span>
        <input type="text" placeholder="e.g. HDFC Bank, Acme Traders" {...text('name')} />
      </label>
      <label class="field">
        <span class="field__label">
          Group <span class="required-mark">*</span>
        </span>
        <select value={fields.group_id} onChange={(event) => setFields({ ...fields, group_id: event.currentTarget.value })}>
          {groups.map((g) => (
            <option key={g.id} value={g.id}>
              {g.name} ({natureLabel(g.nature)})
            </option>
          ))}
        </select>
      </label>
      <div class="acc-form__row">
        <label class="field">
          <span class="field__label">Opening Balance</span>
          <input type="number" min="0" step="0.01" {...text('opening_balance')} />
        </label>
        <div class="field">
          <span class="field__label">Side</span>
          <div class="segmented" role="group" aria-label="Side">
            {(
              [
                ['debit', 'Dr'],
                ['credit', 'Cr'],
              ] as const
            ).map(([side, label]) => (
              <button
                key={side}
                type="button"
                class="segmented__option"
                aria-pressed={fields.opening_type === side}
                onClick={() => setFields({ ...fields, opening_type: side })}
              >
                {label}
              </button>
            ))}
          </div>
        </div>
      </div>
      <label class="field">
        <span class="field__label">Phone (party)</span>
        <input type="tel" {...text('party_phone')} />
      </label>
      <label class="field">
        <span class="field__label">Address (party)</span>
        <input type="text" {...text('party_address')} />
      </label>
      <label class="field">
        <span class="field__label">Notes</span>
        <textarea rows={2} {...text('notes')} />
      </label>
    </FormDialog>
  );
}

const closingText = (symbol: string, net: number, side: string) => (side === '' ? '—' : `${money(symbol, Math.abs(net))} ${side}`);

export function LedgersScreen(props: { symbol: string }) {
  const { symbol } = props;
  const [search, setSearch] = useState('');
  const [groupId, setGroupId] = useState('');
  const [version, setVersion] = useState(0);
  const [form, setForm] = useState<{ ledger?: Ledger } | null>(null);
  const reload = () => setVersion((n) => n + 1);
  const remove = async (ledger: Ledger) => {
    const sure = await confirmInApp({
      title: 'Delete ledger?',
      message: `Permanently delete "${ledger.name}"? This cannot be undone. Any voucher entries referencing this ledger will be affected.`,
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!sure) return;
    const answer = callCore('deleteLedger', { id: ledger.id });
    if (!answer.ok) await noticeInApp('Ledger not deleted', answer.reason ?? 'The ledger could not be deleted.');
    reload();
  };
  const data = useMemo(
    () => callCore('getShownLedgers', { search, groupId }),
    [search, groupId, version],
  );
  const groups = useMemo(() => callCore('getGroups'), [version]);
  const exportRows = () => callCore('getLedgerExportRows', { search, groupId });
  const shown = data.ledgers;

  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Ledgers</h2>
          <p class="acc-subline">
            {shown.length} of {data.total} ledger{data.total === 1 ? '' : 's'}
          </p>
        </div>
        <div class="acc-actions">
          {shown.length > 0 && (
            <ChartExports stem="ledgers" sheet="Ledgers" rows={exportRows} drawing={(rows) => ledgersDrawing(rows, symbol)} />
          )}
          <button type="button" class="button button--primary" onClick={() => setForm({})}>
            New Ledger
          </button>
        </div>
      </header>
      <div class="acc-filters">
        <input type="search" placeholder="Search ledgers…" aria-label="Search ledgers" value={search} onInput={(event) => setSearch(event.currentTarget.value)} />
        <select aria-label="Group" value={groupId} onChange={(event) => setGroupId(event.currentTarget.value)}>
          <option value="">All groups</option>
          {groups.map((g) => (
            <option key={g.id} value={g.id}>
              {g.name}
            </option>
          ))}
        </select>
      </div>
      {shown.length === 0 ? (
        <p class="acc-empty">No ledgers match.</p>
      ) : (
        <table class="acc-table acc-table--ledgers">
          <thead>
            <tr>
              <th>Ledger</th>
              <th>Group</th>
              <th class="acc-num">Opening</th>
              <th class="acc-num">Debit Total</th>
              <th class="acc-num">Credit Total</th>
              <th class="acc-num">Closing</th>
              <th />
            </tr>
          </thead>
          <tbody>
            {shown.map(({ ledger, group_name, debit, credit, net, side }) => (
              <tr key={ledger.id}>
                <td data-label="Ledger">
                  {ledger.name} {ledger.is_default && <span class="acc-tag">DEF</span>}
                </td>
                <td data-label="Group">{group_name || '—'}</td>
                <td data-label="Opening" class="acc-num">
                  {ledger.opening_balance
                    ? `${money(symbol, ledger.opening_balance)} ${ledger.opening_type === 'debit' ? 'Dr' : 'Cr'}`
                    : '—'}
                </td>
                <td data-label="Debit" class="acc-num">
                  {money(symbol, debit)}
                </td>
                <td data-label="Credit" class="acc-num">
                  {money(symbol, credit)}
                </td>
                <td data-label="Closing" class="acc-num">
                  {closingText(symbol, net, side)}
                </td>
                <td class="acc-row-actions">
                  <RowActions name={ledger.name} onEdit={() => setForm({ ledger })} onDelete={ledger.is_default ? undefined : () => void remove(ledger)} />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
      {form && (
        <LedgerForm
          ledger={form.ledger}
          groups={groups}
          onClose={() => setForm(null)}
          onSaved={() => {
            setForm(null);
            reload();
          }}
        />
      )}
    </section>
  );
}
