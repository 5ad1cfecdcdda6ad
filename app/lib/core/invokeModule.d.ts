import type { TallyhallCoreModule } from '@core-build/tallyhall-core.mjs';

export function invokeModule(
  module: TallyhallCoreModule,
  operation: string,
  args?: Record<string, unknown>,
): unknown;
