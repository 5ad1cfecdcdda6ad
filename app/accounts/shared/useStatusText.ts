import { useEffect, useState } from 'preact/hooks';

const STATUS_MS = 2500;

// A short confirmation of a completed action, cleared after two and a half seconds.
export function useStatusText(): [string, (text: string) => void] {
  const [text, setText] = useState('');
  useEffect(() => {
    if (text === '') return;
    const timer = setTimeout(() => setText(''), STATUS_MS);
    return () => clearTimeout(timer);
  }, [text]);
  return [text, setText];
}
