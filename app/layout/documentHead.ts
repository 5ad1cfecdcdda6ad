// The head every document of the application shares. Vite injects these tags into each
// route's HTML at build time, so the documents themselves hold only their title.
import type { HtmlTagDescriptor } from 'vite';

// Runs before the body is parsed, so the first paint already has the stored theme. It must
// stay a static, self-contained classic script: the desktop host allows inline scripts only
// by the hash of their exact text.
export const themeBootstrapScript =
  '(function(){try{var t=localStorage.getItem("tl-theme");' +
  'document.documentElement.setAttribute("data-theme",t||"dark")}catch(e){}})();';

const meta = (name: string, content: string): HtmlTagDescriptor => ({
  tag: 'meta',
  attrs: { name, content },
  injectTo: 'head-prepend',
});

export const documentHeadTags: HtmlTagDescriptor[] = [
  { tag: 'meta', attrs: { charset: 'utf-8' }, injectTo: 'head-prepend' },
  meta('viewport', 'width=device-width, initial-scale=1, maximum-scale=1'),
  meta('description', 'All-in-one venue ticketing and billing — offline, fast, and secure'),
  meta('theme-color', '#08090c'),
  { tag: 'link', attrs: { rel: 'manifest', href: '/manifest.json' }, injectTo: 'head-prepend' },
  meta('mobile-web-app-capable', 'yes'),
  meta('apple-mobile-web-app-title', 'Tallyhall'),
  meta('apple-mobile-web-app-status-bar-style', 'default'),
  { tag: 'script', children: themeBootstrapScript, injectTo: 'head-prepend' },
];
