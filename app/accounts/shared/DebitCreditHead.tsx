// The head of a two-sided table of amounts: what the line is, then its debit and its credit.
export function DebitCreditHead() {
  return (
    <thead>
      <tr>
        <th>Particulars</th>
        <th class="acc-num">Debit</th>
        <th class="acc-num">Credit</th>
      </tr>
    </thead>
  );
}
