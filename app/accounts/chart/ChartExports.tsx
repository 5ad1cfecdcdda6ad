// "CSV", "Excel" and "Print" of a list of the chart; each reads the rows afresh when pressed.
import { printPdf, saveCsv, saveWorkbook, todayStamp, type PdfDrawing, type Row } from '../../lib/files';

export function ChartExports(props: { stem: string; sheet: string; rows: () => Row[]; drawing: (rows: Row[]) => PdfDrawing }) {
  return (
    <>
      <button type="button" class="button" onClick={() => saveCsv(`${props.stem}-${todayStamp()}.csv`, props.rows())}>
        CSV
      </button>
      <button type="button" class="button" onClick={() => void saveWorkbook(`${props.stem}-${todayStamp()}.xlsx`, [{ name: props.sheet, rows: props.rows() }])}>
        Excel
      </button>
      <button type="button" class="button" onClick={() => printPdf(props.drawing(props.rows()))}>
        Print
      </button>
    </>
  );
}
