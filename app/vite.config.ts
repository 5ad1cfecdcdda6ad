import { resolve } from 'node:path';
import { defineConfig } from 'vite';

const root = resolve(import.meta.dirname);

export default defineConfig({
  root,
  base: '/',
  build: {
    outDir: resolve(root, '../build/app'),
    emptyOutDir: true,
    rollupOptions: {
      input: { index: resolve(root, 'index.html') },
    },
  },
});
