// The held bills: load one into the cart, print its receipt, delete it, or export them all.
import { useMemo } from 'preact/hooks';
import { confirmInApp } from '../../lib/ask/askDialog';
import { callCore } from '../../lib/core';
import { saveFile } from '../../lib/files';
import { TrashIcon } from '../../lib/icons';
import { money } from '../format';
import type { Booking } from '../records';
import { useAutoFocus } from '../useAutoFocus';
import './bookingsList.css';

export function BookingsList(props: {
  bookings: Booking[];
  loadedBookingId: string | null;
  symbol: string;
  onLoad: (b: Booking) => void;
  onPrint: (b: Booking) => void;
  // Called once the user has confirmed the deletion.
  onDelete: (b: Booking) => void;
  onClose: () => void;
}) {
  const { bookings } = props;
  const rows = useMemo(() => callCore('bookingRows', { bookings }), [bookings]);
  const closeButton = useAutoFocus<HTMLButtonElement>();
  const confirmDelete = async (booking: Booking) => {
    const sure = await confirmInApp({
      title: 'Delete booking',
      message: `Delete the booking "${booking.name || '(unnamed)'}"?`,
      confirmLabel: 'Delete',
      danger: true,
    });
    if (sure) props.onDelete(booking);
  };

  return (
    <div class="pos-overlay">
      <div class="pos-dialog bookings-list" role="dialog" aria-modal="true" aria-label="Saved Bookings">
        <header class="bookings-list__header">
          <div>
            <h2 class="pos-dialog__title">Saved Bookings</h2>
            <p class="bookings-list__hint">Click to load · Press Print on any row to (re-)print</p>
          </div>
          <div class="bookings-list__tools">
            <button
              type="button"
              class="button"
              title="Export bookings as CSV"
              disabled={bookings.length === 0}
              onClick={() => void saveFile(callCore('exportBookingsCsv'))}
            >
              CSV
            </button>
            <button
              type="button"
              class="icon-button"
              aria-label="Close bookings list"
              ref={closeButton}
              onClick={props.onClose}
            >
              ×
            </button>
          </div>
        </header>
        {bookings.length === 0 ? (
          <div class="bookings-list__empty">
            <p class="bookings-list__empty-title">No bookings yet</p>
            <p>Save your current cart with the Booking button to resume billing later.</p>
          </div>
        ) : (
          <ul class="bookings-list__rows" aria-label="Bookings">
            {bookings.map((booking, index) => {
              const row = rows[index];
              const inCart = booking.id === props.loadedBookingId;
              return (
                <li key={booking.id} class={`bookings-list__row${inCart ? ' bookings-list__row--in-cart' : ''}`}>
                  <button type="button" class="bookings-list__load" onClick={() => props.onLoad(booking)}>
                    <span class="bookings-list__main">
                      <span class="bookings-list__heading">
                        <span class="bookings-list__name">{booking.name}</span>
                        {booking.booking_number && (
                          <span class="bookings-list__number">{booking.booking_number}</span>
                        )}
                        {inCart && <span class="bookings-list__in-cart">In Cart</span>}
                      </span>
                      <span class="bookings-list__details">{row.details}</span>
                    </span>
                    <span class="bookings-list__side">
                      <span class="bookings-list__total">{money(props.symbol, row.linesTotal)}</span>
                      <span class="bookings-list__items">{row.itemsText}</span>
                    </span>
                  </button>
                  <button
                    type="button"
                    class="button bookings-list__print"
                    aria-label={`Print booking ${booking.name}`}
                    title="Print this booking now (opens preview)"
                    onClick={() => props.onPrint(booking)}
                  >
                    Print
                  </button>
                  <button
                    type="button"
                    class="icon-button bookings-list__delete"
                    aria-label={`Delete booking ${booking.name}`}
                    title="Delete booking"
                    onClick={() => confirmDelete(booking)}
                  >
                    <TrashIcon size={16} />
                  </button>
                </li>
              );
            })}
          </ul>
        )}
      </div>
    </div>
  );
}
