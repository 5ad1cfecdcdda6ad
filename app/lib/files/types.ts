// What screens hand to the file writers of the core.

// A missing cell (a hole in the array or `undefined`) is written as an empty cell.
export type Cell = string | number | boolean | null | undefined;
export type Row = Cell[];

export interface Sheet {
  name: string;
  rows: Row[];
}

export type { GeneratedFile } from '../core/operations';

// A grey level (0 black to 255 white) or [red, green, blue], each 0 to 255.
export type PdfColor = number | readonly [number, number, number];

export interface TextOptions {
  size?: number; // points, default 10
  bold?: boolean;
  color?: PdfColor; // default black
  align?: 'left' | 'center' | 'right'; // which end of the text sits at x
  maxWidth?: number; // mm: wrap to this width
  lineHeight?: number; // mm between wrapped lines
}

// Coordinates in millimetres from the top-left corner of an A4 portrait page; a text's y is
// its baseline, a rectangle's y its top edge.
export type DrawCommand =
  | ({ op: 'text'; text: string; x: number; y: number } & TextOptions)
  | { op: 'rect'; x: number; y: number; width: number; height: number; color?: PdfColor }
  | {
      op: 'line';
      x1: number;
      y1: number;
      x2: number;
      y2: number;
      lineWidth?: number;
      color?: PdfColor;
    }
  | { op: 'page' };

// A report's or statement's drawing asks for the shop's letterhead: the core prints the shop's
// name, address and GSTIN at the head of each page, `period` and "Page 2 of 5" at its foot,
// and sets the drawing 10 mm lower to make room.
export interface PdfDrawing {
  title: string;
  letterhead?: { period: string };
  commands: DrawCommand[];
}

// A period's bounds as the statements take them; a missing bound is open.
export interface FileRange {
  from?: string | null;
  to?: string | null;
}
