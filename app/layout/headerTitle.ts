import { useEffect, useState } from 'preact/hooks';
import { callCore } from '../lib/core';

export const DEFAULT_HEADER_TITLE = 'Tallyhall';

// The business title of the sales header, read from the settings once per mount, so a saved
// title shows the next time the header is mounted.
export function useHeaderTitle(): string {
  const [title, setTitle] = useState(DEFAULT_HEADER_TITLE);
  useEffect(() => {
    try {
      const settings = callCore('getAppSettings');
      const saved = settings.header_title;
      setTitle(typeof saved === 'string' && saved !== '' ? saved : DEFAULT_HEADER_TITLE);
    } catch (error) {
      console.error('[storage] header title unavailable:', error);
    }
  }, []);
  return title;
}
