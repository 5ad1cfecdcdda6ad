// What a chosen file would do to the catalogue, before anything is stored: how many items it
// adds and updates, and which rows it skips and why.
import type { ImportPreviewFigures } from '../../lib/core/operations';
import type { KindTexts } from './catalogueKinds';

const ISSUES_SHOWN = 50;

export type ImportMode = 'merge' | 'replace';

export function ImportPreviewDialog(props: {
  texts: KindTexts;
  preview: ImportPreviewFigures;
  mode: ImportMode;
  onMode: (mode: ImportMode) => void;
  onConfirm: () => void;
  onCancel: () => void;
}) {
  const { texts, preview, mode } = props;
  const { newCount, updateCount, errors } = preview;
  const importable = newCount + updateCount > 0;
  return (
    <div class="pos-overlay" onMouseDown={(event) => event.target === event.currentTarget && props.onCancel()}>
      <div class="pos-dialog import-preview" role="dialog" aria-modal="true" aria-label="Import Preview">
        <h2 class="pos-dialog__title">
          <span aria-hidden="true">📥</span> Import Preview
        </h2>
        <dl class="import-preview__counters">
          <div class="import-preview__counter">
            <dt>New</dt>
            <dd>{newCount}</dd>
          </div>
          <div class="import-preview__counter">
            <dt>Updates</dt>
            <dd>{updateCount}</dd>
          </div>
          <div class={`import-preview__counter${errors.length > 0 ? ' import-preview__counter--error' : ''}`}>
            <dt>Errors</dt>
            <dd>{errors.length}</dd>
          </div>
        </dl>
        {errors.length > 0 && (
          <section class="import-preview__issues" aria-label="Issues">
            <h3>Issues</h3>
            <ul>
              {errors.slice(0, ISSUES_SHOWN).map((error, index) => (
                <li key={index}>{error}</li>
              ))}
            </ul>
            {errors.length > ISSUES_SHOWN && <p>…and {errors.length - ISSUES_SHOWN} more</p>}
          </section>
        )}
        {preview.ignoredColumns.length > 0 && (
          <p class="import-preview__explain" data-testid="import-ignored">
            Not imported: {preview.ignoredColumns.join(', ')}. This import reads SKU, Name, Price, Icon, Description, Barcode, GST Rate,
            HSN/SAC, Unit and Supply Kind.
          </p>
        )}
        {importable && (
          <fieldset class="import-preview__mode">
            <legend>Import Mode</legend>
            <div class="segmented segmented--wide" role="group" aria-label="Import Mode">
              {(['merge', 'replace'] as const).map((option) => (
                <button key={option} type="button" class="segmented__option" aria-pressed={mode === option} onClick={() => props.onMode(option)}>
                  {option === 'merge' ? 'Merge' : 'Replace All'}
                </button>
              ))}
            </div>
            <p class={mode === 'replace' ? 'import-preview__warning' : 'import-preview__explain'}>
              {mode === 'merge' ? texts.untouched : texts.replaceWarning}
            </p>
          </fieldset>
        )}
        <div class="pos-dialog__actions">
          <button type="button" class="button" onClick={props.onCancel}>
            Cancel
          </button>
          <button type="button" class="button button--primary" disabled={!importable} onClick={props.onConfirm}>
            {mode === 'merge' ? 'Import' : 'Replace All'}
          </button>
        </div>
      </div>
    </div>
  );
}
