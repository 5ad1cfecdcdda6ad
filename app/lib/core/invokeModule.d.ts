import type { TallyhallCoreModule } from '@core-build/tallyhall-core.mjs';

export function invokeModule(
  module: TallyhallCoreModule,
  operation: string,
  args?: Record<string, unknown>,
): unknown;

export class CoreCallError extends Error {
  readonly operation: string;
  // The core's own words, without the operation's name.
  readonly reason: string;
  constructor(operation: string, message: string);
}

export function callModule(
  module: TallyhallCoreModule,
  operation: string,
  args?: Record<string, unknown>,
): unknown;

// The desktop window's native core, installed by its web process extension.
export interface NativeCore {
  invoke(operation: string, argsJson: string): string;
}

export function callNative(
  native: NativeCore,
  operation: string,
  args?: Record<string, unknown>,
): unknown;
