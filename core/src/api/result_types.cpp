/*
 * Holds the TypeScript declarations of the results the core hands to the pages, as one constant
 * text. The operations refer to these types by name, as the statistics do with StatisticsView and
 * GeneratedFile, and their handlers write the JSON by hand. The C++ compiler sees only a string,
 * so a key renamed, added or dropped in a handler has to be changed here too. Larger shapes are
 * built from smaller ones in the same text, so a change to LineItem also reaches Sale, Booking and
 * CartState.
 */
#include "api/result_types.h"

namespace tallyhall {

// TypeScript, copied as it is into app/lib/core/operations.ts; the pages import these names
// from there and never write a result type of the core themselves.
std::string_view resultTypeDeclarations() {
  // A raw string, so quotes and line breaks stand as they are; it ends at the first closing
  // parenthesis followed by ts and a quote, which the text must not contain. The literal lasts as
  // long as the program, so the returned view stays valid. A "?" marks a key that may be absent,
  // while "| null" marks one that is present without a value: StatisticsView carries just the view
  // asked for, but an overview without a payment split still has "split" as null. Types with an ok
  // flag are told apart by it, so a reason can be read once ok is false.
  return R"ts(
// --- shared ----------------------------------------------------------------------------------

// A write the storage refused: "quota" when it is full.
export type StoreFailure = 'quota' | 'failed';
export interface StoreStatus {
  storeFailure?: StoreFailure;
}

// A finished file: bytes in Base64 with the name and media type to save it under.
export interface GeneratedFile {
  fileName: string;
  mediaType: string;
  base64: string;
}

export interface Outcome {
  ok: boolean;
  reason?: string;
}

// A cell of an export table; a header row comes first.
export type ExportRow = (string | number | boolean | null)[];

export interface OperationDeclarations {
  version: string;
  types: string;
  operations: {
    name: string;
    parameters: { name: string; kind: string; required: boolean }[];
    result: string;
    rights: 'anyone' | 'signedIn' | 'administrator';
  }[];
}

// --- the sales records and settings ----------------------------------------------------------

export interface CatalogueItem {
  id: string;
  name: string;
  sku?: string;
  barcode?: string;
  price: number;
  icon?: string;
  description?: string;
  tax_rate?: number;
  track_stock?: boolean;
  cost_price?: number;
  current_qty?: number;
  low_stock?: number;
  hsn?: string;
  unit?: string;
  supply_kind?: SupplyKind;
}

export type SupplyKind = 'taxable' | 'nil_rated' | 'exempt' | 'non_gst';

export type ItemKind = 'product' | 'service';

export interface LineItem extends CatalogueItem {
  quantity: number;
  kind?: ItemKind;
  cost_at_sale?: number;
  price_overridden?: boolean;
}

export interface CustomerSnapshot {
  name: string;
  phone: string;
  address: string;
  gstin?: string;
  state_code?: string;
}

export interface Customer extends CustomerSnapshot {
  id: string;
}

// The modes money is received in, at the counter or afterwards.
export type PaymentMode = 'Cash' | 'UPI' | 'Card';

export interface PaymentPart {
  mode: PaymentMode;
  amount: number;
}

// Money received against a sale's balance after it was saved.
export interface LaterPayment {
  id: string;
  amount: number;
  mode: PaymentMode;
  date: string;
  moment: string;
}

export interface Sale {
  id: string;
  created_at: string;
  invoice_number: string;
  date: string;
  time: string;
  items: LineItem[];
  subtotal: number;
  tax_enabled: boolean;
  tax_rate: number;
  tax_amount: number;
  total: number;
  received: number;
  balance: number;
  total_qty: number;
  discount_amount?: number;
  discount_reason?: string;
  delivery_date?: string;
  payment_mode: string;
  pay_later: boolean;
  payment_parts?: PaymentPart[];
  notes?: string;
  customer: CustomerSnapshot;
  currency: string;
  currency_symbol: string;
  edited_at?: string;
  place_of_supply?: string;
  tax_breakup?: TaxBreakupRow[];
  round_off?: number;
  payments?: LaterPayment[];
}

// What one rate of a sale charged, in money.
export interface TaxBreakupRow {
  rate: number;
  taxable: number;
  cgst: number;
  sgst: number;
  utgst: number;
  igst: number;
  cess: number;
}

export interface Booking {
  id: string;
  booking_number?: string;
  name: string;
  items: LineItem[];
  customer: CustomerSnapshot;
  payment_mode: string;
  received: number;
  discount_amount?: number;
  discount_reason?: string;
  delivery_date?: string;
  notes?: string;
  created_at: string;
  updated_at: string;
}

export interface TaxSettings {
  enabled: boolean;
  rate: number;
  label: string;
  inclusive: boolean;
}

export interface InvoiceConfig {
  template: string;
  scope: string;
  allow_manual: boolean;
}

export interface AppSettings {
  header_title?: string;
  currency: string;
  currency_symbol: string;
  logo_url?: string | null;
  show_products: boolean;
  show_services: boolean;
  show_customer_details: boolean;
  backup_path?: string;
  auto_backup_enabled?: boolean;
  auto_backup_interval_minutes?: number | null;
  last_auto_backup_at?: string;
  [member: string]: unknown;
}

export interface ReceiptConfig {
  header: string;
  shop_name: string;
  address: string;
  phone: string;
  gstin: string;
  footer: string;
  show_logo: boolean;
  show_address: boolean;
  show_phone: boolean;
  show_gst: boolean;
  show_signature: boolean;
  signature_label: string;
  signature_image: string;
  registration?: ShopRegistrationKind;
  state_code?: string;
  turnover_above_5cr?: boolean;
  place_bound_services?: boolean;
}

export type ShopRegistrationKind = '' | 'regular' | 'composition' | 'unregistered';

// --- the sales screen ------------------------------------------------------------------------

// Everything besides the bill that the cart holds; the core reads and returns this shape.
export interface CartState {
  lines: LineItem[];
  customer: CustomerSnapshot;
  discountText: string;
  discountType: 'flat' | 'pct';
  discountReason: string;
  deliveryDate: string;
  manualInvoiceNumber: string;
  paymentMode: PaymentMode | 'Split';
  payLater: boolean;
  receivedText: string;
  // The amount typed for each mode of a split payment.
  splitTexts: Record<PaymentMode, string>;
  narration: string;
  placeOfSupply?: string;
  loadedBookingId: string | null;
  saleBeingEdited: Sale | null;
}

export interface CartLines {
  lines: LineItem[];
}

// `message` is empty when the scanned item was added; `matches` counts the items with the code.
export interface ScanAnswer extends CartChange {
  added: boolean;
  matches: number;
  message: string;
}

export interface CartChange extends CartLines {
  stockQuestion: string | null;
}

export interface QuantityAnswer extends CartChange {
  closeDialog: boolean;
  refusal: string | null;
}

export interface BillFigures {
  subtotal: number;
  taxAmount: number;
  discountAmount: number;
  netSubtotal: number;
  taxAfterDiscount: number;
  total: number;
  unitCount: number;
  uniformRate: number | null;
  // Under the GST split: the place of supply, and per rate its taxable value and heads.
  placeOfSupply?: string;
  breakup?: TaxBreakupRow[];
  taxLines?: { label: string; amount: number }[];
  roundOff?: number;
}

// `asked`: the screen offers the buyer's GSTIN and the place of supply.
export interface PlaceOfSupplyChoices {
  asked: boolean;
  shopState: string;
  choices: { code: string; label: string }[];
}

export interface StockStatus {
  tracked: boolean;
  available: number | null;
  isLow: boolean;
  isOut: boolean;
  remaining: number | null;
}

export interface ReceivedPreview {
  change: number | null;
  due: number | null;
}

export type CheckoutAnswer =
  | ({ ok: true; sale: Sale } & StoreStatus)
  | {
      ok: false;
      reason: string;
      refusal: 'emptyCart' | 'customer' | 'storage' | 'invoiceNumber' | 'payment' | 'dueQuestion' | 'filedMonth' | '';
    };

// Money received after a sale: the sales it went to as now stored, or why nothing was taken.
export type PaymentAnswer = ({ ok: true; sales: Sale[] } & StoreStatus) | { ok: false; reason: string };

export interface BookingDialogOpening {
  message: string | null;
  title: string;
  name: string;
  notes: string;
}

export type BookingSaveAnswer =
  | { ok: true; booking: Booking }
  | { ok: false; reason: string; customerMissing: boolean };

export interface BookingRow {
  details: string;
  linesTotal: number;
  itemsText: string;
}

// One row of the history list, with the id its sale is opened by.
export interface HistoryRow {
  id: string;
  invoice_number: string;
  payment_mode: string;
  details: string;
  totalText: string;
  itemsText: string;
  unpaid: boolean;
  edited: boolean;
}

// A page of a catalogue section: `items` and their `statuses` side by side.
export interface CataloguePage {
  total: number;
  matched: number;
  countText: string;
  items: CatalogueItem[];
  statuses: StockStatus[];
}

export interface SummaryRow {
  key: string;
  total: number;
}

// Rows from the asked position on, with the count of every stored sale.
export interface HistoryPage {
  total: number;
  rows: HistoryRow[];
}

export interface HistorySummaries {
  paymentModes: SummaryRow[];
  dailySales: SummaryRow[];
}

export interface SaleDetailView {
  subtotal: number;
  discount: number | null;
  tax: number | null;
  total: number;
  unpaidBalance: number | null;
  // Split parts and payments received since, each with its label.
  payments: { label: string; amount: number }[];
  received: number | null;
  due: number | null;
  change: number | null;
  when: string;
  editedTitle: string | null;
  delivery: string | null;
  showCustomer: boolean;
  lines: { quantity: string; rate: string; amount: string }[];
}

export type PaperFormatId = 'thermal' | 'A5' | 'A4';

export interface PaperFormat {
  id: PaperFormatId;
  label: string;
  widthMm: number;
  heightMm: number;
}

// A document ready for the print preview, built for one paper format.
export interface PrintDocument {
  title: string;
  html: string;
}

// --- the admin panel -------------------------------------------------------------------------

// The user name in force; the password's hash never leaves the core.
export interface AdminCredentials {
  username: string;
}

// What a new password must meet, for the form to say before it is refused.
export interface AdminPasswordRules {
  shortest: number;
}

// A sign-in: the session token to carry with the administrator's calls, or why not (with
// how long to wait when wrong passwords came too often).
export type AdminSignIn =
  | { signedIn: true; session: string; mustChangePassword: boolean }
  | ({ signedIn: false; reason: string; waitSeconds?: number } & StoreStatus);

export interface LocalBackup {
  key: string;
  timestamp: string;
  label: string;
}

export type ChannelConfig = Record<string, unknown>;

export type AutoBackupPlan = { path: string; content: string } | { reason: string };

export interface AutoBackupResult {
  ran: boolean;
  path?: string;
  reason?: string;
  storeFailure?: StoreFailure;
}

// A settings save refused for what was typed; nothing was stored.
export interface SettingsRefusal {
  ok: false;
  reason: string;
}

export interface GstStateChoice {
  code: string;
  name: string;
}

export interface GstStateShown {
  fromGstin: boolean;
  stateCode: string;
}

export interface GstUnitChoice {
  code: string;
  name: string;
}

export interface InvoiceTemplatePreview {
  preview: string;
  warnings: string[];
  // Why the numbering card's save would be refused; empty when it would not.
  refusal: string;
}

// --- the masters -----------------------------------------------------------------------------

export interface CatalogImportRow {
  name: string;
  sku: string;
  price: number;
  icon: string;
  description: string;
  barcode?: string;
  tax_rate?: number;
  hsn?: string;
  unit?: string;
  supply_kind?: SupplyKind;
}

export interface CatalogImportRows {
  toAdd: CatalogImportRow[];
  toUpdate: { id: string; patch: CatalogImportRow }[];
  errors: string[];
  ignoredColumns: string[];
}

export interface ImportPreviewFigures {
  newCount: number;
  updateCount: number;
  errors: string[];
  ignoredColumns: string[];
  itemCount: number;
}

export type ImportAnswer =
  | { ok: true; added: number; updated: number; count: number }
  | { ok: false; reason: string };

export type CustomerAddAnswer = { ok: true; customer: Customer } | { ok: false; reason: string };

// What the product form shows as it is typed; null where it shows nothing.
export interface CatalogFormFigures {
  opening_stock_value: number | null;
  margin_amount: number | null;
  margin_percent: number | null;
}

export type CatalogSaveAnswer =
  | { ok: true; status: string; item?: CatalogueItem }
  | { ok: false; reason: string };

export interface CustomerRow {
  customer: Customer;
  invoiceCount: number;
  totalSpent: number;
  totalDue: number;
  lastVisit: string | null;
}

export interface CustomerDirectory {
  customerCount: number;
  rows: CustomerRow[];
}

// --- the books -------------------------------------------------------------------------------

export type Side = 'debit' | 'credit';

export interface VoucherEntry {
  ledger_id: string;
  amount: number;
  type: Side;
}

export interface Voucher {
  id: string;
  type: string;
  number: string;
  date: string;
  narration: string;
  entries: VoucherEntry[];
  source: string;
  source_ref?: string;
  created_at: string;
}

export interface Group {
  id: string;
  name: string;
  parent_id?: string | null;
  nature: string;
  is_pl: boolean;
  is_default?: boolean;
  notes?: string;
}

export interface Ledger {
  id: string;
  name: string;
  group_id: string;
  opening_balance: number;
  opening_type: Side;
  party_phone?: string;
  party_address?: string;
  notes?: string;
  is_default?: boolean;
}

export type AccountingSettings = Record<string, unknown>;

export interface VoucherTypeInfo {
  type: string;
  prefix: string;
  label: string;
  help: string;
}

export interface AccountingConstants {
  DEFAULT_GROUP_IDS: Record<string, string>;
  DEFAULT_LEDGER_IDS: Record<string, string>;
  voucher_types: VoucherTypeInfo[];
}

export interface PeriodRange {
  from?: string | null;
  to?: string | null;
}

export interface PeriodChoice {
  range: PeriodRange;
  label: string;
  slug: string;
}

export interface FinancialYear {
  from: string;
  to: string;
  label: string;
}

export interface Closure {
  from: string;
  to: string;
  closed_at: string;
  net_profit: number;
  closing_voucher_id?: string;
}

export interface ClosingResult extends Outcome {
  closure?: Closure;
}

export interface LedgerBalance {
  ledger_id: string;
  ledger_name: string;
  group_id: string;
  group_name: string;
  nature: string;
  debit: number;
  credit: number;
  net: number;
}

export interface StatementLine {
  id: string;
  name: string;
  amount: number;
}

export interface StatementSection {
  group_id: string;
  group_name: string;
  ledgers: StatementLine[];
  subtotal: number;
}

export interface ProfitAndLoss {
  income: StatementSection[];
  expense: StatementSection[];
  income_total: number;
  expense_total: number;
  net_profit: number;
  // The result as a percentage of the income; null without income.
  margin_percent: number | null;
}

export interface TradingAccount {
  income: StatementSection[];
  expense: StatementSection[];
  income_total: number;
  expense_total: number;
  gross_profit: number;
  margin_percent: number | null;
}

export interface BalanceSheet {
  assets: StatementSection[];
  liabilities: StatementSection[];
  equity: StatementSection[];
  asset_total: number;
  liability_total: number;
  equity_total: number;
  retained_pl: number;
  total_left: number;
  total_right: number;
  balanced: boolean;
  difference: number;
}

export interface TrialBalanceRow {
  ledger_id: string;
  ledger_name: string;
  group_name: string;
  debit_total: number;
  credit_total: number;
  net_debit: number;
  net_credit: number;
}

// A group of the trial balance with its ledgers, both in name order, and its sums.
export interface TrialGroup {
  name: string;
  debit: number;
  credit: number;
  rows: TrialBalanceRow[];
}

export interface TrialBalance {
  rows: TrialBalanceRow[];
  groups: TrialGroup[];
  debit_total: number;
  credit_total: number;
  balanced: boolean;
  difference: number;
}

export interface LedgerStatementRow {
  voucher_id: string;
  voucher_number: string;
  voucher_type: string;
  date: string;
  narration: string;
  debit: number;
  credit: number;
  running_balance: number;
  // "Dr", "Cr", or "" for a nil balance.
  running_side: string;
}

export interface LedgerStatement {
  ledger: Ledger;
  group: Group;
  opening_debit: number;
  opening_credit: number;
  rows: LedgerStatementRow[];
  total_debit: number;
  total_credit: number;
  closing_debit: number;
  closing_credit: number;
}

// The first rows of a ledger's statement, and how many it has in all.
export interface LedgerStatementView {
  count: number;
  statement: LedgerStatement;
}

// A period's vouchers of one type: how many, their turnover and the first of them.
export interface DayBookView {
  count: number;
  turnover: number;
  vouchers: Voucher[];
}

export interface VoucherSearch {
  total: number;
  count: number;
  vouchers: Voucher[];
}

// A voucher form's row: the amount is null while its field is empty.
export interface VoucherFormRow {
  type: Side;
  ledger_id: string;
  amount: number | null;
}

export interface StartingVoucher {
  type: string;
  number: string;
  date: string;
  narration: string;
  entries: VoucherFormRow[];
  balanced_entries: VoucherFormRow[];
}

export interface VoucherFormTotals {
  debit: number;
  credit: number;
  balance: 'empty' | 'balanced' | 'unbalanced';
}

export interface VoucherSaveAnswer extends Outcome {
  voucher?: Voucher;
}

export interface GroupTreeNode {
  group: Group;
  depth: number;
  ledger_count: number;
  balance: number;
}

export interface GroupTree {
  total: number;
  nodes: GroupTreeNode[];
}

export interface LedgerFigures {
  ledger: Ledger;
  group_name: string;
  debit: number;
  credit: number;
  net: number;
  // The closing balance's side: "Dr", "Cr", or "" when nil.
  side: string;
}

export interface ShownLedgers {
  total: number;
  ledgers: LedgerFigures[];
}

export interface CustomerBreakdown {
  lines: { key: string; name: string; count: number; debit: number; credit: number }[];
  row_count: number;
  total_debit: number;
  total_credit: number;
}

export interface AccountsDashboard {
  income_total: number;
  expense_total: number;
  net_profit: number;
  // The balance sheet's totals without its sections, and whether its two sides agree.
  balance_sheet: Omit<BalanceSheet, 'assets' | 'liabilities' | 'equity'> & {
    difference: number;
    balanced: boolean;
  };
  counts: { groups: number; ledgers: number; vouchers: number };
  financial_year: FinancialYear;
  // Whether today is past the year's last day; closing before that takes a confirmation.
  year_over: boolean;
  next_label: string;
  year_income_total: number;
  year_expense_total: number;
  year_net_profit: number;
  closures: Closure[];
  recent_vouchers: {
    id: string;
    number: string;
    type: string;
    narration: string;
    date: string;
    debit_total: number;
    source: string;
  }[];
}

// --- the sales statistics --------------------------------------------------------------------

export interface InvoiceEntry {
  id: string;
  invoiceNumber: string;
  date: string;
  customerName: string;
  phone: string;
  address: string;
  paymentMode: string;
  total: number;
  items: { label: string; sku: string; quantity: string; price: number; amount: number }[];
}

export interface ChartBar {
  label: string;
  value: number;
  height: number; // 0 to 80
}

export interface Overview {
  invoices: number;
  invoicesText: string;
  itemsSoldText: string;
  itemsText: string;
  revenue: number;
  cash: number;
  upi: number;
  tax: number;
  itemsSold: string;
  chart: ChartBar[];
  split: { cashPercent: number; upiPercent: number } | null;
  invoiceList: InvoiceEntry[];
  matches: number;
}

export interface ProductRow {
  key: string;
  rank: number;
  label: string;
  sku: string;
  units: string;
  revenue: number;
  averagePrice: number;
  share: number;
  shareText: string;
  txCount: number;
}

export interface Products {
  uniqueItems: number;
  totalUnits: string;
  invoicesText: string;
  topSeller: { label: string; units: string } | null;
  topRevenue: { name: string; revenue: number } | null;
  topTitle: string;
  topList: { label: string; value: number; pct: number }[];
  countText: string;
  rows: ProductRow[];
  contribution: {
    key: string;
    label: string;
    units: string;
    revenue: number;
    share: number;
    shareText: string;
  }[];
  revenue: number;
}

export interface LedgerGroup {
  name: string;
  phone: string;
  address: string;
  totalSpent: number;
  invoicesText: string;
  invoices: { id: string; invoiceNumber: string; when: string; paymentMode: string; total: number }[];
}

export interface StatisticsView {
  symbol: string;
  saleCount: number;
  overview?: Overview;
  products?: Products;
  ledger?: { groups: LedgerGroup[] };
}

// --- the GST returns -------------------------------------------------------------------------

// One section as a table: amounts in rupees (money[i]: column i holds amounts); saleIds[i]
// names the sale of row i, or is empty.
export interface ReturnTable {
  id: string;
  title: string;
  note: string;
  columns: string[];
  money: boolean[];
  rows: ExportRow[];
  saleIds: string[];
  count: number;
  totals: ExportRow;
}

export interface GstReturnsView {
  period: string;
  label: string;
  quarterly: boolean;
  gstin: string;
  invoices: number;
  gstr1: ReturnTable[];
  gstr3b: ReturnTable[];
  check: ReturnTable;
  tiesToBooks: boolean;
  notice: string;
}
)ts";
}

}  // namespace tallyhall
