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
