import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';

// Runs `task` once when mounted and renders the children only after it has settled,
// whether it succeeded or failed. The task starts as soon as the gate is in the page, not
// after the next frame: the gate has nothing to show meanwhile, and each frame waited for
// delayed the first paint of the screen behind it. The moment it settles is marked on the
// page's performance timeline under `mark` (the start-up benchmark reports it).
export function SettleGate({
  task,
  failureLabel,
  mark,
  children,
}: {
  task: () => Promise<unknown>;
  failureLabel: string;
  mark: string;
  children: ComponentChildren;
}) {
  const [settled, setSettled] = useState(false);
  useLayoutEffect(() => {
    task()
      .catch((error: unknown) => console.error(failureLabel, error))
      .finally(() => {
        performance.mark(mark);
        setSettled(true);
      });
  }, []);
  return settled ? <>{children}</> : null;
}
