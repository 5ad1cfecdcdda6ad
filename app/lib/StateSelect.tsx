// The state beside a GSTIN on any form: locked to the state the GSTIN begins with once one is
// typed, otherwise the owner's choice. Which of the two holds is the core's answer, asked once
// per paint by the form so that its help text and the select agree.
import { useState } from 'preact/hooks';
import { callCore } from './core';
import type { GstStateShown } from './core/operations';

export function stateShown(gstin: string, stateCode: string): GstStateShown {
  return callCore('gstStateShown', { gstin, stateCode });
}

export function StateSelect(props: { shown: GstStateShown; blankLabel: string; onChoose: (stateCode: string) => void }) {
  const [states] = useState(() => callCore('gstStates'));
  const { shown } = props;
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
