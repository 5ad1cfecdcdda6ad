// Times the store's busiest operations in the WebAssembly core under Node, through the page's
// own adapters over an in-memory Web Storage. Usage: node store_wasm.mjs SALE_JSON N...
// Besides the per-operation figures for N stored sales, prints the checkout's share of the
// store with 1,000 stored sales and 2,000 products: the sale appended, the stock deducted,
// and the two lists the sales screen reads back afterwards.
import { readFileSync } from 'node:fs';
import { loadCore } from '../../tests/wasm/loadCore.mjs';
import { benchProducts } from './shop_fixture.mjs';

const [saleFile, ...counts] = process.argv.slice(2);
const sale = JSON.parse(readFileSync(saleFile, 'utf8'));
const CHECKOUT_SALES = 1000;
const CHECKOUT_PRODUCTS = 2000;

function averageMs(repetitions, run) {
  const start = performance.now();
  for (let i = 0; i < repetitions; i += 1) run(i);
  return (performance.now() - start) / repetitions;
}

function storedSales(count) {
  return Array.from({ length: count }, (_, i) => ({
    ...sale,
    id: `00000000-0000-4000-8000-${100000000000 + i}`,
    created_at: '2025-03-05T10:00:00.000Z',
  }));
}

for (const countText of counts) {
  const count = Number(countText);
  const core = await loadCore();
  // Stored as plain JSON: the first read encrypts it in place, as an old store would be.
  core.storage.setItem('tl_pos_transactions', JSON.stringify(storedSales(count)));
  const customers = Array.from({ length: Math.floor(count / 10) }, (_, i) => ({
    id: String(i), name: `Customer ${i}`, phone: String(9000000000 + i), address: '',
  }));
  core.storage.setItem('tl_pos_customers', JSON.stringify(customers));
  core.call('getTransactions');
  core.call('getCustomers');
  const perSale = core.storage.getItem('tl_pos_transactions').length / count;

  const reps = count >= 5000 ? 3 : 10;
  const get = averageMs(reps, () => core.call('getTransactions'));
  const add = averageMs(reps, () => core.call('addTransaction', { sale }));
  const upsert = averageMs(reps, (i) =>
    core.call('upsertCustomer', { snapshot: { name: `Walk-in ${i}`, phone: `98${i}`, address: '' } }));
  const invoice = averageMs(reps, () => core.call('generateInvoiceNumber'));
  console.log(`wasm sales=${count} addTransaction=${add.toFixed(2)}ms getTransactions=${get.toFixed(2)}ms ` +
    `upsertCustomer=${upsert.toFixed(2)}ms generateInvoiceNumber=${invoice.toFixed(3)}ms ` +
    `stored_chars_per_sale=${perSale.toFixed(0)}`);
}

{
  const core = await loadCore();
  core.storage.setItem('tl_pos_transactions', JSON.stringify(storedSales(CHECKOUT_SALES)));
  core.call('saveProducts', { array: benchProducts(CHECKOUT_PRODUCTS) });
  core.call('getTransactions');
  const reps = 10;
  const phases = { addTransaction: 0, deductStock: 0, getTransactions: 0, getProducts: 0 };
  for (let i = 0; i < reps; i += 1) {
    const lines = [0, 3, 1500 + i * 3].map((n) => ({ id: `p${n}`, quantity: 1 }));
    const timed = (name, run) => {
      const start = performance.now();
      run();
      phases[name] += (performance.now() - start) / reps;
    };
    timed('addTransaction', () => core.call('addTransaction', { sale }));
    timed('deductStock', () => core.call('deductStock', { lines }));
    timed('getTransactions', () => core.call('getTransactions'));
    timed('getProducts', () => core.call('getProducts'));
  }
  const figures = Object.entries(phases).map(([name, ms]) => `${name}=${ms.toFixed(2)}ms`).join(' ');
  const total = Object.values(phases).reduce((sum, ms) => sum + ms, 0);
  console.log(`wasm checkout sales=${CHECKOUT_SALES} products=${CHECKOUT_PRODUCTS} ${figures} ` +
    `together=${total.toFixed(2)}ms`);
}
