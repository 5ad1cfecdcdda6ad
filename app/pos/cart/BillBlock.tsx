// The bill under the cart lines: subtotal, discount, tax (by head for a registered shop) and
// total.
import type { BillFigures, TaxSettings } from '../records';
import { money } from '../format';

export function BillBlock(props: { bill: BillFigures; tax: TaxSettings; symbol: string; discountReason: string }) {
  const { bill, tax, symbol } = props;
  const reason = props.discountReason.trim();
  const rate = bill.uniformRate === null ? ' (mixed)' : ` (${bill.uniformRate}%)`;
  return (
    <dl class="bill-block">
      <div class="bill-block__row">
        <dt>Subtotal ({bill.unitCount} items)</dt>
        <dd>{money(symbol, bill.subtotal)}</dd>
      </div>
      {bill.discountAmount > 0 && (
        <div class="bill-block__row bill-block__row--discount">
          <dt>Discount{reason && ` (${reason})`}</dt>
          <dd>-{money(symbol, bill.discountAmount)}</dd>
        </div>
      )}
      {bill.taxLines?.map((line) => (
        <div class="bill-block__row" key={line.label}>
          <dt>{line.label}</dt>
          <dd>{money(symbol, line.amount)}</dd>
        </div>
      ))}
      {!bill.taxLines && tax.enabled && bill.taxAfterDiscount > 0 && (
        <div class="bill-block__row">
          <dt>
            {tax.label}
            {rate}
            {tax.inclusive && <span class="bill-block__incl">incl.</span>}
          </dt>
          <dd>{money(symbol, bill.taxAfterDiscount)}</dd>
        </div>
      )}
      {!!bill.roundOff && (
        <div class="bill-block__row">
          <dt>Round off</dt>
          <dd>{money(symbol, bill.roundOff)}</dd>
        </div>
      )}
      <div class="bill-block__row bill-block__row--total">
        <dt>Total</dt>
        <dd>{money(symbol, bill.total)}</dd>
      </div>
    </dl>
  );
}
