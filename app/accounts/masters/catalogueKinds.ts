// What differs between the products and services masters: their words, their default icon
// and whether they carry stock. Everything else is one screen.
export type CatalogueKind = 'products' | 'services';

export interface KindTexts {
  kind: CatalogueKind;
  title: string;
  singular: string;
  subtitle: string;
  card: string;
  addButton: string;
  empty: string;
  addTitle: string;
  editTitle: string;
  namePlaceholder: string;
  priceLabel: string;
  skuLabel: string;
  skuPlaceholder: string;
  taxLabel: string;
  taxHelp: string | null;
  hsnLabel: string;
  defaultIcon: string;
  untouched: string;
  replaceWarning: string;
  tracksStock: boolean;
}

export const KIND_TEXTS: Record<CatalogueKind, KindTexts> = {
  products: {
    kind: 'products',
    title: 'Products',
    singular: 'product',
    subtitle: ' · inventory + finance tracking',
    card: 'Products (',
    addButton: 'Add Product',
    empty: 'No products yet. Add your first product above.',
    addTitle: 'Add Product',
    editTitle: 'Edit Product',
    namePlaceholder: 'Product name',
    priceLabel: 'Selling Price *',
    skuLabel: 'SKU / Product ID',
    skuPlaceholder: 'e.g. PROD-001 (optional)',
    taxLabel: 'GST Rate (%) — leave blank to use the default',
    taxHelp: 'Use 0 for tax-exempt items (e.g. zero-rated GST).',
    hsnLabel: 'HSN Code',
    defaultIcon: '\u{1F4E6}',
    untouched: 'Update matched SKUs, add new ones. Untouched products stay.',
    replaceWarning: '⚠️ Delete ALL existing products and import only the CSV rows.',
    tracksStock: true,
  },
  services: {
    kind: 'services',
    title: 'Services',
    singular: 'service',
    subtitle: ' · posted to Service Income (Direct Incomes)',
    card: 'Services (',
    addButton: 'Add Service',
    empty: 'No services yet. Add your first service above.',
    addTitle: 'Add Service',
    editTitle: 'Edit Service',
    namePlaceholder: 'Service name',
    priceLabel: 'Price *',
    skuLabel: 'SKU / Service ID',
    skuPlaceholder: 'e.g. SVC-001 (optional)',
    taxLabel: 'GST Rate (%) — leave blank for the default',
    taxHelp: null,
    hsnLabel: 'SAC Code',
    defaultIcon: '\u{1F6E0}\u{FE0F}',
    untouched: 'Update matched SKUs, add new ones. Untouched services stay.',
    replaceWarning: '⚠️ Delete ALL existing services and import only the CSV rows.',
    tracksStock: false,
  },
};
