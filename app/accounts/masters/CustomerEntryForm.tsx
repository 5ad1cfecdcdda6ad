// A customer added by hand before any sale to them. The core checks the phone and refuses a
// number another customer already has; the form shows its reason and keeps what was typed.
import { useState } from 'preact/hooks';
import { callCore } from '../../lib/core';

const EMPTY = { name: '', phone: '', address: '' };

export function CustomerEntryForm(props: { onAdded: (name: string) => void }) {
  const [typed, setTyped] = useState(EMPTY);
  const [error, setError] = useState('');
  const set = (field: keyof typeof EMPTY) => (event: { currentTarget: HTMLInputElement }) => {
    setTyped({ ...typed, [field]: event.currentTarget.value });
    setError('');
  };

  const submit = (event: Event) => {
    event.preventDefault();
    const answer = callCore('addCustomer', typed);
    if (!answer.ok) return setError(answer.reason);
    setTyped(EMPTY);
    props.onAdded(answer.customer.name);
  };

  return (
    <form class="customer-entry" aria-label="Add a customer" onSubmit={submit}>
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
      <button type="submit" class="button button--primary">
        Add Customer
      </button>
      {error && (
        <p class="master-form__error customer-entry__error" role="alert">
          ⚠️ {error}
        </p>
      )}
    </form>
  );
}
