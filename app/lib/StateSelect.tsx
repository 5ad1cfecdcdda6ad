// The state beside a GSTIN on any form: locked to the state the GSTIN begins with once one is
// typed, otherwise the owner's choice. Which of the two holds is the core's answer.
import { useState } from 'preact/hooks';
import { callCore } from './core';

export function StateSelect(props: { gstin: string; stateCode: string; blankLabel: string; onChoose: (stateCode: string) => void }) {
  const [states] = useState(() => callCore('gstStates'));
  const shown = callCore('gstStateShown', { gstin: props.gstin, stateCode: props.stateCode });
  return (
    <label class="field">
      <span class="field__label">State</span>
      <select
        aria-label="State"
        value={shown.stateCode}
        disabled={shown.fromGstin}
        onChange={(event) => props.onChoose(event.currentTarget.value)}
      >
        <option value="">{props.blankLabel}</option>
        {states.map((state) => (
          <option key={state.code} value={state.code}>
            {state.code} {state.name}
          </option>
        ))}
      </select>
    </label>
  );
}
