export { Drawing, fitPdfText, pdfTextWidth, wrapPdfText } from './drawing';
export {
  buildCsv,
  buildPdf,
  buildWorkbook,
  documentFileName,
  fileBlob,
  pdfSafeText,
  printPdf,
  saveCsv,
  saveFile,
  savePdf,
  saveWorkbook,
  todayStamp,
} from './exports';
export { fileTypesFor, saveFileAs } from './saveFileAs';
export type { Cell, DrawCommand, FileRange, GeneratedFile, PdfColor, PdfDrawing, Row, Sheet, TextOptions } from './types';
