// The page's handle on the core: `loadCore` once at start-up, then synchronous `callCore`
// everywhere else. Inside the desktop window the core runs natively in the web process over
// the database (`window.tallyhallNative`) and the WebAssembly module is never fetched; in a
// plain browser it is the WebAssembly module over `localStorage`.
import type { TallyhallCoreModule } from '@core-build/tallyhall-core.mjs';
import wasmUrl from '@core-build/tallyhall-core.wasm?url';
import { CoreCallError, callModule, callNative, type NativeCore } from './invokeModule.js';
import type { CoreOperations } from './operations';

export { CoreCallError };

let core: TallyhallCoreModule | null = null;
let loading: Promise<void> | null = null;

async function fetchWasm(): Promise<ArrayBuffer> {
  // Fetching the bytes ourselves works on every scheme; streaming compilation needs a
  // response with the WebAssembly media type, which not every host scheme gives.
  const response = await fetch(wasmUrl);
  if (!response.ok) throw new Error(`Could not load the core (${response.status})`);
  return response.arrayBuffer();
}

// The module's loader and its adapters (with their cipher library) are a chunk of their own,
// fetched beside the module: the desktop window never parses them before its first paint.
async function instantiate(schedulePersist: () => void): Promise<void> {
  const [wasmBinary, { default: createTallyhallCore }, { createPorts }] = await Promise.all([
    fetchWasm(),
    import('@core-build/tallyhall-core.mjs'),
    import('./adapters.js'),
  ]);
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

// `schedulePersist` is called after the WebAssembly core writes the browser's storage (the
// mirror, lib/persist, copies the books to the browser's database); the native core keeps
// its own database and never calls it.
export function loadCore(schedulePersist: () => void): Promise<void> {
  const native = window.tallyhallNative;
  loading ??= (native ? connectNative(native) : instantiate(schedulePersist)).then(() => {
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

// The operations as the core declares them (operations.ts is generated from the C++
// declarations): a call's name, arguments and result are checked by the compiler.
type OperationName = keyof CoreOperations;
type CoreArguments<Name extends OperationName> = CoreOperations[Name]['args'];
type CoreResult<Name extends OperationName> = CoreOperations[Name]['result'];

// The argument object may be left out when every member is optional.
type ArgumentList<Name extends OperationName> =
  {} extends CoreArguments<Name> ? [args?: CoreArguments<Name>] : [args: CoreArguments<Name>];

// The administrator's session: the token the core issued at sign-in, carried with every call
// while it lasts. Which calls need it is the core's decision. It is kept in the window's
// session storage, so that signing in on the Admin page also holds on the Accounts page the
// window goes to next, and ends with the window; never in its lasting storage. A token put
// there by anyone else opens nothing: the core honours only tokens it issued itself.
const SESSION_KEY = 'tl_admin_session_token';

function sessionStore(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.sessionStorage;
  } catch {
    return null; // storage switched off: the session lasts as long as the page
  }
}

let adminSession: string | null = sessionStore()?.getItem(SESSION_KEY) ?? null;

function keepSession(token: string | null): void {
  adminSession = token;
  if (token === null) sessionStore()?.removeItem(SESSION_KEY);
  else sessionStore()?.setItem(SESSION_KEY, token);
}

function noteSession(operation: OperationName, result: unknown): void {
  if (operation === 'adminLogout') keepSession(null);
  if (operation !== 'verifyAdminLogin') return;
  const signIn = result as CoreResult<'verifyAdminLogin'>;
  if (signIn.signedIn) keepSession(signIn.session);
}

export function callCore<Name extends OperationName>(
  operation: Name,
  ...[args = {}]: ArgumentList<Name>
): CoreResult<Name> {
  const withSession = adminSession === null ? args : { ...args, session: adminSession };
  const native = window.tallyhallNative;
  let result: unknown;
  if (native) {
    result = callNative(native, operation, withSession);
  } else {
    if (core === null) throw new Error(`The core is not loaded yet (called ${operation})`);
    result = callModule(core, operation, withSession);
  }
  noteSession(operation, result);
  return result as CoreResult<Name>;
}
