// The Emscripten module built from core/wasm.
declare module '@core-build/tallyhall-core.mjs' {
  import type { CorePorts } from './adapters.js';

  export interface TallyhallCoreModule {
    _tallyhall_invoke(operation: number, args: number): number;
    _tallyhall_free(pointer: number): void;
    _malloc(size: number): number;
    _free(pointer: number): void;
    UTF8ToString(pointer: number): string;
    stringToUTF8(text: string, pointer: number, size: number): void;
    lengthBytesUTF8(text: string): number;
  }

  export default function createTallyhallCore(options: {
    wasmBinary?: ArrayBuffer | Uint8Array;
    ports: CorePorts;
  }): Promise<TallyhallCoreModule>;
}
