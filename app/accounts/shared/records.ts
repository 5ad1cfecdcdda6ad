// The accounting records and views as the core returns them.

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

export interface PeriodRange {
  from?: string | null;
  to?: string | null;
}

export interface PeriodChoice {
  range: PeriodRange;
  label: string;
  slug: string;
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
}

export interface TradingAccount {
  income: StatementSection[];
  expense: StatementSection[];
  income_total: number;
  expense_total: number;
  gross_profit: number;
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

export interface TrialBalance {
  rows: TrialBalanceRow[];
  debit_total: number;
  credit_total: number;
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

export interface VoucherTypeInfo {
  type: string;
  prefix: string;
  label: string;
  help: string;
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

export interface Outcome {
  ok: boolean;
  reason?: string;
}
