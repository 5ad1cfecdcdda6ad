import type { ComponentChildren } from 'preact';
import { resolveDeviceId } from '../lib/store/deviceId';
import { SettleGate } from './SettleGate';

// Puts the device key in place before any screen reads or writes the store.
export function DeviceIdGate({ children }: { children: ComponentChildren }) {
  return (
    <SettleGate
      task={resolveDeviceId}
      mark="device key"
      failureLabel="[storage] device identifier unavailable:"
    >
      {children}
    </SettleGate>
  );
}
