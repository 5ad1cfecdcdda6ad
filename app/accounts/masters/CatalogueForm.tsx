// The add and edit dialog of a product or service. It collects the typed texts; the core
// checks them, stores the item and posts a new product's opening stock.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { CatalogueItem } from '../../pos/records';
import { money } from '../../pos/format';
import { FormActions } from '../shared/Dialog';
import type { KindTexts } from './catalogueKinds';

// Emoji the shop is likely to want; any other can be typed or pasted into the field.
const ICON_CHOICES = ['📦', '☕', '🍵', '🥟', '🍩', '🥪', '🥭', '🍕', '🍔', '🍰', '🥤', '🍦', '🍎', '🧴', '🧼', '🛠️', '💇', '🔧', '🧺', '🎁'];

export interface CatalogueFormTexts {
  name: string;
  sku: string;
  barcode: string;
  price: string;
  icon: string;
  description: string;
  taxRate: string;
  trackStock: boolean;
  quantity: string;
  costPrice: string;
  lowStock: string;
  hsn: string;
  unit: string;
  supplyKind: string;
}

const SUPPLY_KINDS = [
  { value: 'taxable', label: 'Taxable' },
  { value: 'nil_rated', label: 'Nil rated' },
  { value: 'exempt', label: 'Exempt' },
  { value: 'non_gst', label: 'Non-GST' },
] as const;

function numberText(value: number | undefined): string {
  return value === undefined || value === null ? '' : String(value);
}

export function formTextsOf(item: CatalogueItem | null): CatalogueFormTexts {
  if (!item) {
    return {
      name: '',
      sku: '',
      barcode: '',
      price: '0',
      icon: '',
      description: '',
      taxRate: '',
      trackStock: false,
      quantity: '',
      costPrice: '',
      lowStock: '',
      hsn: '',
      unit: '',
      supplyKind: 'taxable',
    };
  }
  return {
    name: item.name ?? '',
    sku: item.sku ?? '',
    barcode: item.barcode ?? '',
    price: numberText(item.price),
    icon: item.icon ?? '',
    description: item.description ?? '',
    taxRate: numberText(item.tax_rate),
    trackStock: item.track_stock === true,
    quantity: numberText(item.current_qty),
    costPrice: numberText(item.cost_price),
    lowStock: numberText(item.low_stock),
    hsn: item.hsn ?? '',
    unit: item.unit ?? '',
    supplyKind: item.supply_kind ?? 'taxable',
  };
}

export function CatalogueForm(props: {
  texts: KindTexts;
  editing: CatalogueItem | null;
  symbol: string;
  globalRate: number;
  error: string;
  onClearError: () => void;
  onSave: (form: CatalogueFormTexts) => void;
  onCancel: () => void;
}) {
  const { texts, editing, symbol } = props;
  const [form, setForm] = useState<CatalogueFormTexts>(() => formTextsOf(editing));
  const [units] = useState(() => (texts.tracksStock ? callCore('gstUnits') : []));
  const set = (patch: Partial<CatalogueFormTexts>) => setForm((now) => ({ ...now, ...patch }));
  const adding = editing === null;
  const tracking = texts.tracksStock && form.trackStock;
  const figures = useMemo(() => callCore('catalogFormFigures', { kind: texts.kind, adding, form }), [texts.kind, adding, form]);
  const shownIcon = form.icon || texts.defaultIcon;

  return (
    <div class="pos-overlay" onMouseDown={(event) => event.target === event.currentTarget && props.onCancel()}>
      <form
        class="pos-dialog master-form"
        role="dialog"
        aria-modal="true"
        aria-label={adding ? texts.addTitle : texts.editTitle}
        onSubmit={(event) => {
          event.preventDefault();
          props.onSave(form);
        }}
      >
        <div class="master-form__head">
          <h2 class="pos-dialog__title">{adding ? texts.addTitle : texts.editTitle}</h2>
          <button type="button" class="icon-button" aria-label="Close" onClick={props.onCancel}>
            ×
          </button>
        </div>
        <label class="field">
          <span class="field__label">Name *</span>
          <input
            type="text"
            placeholder={texts.namePlaceholder}
            value={form.name}
            onInput={(event) => {
              set({ name: event.currentTarget.value });
              props.onClearError();
            }}
          />
        </label>
        <label class="field">
          <span class="field__label">{texts.skuLabel}</span>
          <input type="text" placeholder={texts.skuPlaceholder} value={form.sku} onInput={(event) => set({ sku: event.currentTarget.value })} />
        </label>
        <label class="field">
          <span class="field__label">Barcode</span>
          <input type="text" placeholder="Scan or type (optional)" value={form.barcode} onInput={(event) => set({ barcode: event.currentTarget.value })} />
        </label>
        <label class="field">
          <span class="field__label">{texts.priceLabel}</span>
          <input type="number" step="0.01" placeholder="0.00" value={form.price} onInput={(event) => set({ price: event.currentTarget.value })} />
        </label>
        <div class="field">
          <label class="field__label" for="master-icon">
            Emoji Icon
          </label>
          <div class="master-form__icon-row">
            <span class="master-form__icon-preview" aria-label="Icon on the sales screen">
              {shownIcon}
            </span>
            <input id="master-icon" type="text" placeholder={texts.defaultIcon} value={form.icon} onInput={(event) => set({ icon: event.currentTarget.value })} />
          </div>
          <div class="master-form__icons" role="group" aria-label="Choose an icon">
            {ICON_CHOICES.map((icon) => (
              <button key={icon} type="button" class="master-form__icon" aria-pressed={shownIcon === icon} onClick={() => set({ icon })}>
                {icon}
              </button>
            ))}
          </div>
        </div>
        <label class="field">
          <span class="field__label">Description</span>
          <textarea
            rows={2}
            placeholder="Optional — shown in the catalog and on invoices"
            value={form.description}
            onInput={(event) => set({ description: event.currentTarget.value })}
          />
        </label>
        <label class="field">
          <span class="field__label">{texts.taxLabel}</span>
          <input
            type="number"
            min="0"
            max="100"
            step="0.1"
            placeholder={`Default: ${props.globalRate}%`}
            value={form.taxRate}
            onInput={(event) => set({ taxRate: event.currentTarget.value })}
          />
          {texts.taxHelp && <span class="master-form__help">{texts.taxHelp}</span>}
        </label>
        <div class="master-form__gst">
          <label class="field">
            <span class="field__label">{texts.hsnLabel}</span>
            <input type="text" inputMode="numeric" placeholder="4, 6 or 8 digits" value={form.hsn} onInput={(event) => set({ hsn: event.currentTarget.value })} />
          </label>
          {texts.tracksStock && (
            <label class="field">
              <span class="field__label">Unit</span>
              <select aria-label="Unit" value={form.unit} onChange={(event) => set({ unit: event.currentTarget.value })}>
                <option value="">Not set</option>
                {units.map((unit) => (
                  <option key={unit.code} value={unit.code}>
                    {unit.code} · {unit.name}
                  </option>
                ))}
              </select>
            </label>
          )}
          <label class="field">
            <span class="field__label">Supply</span>
            <select aria-label="Supply" value={form.supplyKind} onChange={(event) => set({ supplyKind: event.currentTarget.value })}>
              {SUPPLY_KINDS.map((kind) => (
                <option key={kind.value} value={kind.value}>
                  {kind.label}
                </option>
              ))}
            </select>
          </label>
        </div>
        {texts.tracksStock && (
          <label class="master-form__check">
            <input type="checkbox" checked={form.trackStock} onChange={(event) => set({ trackStock: event.currentTarget.checked })} />
            <span>Track stock &amp; finance</span> <span class="master-form__note">(opening qty, COGS, balance sheet)</span>
          </label>
        )}
        {tracking && (
          <div class="master-form__stock">
            <label class="field">
              <span class="field__label">{adding ? 'Opening Qty *' : 'Current Qty'}</span>
              <input type="number" min="0" step="0.01" placeholder="0" value={form.quantity} onInput={(event) => set({ quantity: event.currentTarget.value })} />
            </label>
            <label class="field">
              <span class="field__label">Cost Price *</span>
              <input type="number" min="0" step="0.01" placeholder="0.00" value={form.costPrice} onInput={(event) => set({ costPrice: event.currentTarget.value })} />
            </label>
            <label class="field">
              <span class="field__label">Low-stock alert (optional)</span>
              <input type="number" min="0" step="1" placeholder="e.g. 5" value={form.lowStock} onInput={(event) => set({ lowStock: event.currentTarget.value })} />
            </label>
          </div>
        )}
        {figures.opening_stock_value !== null && (
          <div class="master-form__journal">
            <div>
              Opening stock value: <strong>{money(symbol, figures.opening_stock_value)}</strong>
            </div>
            <div>
              A journal voucher will be posted to <strong>Stock-in-Hand</strong> (Dr) and <strong>Owner's Capital</strong> (Cr).
            </div>
          </div>
        )}
        {figures.margin_amount !== null && figures.margin_percent !== null && (
          <div class="master-form__journal">
            Margin: {money(symbol, figures.margin_amount)} · {figures.margin_percent.toFixed(1)}%
          </div>
        )}
        {props.error && (
          <p class="master-form__error" role="alert">
            ⚠️ {props.error}
          </p>
        )}
        <FormActions onCancel={props.onCancel} />
      </form>
    </div>
  );
}
