// The period picker of the report screens: presets computed by the core, and for "Custom"
// two date inputs.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { PeriodChoice } from './records';

const PRESETS: Array<[string, string]> = [
  ['fy', 'FY'],
  ['quarter', 'Quarter'],
  ['month', 'Month'],
  ['year', 'CY'],
  ['all', 'All'],
  ['custom', 'Custom'],
];

export interface PeriodState {
  preset: string;
  customFrom: string;
  customTo: string;
}

export function usePeriod() {
  const [state, setState] = useState<PeriodState>({ preset: 'fy', customFrom: '', customTo: '' });
  const choice = useMemo(() => callCore<PeriodChoice>('periodPreset', { ...state }), [state]);
  return { state, setState, choice };
}

export function PeriodPicker(props: { state: PeriodState; onChange: (state: PeriodState) => void }) {
  const { state, onChange } = props;
  return (
    <div class="acc-period">
      <div class="segmented" role="group" aria-label="Period">
        {PRESETS.map(([preset, label]) => (
          <button
            key={preset}
            type="button"
            class="segmented__option"
            aria-pressed={state.preset === preset}
            onClick={() => onChange({ ...state, preset })}
          >
            {label}
          </button>
        ))}
      </div>
      {state.preset === 'custom' && (
        <span class="acc-period__custom">
          <input
            type="date"
            aria-label="Range start date"
            value={state.customFrom}
            onInput={(event) => onChange({ ...state, customFrom: event.currentTarget.value })}
          />
          <span>→</span>
          <input
            type="date"
            aria-label="Range end date"
            value={state.customTo}
            onInput={(event) => onChange({ ...state, customTo: event.currentTarget.value })}
          />
        </span>
      )}
    </div>
  );
}
