// The persistence mirror: copies every "tl" key of the storage into the data file (desktop
// host) or the browser database (elsewhere), 500 ms after the last change of a burst, and
// refills an empty storage from that copy at start-up.
import { callCore } from '../core';
import { errorText, hostBridge } from '../platform/hostBridge';
import { getSnapshotText, hasBrowserDatabase, putSnapshotText } from './browserDatabase';

const DEBOUNCE_MS = 500;

let pendingTimer: ReturnType<typeof setTimeout> | null = null;

// Taken when the write happens, never when it was asked for, so it holds the latest values.
function currentSnapshotText(): string {
  return callCore<string>('buildPersistSnapshot');
}

async function writeSnapshot(): Promise<void> {
  let text: string;
  try {
    text = currentSnapshotText();
  } catch (error) {
    console.warn('[persist]', errorText(error));
    return;
  }
  const bridge = hostBridge();
  if (bridge) {
    try {
      await bridge.invoke('save_db', { data: text });
    } catch (error) {
      console.warn('[persist]', errorText(error));
    }
    return;
  }
  if (!hasBrowserDatabase()) return;
  try {
    await putSnapshotText(text);
  } catch {
    // The browser database is a convenience copy; the storage still holds the data.
  }
}

export function schedulePersist(): void {
  if (pendingTimer !== null) clearTimeout(pendingTimer);
  pendingTimer = setTimeout(() => {
    pendingTimer = null;
    void writeSnapshot();
  }, DEBOUNCE_MS);
}

// Sends a pending snapshot at once. The desktop host calls this when the window is about to
// close, so the last half second of changes is not lost with the process.
export async function flushMirror(): Promise<void> {
  if (pendingTimer === null) return;
  clearTimeout(pendingTimer);
  pendingTimer = null;
  await writeSnapshot();
}

async function readPersistedText(): Promise<string | null> {
  const bridge = hostBridge();
  try {
    if (bridge) {
      const text = await bridge.invoke('load_db');
      return typeof text === 'string' ? text : null;
    }
    return hasBrowserDatabase() ? await getSnapshotText() : null;
  } catch {
    return null;
  }
}

// True when it wrote anything into the storage. The storage is the truth: it is never
// overwritten from the mirror while it holds any mirrored key.
export async function restoreFromPersisted(): Promise<boolean> {
  if (!callCore<boolean>('needsRestoreFromPersisted')) return false;
  const snapshot = await readPersistedText();
  if (!snapshot) return false;
  return callCore<boolean>('restoreFromPersisted', { snapshot });
}

declare global {
  interface Window {
    tallyhallFlushMirror?: () => Promise<void>;
  }
}

if (typeof window !== 'undefined') {
  window.tallyhallFlushMirror = flushMirror;
  // A reload or a full navigation within half a second of a change would otherwise leave
  // the mirror one change behind until the next write.
  window.addEventListener('pagehide', () => void flushMirror());
}
