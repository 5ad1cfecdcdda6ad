// A PDF drawing with a cursor: the statements write line after line and start a new page
// (at y 20) whenever the next line would pass the page's limit.
import { Drawing, pdfSafeText, type PdfDrawing, type TextOptions } from '../../lib/files';

export const LIGHT_GREY = 235;
export const LIGHT_BLUE: readonly [number, number, number] = [220, 232, 250];
const PAGE_TOP = 20;

export class PagedDrawing {
  readonly drawing: Drawing;
  y: number;

  constructor(title: string, y: number) {
    this.drawing = new Drawing(title);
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

export function cut(text: string, length: number): string {
  return text.length > length ? text.slice(0, length) : text;
}
