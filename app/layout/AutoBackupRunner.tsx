import type { ComponentChildren } from 'preact';

export function AutoBackupRunner({ children }: { children: ComponentChildren }) {
  return <>{children}</>;
}
