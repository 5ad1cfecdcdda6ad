import { useEffect, useState } from 'preact/hooks';

const STATUS_MS = 2500;

// A confirmation shown above a master's card and cleared a moment later; the same text said
// twice shows for the full time again.
export function useStatusLine(): [string, (text: string) => void] {
  const [status, setStatus] = useState({ text: '', serial: 0 });
  useEffect(() => {
    if (status.text === '') return;
    const timer = setTimeout(() => setStatus((now) => ({ text: '', serial: now.serial })), STATUS_MS);
    return () => clearTimeout(timer);
  }, [status]);
  return [status.text, (text: string) => setStatus((now) => ({ text, serial: now.serial + 1 }))];
}
