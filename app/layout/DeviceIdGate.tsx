import type { ComponentChildren } from 'preact';
import { settleDeviceKey } from '../lib/store/deviceId';
import { SettleGate } from './SettleGate';

// Puts the device key in place before any screen reads or writes the store.
export function DeviceIdGate({ children }: { children: ComponentChildren }) {
  return (
    <SettleGate
      task={settleDeviceKey}
      mark="device key"
      failureLabel="[storage] device identifier unavailable:"
    >
      {children}
    </SettleGate>
  );
}
