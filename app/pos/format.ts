// How the pages write money and quantities. Fixed-point formatting is the rounding the core
// uses for every stored amount, so the screen and the documents agree to the paisa; the
// grouping mirrors the core's moneyText (pos/display_text.h) and is tested against the same
// table of cases (core/tests/data/money_text.json).

// "₹1,23,456.50": the last three digits of the whole part, then pairs; "-₹1,234.00".
export function money(symbol: string, amount: number): string {
  const plain = amount.toFixed(2);
  const negative = plain.startsWith('-') && /[1-9]/.test(plain);
  const [whole, decimals] = plain.replace('-', '').split('.');
  const head = whole.slice(0, -3);
  const grouped = (head ? head.replace(/\B(?=(\d{2})+$)/g, ',') + ',' : '') + whole.slice(-3);
  return `${negative ? '-' : ''}${symbol}${grouped}.${decimals}`;
}

// A quantity as the cashier reads it: whole numbers plain, anything else with 2 decimals.
export function quantityText(quantity: number): string {
  return Number.isInteger(quantity) ? String(quantity) : quantity.toFixed(2);
}

// "1 item", "3 items"; the count itself is written as JavaScript writes numbers.
export function countText(count: number, singular: string, plural = singular + 's'): string {
  return `${count} ${count === 1 ? singular : plural}`;
}

const two = (n: number) => String(n).padStart(2, '0');

// A local date as people read it everywhere in the pages, "05/03/2025", as the core writes
// a sale's date; stored records and files that need them keep ISO dates.
export function dateText(at: Date): string {
  return `${two(at.getDate())}/${two(at.getMonth() + 1)}/${at.getFullYear()}`;
}

// A local moment, "05/03/2025 14:07", as the core's momentText writes it.
export function momentText(at: Date): string {
  return `${dateText(at)} ${two(at.getHours())}:${two(at.getMinutes())}`;
}

// A stored calendar date "2025-03-05" as "05/03/2025" (as the core's deliveryDateText writes
// one); any other text is shown as it is.
export function calendarDateText(iso: string): string {
  const parts = /^(\d{4})-(\d{2})-(\d{2})/.exec(iso);
  return parts ? `${parts[3]}/${parts[2]}/${parts[1]}` : iso;
}
