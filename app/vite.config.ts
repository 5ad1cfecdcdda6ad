import { resolve } from 'node:path';
import { defineConfig, type Plugin } from 'vite';
import installation from '../config/installation.json' with { type: 'json' };
import { documentHeadTags } from './layout/documentHead.ts';

const root = resolve(import.meta.dirname);

// One document per route, so each route can be loaded directly; the client-side router
// takes over after the first load.
const documents = {
  index: 'index.html',
  pos: 'pos/index.html',
  accounts: 'accounts/index.html',
  admin: 'admin/index.html',
  reports: 'reports/index.html',
  contact: 'contact/index.html',
  notFound: '404.html',
  notFoundDirectory: '404/index.html',
};

const sharedHead = (): Plugin => ({
  name: 'tallyhall-document-head',
  transformIndexHtml: (html) => ({
    html: html.replaceAll('%SUPPLIER_NAME%', installation.supplierName),
    tags: documentHeadTags,
  }),
});

export default defineConfig({
  root,
  base: '/',
  publicDir: resolve(root, '../assets'),
  plugins: [sharedHead()],
  resolve: {
    alias: { '@core-build': resolve(root, '../build/wasm/dist') },
  },
  oxc: { jsx: { runtime: 'automatic', importSource: 'preact' } },
  build: {
    outDir: resolve(root, '../build/app'),
    emptyOutDir: true,
    // The WebAssembly core is fetched from its own file, never inlined as a data URL.
    assetsInlineLimit: 0,
    rollupOptions: {
      input: Object.fromEntries(
        Object.entries(documents).map(([name, file]) => [name, resolve(root, file)]),
      ),
    },
  },
});
