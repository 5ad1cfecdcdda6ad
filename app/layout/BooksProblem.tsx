import { useEffect, useState } from 'preact/hooks';
import { ShopKeyImport } from '../admin/SecretsCards';
import { hostBridge } from '../lib/platform/hostBridge';

// The whole window when the books cannot be opened: what is wrong in the core's words, where
// the files are, and nothing else to click that could write over them; for books locked with
// another computer's shop key, the import of that key (which writes nothing to the books).
export function BooksProblem({ reason }: { reason: string }) {
  const [folder, setFolder] = useState<string | null>(null);
  const [problem, setProblem] = useState<string | null>(null);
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
      {reason.includes('shop key') && (
        <ShopKeyImport onImported={() => window.location.reload()} showError={(text) => setProblem(text)} />
      )}
      {problem && <p class="books-problem__reason">{problem}</p>}
      <p class="books-problem__hint">
        Nothing has been written. Once the files are put right, start again.
      </p>
      <button type="button" class="button button--primary" onClick={() => window.location.reload()}>
        Try again
      </button>
    </div>
  );
}
