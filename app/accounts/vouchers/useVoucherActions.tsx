// Edit, delete and print of one voucher, shared by the voucher list, the day book and the
// ledger statement: the voucher form, the refusal for a sale's vouchers, and the
// confirmation before a deletion.
import { useState } from 'preact/hooks';
import { confirmInApp } from '../../lib/ask/askDialog';
import { callCore } from '../../lib/core';
import { printPdf } from '../../lib/files';
import type { Ledger, Voucher } from '../shared/records';
import { singleVoucherDrawing, type LedgerNames } from './voucherDocuments';
import { VoucherForm } from './VoucherForm';

export function ledgerNames(ledgers: Ledger[] = callCore('getLedgers')): LedgerNames {
  return new Map(ledgers.map((ledger) => [ledger.id, ledger.name]));
}

export function printSingleVoucher(voucher: Voucher, names: LedgerNames, symbol: string) {
  printPdf(singleVoucherDrawing(voucher, names, symbol));
}

function findVoucher(id: string): Voucher | undefined {
  return callCore('getVouchers').find((v) => v.id === id);
}

// `deletionMessage` gives the screen's own words after "This will permanently delete …".
export function useVoucherActions(onChanged: () => void, deletionTail: string) {
  const [form, setForm] = useState<{ voucher?: Voucher; startType?: string } | null>(null);
  const askDelete = async (voucher: Voucher) => {
    if (voucher.source === 'pos') {
      await confirmInApp({
        title: 'POS-linked voucher',
        message:
          `${voucher.number} was auto-posted from a POS sale. ` +
          'It stays in step with the sale: editing the sale on the sales screen posts it afresh, ' +
          'so this voucher cannot be deleted on its own.',
        confirmLabel: 'Got it',
        cancelLabel: 'Close',
      });
      return;
    }
    const sure = await confirmInApp({
      title: 'Delete voucher?',
      message: `This will permanently delete ${voucher.number} (${voucher.type.toUpperCase()})${deletionTail}`,
      confirmLabel: 'Delete',
      danger: true,
    });
    if (!sure) return;
    callCore('deleteVoucher', { id: voucher.id });
    onChanged();
  };

  const dialogs = (
    <>
      {form && (
        <VoucherForm
          voucher={form.voucher}
          startType={form.startType}
          onClose={() => setForm(null)}
          onSaved={() => {
            setForm(null);
            onChanged();
          }}
        />
      )}
    </>
  );

  return {
    dialogs,
    newVoucher: (startType: string) => setForm({ startType }),
    edit: (voucher: Voucher) => setForm({ voucher }),
    editById: (id: string) => {
      const voucher = findVoucher(id);
      if (voucher) setForm({ voucher });
    },
    askDelete,
    askDeleteById: (id: string) => {
      const voucher = findVoucher(id);
      if (voucher) void askDelete(voucher);
    },
  };
}
