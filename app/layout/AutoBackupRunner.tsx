import type { ComponentChildren } from 'preact';
import { useEffect } from 'preact/hooks';
import { callCore } from '../lib/core';
import { schedulePersist } from '../lib/persist/mirror';
import { runAutoBackup } from './autoBackup';

const TICK_MS = 60_000;

function tick(): Promise<void> {
  return runAutoBackup().then(
    () => undefined,
    (error: unknown) => console.warn('Auto-backup error:', error),
  );
}

// Every close or reload leaves an in-store snapshot. The desktop host raises this event
// itself before it closes the window, then waits for the mirror, which the request below
// makes carry the new snapshot into the data file too (over the window's database the host
// copies the database into the data file itself). A storage that lost its records gets
// none: a snapshot of nothing would be its only key and stop the next start from refilling
// it from the data file.
function snapshotOnLeaving(): void {
  try {
    if (callCore('needsRestoreFromPersisted')) return;
    callCore('takeClosingSnapshot');
    schedulePersist();
  } catch (error) {
    console.warn('Auto-backup error:', error);
  }
}

declare global {
  interface Window {
    // For end-to-end tests that move the page's clock: the timer's run, at once.
    tallyhallAutoBackupTick?: () => Promise<void>;
  }
}

// Takes the snapshot on leaving and writes the timed backup file: at mount, then each minute.
export function AutoBackupRunner({ children }: { children: ComponentChildren }) {
  useEffect(() => {
    window.addEventListener('beforeunload', snapshotOnLeaving);
    void tick();
    const timer = setInterval(() => void tick(), TICK_MS);
    window.tallyhallAutoBackupTick = tick;
    return () => {
      window.removeEventListener('beforeunload', snapshotOnLeaving);
      clearInterval(timer);
      delete window.tallyhallAutoBackupTick;
    };
  }, []);
  return <>{children}</>;
}
