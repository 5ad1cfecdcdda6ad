// The page's handle on the WebAssembly core: `loadCore` once at start-up, then synchronous
// `callCore` everywhere else.
import createTallyhallCore, { type TallyhallCoreModule } from '@core-build/tallyhall-core.mjs';
import wasmUrl from '@core-build/tallyhall-core.wasm?url';
import { schedulePersist } from '../persist/mirror';
import { createPorts } from './adapters.js';
import { callModule } from './invokeModule.js';

export { CoreCallError } from './invokeModule.js';

let core: TallyhallCoreModule | null = null;
let loading: Promise<void> | null = null;

async function instantiate(): Promise<void> {
  // Fetching the bytes ourselves works on every scheme; streaming compilation needs a
  // response with the WebAssembly media type, which not every host scheme gives.
  const response = await fetch(wasmUrl);
  if (!response.ok) throw new Error(`Could not load the core (${response.status})`);
  const wasmBinary = await response.arrayBuffer();
  core = await createTallyhallCore({
    wasmBinary,
    ports: createPorts({
      storage: window.localStorage,
      session: window.sessionStorage,
      crypto: window.crypto,
      console,
      schedulePersist,
    }),
  });
}

export function loadCore(): Promise<void> {
  loading ??= instantiate().then(() => {
    // The automation surface of the page (end-to-end tests, recovery from the developer
    // console): the same synchronous calls the screens make, nothing more.
    window.tallyhallCall = callCore;
  });
  return loading;
}

declare global {
  interface Window {
    tallyhallCall?: typeof callCore;
  }
}

export function callCore<T>(operation: string, args: Record<string, unknown> = {}): T {
  if (core === null) throw new Error(`The core is not loaded yet (called ${operation})`);
  return callModule(core, operation, args) as T;
}
