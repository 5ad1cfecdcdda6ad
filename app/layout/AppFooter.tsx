import { useState } from 'preact/hooks';
import { isDesktopNative, openUrl } from '../lib/platform';
import { helplineDisplay, helplineNumber, supplierName } from '../lib/supplier';

// The host hands only tel: URLs to the system; the number is dialled without spaces.
export const helplineUrl = `tel:${helplineNumber.replace(/\s+/g, '')}`;

export function AppFooter() {
  const [desktop] = useState(isDesktopNative);
  return (
    <footer class="app-footer">
      Built by{' '}
      <a class="app-footer__link" href="/contact">
        {supplierName}
      </a>
      , Helpline:{' '}
      {desktop ? (
        <button type="button" class="app-footer__link app-footer__helpline" onClick={() => void openUrl(helplineUrl)}>
          {helplineDisplay}
        </button>
      ) : (
        <a class="app-footer__link app-footer__helpline" href={helplineUrl}>
          {helplineDisplay}
        </a>
      )}
    </footer>
  );
}
