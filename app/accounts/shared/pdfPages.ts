// A PDF drawing with a cursor: the statements write line after line and start a new page
// (at y 20) whenever the next line would pass the page's limit. Each carries the shop's
// letterhead with its period at the foot.
import { Drawing, fitPdfText, pdfSafeText, pdfTextWidth, type PdfDrawing, type TextOptions } from '../../lib/files';

export const LIGHT_GREY = 235;
export const LIGHT_BLUE: readonly [number, number, number] = [220, 232, 250];
const PAGE_TOP = 20;

export class PagedDrawing {
  readonly drawing: Drawing;
  y: number;

  constructor(title: string, y: number, period: string) {
    this.drawing = new Drawing(title, { period });
    this.y = y;
  }

  // Starts a new page when a line at y + height would go below the limit.
  room(height: number, limit = 270): this {
    if (this.y + height > limit) {
      this.drawing.page();
      this.y = PAGE_TOP;
    }
    return this;
  }

  text(text: string, x: number, options: TextOptions = {}): this {
    this.drawing.text(text, x, this.y, options);
    return this;
  }

  // A label at x and an amount ending at the page's right edge; the label is cut with "…"
  // before it would reach the amount.
  labelled(label: string, x: number, amountText: string, options: TextOptions = {}): this {
    const room = PAGE_RIGHT - COLUMN_GAP - widest([amountText], options) - x;
    this.text(fit(label, room, options), x, options);
    return this.text(amountText, PAGE_RIGHT, { ...options, align: 'right' });
  }

  band(height: number, color: number | readonly [number, number, number], x = 14, width = 182): this {
    this.drawing.rect(x, this.y - height + 2, width, height, color);
    return this;
  }

  down(mm: number): this {
    this.y += mm;
    return this;
  }

  finish(): PdfDrawing {
    return this.drawing.finish();
  }
}

export const safe = (text: string) => pdfSafeText(text);

// The text as drawn in at most `width` mm: cut with "…" where it would run into the next column.
export function fit(text: string, width: number, options: TextOptions = {}): string {
  return fitPdfText(text, width, options.size ?? 10, options.bold ?? false);
}

// The width (mm) of the widest text, so an amount column is as wide as its largest figure.
export function widest(texts: string[], options: TextOptions = {}): number {
  return Math.max(0, ...texts.map((text) => pdfTextWidth(text, options.size ?? 10, options.bold ?? false)));
}

export const PAGE_RIGHT = 196;
export const COLUMN_GAP = 4;

export function cut(text: string, length: number): string {
  return text.length > length ? text.slice(0, length) : text;
}
