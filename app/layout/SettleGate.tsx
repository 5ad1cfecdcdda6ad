import type { ComponentChildren } from 'preact';
import { useEffect, useState } from 'preact/hooks';

// Runs `task` once when mounted and renders the children only after it has settled,
// whether it succeeded or failed.
export function SettleGate({
  task,
  failureLabel,
  children,
}: {
  task: () => Promise<unknown>;
  failureLabel: string;
  children: ComponentChildren;
}) {
  const [settled, setSettled] = useState(false);
  useEffect(() => {
    task()
      .catch((error: unknown) => console.error(failureLabel, error))
      .finally(() => setSettled(true));
  }, []);
  return settled ? <>{children}</> : null;
}
