// One stored sale in full, with its reprints and the way into editing it.
import { useMemo } from 'preact/hooks';
import { callCore } from '../../lib/core';
import { money } from '../format';
import type { Sale } from '../records';
import { useAutoFocus } from '../useAutoFocus';

export function SaleDetail(props: {
  sale: Sale;
  onClose: () => void;
  onPrintInvoice: (sale: Sale) => void;
  onPrintDeliveryNote: (sale: Sale) => void;
  onEdit: (sale: Sale) => void;
  onReceivePayment: (sale: Sale) => void;
}) {
  const { sale } = props;
  const detail = useMemo(() => callCore('saleDetail', { sale }), [sale]);
  const closeButton = useAutoFocus<HTMLButtonElement>();
  const amount = (value: number) => money(sale.currency_symbol, value);
  const figure = (label: string, value: string, modifier = '') => (
    <div class={`sale-detail__figure${modifier && ` sale-detail__figure--${modifier}`}`}>
      <dt>{label}</dt>
      <dd>{value}</dd>
    </div>
  );

  return (
    <div class="pos-overlay sale-detail-overlay">
      <div
        class="pos-dialog sale-detail"
        role="dialog"
        aria-modal="true"
        aria-label={`Invoice ${sale.invoice_number}`}
      >
        <header class="sale-detail__header">
          <div class="sale-detail__heading">
            <h2 class="pos-dialog__title">
              {sale.invoice_number}
              {detail.editedTitle && (
                <span class="history-dialog__badge" title={detail.editedTitle}>
                  Edited
                </span>
              )}
            </h2>
            <p class="sale-detail__when">{detail.when}</p>
            {detail.delivery && <p class="sale-detail__delivery">{detail.delivery}</p>}
          </div>
          <div class="sale-detail__side">
            <span class="sale-detail__mode">{sale.payment_mode}</span>
            <button type="button" class="icon-button" aria-label="Close invoice details" onClick={props.onClose}>
              ×
            </button>
          </div>
        </header>

        {detail.showCustomer && (
          <section class="sale-detail__customer" aria-label="Customer">
            <h3 class="sale-detail__section-title">Customer</h3>
            <p class="sale-detail__customer-name">{sale.customer.name || '—'}</p>
            {sale.customer.phone && <p>{sale.customer.phone}</p>}
            {sale.customer.address && <p>{sale.customer.address}</p>}
          </section>
        )}

        <section aria-label="Items">
          <h3 class="sale-detail__section-title">Items</h3>
          <table class="sale-detail__items">
            <thead>
              <tr>
                <th scope="col">#</th>
                <th scope="col">Item</th>
                <th scope="col">Qty</th>
                <th scope="col">Rate</th>
                <th scope="col">Amount</th>
              </tr>
            </thead>
            <tbody>
              {sale.items.map((line, index) => (
                <tr key={`${line.id}-${index}`}>
                  <td>{index + 1}</td>
                  <td>
                    <span class="sale-detail__item">
                      {line.icon} {line.name}
                    </span>
                    {line.sku && <span class="sale-detail__sku">{line.sku}</span>}
                  </td>
                  <td>{detail.lines[index].quantity}</td>
                  <td>{detail.lines[index].rate}</td>
                  <td>{detail.lines[index].amount}</td>
                </tr>
              ))}
            </tbody>
          </table>
        </section>

        <dl class="sale-detail__totals">
          {figure('Subtotal', amount(detail.subtotal))}
          {detail.discount !== null &&
            figure(
              sale.discount_reason ? `Discount (${sale.discount_reason})` : 'Discount',
              `-${amount(detail.discount)}`,
              'discount',
            )}
          {detail.tax !== null && figure(`Tax (${sale.tax_rate}%)`, amount(detail.tax))}
          {figure('Total', amount(detail.total), 'total')}
          {detail.payments.map((row) => figure(row.label, amount(row.amount), 'part'))}
          {detail.received !== null && figure('Received', amount(detail.received))}
          {detail.unpaidBalance !== null && figure('PAY LATER · UNPAID', amount(detail.unpaidBalance), 'unpaid')}
          {detail.due !== null && figure('Due', amount(detail.due), 'due')}
          {detail.change !== null && figure('Change', amount(detail.change), 'change')}
        </dl>
        {sale.notes && <p class="sale-detail__note">Note: {sale.notes}</p>}

        <div class="pos-dialog__actions">
          <button type="button" class="button button--primary" onClick={() => props.onPrintInvoice(sale)}>
            Preview &amp; Print
          </button>
          {detail.delivery && (
            <button
              type="button"
              class="button"
              title="Print a delivery challan / delivery note"
              onClick={() => props.onPrintDeliveryNote(sale)}
            >
              Delivery Note
            </button>
          )}
          {sale.balance > 0 && (
            <button
              type="button"
              class="button"
              title="Record money received against this invoice's balance"
              onClick={() => props.onReceivePayment(sale)}
            >
              Receive payment
            </button>
          )}
          <button
            type="button"
            class="button"
            title="Edit this invoice — items, prices, customer; books auto-update"
            onClick={() => props.onEdit(sale)}
          >
            Edit
          </button>
          <button type="button" class="button" ref={closeButton} onClick={props.onClose}>
            Close
          </button>
        </div>
      </div>
    </div>
  );
}
