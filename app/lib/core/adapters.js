// The adapters the WebAssembly core reaches the world through (the `ports` object of the
// module factory). Plain JavaScript with the storages passed in, so the same code runs in
// the page and in Node tests.
import { cbc, gcm } from '@noble/ciphers/aes.js';
import { md5 } from '@noble/hashes/legacy.js';
import { pbkdf2 } from '@noble/hashes/pbkdf2.js';
import { sha256 } from '@noble/hashes/sha2.js';

const WRITE_OK = 0;
const WRITE_QUOTA_EXCEEDED = 1;
const WRITE_FAILED = 2;

// Web views report a full storage in several ways: the standard name, Firefox's legacy
// name, and the legacy numeric codes.
export function isQuotaError(error) {
  if (error === null || typeof error !== 'object') return false;
  const { name, code } = error;
  return (
    name === 'QuotaExceededError' ||
    name === 'NS_ERROR_DOM_QUOTA_REACHED' ||
    code === 22 ||
    code === 1014
  );
}

// `storage` is anything shaped like the Web Storage API (getItem/setItem/removeItem/key/length).
export function storageAdapter(storage) {
  return {
    get: (key) => storage.getItem(key),
    set(key, value) {
      try {
        storage.setItem(key, value);
        return WRITE_OK;
      } catch (error) {
        return isQuotaError(error) ? WRITE_QUOTA_EXCEEDED : WRITE_FAILED;
      }
    },
    remove(key) {
      try {
        storage.removeItem(key);
      } catch {
        // A failed removal leaves the key; the core re-reads the storage and sees that.
      }
    },
    keys() {
      const keys = [];
      for (let i = 0; i < storage.length; i += 1) {
        const key = storage.key(i);
        if (key !== null) keys.push(key);
      }
      return keys;
    },
  };
}

export const clockAdapter = {
  nowMs: () => Date.now(),
  utcOffsetMinutes: (ms) => -new Date(ms).getTimezoneOffset(),
};

export function randomAdapter(crypto) {
  return { fill: (length) => crypto.getRandomValues(new Uint8Array(length)) };
}

export const cipherAdapter = {
  aesCbcEncrypt: (key, iv, data) => cbc(key, iv).encrypt(data),
  // A wrong passphrase shows up as bad padding; the core treats null as "not this key".
  aesCbcDecrypt(key, iv, data) {
    try {
      return cbc(key, iv).decrypt(data);
    } catch {
      return null;
    }
  },
  aesGcmEncrypt: (key, nonce, data) => gcm(key, nonce).encrypt(data),
  // A wrong key or a changed byte fails the tag; the core treats null as "does not open".
  aesGcmDecrypt(key, nonce, data) {
    try {
      return gcm(key, nonce).decrypt(data);
    } catch {
      return null;
    }
  },
  md5: (data) => md5(data),
  sha256: (data) => sha256(data),
  pbkdf2HmacSha256: (password, salt, iterations, length) =>
    pbkdf2(sha256, password, salt, { c: iterations, dkLen: length }),
};

export function logAdapter(console) {
  return { warn: (text) => console.warn(text), error: (text) => console.error(text) };
}

// Everything the core needs, from the page's (or a test's) own objects.
export function createPorts({ storage, session, crypto, console, schedulePersist }) {
  return {
    storage: storageAdapter(storage),
    session: storageAdapter(session),
    clock: clockAdapter,
    random: randomAdapter(crypto),
    cipher: cipherAdapter,
    log: logAdapter(console),
    persist: { schedulePersist },
  };
}
