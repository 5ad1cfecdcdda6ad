// What a writing core operation reports when its write did not reach the storage (the
// member "storeFailure" of its answer): the text to show instead of the confirmation, or
// null when it was stored.
export function storeRefusal(result: unknown): string | null {
  const failure =
    result !== null && typeof result === 'object' ? (result as { storeFailure?: unknown }).storeFailure : undefined;
  if (failure === 'quota') return 'Not saved: the storage is full. Delete old backups and try again.';
  if (failure !== undefined) return 'Not saved: the storage could not be written.';
  return null;
}

// What a save that the core may refuse by its rules ({ok: false, reason}) or the storage may
// not take reports: the text to show instead of the confirmation, or null when saved.
export function refusalOf(answer: object | null): string | null {
  if (answer !== null && 'ok' in answer && answer.ok === false) {
    return 'reason' in answer && typeof answer.reason === 'string' ? answer.reason : 'Not saved.';
  }
  return storeRefusal(answer);
}
