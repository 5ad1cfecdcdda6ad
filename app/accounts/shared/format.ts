// How the accounting screens write amounts and dates.
import { dateText, momentText } from '../../pos/format';
export { calendarDateText, money } from '../../pos/format';

export function plural(count: number, word: string): string {
  return `${count} ${word}${count === 1 ? '' : 's'}`;
}

// A local date and time as the documents print it ("Generated: …").
export function generatedStamp(): string {
  return momentText(new Date());
}

export function localDate(moment: string): string {
  const at = new Date(moment);
  return Number.isNaN(at.getTime()) ? moment : dateText(at);
}
