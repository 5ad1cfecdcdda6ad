// The page's WebAssembly core in Node, wired through the very adapters the page uses.
import { readFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import createTallyhallCore from '../../build/wasm/dist/tallyhall-core.mjs';
import { createPorts } from '../../app/lib/core/adapters.js';
import { callModule } from '../../app/lib/core/invokeModule.js';
import { MemoryStorage } from './memoryStorage.mjs';

const wasmBinary = await readFile(resolve(import.meta.dirname, '../../build/wasm/dist/tallyhall-core.wasm'));

export async function loadCore({ storage = new MemoryStorage(), session = new MemoryStorage() } = {}) {
  const logs = [];
  let persistRequests = 0;
  const module = await createTallyhallCore({
    wasmBinary,
    ports: createPorts({
      storage,
      session,
      crypto: globalThis.crypto,
      console: { warn: (text) => logs.push(['warn', text]), error: (text) => logs.push(['error', text]) },
      schedulePersist: () => {
        persistRequests += 1;
      },
    }),
  });
  return {
    storage,
    logs,
    persistRequests: () => persistRequests,
    call: (operation, args = {}) => callModule(module, operation, args),
  };
}
