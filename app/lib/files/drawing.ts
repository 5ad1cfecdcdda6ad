// Builds a PDF drawing for the core's writer in the reports' own terms:
//
//   const d = new Drawing('Billing Report');
//   d.text('Billing Report', 105, 20, { size: 20, bold: true, color: 30, align: 'center' });
//   d.rect(14, 36, 182, 8, 235);
//   d.text(`${sym}${amount}`, 196, 41, { size: 9, align: 'right' });
//   d.page();
//   await savePdf('billing-report-today.pdf', d.finish());
import { callCore } from '../core';
import type { DrawCommand, PdfColor, PdfDrawing, TextOptions } from './types';

export class Drawing {
  private readonly commands: DrawCommand[] = [];

  constructor(
    private readonly title: string,
    private readonly letterhead?: { period: string },
  ) {}

  text(text: string, x: number, y: number, options: TextOptions = {}): this {
    this.commands.push({ op: 'text', text, x, y, ...options });
    return this;
  }

  rect(x: number, y: number, width: number, height: number, color: PdfColor): this {
    this.commands.push({ op: 'rect', x, y, width, height, color });
    return this;
  }

  line(x1: number, y1: number, x2: number, y2: number, lineWidth = 0.2, color: PdfColor = 0): this {
    this.commands.push({ op: 'line', x1, y1, x2, y2, lineWidth, color });
    return this;
  }

  page(): this {
    this.commands.push({ op: 'page' });
    return this;
  }

  finish(): PdfDrawing {
    const commands = [...this.commands];
    return this.letterhead ? { title: this.title, letterhead: this.letterhead, commands } : { title: this.title, commands };
  }
}

// The lines a text wraps into at a width (mm) and size (points), measured with the PDF
// fonts, so a screen can advance its cursor by the lines drawn.
export function wrapPdfText(text: string, width: number, size: number, bold = false): string[] {
  return callCore('wrapPdfText', { text, width, size, bold });
}

// The text cut (between syllables, ending in "…") to fit a width (mm) at a size (points).
export function fitPdfText(text: string, width: number, size: number, bold = false): string {
  return callCore('fitPdfText', { text, width: Math.max(width, 0.1), size, bold });
}

// The width (mm) of a text as the PDF writer sets it.
export function pdfTextWidth(text: string, size: number, bold = false): number {
  return callCore('pdfTextWidth', { text, size, bold });
}
