// The shop the benchmarks measure against: the sales screen's catalogue shape, with every
// third product tracking stock.
export function benchProducts(count) {
  return Array.from({ length: count }, (_, i) => ({
    id: `p${i}`,
    name: `Product ${i} ${['Tea', 'Coffee', 'Rice', 'Dal', 'Soap'][i % 5]}`,
    sku: `SKU-${String(i).padStart(5, '0')}`,
    price: 10 + (i % 90),
    icon: '📦',
    track_stock: i % 3 === 0,
    current_qty: 500,
    cost_price: 5,
  }));
}
