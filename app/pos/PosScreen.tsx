// The sales screen: catalogue, cart and checkout, with bookings, history and printing as
// overlays. The screen holds the transient state; the core decides everything else.
import { useCallback, useEffect, useRef, useState } from 'preact/hooks';
import { confirmInApp } from '../lib/ask/askDialog';
import { callCore } from '../lib/core';
import { showingFailedCall } from '../lib/core/failedCall';
import { BookingDialog, type BookingDialogOpening } from './bookings/BookingDialog';
import { BookingsList } from './bookings/BookingsList';
import { CartPanel, type CustomerPanelState } from './cart/CartPanel';
import { Catalogue } from './catalogue/Catalogue';
import { QuantityDialog } from './catalogue/QuantityDialog';
import { SavedDialog } from './checkout/SavedDialog';
import { countText, money } from './format';
import { HistoryDialog } from './history/HistoryDialog';
import { ReceivePaymentDialog } from './payments/ReceivePaymentDialog';
import { PrintPreview } from './print/PrintPreview';
import { bookingReceiptPrint, deliveryNotePrint, invoicePrint } from './print/printRequests';
import type { Booking, CartState, CatalogueItem, ItemKind, PaymentMode, PrintRequest, Sale } from './records';
import { currencySymbol, loadScreenData, type ScreenData } from './screenData';
import { useBill, useCart } from './useCart';
import './pos.css';

const BANNER_MS = 3000;


function hasCustomer(state: CartState): boolean {
  const { name, phone, address, gstin } = state.customer;
  return name !== '' || phone !== '' || address !== '' || (gstin ?? '') !== '';
}

export default function PosScreen() {
  const [data, setData] = useState<ScreenData>(() => loadScreenData());
  const reload = useCallback(() => setData((previous) => loadScreenData(previous)), []);
  const { cart, current, actions } = useCart();
  const bill = useBill(cart, data.taxSettings);
  const symbol = currencySymbol(data.appSettings);

  const [customerPanel, setCustomerPanel] = useState<CustomerPanelState>({ open: false, message: '' });
  const [storageMessage, setStorageMessage] = useState('');
  const [running, setRunning] = useState(false);
  const runningMark = useRef(false);
  const [banner, setBanner] = useState<string | null>(null);
  // Once a day, while the invoice-number format breaks the GST rule; the core keeps the day.
  const [numberingReminder, setNumberingReminder] = useState(() => callCore('numberingReminder'));
  const [savedSale, setSavedSale] = useState<Sale | null>(null);

  const [quantityFor, setQuantityFor] = useState<{ item: CatalogueItem; kind: ItemKind } | null>(null);
  const [bookingDialog, setBookingDialog] = useState<BookingDialogOpening | null>(null);
  const [bookingsOpen, setBookingsOpen] = useState(false);
  const [historyOpen, setHistoryOpen] = useState(false);
  const [selectedSale, setSelectedSale] = useState<Sale | null>(null);
  const [receivingFor, setReceivingFor] = useState<Sale | null>(null);
  const [historyVersion, setHistoryVersion] = useState(0);
  const [preview, setPreview] = useState<PrintRequest | null>(null);
  const [drawerOpen, setDrawerOpen] = useState(false);

  useEffect(() => {
    if (banner === null) return;
    const timer = setTimeout(() => setBanner(null), BANNER_MS);
    return () => clearTimeout(timer);
  }, [banner]);

  // A call the core refused shows its reason above the cart, the cart opened to show it.
  const showFailure = useCallback((message: string) => {
    setStorageMessage(message);
    setDrawerOpen(true);
  }, []);

  // A short payment is put to the cashier first; their yes saves the rest as the customer's due.
  const saveSale = showingFailedCall(showFailure, (acceptDue: boolean) => {
    const state = current();
    if (runningMark.current || state.lines.length === 0 || !data.receiptConfigLoaded) return;
    runningMark.current = true;
    setRunning(true);
    let dueQuestion: string | null = null;
    try {
      const answer = callCore('checkout', { cart: state, acceptDue });
      if (!answer.ok) {
        if (answer.refusal === 'customer') {
          setCustomerPanel({ open: true, message: answer.reason });
          setDrawerOpen(true);
        } else if (answer.refusal === 'dueQuestion') {
          dueQuestion = answer.reason;
        } else if (
          answer.refusal === 'storage' ||
          answer.refusal === 'invoiceNumber' ||
          answer.refusal === 'payment' ||
          answer.refusal === 'filedMonth'
        ) {
          setStorageMessage(answer.reason);
        }
        return;
      }
      setStorageMessage('');
      setCustomerPanel({ open: false, message: '' });
      actions.reset();
      setSavedSale(answer.sale);
      setBanner(`Invoice ${answer.sale.invoice_number} saved`);
      // The banner and the question paint first; the fresh stock and counts follow.
      requestAnimationFrame(() => setTimeout(reload, 0));
    } finally {
      runningMark.current = false;
      setRunning(false);
      if (dueQuestion !== null) {
        void confirmInApp({
          title: 'Balance due',
          message: dueQuestion,
          confirmLabel: 'Save with due',
          cancelLabel: 'Back to cart',
        }).then((yes) => yes && saveSale(true));
      }
    }
  });
  const checkout = () => saveSale(false);

  const openSaveBooking = () => {
    const state = current();
    if (state.lines.length === 0) return;
    const answer = callCore('openSaveBooking', { cart: state });
    if (answer.message !== null) {
      setCustomerPanel({ open: true, message: answer.message });
      setDrawerOpen(true);
      return;
    }
    setCustomerPanel((panel) => ({ ...panel, message: '' }));
    setBookingDialog({ title: answer.title, name: answer.name, notes: answer.notes });
  };

  const saveBooking = showingFailedCall(showFailure, (name: string, notes: string, print: boolean) => {
    const answer = callCore('saveBooking', { cart: current(), name, notes });
    setBookingDialog(null);
    if (!answer.ok) {
      if (answer.customerMissing) setCustomerPanel({ open: true, message: answer.reason });
      else if (answer.reason) setStorageMessage(answer.reason);
      return;
    }
    setStorageMessage('');
    actions.patch({ loadedBookingId: answer.booking.id });
    reload();
    if (print) setPreview(bookingReceiptPrint(answer.booking));
  });

  // A booking or a past sale takes over the cart; the customer section opens when there is
  // a customer to show.
  const fillCart = (state: CartState, openCustomer: boolean) => {
    actions.replace(state);
    setCustomerPanel({ open: openCustomer, message: '' });
    setStorageMessage('');
  };

  const loadBooking = (booking: Booking) => {
    const state = callCore('loadBooking', { booking });
    fillCart(state, hasCustomer(state));
    setBookingsOpen(false);
  };

  const deleteBooking = showingFailedCall(showFailure, (booking: Booking) => {
    callCore('deleteBooking', { id: booking.id });
    if (current().loadedBookingId === booking.id) actions.patch({ loadedBookingId: null });
    reload();
  });

  // The history lists rows; the sale behind one is read when the cashier opens it.
  const selectSale = useCallback((id: string) => setSelectedSale(callCore('getTransaction', { id })), []);

  // "/pos?sale=<id>" opens that sale in the history, for the screens that name one to fix.
  useEffect(() => {
    const asked = new URLSearchParams(window.location.search).get('sale');
    if (!asked) return;
    setHistoryOpen(true);
    selectSale(asked);
  }, [selectSale]);

  const editSale = (sale: Sale) => {
    fillCart(callCore('editTransaction', { sale }), true);
    setSelectedSale(null);
    setHistoryOpen(false);
    setDrawerOpen(true);
  };

  // The reason the core refused the payment, or null once it is saved and shown.
  const receivePayment = (sale: Sale, amountText: string, mode: PaymentMode): string | null => {
    const answer = callCore('receivePayment', { saleId: sale.id, amountText, mode });
    if (!answer.ok) return answer.reason;
    const [updated] = answer.sales;
    const received = updated.payments?.[updated.payments.length - 1]?.amount ?? 0;
    setReceivingFor(null);
    setSelectedSale(updated);
    setHistoryVersion((version) => version + 1);
    setBanner(`${money(symbol, received)} received for invoice ${updated.invoice_number}`);
    return null;
  };

  const discard = () => {
    actions.reset();
    setStorageMessage('');
  };

  const addItem = useCallback(
    showingFailedCall(showFailure, (item: CatalogueItem, kind: ItemKind) => actions.add(item, kind)),
    [actions, showFailure],
  );
  // The answer of a scan, or null when the core call failed (the failure is shown instead) or
  // the cashier declined to sell beyond the stock.
  const scanCode = useCallback(
    (code: string) => {
      let answer: ReturnType<typeof actions.scan> = Promise.resolve(null);
      showingFailedCall(showFailure, () => {
        answer = actions.scan(code);
      })();
      return answer;
    },
    [actions, showFailure],
  );
  const openQuantity = useCallback((item: CatalogueItem, kind: ItemKind) => setQuantityFor({ item, kind }), []);

  // Keyboard: F2 checks out from anywhere on the screen; Escape closes one overlay per press,
  // and none while the print preview is up.
  const keyboard = useRef<(event: KeyboardEvent) => void>(() => {});
  keyboard.current = (event) => {
    if (event.key === 'F2') {
      event.preventDefault();
      checkout();
      return;
    }
    if (event.key !== 'Escape' || preview) return;
    const closers: [boolean, () => void][] = [
      [receivingFor !== null, () => setReceivingFor(null)],
      [quantityFor !== null, () => setQuantityFor(null)],
      [selectedSale !== null, () => setSelectedSale(null)],
      [bookingDialog !== null, () => setBookingDialog(null)],
      [bookingsOpen, () => setBookingsOpen(false)],
      [historyOpen, () => setHistoryOpen(false)],
      [drawerOpen, () => setDrawerOpen(false)],
    ];
    closers.find(([open]) => open)?.[1]();
  };
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => keyboard.current(event);
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  const loadedBooking = data.bookings.find((booking) => booking.id === cart.loadedBookingId);
  const editingNotice = cart.saleBeingEdited
    ? `Editing invoice: ${cart.saleBeingEdited.invoice_number}`
    : cart.loadedBookingId !== null
      ? `Editing booking: ${loadedBooking?.name || '(unnamed)'}`
      : null;

  return (
    <section class={`screen pos-screen${drawerOpen ? ' pos-screen--drawer-open' : ''}`} aria-label="Sales">
      <div class="pos-bar">
        <button
          type="button"
          class="button"
          onClick={() => {
            reload();
            setHistoryOpen(true);
          }}
        >
          History ({data.salesCount})
        </button>
        <button
          type="button"
          class="button"
          onClick={() => {
            reload();
            setBookingsOpen(true);
          }}
        >
          Bookings ({data.bookings.length})
          {data.bookings.length > 0 && <span class="pos-bar__marker" aria-hidden="true" />}
        </button>
        <button type="button" class="icon-button" aria-label="Refresh products and data" title="Refresh" onClick={reload}>
          ⟳
        </button>
        {banner && (
          <p class="pos-banner" role="status">
            {banner}
          </p>
        )}
      </div>
      {numberingReminder && (
        <p class="pos-reminder" role="note">
          ⚠ {numberingReminder}
          <button type="button" class="icon-button" aria-label="Dismiss" onClick={() => setNumberingReminder(null)}>
            ×
          </button>
        </p>
      )}
      <div class="pos-body">
        <Catalogue
          generation={data.generation}
          showProducts={data.appSettings.show_products}
          showServices={data.appSettings.show_services}
          lines={cart.lines}
          symbol={symbol}
          onAdd={addItem}
          onCustom={openQuantity}
          onScan={scanCode}
        />
        <aside class="pos-cart" aria-label="Cart">
          <button type="button" class="pos-cart__close icon-button" aria-label="Close cart" onClick={() => setDrawerOpen(false)}>
            ×
          </button>
          {storageMessage && (
            <p class="pos-cart__error" role="alert">
              {storageMessage}
            </p>
          )}
          <CartPanel
            cart={cart}
            bill={bill}
            actions={actions}
            symbol={symbol}
            tax={data.taxSettings}
            invoiceConfig={data.invoiceConfig}
            customers={data.customers}
            gst={data.gst}
            showCustomer={data.appSettings.show_customer_details}
            customerPanel={customerPanel}
            onToggleCustomer={() => setCustomerPanel((panel) => ({ ...panel, open: !panel.open }))}
            onClearCustomerMessage={() => setCustomerPanel((panel) => (panel.message ? { ...panel, message: '' } : panel))}
            editingNotice={editingNotice}
            running={running}
            onCheckout={checkout}
            onBooking={openSaveBooking}
            onDiscard={discard}
          />
        </aside>
      </div>
      <div class="pos-narrow-bar">
        <span>{cart.lines.length === 0 ? 'Cart empty' : countText(bill.unitCount, 'item')}</span>
        <span class="pos-narrow-bar__total">{money(symbol, bill.total)}</span>
        <button type="button" class="button button--primary" onClick={() => setDrawerOpen(true)}>
          View Cart
        </button>
      </div>

      {quantityFor && (
        <QuantityDialog
          item={quantityFor.item}
          symbol={symbol}
          onClose={() => setQuantityFor(null)}
          onAdd={async (text) => {
            const answer = await actions.addWithQuantity(quantityFor.item, quantityFor.kind, text);
            if (answer.closeDialog) setQuantityFor(null);
            return answer.refusal;
          }}
        />
      )}
      {bookingDialog && (
        <BookingDialog
          opening={bookingDialog}
          lineCount={cart.lines.length}
          bill={bill}
          symbol={symbol}
          onSave={saveBooking}
          onCancel={() => setBookingDialog(null)}
        />
      )}
      {bookingsOpen && (
        <BookingsList
          bookings={data.bookings}
          loadedBookingId={cart.loadedBookingId}
          symbol={symbol}
          onLoad={loadBooking}
          onPrint={(booking) => {
            loadBooking(booking);
            setPreview(bookingReceiptPrint(booking));
          }}
          onDelete={deleteBooking}
          onClose={() => setBookingsOpen(false)}
        />
      )}
      {historyOpen && (
        <HistoryDialog
          count={data.salesCount}
          symbol={symbol}
          selectedSale={selectedSale}
          onSelect={selectSale}
          onCloseDetail={() => setSelectedSale(null)}
          onClose={() => {
            setSelectedSale(null);
            setHistoryOpen(false);
          }}
          onPrintInvoice={(sale) => {
            setSelectedSale(null);
            setPreview(invoicePrint(sale));
          }}
          onPrintDeliveryNote={(sale) => {
            setSelectedSale(null);
            setPreview(deliveryNotePrint(sale));
          }}
          onEdit={editSale}
          onReceivePayment={setReceivingFor}
          version={historyVersion}
        />
      )}
      {receivingFor && (
        <ReceivePaymentDialog
          subject={`Invoice ${receivingFor.invoice_number}`}
          due={receivingFor.balance}
          symbol={receivingFor.currency_symbol}
          onReceive={(amountText, mode) => receivePayment(receivingFor, amountText, mode)}
          onClose={() => setReceivingFor(null)}
        />
      )}
      {savedSale && (
        <SavedDialog
          sale={savedSale}
          symbol={symbol}
          onSkip={() => {
            setSavedSale(null);
            setBanner(`Invoice ${savedSale.invoice_number} saved, not printed · print it from History`);
          }}
          onPrint={() => {
            setSavedSale(null);
            setPreview(invoicePrint(savedSale));
          }}
        />
      )}
      {preview && <PrintPreview request={preview} onClose={() => setPreview(null)} />}
    </section>
  );
}
