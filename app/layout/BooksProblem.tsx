import { useEffect, useState } from 'preact/hooks';
import { hostBridge } from '../lib/platform/hostBridge';

// The whole window when the books cannot be opened: what is wrong in the core's words, where
// the files are, and nothing else to click that could write over them.
export function BooksProblem({ reason }: { reason: string }) {
  const [folder, setFolder] = useState<string | null>(null);
  useEffect(() => {
    const bridge = hostBridge();
    if (!bridge) return;
    bridge
      .invoke('get_data_path')
      .then((path) => setFolder(typeof path === 'string' ? path : null))
      .catch(() => setFolder(null));
  }, []);
  return (
    <div class="books-problem" role="alert">
      <h1>The books cannot be opened</h1>
      <p class="books-problem__reason">{reason}</p>
      {folder && (
        <p>
          Data folder: <code>{folder}</code>
        </p>
      )}
      <p class="books-problem__hint">
        Nothing has been written. Once the files are put right, start again.
      </p>
      <button type="button" class="button button--primary" onClick={() => window.location.reload()}>
        Try again
      </button>
    </div>
  );
}
