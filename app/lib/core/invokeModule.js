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
