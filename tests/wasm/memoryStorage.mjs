// A Web Storage stand-in for Node with the browser's quota behaviour: the quota counts
// UTF-16 units of keys and values, and a write past it throws what `quotaError()` makes.
export class MemoryStorage {
  #entries = new Map();

  constructor({ quota = Infinity, quotaError = () => new DOMException('full', 'QuotaExceededError'), failWrite } = {}) {
    this.quota = quota;
    this.quotaError = quotaError;
    // Optional: (key, value) => an error to throw instead of writing.
    this.failWrite = failWrite;
  }

  get length() {
    return this.#entries.size;
  }

  key(index) {
    return [...this.#entries.keys()][index] ?? null;
  }

  getItem(key) {
    return this.#entries.has(key) ? this.#entries.get(key) : null;
  }

  setItem(key, value) {
    const failure = this.failWrite?.(key, value);
    if (failure) throw failure;
    const others = [...this.#entries].filter(([name]) => name !== key);
    const used = others.reduce((sum, [name, text]) => sum + name.length + text.length, 0);
    if (used + key.length + value.length > this.quota) throw this.quotaError();
    this.#entries.set(key, String(value));
  }

  removeItem(key) {
    this.#entries.delete(key);
  }

  clear() {
    this.#entries.clear();
  }

  toObject() {
    return Object.fromEntries(this.#entries);
  }
}
