// The globals the three run modes put on the page: the desktop host injects `hostBridge`
// before any page script; a mobile container exposes its runtime object.
export interface HostBridge {
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

interface MobileFilesystem {
  writeFile(options: {
    path: string;
    data: string;
    directory: string;
    encoding: string;
  }): Promise<unknown>;
}

export interface MobileContainer {
  isNativePlatform?: () => boolean;
  Plugins?: { Filesystem?: MobileFilesystem };
}

declare global {
  interface Window {
    hostBridge?: HostBridge;
    Capacitor?: MobileContainer;
  }
}

export function hostBridge(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.hostBridge;
}

export function mobileContainer(): MobileContainer | undefined {
  return typeof window === 'undefined' ? undefined : window.Capacitor;
}

// The host rejects with the command's error text; other failures arrive as Error objects.
export function errorText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  return String(error);
}
