// The page's WebAssembly core in Node, wired through the very adapters the page uses.
import { readFile } from 'node:fs/promises';
import { resolve } from 'node:path';
import createTallyhallCore from '../../build/wasm/dist/tallyhall-core.mjs';
import { createPorts } from '../../app/lib/core/adapters.js';
import { callModule } from '../../app/lib/core/invokeModule.js';
import { MemoryStorage } from './memoryStorage.mjs';
import installation from '../../config/installation.json' with { type: 'json' };

const OWN_PASSWORD = 'chai-time-42';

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
  // The administrator's operations are called as the shop's owner would: signed in (the
  // factory password replaced first), the session carried as the pages' client carries it.
  const rights = new Map(
    callModule(module, 'operationDeclarations', {}).operations.map(({ name, rights }) => [name, rights]),
  );
  let ownerSession = null;
  const signInAsOwner = () => {
    if (callModule(module, 'isDefaultAdminCredentials', {})) {
      const factory = callModule(module, 'verifyAdminLogin', { username: 'admin', password: installation.defaultAdminPassword });
      callModule(module, 'saveAdminCredentials', {
        record: { username: 'admin', password: OWN_PASSWORD },
        session: factory.session,
      });
    }
    const answer = callModule(module, 'verifyAdminLogin', { username: 'admin', password: OWN_PASSWORD });
    if (!answer.signedIn) throw new Error(`cannot sign in as the owner: ${answer.reason}`);
    ownerSession = answer.session;
  };
  return {
    storage,
    logs,
    persistRequests: () => persistRequests,
    call: (operation, args = {}) => {
      if (rights.get(operation) === 'anyone') return callModule(module, operation, args);
      if (ownerSession === null) signInAsOwner();
      return callModule(module, operation, { ...args, session: ownerSession });
    },
  };
}
