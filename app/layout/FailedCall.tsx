import type { ComponentChildren } from 'preact';
import { useEffect, useErrorBoundary, useState } from 'preact/hooks';
import { CoreCallError } from '../lib/core';

// A refused core call that no screen caught (a click, a timer, a screen's first read) is
// shown in the core's own words: which part of the books could not be read, or why a write
// was refused. Never a click that silently does nothing.
function reasonOf(error: unknown): string | null {
  return error instanceof CoreCallError ? error.reason : null;
}

export function FailedCallBanner() {
  const [reason, setReason] = useState<string | null>(null);
  useEffect(() => {
    const onError = (event: ErrorEvent) => setReason((shown) => reasonOf(event.error) ?? shown);
    const onRejection = (event: PromiseRejectionEvent) =>
      setReason((shown) => reasonOf(event.reason) ?? shown);
    window.addEventListener('error', onError);
    window.addEventListener('unhandledrejection', onRejection);
    return () => {
      window.removeEventListener('error', onError);
      window.removeEventListener('unhandledrejection', onRejection);
    };
  }, []);
  if (reason === null) return null;
  return (
    <div class="failed-call" role="alert">
      <span class="failed-call__reason">{reason}</span>
      <button type="button" class="failed-call__close" aria-label="Dismiss" onClick={() => setReason(null)}>
        ×
      </button>
    </div>
  );
}

// A screen whose own reads failed shows why instead of going blank.
export function ScreenGuard({ children }: { children: ComponentChildren }) {
  const [error, retry] = useErrorBoundary((caught: unknown) =>
    console.error('[screen]', caught instanceof Error ? caught.message : caught),
  );
  if (!error) return <>{children}</>;
  return (
    <div class="books-problem" role="alert">
      <h1>This screen cannot be shown</h1>
      <p class="books-problem__reason">{reasonOf(error) ?? String(error)}</p>
      <button type="button" class="button button--primary" onClick={retry}>
        Try again
      </button>
    </div>
  );
}
