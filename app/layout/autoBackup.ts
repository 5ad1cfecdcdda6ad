// One run of the timed backup file: the core decides whether a file is due and builds it;
// this writes it through the platform and hands the outcome back to the core, which moves
// `last_auto_backup_at` only when the file was really written. The latest outcome is kept
// for the admin panel, so a folder that stopped accepting files does not go unnoticed.
import { callCore } from '../lib/core';
import { isDesktopNative, isMobileNative, writeTextFile } from '../lib/platform';

export interface AutoBackupResult {
  ran: boolean;
  path?: string;
  reason?: string;
}

export interface AutoBackupRun {
  at: Date;
  result: AutoBackupResult;
}

type Plan = { path: string; content: string } | { reason: string };

function runtime(): 'desktop' | 'mobile' | 'browser' {
  if (isDesktopNative()) return 'desktop';
  return isMobileNative() ? 'mobile' : 'browser';
}

let lastRun: AutoBackupRun | null = null;
const listeners = new Set<(run: AutoBackupRun) => void>();

export function lastAutoBackupRun(): AutoBackupRun | null {
  return lastRun;
}

export function onAutoBackupRun(listener: (run: AutoBackupRun) => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}

export async function runAutoBackup(): Promise<AutoBackupResult> {
  const plan = callCore<Plan>('planAutoBackup', { runtime: runtime() });
  let result: AutoBackupResult;
  if ('reason' in plan) {
    result = { ran: false, reason: plan.reason };
  } else {
    const written = await writeTextFile(plan.path, plan.content);
    result = callCore<AutoBackupResult>('finishAutoBackup', {
      path: plan.path,
      written: written.ok,
      resolvedPath: written.resolvedPath ?? null,
      failure: written.reason ?? null,
    });
  }
  lastRun = { at: new Date(), result };
  for (const listener of listeners) listener(lastRun);
  return result;
}
