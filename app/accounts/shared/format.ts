// How the accounting screens write amounts and dates.
export { money } from '../../pos/format';

export function plural(count: number, word: string): string {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}

// A local date and time as the documents print it ("Generated: …").
export function generatedStamp(): string {
  return new Date().toLocaleString();
}

export function localDate(moment: string): string {
  return new Date(moment).toLocaleDateString();
}
