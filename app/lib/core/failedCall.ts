// A click's core calls with an error answer shown to the cashier (the core's own words, say
// that the books are busy with another window) instead of the click ending without a trace.
// Any other exception is a fault of the page and goes on.
import { CoreCallError } from './invokeModule.js';

export function showingFailedCall<Args extends unknown[]>(
  show: (message: string) => void,
  handler: (...args: Args) => void,
): (...args: Args) => void {
  return (...args) => {
    try {
      handler(...args);
    } catch (error) {
      if (!(error instanceof CoreCallError)) throw error;
      show(error.reason);
    }
  };
}
