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

export async function resolveDeviceId(): Promise<string> {
  const fromHost = await hostDeviceId();
  return callCore('resolveDeviceId', fromHost === null ? {} : { hostDeviceId: fromHost });
}
