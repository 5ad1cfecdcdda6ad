// The accounting records and views as the core declares and returns them.
export type {
  BalanceSheet,
  Closure,
  FinancialYear,
  Group,
  Ledger,
  LedgerStatement,
  Outcome,
  PeriodChoice,
  ProfitAndLoss,
  Side,
  StatementSection,
  TradingAccount,
  TrialBalance,
  TrialBalanceRow,
  Voucher,
  VoucherTypeInfo,
} from '../../lib/core/operations';
