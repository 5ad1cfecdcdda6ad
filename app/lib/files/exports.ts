// The export helper the screens use: CSV, workbook and PDF files built by the core and
// handed to the user, plus today's stamp for file names and the PDF text mapping.
import { callCore } from '../core';
import { saveFileAs } from './saveFileAs';
import type { FileRange, GeneratedFile, PdfDrawing, Row, Sheet } from './types';

export function fileBlob(file: GeneratedFile): Blob {
  const binary = atob(file.base64);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
  return new Blob([bytes], { type: file.mediaType });
}

// JSON has no holes: a missing cell travels as null, which the core writes as an empty cell.
function denseRows(rows: Row[]): Row[] {
  return rows.map((row) => Array.from(row, (cell) => cell ?? null));
}

export function buildCsv(fileName: string, rows: Row[]): GeneratedFile {
  return callCore('buildCsv', { fileName, rows: denseRows(rows) });
}

export function buildWorkbook(fileName: string, sheets: Sheet[]): GeneratedFile {
  const dense = sheets.map((sheet) => ({ name: sheet.name, rows: denseRows(sheet.rows) }));
  return callCore('buildWorkbook', { fileName, sheets: dense });
}

export function buildPdf(fileName: string, drawing: PdfDrawing, printOnOpen = false): GeneratedFile {
  return callCore('buildPdf', { fileName, drawing: { ...drawing, printOnOpen } });
}

export function saveFile(file: GeneratedFile): Promise<void> {
  return saveFileAs(file.fileName, fileBlob(file));
}

// Starts the save and returns at once; the CSV is complete before the dialog opens.
export function saveCsv(fileName: string, rows: Row[]): void {
  void saveFile(buildCsv(fileName, rows));
}

export function saveWorkbook(fileName: string, sheets: Sheet[]): Promise<void> {
  return saveFile(buildWorkbook(fileName, sheets));
}

export function savePdf(fileName: string, drawing: PdfDrawing): Promise<void> {
  return saveFile(buildPdf(fileName, drawing));
}

export function todayStamp(): string {
  return callCore('todayStamp');
}

// "ledger-Cash-2026-04-01-to-2026-12-15.pdf": what, whose and when, with the characters a
// path may not hold left out by the core.
export function documentFileName(what: string, subject: string, range: FileRange, extension: string): string {
  return callCore('documentFileName', { what, subject, from: range.from ?? '', to: range.to ?? '', extension });
}

export function pdfSafeText(text: string): string {
  return callCore('pdfSafeText', { text });
}

const PRINT_FRAME_LIFETIME_MS = 60_000;

// Opens the document, marked to show its print dialog at once, in a new window; where no
// window can be opened, prints it from a hidden off-screen frame removed after a minute.
// Failures are not reported.
export function printPdf(drawing: PdfDrawing): void {
  const url = URL.createObjectURL(fileBlob(buildPdf('print.pdf', drawing, true)));
  const release = () => URL.revokeObjectURL(url);
  if (window.open(url, '_blank')) {
    setTimeout(release, PRINT_FRAME_LIFETIME_MS);
    return;
  }
  const frame = document.createElement('iframe');
  frame.style.cssText = 'position:fixed;left:-10000px;top:0;width:0;height:0;border:0;';
  frame.addEventListener('load', () => {
    try {
      frame.contentWindow?.print();
    } catch {
      // A frame that refuses to print leaves nothing to do.
    }
  });
  frame.src = url;
  document.body.append(frame);
  setTimeout(() => {
    frame.remove();
    release();
  }, PRINT_FRAME_LIFETIME_MS);
}
