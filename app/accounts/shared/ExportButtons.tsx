// "PDF", "Excel" and "Print" of a statement. The PDF button reads "Generating…" and, with
// Print, is disabled while the document is built; the busy state ends whatever happens.
import { useState } from 'preact/hooks';
import { printPdf, savePdf, saveWorkbook, type PdfDrawing, type Sheet } from '../../lib/files';

export interface StatementExports {
  pdfName: string;
  drawing: () => PdfDrawing;
  workbookName: string;
  sheets: () => Sheet[];
}

export function ExportButtons(props: StatementExports & { busyState?: boolean }) {
  const [busy, setBusy] = useState(false);
  const pdf = async () => {
    if (props.busyState !== false) setBusy(true);
    try {
      await savePdf(props.pdfName, props.drawing());
    } catch (error) {
      console.error('PDF export failed:', error);
    } finally {
      setBusy(false);
    }
  };
  return (
    <div class="acc-exports">
      <button type="button" class="button" disabled={busy} onClick={() => void pdf()}>
        {busy ? 'Generating…' : 'PDF'}
      </button>
      <button type="button" class="button" onClick={() => void saveWorkbook(props.workbookName, props.sheets())}>
        Excel
      </button>
      <button type="button" class="button" disabled={busy} onClick={() => printPdf(props.drawing())}>
        Print
      </button>
    </div>
  );
}
