// One call into the WebAssembly core: arguments in as JSON text, the result text out, both
// through the module's heap. The result is malloc'ed by the core and handed back to it.
function toHeap(module, text) {
  const size = module.lengthBytesUTF8(text) + 1;
  const pointer = module._malloc(size);
  module.stringToUTF8(text, pointer, size);
  return pointer;
}

export function invokeModule(module, operation, args) {
  const operationPointer = toHeap(module, operation);
  const argsPointer = toHeap(module, JSON.stringify(args ?? {}));
  try {
    const resultPointer = module._tallyhall_invoke(operationPointer, argsPointer);
    try {
      return JSON.parse(module.UTF8ToString(resultPointer));
    } finally {
      module._tallyhall_free(resultPointer);
    }
  } finally {
    module._free(operationPointer);
    module._free(argsPointer);
  }
}

// A malformed call (unknown operation, missing or mistyped argument) comes back as exactly
// `{error: text}`. Refusals the user should see are ordinary `{ok: false, reason}` values.
export class CoreCallError extends Error {
  constructor(operation, message) {
    super(`${operation}: ${message}`);
    this.name = 'CoreCallError';
    this.operation = operation;
    this.reason = message;
  }
}

function isMalformedCallResult(result) {
  if (result === null || typeof result !== 'object' || Array.isArray(result)) return false;
  const members = Object.keys(result);
  return members.length === 1 && members[0] === 'error' && typeof result.error === 'string';
}

function checkedResult(operation, result) {
  if (isMalformedCallResult(result)) throw new CoreCallError(operation, result.error);
  return result;
}

// The result of a well-formed call; a malformed one throws CoreCallError.
export function callModule(module, operation, args) {
  return checkedResult(operation, invokeModule(module, operation, args));
}

// The same call into the native core the desktop window's web process offers
// (`window.tallyhallNative`): JSON text in, JSON text out, synchronously.
export function callNative(native, operation, args) {
  return checkedResult(operation, JSON.parse(native.invoke(operation, JSON.stringify(args ?? {}))));
}
