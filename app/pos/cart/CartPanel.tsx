// The cart side of the sales screen: what is being sold, to whom, and how it is paid. The
// total, the payment mode and the save buttons stay pinned under the scrolling fields, so the
// mode a sale is saved with is always in view.
import type {
  BillFigures,
  CartState,
  Customer,
  InvoiceConfig,
  PlaceOfSupplyChoices,
  TaxSettings,
} from '../records';
import type { CartActions } from '../useCart';
import { BillBlock } from './BillBlock';
import { CartLineRow } from './CartLineRow';
import { CustomerSection } from './CustomerSection';
import { PaymentFields } from './PaymentFields';
import { PaymentMode } from './PaymentMode';

export interface CustomerPanelState {
  open: boolean;
  message: string;
}

export function CartPanel(props: {
  cart: CartState;
  bill: BillFigures;
  actions: CartActions;
  symbol: string;
  tax: TaxSettings;
  invoiceConfig: InvoiceConfig;
  customers: Customer[];
  gst: PlaceOfSupplyChoices;
  showCustomer: boolean;
  customerPanel: CustomerPanelState;
  onToggleCustomer: () => void;
  onClearCustomerMessage: () => void;
  // "Editing invoice: …" or "Editing booking: …" while the cart holds one.
  editingNotice: string | null;
  running: boolean;
  onCheckout: () => void;
  onBooking: () => void;
  onDiscard: () => void;
}) {
  const { cart, bill, actions, symbol, customerPanel } = props;
  const editingSale = cart.saleBeingEdited !== null;
  const empty = cart.lines.length === 0;
  return (
    <div class="cart-panel">
      <h2 class="cart-panel__title">Cart</h2>
      {props.editingNotice && (
        <div class="cart-panel__editing">
          <span>{props.editingNotice}</span>
          <button type="button" class="button button--quiet" onClick={props.onDiscard}>
            Discard changes
          </button>
        </div>
      )}
      {empty ? (
        <p class="cart-panel__empty">Cart empty</p>
      ) : (
        <ul class="cart-lines" aria-label="Cart lines">
          {cart.lines.map((line) => (
            <CartLineRow key={line.id} line={line} symbol={symbol} actions={actions} />
          ))}
        </ul>
      )}
      {props.showCustomer && (
        <CustomerSection
          customer={cart.customer}
          customers={props.customers}
          open={customerPanel.open}
          message={customerPanel.message}
          onToggle={props.onToggleCustomer}
          onChange={actions.patchCustomer}
          onClearMessage={props.onClearCustomerMessage}
          gst={props.gst}
          placeOfSupply={cart.placeOfSupply || bill.placeOfSupply || props.gst.shopState}
          onPlaceOfSupply={(code) => actions.patch({ placeOfSupply: code })}
        />
      )}
      <PaymentFields cart={cart} total={bill.total} symbol={symbol} invoiceConfig={props.invoiceConfig} onChange={actions.patch} />
      <div class="cart-panel__footer">
        <BillBlock bill={bill} tax={props.tax} symbol={symbol} discountReason={cart.discountReason} />
        <PaymentMode cart={cart} onChange={actions.patch} />
        <div class="cart-panel__actions">
          <button
            type="button"
            class="button"
            disabled={empty || editingSale}
            title={editingSale ? 'Finish the invoice edit first' : 'Save current cart as booking'}
            onClick={props.onBooking}
          >
            Booking
          </button>
          <button
            type="button"
            class="button button--primary cart-panel__checkout"
            disabled={empty || props.running}
            onClick={props.onCheckout}
          >
            {props.running ? 'Processing…' : editingSale ? 'Update Invoice' : 'Save & Print'}
            {!props.running && <kbd class="key-hint">F2</kbd>}
          </button>
        </div>
      </div>
    </div>
  );
}
