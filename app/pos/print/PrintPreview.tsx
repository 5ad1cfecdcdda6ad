// The print preview: the document drawn on the chosen paper, printed on demand. It stays
// open after printing; only its close buttons end it.
import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../../lib/core';
import type { PaperFormat } from '../../lib/core/operations';
import { PrinterIcon } from '../../lib/icons';
import type { PaperFormatId, PrintRequest } from '../records';
import { useAutoFocus } from '../useAutoFocus';
import { printOnPaper } from './printFrame';
import './printPreview.css';

const PX_PER_MM = 3.5;
// Documents are laid out in real millimetres (96 CSS px per inch, about 3.78 px per mm). A frame
// only 3.5 px per mm wide would cut off their right edge, so the frame is drawn at the
// document's own size and scaled down onto the sheet.
const FRAME_SCALE = PX_PER_MM / (96 / 25.4);
const DEFAULT_FORMAT: PaperFormatId = 'thermal';
const CLOSE_HINT = 'Close to print later — open the bookings or history list anytime to reprint.';

let paperFormats: PaperFormat[] | undefined;
function formats(): PaperFormat[] {
  paperFormats ??= callCore('PAPER_FORMATS');
  return paperFormats;
}

// The sheet at 3.5 px per millimetre; short papers still get a frame tall enough to scroll.
function sheetSize(format: PaperFormat) {
  return {
    width: PX_PER_MM * format.widthMm,
    minHeight: PX_PER_MM * Math.min(format.heightMm, 300),
    frameHeight: PX_PER_MM * Math.max(format.heightMm, 320),
  };
}

export function PrintPreview(props: { request: PrintRequest; onClose: () => void }) {
  const { request, onClose } = props;
  // Each request opens on the default paper, also when it replaces an open one.
  const [choice, setChoice] = useState({ request, id: DEFAULT_FORMAT });
  const formatId = choice.request === request ? choice.id : DEFAULT_FORMAT;
  const format = formats().find((f) => f.id === formatId) ?? formats()[0];
  const html = useMemo(() => request.buildHtml(format.id), [request, format.id]);
  const size = sheetSize(format);
  const printButton = useAutoFocus<HTMLButtonElement>();
  const [problem, setProblem] = useState<string | null>(null);

  return (
    <div class="pos-overlay print-preview-overlay">
      <div class="pos-dialog print-preview" role="dialog" aria-modal="true" aria-label={request.title}>
        <header class="print-preview__header">
          <h2 class="pos-dialog__title print-preview__title">
            <PrinterIcon size={20} />
            <span>{request.title}</span>
          </h2>
          <button
            type="button"
            class="icon-button"
            title="Close (print later)"
            aria-label="Close preview"
            onClick={onClose}
          >
            ×
          </button>
        </header>
        <div class="print-preview__paper">
          <span class="print-preview__paper-label" id="print-preview-paper">
            Paper
          </span>
          <div class="segmented" role="group" aria-labelledby="print-preview-paper">
            {formats().map((f) => (
              <button
                key={f.id}
                type="button"
                class="segmented__option"
                aria-pressed={f.id === format.id}
                onClick={() => setChoice({ request, id: f.id })}
              >
                {f.label}
              </button>
            ))}
          </div>
        </div>
        <p class="print-preview__remark">Preview is approximate — actual output respects your printer driver.</p>
        <div class="print-preview__stage">
          <div
            class="print-preview__sheet"
            data-format={format.id}
            style={{ width: `${size.width}px`, minHeight: `${size.minHeight}px`, height: `${size.frameHeight}px` }}
          >
            <iframe
              title="receipt-preview"
              srcdoc={html}
              style={{
                width: `${size.width / FRAME_SCALE}px`,
                height: `${size.frameHeight / FRAME_SCALE}px`,
                transform: `scale(${FRAME_SCALE})`,
              }}
            />
          </div>
        </div>
        {problem && (
          <p class="print-preview__problem" role="alert">
            {problem}
          </p>
        )}
        <p class="print-preview__hint">{CLOSE_HINT}</p>
        <div class="pos-dialog__actions">
          <button type="button" class="button" onClick={onClose}>
            Close (Print Later)
          </button>
          <button
            type="button"
            class="button button--primary"
            ref={printButton}
            onClick={async () => setProblem(await printOnPaper(html, format))}
          >
            Print Now
          </button>
        </div>
      </div>
    </div>
  );
}
