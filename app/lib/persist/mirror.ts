// The persistence mirror: copies every "tl" key of the storage into the data file (desktop
// host on the web view's storage) or the browser database (elsewhere), 500 ms after the last
// change of a burst, and refills an empty storage from that copy at start-up. On the desktop
// window's database the pages write no copies: the database is the live copy, and the host
// writes the data file from it once the window has closed.
import { callCore, onNativeCore } from '../core';
import { errorText, hostBridge } from '../platform/hostBridge';
import { getSnapshotText, hasBrowserDatabase, putSnapshotText } from './browserDatabase';

const DEBOUNCE_MS = 500;

let pendingTimer: ReturnType<typeof setTimeout> | null = null;

// Taken when the write happens, never when it was asked for, so it holds the latest values.
function currentSnapshotText(): string {
  return callCore('buildPersistSnapshot');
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
  if (onNativeCore()) return;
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

// The web view's own stored records as a snapshot text, or null when it holds none. They
// are stored values in the snapshot's format already, so they move over unchanged. The
// store's keys begin "tl_"; the theme ("tl-theme") stays a preference of the web view.
function webViewStorageSnapshot(): string | null {
  const records: Record<string, string> = {};
  for (let i = 0; i < window.localStorage.length; i++) {
    const key = window.localStorage.key(i);
    const value = key === null ? null : window.localStorage.getItem(key);
    if (key !== null && key.startsWith('tl_') && value) records[key] = value;
  }
  return Object.keys(records).length > 0 ? JSON.stringify(records) : null;
}

// Refills an empty storage from the mirror. The storage is the truth: it is never
// overwritten from the mirror while it holds any mirrored key. On the desktop window's
// database the first start takes the books the web view's storage held before the database
// existed, or else the data file. A copy that cannot be read keeps the books closed: opened
// empty, they would be written over it.
export async function restoreFromPersisted(): Promise<{ blocked: string } | void> {
  if (!callCore('needsRestoreFromPersisted')) return;
  const snapshot = (onNativeCore() ? webViewStorageSnapshot() : null) ?? (await readPersistedText());
  if (!snapshot) return;
  const outcome = callCore('restoreFromPersisted', { snapshot });
  if (!outcome.ok) return { blocked: outcome.reason ?? 'The saved copy of the books cannot be read.' };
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
