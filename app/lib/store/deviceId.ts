// The device identifier behind the store's passphrase. The desktop host's identifier wins
// (it travels with the data file); otherwise the core keeps the stored one or creates one.
import { callCore } from '../core';
import { errorText, hostBridge } from '../platform/hostBridge';

async function hostDeviceId(): Promise<string | null> {
  const bridge = hostBridge();
  if (!bridge) return null;
  try {
    const id = await bridge.invoke('get_machine_id');
    return typeof id === 'string' && id !== '' ? id : null;
  } catch (error) {
    console.warn('[storage] get_machine_id failed:', errorText(error));
    return null;
  }
}

// Settles the device key, then checks that the stored books read under it: books written
// under another key stay closed (shown empty, they would be written over).
export async function settleDeviceKey(): Promise<{ blocked: string } | void> {
  const fromHost = await hostDeviceId();
  callCore('resolveDeviceId', fromHost === null ? {} : { hostDeviceId: fromHost });
  const key = callCore('checkStoreKey');
  if (!key.ok) return { blocked: key.reason ?? 'The books cannot be read with this computer’s key.' };
}
