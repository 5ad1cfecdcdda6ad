import type { TallyhallCoreModule } from '@core-build/tallyhall-core.mjs';

export function invokeModule(
  module: TallyhallCoreModule,
  operation: string,
  args?: Record<string, unknown>,
): unknown;

export class CoreCallError extends Error {
  readonly operation: string;
  constructor(operation: string, message: string);
}

export function callModule(
  module: TallyhallCoreModule,
  operation: string,
  args?: Record<string, unknown>,
): unknown;
