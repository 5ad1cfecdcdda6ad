import type { ComponentChildren } from 'preact';
import { useLayoutEffect, useState } from 'preact/hooks';
import { BooksProblem } from './BooksProblem';

// What a start-up task found: nothing in the way, or a reason the books must not be opened
// (they would be shown empty and written over).
export type SettleOutcome = { blocked: string } | void;

// Runs `task` once when mounted and renders the children only after it has settled,
// whether it succeeded or failed, unless it answered that the books must stay closed: then
// the reason is shown instead. The task starts as soon as the gate is in the page, not
// after the next frame: the gate has nothing to show meanwhile, and each frame waited for
// delayed the first paint of the screen behind it. The moment it settles is marked on the
// page's performance timeline under `mark` (the start-up benchmark reports it).
export function SettleGate({
  task,
  failureLabel,
  mark,
  children,
}: {
  task: () => Promise<SettleOutcome>;
  failureLabel: string;
  mark: string;
  children: ComponentChildren;
}) {
  const [settled, setSettled] = useState(false);
  const [blocked, setBlocked] = useState<string | null>(null);
  useLayoutEffect(() => {
    task()
      .then((outcome) => {
        if (outcome) setBlocked(outcome.blocked);
      })
      .catch((error: unknown) => console.error(failureLabel, error))
      .finally(() => {
        performance.mark(mark);
        setSettled(true);
      });
  }, []);
  if (!settled) return null;
  return blocked === null ? <>{children}</> : <BooksProblem reason={blocked} />;
}
