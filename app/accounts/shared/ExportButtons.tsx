// "PDF", "Excel" and "Print" of a statement. The PDF button reads "Generating…" and, with
// Print, is disabled while the document is built; the busy state ends whatever happens.
import { useState } from 'preact/hooks';
import { documentFileName, printPdf, savePdf, saveWorkbook, type FileRange, type PdfDrawing, type Sheet } from '../../lib/files';

// The files are named by what they hold, whose (a ledger's name) and the period.
export interface StatementExports {
  what: string;
  subject?: string;
  range: FileRange;
  drawing: () => PdfDrawing;
  sheets: () => Sheet[];
}

export function ExportButtons(props: StatementExports & { busyState?: boolean }) {
  const [busy, setBusy] = useState(false);
  const fileName = (extension: string) => documentFileName(props.what, props.subject ?? '', props.range, extension);
  const pdf = async () => {
    if (props.busyState !== false) setBusy(true);
    try {
      await savePdf(fileName('pdf'), props.drawing());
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
      <button type="button" class="button" onClick={() => void saveWorkbook(fileName('xlsx'), props.sheets())}>
        Excel
      </button>
      <button type="button" class="button" disabled={busy} onClick={() => printPdf(props.drawing())}>
        Print
      </button>
    </div>
  );
}
