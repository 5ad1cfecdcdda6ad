// A customer added by hand before any sale to them, or one corrected. The core checks the
// phone and the GSTIN, refuses a number another customer already has and takes the state from
// the GSTIN; the form shows its reason and keeps what was typed.
import { useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { StateSelect, stateShown } from '../../lib/StateSelect';
import type { Customer } from '../../pos/records';

const EMPTY = { name: '', phone: '', address: '', gstin: '', stateCode: '' };
type Typed = typeof EMPTY;

function typedOf(customer: Customer | null): Typed {
  if (!customer) return EMPTY;
  return {
    name: customer.name,
    phone: customer.phone,
    address: customer.address,
    gstin: customer.gstin ?? '',
    stateCode: customer.state_code ?? '',
  };
}

export function CustomerEntryForm(props: { editing: Customer | null; onSaved: (name: string, added: boolean) => void; onCancel: () => void }) {
  const { editing } = props;
  const [typed, setTyped] = useState<Typed>(() => typedOf(editing));
  const [error, setError] = useState('');
  const edit = (fields: Partial<Typed>) => {
    setTyped({ ...typed, ...fields });
    setError('');
  };
  const set = (field: keyof Typed) => (event: { currentTarget: HTMLInputElement }) => edit({ [field]: event.currentTarget.value });

  const submit = (event: Event) => {
    event.preventDefault();
    const answer = editing ? callCore('updateCustomer', { id: editing.id, ...typed }) : callCore('addCustomer', typed);
    if (!answer.ok) return setError(answer.reason);
    setTyped(EMPTY);
    props.onSaved(answer.customer.name, !editing);
  };

  return (
    <form class="customer-entry" aria-label={editing ? 'Edit customer' : 'Add a customer'} onSubmit={submit}>
      <label class="field">
        <span class="field__label">Name *</span>
        <input type="text" value={typed.name} onInput={set('name')} />
      </label>
      <label class="field">
        <span class="field__label">Mobile</span>
        <input type="tel" placeholder="98450 99999" value={typed.phone} onInput={set('phone')} />
      </label>
      <label class="field customer-entry__address">
        <span class="field__label">Address</span>
        <input type="text" value={typed.address} onInput={set('address')} />
      </label>
      <label class="field">
        <span class="field__label">GSTIN</span>
        <input type="text" placeholder="If registered" value={typed.gstin} onInput={set('gstin')} />
      </label>
      <StateSelect
        shown={stateShown(typed.gstin, typed.stateCode)}
        blankLabel="Not given"
        onChoose={(stateCode) => edit({ stateCode })}
      />
      <div class="customer-entry__actions">
        {editing && (
          <button type="button" class="button" onClick={props.onCancel}>
            Cancel
          </button>
        )}
        <button type="submit" class="button button--primary">
          {editing ? 'Save Customer' : 'Add Customer'}
        </button>
      </div>
      {error && (
        <p class="master-form__error customer-entry__error" role="alert">
          ⚠️ {error}
        </p>
      )}
    </form>
  );
}
