import type { ComponentChildren } from 'preact';
import { restoreFromPersisted } from '../lib/persist/mirror';
import { SettleGate } from './SettleGate';

// Refills an empty storage from the mirror before any screen reads it.
export function RestoreGate({ children }: { children: ComponentChildren }) {
  return (
    <SettleGate task={restoreFromPersisted} mark="restored" failureLabel="[persist] restore failed:">
      {children}
    </SettleGate>
  );
}
