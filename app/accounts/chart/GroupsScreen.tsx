// The groups of the chart as a filtered tree, with their forms, deletion, resetting the chart
// and the chart's exports.
import { useMemo, useState } from 'preact/hooks';
import { confirmInApp, noticeInApp } from '../../lib/ask/askDialog';
import { callCore } from '../../lib/core';
import { refusalOf } from '../../lib/core/storeRefusal';
import { FormDialog } from '../shared/Dialog';
import { money } from '../shared/format';
import type { Group } from '../shared/records';
import { RowActions } from '../shared/RowActions';
import { ChartExports } from './ChartExports';
import { chartDrawing } from './chartDocuments';

export const NATURES: Array<[string, string]> = [
  ['asset', 'Asset'],
  ['liability', 'Liability'],
  ['income', 'Income'],
  ['expense', 'Expense'],
  ['equity', 'Equity'],
];

interface GroupFields {
  name: string;
  parent_id: string | null;
  nature: string;
  is_pl: boolean;
  notes: string;
}

function GroupForm(props: { group?: Group; groups: Group[]; onClose: () => void; onSaved: () => void }) {
  const { group } = props;
  const [fields, setFields] = useState<GroupFields>({
    name: group?.name ?? '',
    parent_id: group?.parent_id ?? null,
    nature: group?.nature ?? 'asset',
    is_pl: group?.is_pl ?? false,
    notes: group?.notes ?? '',
  });
  const [error, setError] = useState('');
  // The core refuses a group without a name, and says so.
  const save = () => {
    const record = { ...fields, name: fields.name.trim() };
    const answer = group ? callCore('updateGroup', { id: group.id, patch: record }) : callCore('addGroup', { group: record });
    const refusal = refusalOf(answer);
    if (refusal) {
      setError(refusal);
      return;
    }
    props.onSaved();
  };
  return (
    <FormDialog title={group ? 'Edit Group' : 'New Group'} error={error} onSave={save} onClose={props.onClose}>
      <label class="field">
        <span class="field__label">
          Name <span class="required-mark">*</span>
        </span>
        <input
          type="text"
          value={fields.name}
          placeholder="e.g. Office Expenses"
          onInput={(event) => setFields({ ...fields, name: event.currentTarget.value })}
        />
      </label>
      <label class="field">
        <span class="field__label">Parent Group</span>
        <select
          value={fields.parent_id ?? ''}
          onChange={(event) => setFields({ ...fields, parent_id: event.currentTarget.value || null })}
        >
          <option value="">— None (top-level) —</option>
          {props.groups
            .filter((g) => g.id !== group?.id)
            .map((g) => (
              <option key={g.id} value={g.id}>
                {g.name}
              </option>
            ))}
        </select>
      </label>
      <div class="field">
        <span class="field__label">
          Nature <span class="required-mark">*</span>
        </span>
        <div class="segmented" role="group" aria-label="Nature">
          {NATURES.map(([nature, label]) => (
            <button
              key={nature}
              type="button"
              class="segmented__option"
              aria-pressed={fields.nature === nature}
              onClick={() => setFields({ ...fields, nature })}
            >
              {label}
            </button>
          ))}
        </div>
      </div>
      <div class="field">
        <span class="field__label">Appears in Profit & Loss?</span>
        <label class="acc-switch">
          <input
            type="checkbox"
            checked={fields.is_pl}
            onChange={(event) => setFields({ ...fields, is_pl: event.currentTarget.checked })}
          />
          <span>Show in P&L statement (typically on for income/expense)</span>
        </label>
      </div>
      <label class="field">
        <span class="field__label">Notes</span>
        <textarea rows={2} value={fields.notes} onInput={(event) => setFields({ ...fields, notes: event.currentTarget.value })} />
      </label>
    </FormDialog>
  );
}

export function ChartGroups(props: { symbol: string }) {
  const { symbol } = props;
  const [search, setSearch] = useState('');
  const [nature, setNature] = useState('');
  const [scope, setScope] = useState('all');
  const [version, setVersion] = useState(0);
  const [form, setForm] = useState<{ group?: Group } | null>(null);
  const reload = () => setVersion((n) => n + 1);
  const tree = useMemo(
    () => callCore('getGroupTree', { filter: { search, nature, scope } }),
    [search, nature, scope, version],
  );
  const groups = useMemo(() => callCore('getGroups'), [version]);
  const filtered = search.trim() !== '' || nature !== '' || scope !== 'all';
  const exportRows = () => callCore('getChartExportRows');
  const remove = (group: Group) => {
    const answer = callCore('deleteGroup', { id: group.id });
    if (!answer.ok) void noticeInApp('Group not deleted', answer.reason ?? 'The group could not be deleted.');
    reload();
  };

  const resetChart = async () => {
    const sure = await confirmInApp({
      title: 'Reset Chart of Accounts?',
      message:
        'This re-creates the default groups and ledgers; custom groups and ledgers are removed. Vouchers are kept, so the reset is refused while a voucher uses a custom ledger.',
      confirmLabel: 'Reset',
      danger: true,
    });
    if (!sure) return;
    const answer = callCore('resetChartOfAccounts');
    if (!answer.ok) await noticeInApp('Chart not reset', answer.reason ?? 'The chart could not be reset.');
    reload();
  };

  return (
    <section class="acc-screen">
      <header class="acc-screen__head">
        <div>
          <h2 class="acc-heading">Groups</h2>
          <p class="acc-subline">{tree.total} groups · click a row to edit</p>
        </div>
        <div class="acc-actions">
          {tree.total > 0 && (
            <ChartExports stem="chart-of-accounts" sheet="Chart of Accounts" rows={exportRows} drawing={(rows) => chartDrawing(rows, symbol)} />
          )}
          <button type="button" class="button" onClick={resetChart}>
            Reset Chart
          </button>
          <button type="button" class="button button--primary" onClick={() => setForm({})}>
            New Group
          </button>
        </div>
      </header>
      <div class="acc-filters">
        <input type="search" placeholder="Search groups…" aria-label="Search groups" value={search} onInput={(event) => setSearch(event.currentTarget.value)} />
        <select aria-label="Nature" value={nature} onChange={(event) => setNature(event.currentTarget.value)}>
          <option value="">All natures</option>
          {NATURES.map(([value, label]) => (
            <option key={value} value={value}>
              {label}
            </option>
          ))}
        </select>
        <div class="segmented" role="group" aria-label="Statement">
          {(
            [
              ['all', 'All'],
              ['pl', 'P&L only'],
              ['bs', 'BS only'],
            ] as const
          ).map(([value, label]) => (
            <button key={value} type="button" class="segmented__option" aria-pressed={scope === value} onClick={() => setScope(value)}>
              {label}
            </button>
          ))}
        </div>
        {filtered && (
          <button
            type="button"
            class="button button--quiet"
            onClick={() => {
              setSearch('');
              setNature('');
              setScope('all');
            }}
          >
            Clear
          </button>
        )}
      </div>
      {tree.total === 0 ? (
        <p class="acc-empty">No groups yet.</p>
      ) : tree.nodes.length === 0 ? (
        <p class="acc-empty">No groups match the filters.</p>
      ) : (
        <ul class="acc-tree">
          {tree.nodes.map(({ group, depth, ledger_count, balance }) => (
            <li key={group.id} class="acc-tree__row" style={{ paddingLeft: `${12 + depth * 22}px` }} onClick={() => setForm({ group })}>
              <span class="acc-tree__name">{group.name}</span>
              <span class="acc-muted">{group.nature}</span>
              {group.is_pl && <span class="acc-tag">P&L</span>}
              {group.is_default && <span class="acc-tag">DEF</span>}
              <span class="acc-muted">{ledger_count} led</span>
              <span class="acc-amount">{money(symbol, Math.abs(balance))}</span>
              <span class="acc-row-actions" onClick={(event) => event.stopPropagation()}>
                <RowActions name={group.name} onEdit={() => setForm({ group })} onDelete={group.is_default ? undefined : () => remove(group)} />
              </span>
            </li>
          ))}
        </ul>
      )}
      {form && (
        <GroupForm
          group={form.group}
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
