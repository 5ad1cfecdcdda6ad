// The snapshot's home outside the desktop host: one text under "all_data" in the object
// store "kv" of the database "tallyhall-persist". The connection is opened once per page
// load and reused; without IndexedDB nothing is mirrored.
const DATABASE_NAME = 'tallyhall-persist';
const DATABASE_VERSION = 1;
const STORE_NAME = 'kv';
const SNAPSHOT_KEY = 'all_data';

let connection: Promise<IDBDatabase> | null = null;

function openDatabase(): Promise<IDBDatabase> {
  connection ??= new Promise<IDBDatabase>((resolve, reject) => {
    const request = indexedDB.open(DATABASE_NAME, DATABASE_VERSION);
    request.onupgradeneeded = () => {
      if (!request.result.objectStoreNames.contains(STORE_NAME)) {
        request.result.createObjectStore(STORE_NAME);
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  }).catch((error: unknown) => {
    // A failed open may succeed later (for example after the user frees space).
    connection = null;
    throw error;
  });
  return connection;
}

export function hasBrowserDatabase(): boolean {
  return typeof indexedDB !== 'undefined';
}

export async function putSnapshotText(text: string): Promise<void> {
  const database = await openDatabase();
  await new Promise<void>((resolve, reject) => {
    const transaction = database.transaction(STORE_NAME, 'readwrite');
    transaction.objectStore(STORE_NAME).put(text, SNAPSHOT_KEY);
    transaction.oncomplete = () => resolve();
    transaction.onerror = () => reject(transaction.error);
    transaction.onabort = () => reject(transaction.error);
  });
}

export async function getSnapshotText(): Promise<string | null> {
  const database = await openDatabase();
  return new Promise<string | null>((resolve, reject) => {
    const request = database.transaction(STORE_NAME, 'readonly').objectStore(STORE_NAME).get(SNAPSHOT_KEY);
    request.onsuccess = () => resolve(typeof request.result === 'string' ? request.result : null);
    request.onerror = () => reject(request.error);
  });
}
