// The page's handle on the core: `loadCore` once at start-up, then synchronous `callCore`
// everywhere else. Inside the desktop window the core runs natively in the web process over
// the database (`window.tallyhallNative`) and the WebAssembly module is never fetched; in a
// plain browser it is the WebAssembly module over `localStorage`.
import createTallyhallCore, { type TallyhallCoreModule } from '@core-build/tallyhall-core.mjs';
import wasmUrl from '@core-build/tallyhall-core.wasm?url';
import { schedulePersist } from '../persist/mirror';
import { createPorts } from './adapters.js';
import { CoreCallError, callModule, callNative, type NativeCore } from './invokeModule.js';

export { CoreCallError };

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

// True when the pages run on the desktop window's native core and its database.
export function onNativeCore(): boolean {
  return window.tallyhallNative !== undefined;
}

// A first call reaches the database, so a database that cannot be opened (damaged, from a
// newer version, in a folder that cannot be written) stops the start with its own words.
async function connectNative(native: NativeCore): Promise<void> {
  try {
    callNative(native, 'needsRestoreFromPersisted', {});
  } catch (error) {
    throw error instanceof CoreCallError ? new Error(error.reason) : error;
  }
}

export function loadCore(): Promise<void> {
  const native = window.tallyhallNative;
  loading ??= (native ? connectNative(native) : instantiate()).then(() => {
    // The automation surface of the page (end-to-end tests, recovery from the developer
    // console): the same synchronous calls the screens make, nothing more.
    window.tallyhallCall = callCore;
  });
  return loading;
}

declare global {
  interface Window {
    tallyhallCall?: typeof callCore;
    tallyhallNative?: NativeCore;
  }
}

export function callCore<T>(operation: string, args: Record<string, unknown> = {}): T {
  const native = window.tallyhallNative;
  if (native) return callNative(native, operation, args) as T;
  if (core === null) throw new Error(`The core is not loaded yet (called ${operation})`);
  return callModule(core, operation, args) as T;
}
