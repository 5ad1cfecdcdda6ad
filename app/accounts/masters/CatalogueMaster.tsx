// The products or services master: the list with search, the add/edit form, delete, CSV
// export and template, and the import with its preview. The list is read from the store when
// the tab opens and after every change; the import's file is read here and parsed by the core.
import { useMemo, useRef, useState } from 'preact/hooks';
import { confirmInApp } from '../../lib/ask/askDialog';
import { callCore } from '../../lib/core';
import type { ImportPreviewFigures } from '../../lib/core/operations';
import { saveFile, type GeneratedFile } from '../../lib/files';
import { countText, money, quantityText } from '../../pos/format';
import { useRowsShownOnScroll } from '../../pos/history/useRowsShownOnScroll';
import type { CatalogueItem, StockStatus } from '../../pos/records';
import { CatalogueForm, type CatalogueFormTexts } from './CatalogueForm';
import { KIND_TEXTS, type CatalogueKind, type KindTexts } from './catalogueKinds';
import { ImportPreviewDialog, type ImportMode } from './ImportPreviewDialog';
import { useStatusLine } from './useStatusLine';
import './masters.css';

interface ListData {
  items: CatalogueItem[];
  statuses: Map<string, StockStatus> | null;
}

// The stored products' stock with an empty cart; products that do not track stock are left out.
function idleStockStatuses(): Map<string, StockStatus> {
  const list = callCore('trackedStockStatuses');
  return new Map(list.map((status) => [status.id, status]));
}

function loadList(kind: CatalogueKind): ListData {
  const items = callCore(kind === 'products' ? 'getProducts' : 'getServices');
  return { items, statuses: kind === 'products' ? idleStockStatuses() : null };
}

const NOT_TEXT = 'the file is not CSV text (UTF-8)';

// The file as UTF-8 text; a file that is not text (a spreadsheet, an image) is refused here
// rather than read into rows of replacement characters.
async function readCsvText(file: File): Promise<string> {
  let text: string;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(await file.arrayBuffer());
  } catch (error) {
    if (error instanceof TypeError) throw new Error(NOT_TEXT);
    throw error;
  }
  if (text.includes('\u0000')) throw new Error(NOT_TEXT);
  return text;
}

function failureReason(error: unknown): string {
  return error instanceof Error && error.message ? error.message : 'unknown error';
}

const SUPPLY_WORDS: Record<string, string> = { nil_rated: 'Nil rated', exempt: 'Exempt', non_gst: 'Non-GST' };

// " · GST 5% · HSN 0402 · KGS": how the item is taxed, as the row's meta line shows it.
function gstText(item: CatalogueItem, globalRate: number): string {
  const parts = [
    item.supply_kind && SUPPLY_WORDS[item.supply_kind] ? SUPPLY_WORDS[item.supply_kind] : `GST ${item.tax_rate ?? globalRate}%${item.tax_rate === undefined ? ' (default)' : ''}`,
  ];
  if (item.hsn) parts.push(`HSN ${item.hsn}`);
  if (item.unit && item.unit !== 'NA') parts.push(item.unit);
  return ` · ${parts.join(' · ')}`;
}

function ItemRow(props: {
  texts: KindTexts;
  item: CatalogueItem;
  status: StockStatus | undefined;
  symbol: string;
  globalRate: number;
  onEdit: (item: CatalogueItem) => void;
  onDelete: (item: CatalogueItem) => void;
}) {
  const { item, status, symbol } = props;
  const tracked = props.texts.tracksStock && item.track_stock === true;
  const badge = tracked && status ? (status.isOut ? 'OUT' : status.isLow ? 'LOW' : null) : null;
  const stockClass = badge === 'OUT' ? 'master-row__stock--out' : badge === 'LOW' ? 'master-row__stock--low' : '';
  const cost = item.cost_price ?? 0;
  return (
    <li class="master-row">
      <span class="master-row__icon" aria-hidden="true">
        {item.icon || props.texts.defaultIcon}
      </span>
      <div class="master-row__main">
        <div class="master-row__name">
          {item.name}
          {badge && <span class={`stock-badge stock-badge--${badge === 'OUT' ? 'out' : 'low'}`}>{badge}</span>}
        </div>
        {item.description && <div class="master-row__description">{item.description}</div>}
        <div class="master-row__meta">
          SKU: {item.sku || '—'}
          {gstText(item, props.globalRate)}
          {tracked && (
            <>
              {' · '}
              <span class={stockClass}>Stock: {quantityText(item.current_qty ?? 0)}</span>
              {cost !== 0 && ` · Cost: ${money(symbol, cost)}`}
            </>
          )}
        </div>
      </div>
      <span class="master-row__price">{money(symbol, item.price)}</span>
      <button type="button" class="icon-button" title="Edit" aria-label={`Edit ${item.name}`} onClick={() => props.onEdit(item)}>
        ✎
      </button>
      <button type="button" class="icon-button" title="Delete" aria-label={`Delete ${item.name}`} onClick={() => props.onDelete(item)}>
        🗑
      </button>
    </li>
  );
}

export function CatalogueMaster({ kind }: { kind: CatalogueKind }) {
  const texts = KIND_TEXTS[kind];
  const [list, setList] = useState<ListData>(() => loadList(kind));
  const reload = () => setList(loadList(kind));
  const [settings] = useState(() => ({
    symbol: callCore('getAppSettings').currency_symbol || '₹',
    globalRate: callCore('getTaxSettings').rate,
  }));
  const { symbol } = settings;
  const [status, setStatus] = useStatusLine();
  const [search, setSearch] = useState('');
  const [form, setForm] = useState<{ editing: CatalogueItem | null; error: string } | null>(null);
  const [importing, setImporting] = useState<{ text: string; preview: ImportPreviewFigures; mode: ImportMode } | null>(null);
  const picker = useRef<HTMLInputElement>(null);

  // The search runs in the core over the stored list, which is the list held here: it is read
  // again after every change.
  const shown = useMemo(() => {
    const typed = search.trim();
    if (typed === '') return list.items;
    const found = callCore('catalogueMatches', { kind: kind === 'products' ? 'product' : 'service', search: typed });
    return found.flatMap((at) => list.items[at] ?? []);
  }, [list, search, kind]);
  const { shown: drawn, marker } = useRowsShownOnScroll<HTMLLIElement>(shown.length);

  const download = (file: GeneratedFile) => void saveFile(file);

  const exportCsv = () => {
    download(callCore('exportCatalogCsv', { kind }));
    setStatus(`Exported ${list.items.length} ${kind}`);
  };

  const save = (typed: CatalogueFormTexts) => {
    if (!form) return;
    const args = form.editing ? { kind, id: form.editing.id, form: typed } : { kind, form: typed };
    const answer = callCore('saveCatalogItem', args);
    if (!answer.ok) {
      setForm({ ...form, error: answer.reason });
      return;
    }
    setForm(null);
    reload();
    setStatus(answer.status);
  };

  const remove = async (item: CatalogueItem) => {
    const sure = await confirmInApp({
      title: `Delete ${texts.singular}`,
      message: `Delete "${item.name}"?`,
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!sure) return;
    callCore(kind === 'products' ? 'deleteProduct' : 'deleteService', { id: item.id });
    reload();
    if (kind === 'products') setStatus(`Deleted ${item.name}`);
  };

  const chooseFile = async (file: File) => {
    let text = '';
    let preview: ImportPreviewFigures;
    try {
      text = await readCsvText(file);
      preview = callCore('previewCatalogImport', { kind, text });
    } catch (error) {
      preview = {
        newCount: 0,
        updateCount: 0,
        errors: [`Failed to read file: ${failureReason(error)}`],
        ignoredColumns: [],
        itemCount: list.items.length,
      };
    }
    setImporting({ text, preview, mode: 'merge' });
  };

  const confirmImport = async () => {
    if (!importing) return;
    const { text, preview, mode } = importing;
    const rows = preview.newCount + preview.updateCount;
    if (
      mode === 'replace' &&
      !(await confirmInApp({
        title: 'Replace all',
        message: `This will DELETE all ${list.items.length} existing ${kind} and replace them with ${rows} from the CSV. Continue?`,
        confirmLabel: 'Replace',
        danger: true,
      }))
    ) {
      return;
    }
    const answer = callCore('applyCatalogImport', { kind, text, mode });
    setImporting(null);
    reload();
    if (!answer.ok) setStatus(answer.reason);
    else if (mode === 'merge') setStatus(`Imported — ${answer.added} added, ${answer.updated} updated`);
    else setStatus(`Replaced — ${answer.count} ${kind} imported`);
  };

  const count = list.items.length;
  return (
    <section class="master" aria-label={texts.title}>
      <header class="master__head">
        <h2 class="master__title">{texts.title}</h2>
        <p class="master__subtitle">
          {countText(count, texts.singular)}
          {texts.subtitle}
        </p>
      </header>
      <p class="master__status" role="status">
        {status}
      </p>
      <div class="master__card">
        <div class="master__card-head">
          <h3>
            {texts.card}
            {count})
          </h3>
          <div class="master__buttons">
            <button type="button" class="button" onClick={() => picker.current?.click()}>
              Import CSV
            </button>
            <button type="button" class="button" disabled={count === 0} onClick={exportCsv}>
              Export CSV
            </button>
            <button type="button" class="button button--primary" onClick={() => setForm({ editing: null, error: '' })}>
              {texts.addButton}
            </button>
          </div>
          <input
            ref={picker}
            type="file"
            accept=".csv,text/csv"
            class="master__picker"
            aria-label="CSV file to import"
            onChange={(event) => {
              const input = event.currentTarget;
              const file = input.files?.[0];
              input.value = '';
              if (file) void chooseFile(file);
            }}
          />
        </div>
        <p class="master__help">
          {kind === 'products' ? (
            <>
              Tip: rows are matched by <strong>SKU</strong> — same SKU updates the existing product, new SKUs are added.{' '}
              <TemplateLink kind={kind} onDownload={download} />
            </>
          ) : (
            <>
              Services appear in the Services column on the POS main page.{' '}
              <TemplateLink kind={kind} onDownload={download} />
              {' · CSV rows match by '}
              <strong>SKU</strong>.
            </>
          )}
        </p>
        {count > 0 && (
          <input
            type="search"
            class="master__search"
            placeholder="Search by name or SKU..."
            aria-label={`Search ${kind}`}
            value={search}
            onInput={(event) => setSearch(event.currentTarget.value)}
          />
        )}
        {count === 0 ? (
          <p class="master__empty">{texts.empty}</p>
        ) : shown.length === 0 ? (
          <p class="master__empty">No {kind} match your search.</p>
        ) : (
          <ul class="master__list">
            {shown.slice(0, drawn).map((item) => (
              <ItemRow
                key={item.id}
                texts={texts}
                item={item}
                status={list.statuses?.get(item.id)}
                symbol={symbol}
                globalRate={settings.globalRate}
                onEdit={(item) => setForm({ editing: item, error: '' })}
                onDelete={remove}
              />
            ))}
            {drawn < shown.length && <li ref={marker} class="master__more" aria-hidden="true" />}
          </ul>
        )}
      </div>
      {form && (
        <CatalogueForm
          texts={texts}
          editing={form.editing}
          symbol={symbol}
          globalRate={settings.globalRate}
          error={form.error}
          onClearError={() => setForm((now) => (now && now.error ? { ...now, error: '' } : now))}
          onSave={save}
          onCancel={() => setForm(null)}
        />
      )}
      {importing && (
        <ImportPreviewDialog
          texts={texts}
          preview={importing.preview}
          mode={importing.mode}
          onMode={(mode) => setImporting({ ...importing, mode })}
          onConfirm={confirmImport}
          onCancel={() => setImporting(null)}
        />
      )}
    </section>
  );
}

function TemplateLink({ kind, onDownload }: { kind: CatalogueKind; onDownload: (file: GeneratedFile) => void }) {
  return (
    <button type="button" class="link-button" onClick={() => onDownload(callCore('catalogTemplateCsv', { kind }))}>
      Download template
    </button>
  );
}
