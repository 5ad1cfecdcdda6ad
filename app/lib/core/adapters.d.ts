export type WriteStatus = 0 | 1 | 2;

export interface StorageAdapter {
  get(key: string): string | null;
  set(key: string, value: string): WriteStatus;
  remove(key: string): void;
  keys(): string[];
}

export interface CorePorts {
  storage: StorageAdapter;
  session: StorageAdapter;
  clock: { nowMs(): number; utcOffsetMinutes(ms: number): number };
  random: { fill(length: number): Uint8Array };
  cipher: {
    aesCbcEncrypt(key: Uint8Array, iv: Uint8Array, data: Uint8Array): Uint8Array;
    aesCbcDecrypt(key: Uint8Array, iv: Uint8Array, data: Uint8Array): Uint8Array | null;
    aesGcmEncrypt(key: Uint8Array, nonce: Uint8Array, data: Uint8Array): Uint8Array;
    aesGcmDecrypt(key: Uint8Array, nonce: Uint8Array, data: Uint8Array): Uint8Array | null;
    md5(data: Uint8Array): Uint8Array;
    sha256(data: Uint8Array): Uint8Array;
    pbkdf2HmacSha256(
      password: Uint8Array,
      salt: Uint8Array,
      iterations: number,
      length: number,
    ): Uint8Array;
  };
  log: { warn(text: string): void; error(text: string): void };
  persist: { schedulePersist(): void };
}

export function isQuotaError(error: unknown): boolean;
export function storageAdapter(storage: Storage): StorageAdapter;
export function createPorts(sources: {
  storage: Storage;
  session: Storage;
  crypto: Crypto;
  console: Pick<Console, 'warn' | 'error'>;
  schedulePersist: () => void;
}): CorePorts;
