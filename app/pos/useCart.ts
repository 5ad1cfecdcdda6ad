// The cart of the sales screen: its state lives here, every change to it is a core call.
// The latest state is kept in a ref as well, so that clicks faster than a redraw each see
// the result of the one before.
import { useMemo, useRef, useState } from 'preact/hooks';
import { callCore } from '../lib/core';
import type { CartLines, QuantityAnswer, ScanAnswer } from '../lib/core/operations';
import {
  emptyCart,
  type BillFigures,
  type CartState,
  type CatalogueItem,
  type CustomerSnapshot,
  type ItemKind,
  type TaxSettings,
} from './records';

export interface CartActions {
  add(item: CatalogueItem, kind: ItemKind): void;
  // A scanned or typed code: the one item it names is added as a click adds it.
  scan(code: string): Omit<ScanAnswer, 'lines'>;
  addWithQuantity(
    item: CatalogueItem,
    kind: ItemKind,
    quantityText: string,
  ): Omit<QuantityAnswer, 'lines'>;
  step(lineId: string, step: 1 | -1): void;
  setQuantity(lineId: string, text: string): void;
  setPrice(lineId: string, text: string): void;
  remove(lineId: string): void;
  patch(fields: Partial<CartState>): void;
  patchCustomer(fields: Partial<CustomerSnapshot>): void;
  replace(state: CartState): void;
  reset(): void;
}

export function useCart(): { cart: CartState; current: () => CartState; actions: CartActions } {
  const [cart, setCart] = useState<CartState>(emptyCart);
  const latest = useRef(cart);

  const actions = useMemo<CartActions>(() => {
    const commit = (next: CartState) => {
      latest.current = next;
      setCart(next);
    };
    const withLines = ({ lines }: CartLines) => commit({ ...latest.current, lines });
    const lines = () => latest.current.lines;
    return {
      add: (item, kind) => withLines(callCore('addToCart', { lines: lines(), item, kind })),
      scan: (code) => {
        const { lines: scanned, ...answer } = callCore('scanCode', { lines: lines(), code });
        if (answer.added) withLines({ lines: scanned });
        return answer;
      },
      addWithQuantity: (item, kind, quantityText) => {
        const answer = callCore('addWithQuantity', {
          lines: lines(),
          item,
          kind,
          quantityText,
        });
        commit({ ...latest.current, lines: answer.lines });
        return { closeDialog: answer.closeDialog, alert: answer.alert, refusal: answer.refusal };
      },
      step: (lineId, step) => withLines(callCore('stepQuantity', { lines: lines(), lineId, step })),
      setQuantity: (lineId, text) =>
        withLines(callCore('setLineQuantity', { lines: lines(), lineId, text })),
      setPrice: (lineId, text) => withLines(callCore('setLinePrice', { lines: lines(), lineId, text })),
      remove: (lineId) => withLines(callCore('removeLine', { lines: lines(), lineId })),
      patch: (fields) => commit({ ...latest.current, ...fields }),
      patchCustomer: (fields) =>
        commit({ ...latest.current, customer: { ...latest.current.customer, ...fields } }),
      replace: (state) => commit(state),
      reset: () => commit(emptyCart()),
    };
  }, []);

  return { cart, current: () => latest.current, actions };
}

// The bill is derived again only when one of its inputs changes.
export function useBill(cart: CartState, taxSettings: TaxSettings): BillFigures {
  const { lines, discountText, discountType } = cart;
  return useMemo(
    () => callCore('computeBill', { lines, taxSettings, discountText, discountType }),
    [lines, taxSettings, discountText, discountType],
  );
}
