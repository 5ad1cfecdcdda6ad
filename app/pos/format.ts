// How the sales screen writes money and quantities. Fixed-point formatting is the rounding
// the core uses for every stored amount, so the screen and the documents agree to the paisa.

export function money(symbol: string, amount: number): string {
  return symbol + amount.toFixed(2);
}

// A quantity as the cashier reads it: whole numbers plain, anything else with 2 decimals.
export function quantityText(quantity: number): string {
  return Number.isInteger(quantity) ? String(quantity) : quantity.toFixed(2);
}

// "1 item", "3 items"; the count itself is written as JavaScript writes numbers.
export function countText(count: number, singular: string, plural = singular + 's'): string {
  return `${count} ${count === 1 ? singular : plural}`;
}
