import { callCore } from '../lib/core';
import { StateSelect, stateShown } from '../lib/StateSelect';
import type { AdminAppSettings, InvoiceConfig, ReceiptConfig } from './adminData';
import { Card, Help, ImagePicker, Switch, TextField } from './fields';

const LOGO_LIMIT_BYTES = 300_000;
const SIGNATURE_LIMIT_BYTES = 200_000;

interface Props {
  settings: AdminAppSettings;
  onSettings: (settings: AdminAppSettings) => void;
  saveSettings: (confirmation: string) => void;
  receipt: ReceiptConfig;
  onReceipt: (receipt: ReceiptConfig) => void;
  invoice: InvoiceConfig;
  onInvoice: (invoice: InvoiceConfig) => void;
  save: (operation: 'saveReceiptConfig' | 'saveInvoiceConfig', fields: object, confirmation: string) => void;
}

const REGISTRATIONS = [
  { value: '', label: 'Not chosen' },
  { value: 'regular', label: 'Regular' },
  { value: 'composition', label: 'Composition' },
  { value: 'unregistered', label: 'Unregistered' },
] as const;

// The shop's GST standing, saved with the receipt settings; the core checks the GSTIN and
// takes the state from it.
function GstRegistration(props: { receipt: ReceiptConfig; setReceipt: (fields: Partial<ReceiptConfig>) => void }) {
  const { receipt, setReceipt } = props;
  const shown = stateShown(receipt.gstin, receipt.state_code ?? '');
  return (
    <div class="admin-subsection" aria-label="GST Registration">
      <h3 class="admin-subsection__title">GST Registration</h3>
      <div class="admin-row">
        <label class="field">
          <span class="field__label">Registration</span>
          <select
            aria-label="Registration"
            value={receipt.registration ?? ''}
            onChange={(event) => setReceipt({ registration: event.currentTarget.value as ReceiptConfig['registration'] })}
          >
            {REGISTRATIONS.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </label>
        <StateSelect shown={shown} blankLabel="Choose…" onChoose={(state_code) => setReceipt({ state_code })} />
      </div>
      <Help>
        {shown.fromGstin ? 'The state is the one your GSTIN begins with. ' : ''}Regular switches tax on; Composition and Unregistered
        switch it off.
      </Help>
      <div class="admin-switches">
        <Switch
          label="Turnover above ₹5 crore (6-digit HSN)"
          checked={receipt.turnover_above_5cr === true}
          onChange={(turnover_above_5cr) => setReceipt({ turnover_above_5cr })}
        />
        <Switch
          label="Restaurant or event services"
          checked={receipt.place_bound_services === true}
          onChange={(place_bound_services) => setReceipt({ place_bound_services })}
        />
      </div>
    </div>
  );
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');

export function ReceiptTab(props: Props) {
  const { settings, receipt, invoice } = props;
  const setting = (fields: Partial<AdminAppSettings>) => props.onSettings({ ...settings, ...fields });
  const setReceipt = (fields: Partial<ReceiptConfig>) => props.onReceipt({ ...receipt, ...fields });
  const setInvoice = (fields: Partial<InvoiceConfig>) => props.onInvoice({ ...invoice, ...fields });
  const preview = callCore('previewInvoiceTemplate', { config: invoice });

  return (
    <div class="admin-cards">
      <Card title="Business & Currency">
        <TextField
          label="Display Name (shown in header)"
          value={text(settings.header_title)}
          placeholder="Tallyhall"
          onValue={(header_title) => setting({ header_title })}
        />
        <div class="admin-row">
          <TextField label="Currency" value={text(settings.currency)} placeholder="INR" onValue={(currency) => setting({ currency })} />
          <TextField
            label="Currency Symbol"
            value={text(settings.currency_symbol)}
            placeholder="₹"
            onValue={(currency_symbol) => setting({ currency_symbol })}
          />
        </div>
        <ImagePicker
          label="Business Logo (shown on receipts & invoices)"
          image={settings.logo_url ?? null}
          limitBytes={LOGO_LIMIT_BYTES}
          tooLarge="Pick an image under 300 KB."
          onImage={(logo_url) => setting({ logo_url })}
          onRemove={() => setting({ logo_url: null })}
        />
        <Help>PNG/JPG under 300 KB. Toggle visibility per receipt below.</Help>
        <div class="admin-actions">
          <button type="button" class="button button--primary" onClick={() => props.saveSettings('Business settings saved')}>
            Save
          </button>
        </div>
      </Card>

      <Card title="Receipt / Invoice Settings">
        <TextField label="Receipt Header" value={receipt.header} onValue={(header) => setReceipt({ header })} />
        <TextField label="Shop / Business Name" value={receipt.shop_name} onValue={(shop_name) => setReceipt({ shop_name })} />
        <TextField label="Address" value={receipt.address} onValue={(address) => setReceipt({ address })} />
        <div class="admin-row">
          <TextField label="Phone" value={receipt.phone} onValue={(phone) => setReceipt({ phone })} />
          <TextField label="GSTIN" value={receipt.gstin} placeholder="15 characters" onValue={(gstin) => setReceipt({ gstin })} />
        </div>
        <GstRegistration receipt={receipt} setReceipt={setReceipt} />
        <TextField label="Footer Text" value={receipt.footer} onValue={(footer) => setReceipt({ footer })} />
        <div class="admin-switches">
          <Switch label="Show Logo on Receipt" checked={receipt.show_logo} onChange={(show_logo) => setReceipt({ show_logo })} />
          <Switch label="Show Address on Receipt" checked={receipt.show_address} onChange={(show_address) => setReceipt({ show_address })} />
          <Switch label="Show Phone on Receipt" checked={receipt.show_phone} onChange={(show_phone) => setReceipt({ show_phone })} />
          <Switch label="Show GSTIN on Receipt" checked={receipt.show_gst} onChange={(show_gst) => setReceipt({ show_gst })} />
          <Switch
            label="Show Signature on Receipt"
            checked={receipt.show_signature}
            onChange={(show_signature) => setReceipt({ show_signature })}
          />
        </div>
        {receipt.show_signature ? (
          <div class="admin-subsection" aria-label="Signature Block">
            <h3 class="admin-subsection__title">Signature Block</h3>
            <TextField
              label="Label"
              value={receipt.signature_label}
              placeholder="e.g. Authorized Signature"
              onValue={(signature_label) => setReceipt({ signature_label })}
            />
            <ImagePicker
              label="Signature Image (optional)"
              image={receipt.signature_image || null}
              limitBytes={SIGNATURE_LIMIT_BYTES}
              tooLarge="Pick an image under 200 KB."
              onImage={(signature_image) => setReceipt({ signature_image })}
              onRemove={() => setReceipt({ signature_image: '' })}
            />
            <Help>If no image is provided, blank space is left above the signature line for hand signing.</Help>
          </div>
        ) : null}
        <div class="admin-actions">
          <button
            type="button"
            class="button button--primary"
            onClick={() => props.save('saveReceiptConfig', receipt, 'Receipt config saved')}
          >
            Save Receipt Config
          </button>
        </div>
      </Card>

      <Card title="Invoice Numbering">
        <Help>
          Customize the auto-generated invoice number format. Tokens: <code>{'{YYYY} {YY} {FY} {MM} {DD} {SEQ} {SEQ:4}'}</code>
          {' (the number in '}
          <code>{'{SEQ:4}'}</code>
          {' is the zero-pad width).'}
        </Help>
        <TextField
          label="Format Template"
          value={invoice.template}
          placeholder="INV/{FY}/{SEQ:4}"
          onValue={(template) => setInvoice({ template })}
        />
        <p class="admin-preview">
          Preview: <strong data-testid="invoice-preview">{invoice.template === '' ? '' : preview.preview}</strong>
        </p>
        {preview.refusal ? (
          <p class="admin-message admin-message--warning" data-testid="invoice-refusal">
            ⚠ {preview.refusal}
          </p>
        ) : null}
        {preview.warnings.map((warning) => (
          <p key={warning} class="admin-message admin-message--warning">
            ⚠ {warning}
          </p>
        ))}
        <div class="field">
          <span class="field__label">Sequence Reset</span>
          <div class="segmented">
            <button
              type="button"
              class="segmented__option"
              aria-pressed={invoice.scope !== 'continuous' && invoice.scope !== 'financial_year'}
              onClick={() => setInvoice({ scope: 'daily' })}
            >
              Daily reset
            </button>
            <button
              type="button"
              class="segmented__option"
              aria-pressed={invoice.scope === 'financial_year'}
              onClick={() => setInvoice({ scope: 'financial_year' })}
            >
              Financial year
            </button>
            <button
              type="button"
              class="segmented__option"
              aria-pressed={invoice.scope === 'continuous'}
              onClick={() => setInvoice({ scope: 'continuous' })}
            >
              Continuous
            </button>
          </div>
          <Help>
            {invoice.scope === 'continuous'
              ? 'A single counter keeps incrementing across days.'
              : invoice.scope === 'financial_year'
                ? 'The sequence restarts at 1 each April.'
                : 'The sequence restarts at 1 each day.'}
          </Help>
        </div>
        <Switch
          label="Allow manual invoice number at billing"
          checked={invoice.allow_manual}
          onChange={(allow_manual) => setInvoice({ allow_manual })}
        />
        <Help>Lets the cashier override the auto number on each sale.</Help>
        <div class="admin-actions">
          <button
            type="button"
            class="button button--primary"
            onClick={() => props.save('saveInvoiceConfig', invoice, 'Invoice numbering saved')}
          >
            Save Numbering
          </button>
        </div>
      </Card>

      <Card title="POS Dashboard Visibility">
        <Help>Toggle which sections appear on the POS screen. Disabled sections are completely hidden from staff.</Help>
        <div class="admin-switches">
          <Switch label="Show Products" checked={settings.show_products !== false} onChange={(show_products) => setting({ show_products })} />
          <Switch label="Show Services" checked={settings.show_services !== false} onChange={(show_services) => setting({ show_services })} />
          <Switch
            label="Show Customer Details"
            checked={settings.show_customer_details !== false}
            onChange={(show_customer_details) => setting({ show_customer_details })}
          />
        </div>
        <div class="admin-actions">
          <button type="button" class="button button--primary" onClick={() => props.saveSettings('Visibility settings saved')}>
            Save Visibility
          </button>
        </div>
      </Card>
    </div>
  );
}
