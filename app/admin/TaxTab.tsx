// The tax settings: on or off, prices with or without tax, the default rate and the label,
// with what the next sale does to an item of 100. The core checks and works out the example.
import { callCore } from '../lib/core';
import type { TaxSettings } from './adminData';
import { Card, Help, Switch, TextField } from './fields';

interface Props {
  tax: TaxSettings;
  onTax: (tax: TaxSettings) => void;
  symbol: string;
  registration: string;
  save: (operation: 'saveTaxSettings', fields: object, confirmation: string) => void;
}

export function TaxTab({ tax, onTax, symbol, registration, save }: Props) {
  const set = (fields: Partial<TaxSettings>) => onTax({ ...tax, ...fields });
  const example = callCore('taxSettingsExample', { settings: tax, symbol });
  const noTax = registration === 'composition' || registration === 'unregistered';
  return (
    <div class="admin-cards">
      <Card title="Tax">
        {noTax ? (
          <Help>
            {registration === 'composition' ? 'A composition shop' : 'An unregistered shop'} collects no tax: tax stays off. Change the
            registration on the Receipt tab.
          </Help>
        ) : (
          <Help>Choosing Regular on the Receipt tab switches tax on.</Help>
        )}
        <div class="admin-switches">
          <Switch label="Charge tax on sales" checked={tax.enabled} onChange={(enabled) => set({ enabled })} />
        </div>
        <div class="field">
          <span class="field__label">Prices</span>
          <div class="segmented" role="group" aria-label="Prices">
            <button type="button" class="segmented__option" aria-pressed={!tax.inclusive} onClick={() => set({ inclusive: false })}>
              Tax added on top
            </button>
            <button type="button" class="segmented__option" aria-pressed={tax.inclusive} onClick={() => set({ inclusive: true })}>
              Tax included
            </button>
          </div>
        </div>
        <div class="admin-row">
          <label class="field">
            <span class="field__label">Default GST rate (%)</span>
            <input
              type="number"
              min="0"
              max="100"
              step="0.25"
              value={String(tax.rate)}
              onInput={(event) => {
                const rate = parseFloat(event.currentTarget.value);
                set({ rate: Number.isNaN(rate) ? 0 : rate });
              }}
            />
          </label>
          <TextField label="Label on bills" value={tax.label} placeholder="GST" onValue={(label) => set({ label })} />
        </div>
        <Help>An item with its own rate keeps it; this rate applies to the rest.</Help>
        <p class="admin-preview">
          Next sale: <strong data-testid="tax-example">{example}</strong>
        </p>
        <div class="admin-actions">
          <button type="button" class="button button--primary" onClick={() => save('saveTaxSettings', tax, 'Tax settings saved')}>
            Save Tax Settings
          </button>
        </div>
      </Card>
    </div>
  );
}
