export { Drawing, wrapPdfText } from './drawing';
export {
  buildCsv,
  buildPdf,
  buildWorkbook,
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
export type { Cell, DrawCommand, GeneratedFile, PdfColor, PdfDrawing, Row, Sheet, TextOptions } from './types';
