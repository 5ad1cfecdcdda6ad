// The cart of the sales screen: its state lives here, every change to it is a core call.
// The latest state is kept in a ref as well, so that clicks faster than a redraw each see
// the result of the one before. A change the core holds back for the stock in hand is put to
// the cashier, and made again with the oversell allowed when they confirm.
import { useMemo, useRef, useState } from 'preact/hooks';
import { confirmInApp } from '../lib/ask/askDialog';
import { callCore } from '../lib/core';
import type { CartChange, CartLines, ScanAnswer } from '../lib/core/operations';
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
  // Whether the quantity dialog may close (the quantity was added), and the reason a typed
  // quantity no line can have was refused.
  addWithQuantity(
    item: CatalogueItem,
    kind: ItemKind,
    quantityText: string,
  ): Promise<{ closeDialog: boolean; refusal: string | null }>;
  // A scanned or typed code: the one item it names is added as a click adds it; null when the
  // cashier declined to sell beyond the stock.
  scan(code: string): Promise<Omit<ScanAnswer, 'lines'> | null>;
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
    // The answer at once when the core did not ask, else the cashier's decision. `change` reads
    // the lines when it runs: the cart may have changed while the question was up.
    const withStock = <T extends CartChange>(change: (oversell: boolean) => T): T | Promise<T | null> => {
      const answer = change(false);
      if (answer.stockQuestion === null) return answer;
      return confirmInApp({ title: 'Not enough stock', message: answer.stockQuestion, confirmLabel: 'Sell anyway' }).then(
        (sure) => (sure ? change(true) : null),
      );
    };
    const changeLines = (change: (oversell: boolean) => CartChange) => {
      const answer = withStock(change);
      if (answer instanceof Promise) void answer.then((allowed) => allowed && withLines(allowed));
      else withLines(answer);
    };
    return {
      add: (item, kind) => changeLines((oversell) => callCore('addToCart', { lines: lines(), item, kind, oversell })),
      scan: (code) => {
        const answer = withStock((oversell) => callCore('scanCode', { lines: lines(), code, oversell }));
        return Promise.resolve(answer).then((scanned) => {
          if (scanned === null) return null;  // the cashier would not sell beyond the stock
          const { lines: after, ...rest } = scanned;
          if (rest.added) withLines({ lines: after });
          return rest;
        });
      },
      addWithQuantity: (item, kind, quantityText) => {
        const answer = withStock((oversell) =>
          callCore('addWithQuantity', { lines: lines(), item, kind, quantityText, oversell }),
        );
        return Promise.resolve(answer).then((added) => {
          if (added === null) return { closeDialog: false, refusal: null };
          withLines(added);
          return { closeDialog: added.closeDialog, refusal: added.refusal };
        });
      },
      step: (lineId, step) => changeLines((oversell) => callCore('stepQuantity', { lines: lines(), lineId, step, oversell })),
      setQuantity: (lineId, text) =>
        changeLines((oversell) => callCore('setLineQuantity', { lines: lines(), lineId, text, oversell })),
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

// The bill is derived again only when one of its inputs changes. The buyer and the place of
// supply decide how a registered shop's tax divides between the heads.
export function useBill(cart: CartState, taxSettings: TaxSettings): BillFigures {
  const { lines, discountText, discountType, customer } = cart;
  const placeOfSupply = cart.placeOfSupply ?? '';
  return useMemo(
    () => callCore('computeBill', { lines, taxSettings, discountText, discountType, customer, placeOfSupply }),
    [lines, taxSettings, discountText, discountType, customer, placeOfSupply],
  );
}
