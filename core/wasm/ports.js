// Imports of the WebAssembly core. Each one forwards to the adapter object the page passes
// to the module factory as `ports`:
//   storage, session: { get(key) -> string|null, set(key, value) -> 0 ok | 1 quota | 2 other,
//                       remove(key), keys() -> string[] }
//   clock:   { nowMs() -> number, utcOffsetMinutes(ms) -> number }
//   random:  { fill(length) -> Uint8Array }
//   cipher:  { aesCbcEncrypt(key, iv, data) -> Uint8Array,
//              aesCbcDecrypt(key, iv, data) -> Uint8Array | null,
//              aesGcmEncrypt(key, nonce, data) -> Uint8Array (ciphertext and tag),
//              aesGcmDecrypt(key, nonce, data) -> Uint8Array | null,
//              md5(data), sha256(data) -> Uint8Array,
//              pbkdf2HmacSha256(password, salt, iterations, length) -> Uint8Array }
//   log:     { warn(text), error(text) }
//   persist: { schedulePersist() }
mergeInto(LibraryManager.library, {
  // Stored values run to megabytes and are mostly ASCII (encrypted ones always are), so the
  // text is first encoded natively into room for one byte per unit; only text that does
  // not fit is measured and encoded again.
  $thText: function (text) {
    if (text === null || text === undefined) return 0;
    const encoder = new TextEncoder();
    let pointer = _malloc(text.length + 1);
    let { read, written } = encoder.encodeInto(text, HEAPU8.subarray(pointer, pointer + text.length));
    if (read < text.length) {
      _free(pointer);
      const size = lengthBytesUTF8(text);
      pointer = _malloc(size + 1);
      ({ written } = encoder.encodeInto(text, HEAPU8.subarray(pointer, pointer + size)));
    }
    HEAPU8[pointer + written] = 0;
    return pointer;
  },
  $thBytesOut: function (bytes, lengthPointer) {
    if (bytes === null || bytes === undefined) return 0;
    const pointer = _malloc(Math.max(bytes.length, 1));
    HEAPU8.set(bytes, pointer);
    HEAPU32[lengthPointer >> 2] = bytes.length;
    return pointer;
  },
  $thBytesIn: function (pointer, length) {
    return HEAPU8.slice(pointer, pointer + length);
  },
  $thStore: function (which) {
    return which === 0 ? Module['ports'].storage : Module['ports'].session;
  },

  th_storage_get__deps: ['$thText', '$thStore'],
  th_storage_get: function (which, key) {
    return thText(thStore(which).get(UTF8ToString(key)));
  },
  th_storage_set__deps: ['$thStore'],
  th_storage_set: function (which, key, value) {
    return thStore(which).set(UTF8ToString(key), UTF8ToString(value));
  },
  th_storage_remove__deps: ['$thStore'],
  th_storage_remove: function (which, key) {
    thStore(which).remove(UTF8ToString(key));
  },
  // Keys travel as one JSON array text.
  th_storage_keys__deps: ['$thText', '$thStore'],
  th_storage_keys: function (which) {
    return thText(JSON.stringify(thStore(which).keys()));
  },

  th_clock_now: function () {
    return Module['ports'].clock.nowMs();
  },
  th_clock_offset: function (moment) {
    return Module['ports'].clock.utcOffsetMinutes(moment);
  },

  th_random_fill: function (pointer, length) {
    HEAPU8.set(Module['ports'].random.fill(length), pointer);
  },

  th_cipher_aes__deps: ['$thBytesIn', '$thBytesOut'],
  th_cipher_aes: function (encrypt, key, iv, data, dataLength, outLength) {
    const cipher = Module['ports'].cipher;
    const args = [thBytesIn(key, 32), thBytesIn(iv, 16), thBytesIn(data, dataLength)];
    return thBytesOut(encrypt ? cipher.aesCbcEncrypt(...args) : cipher.aesCbcDecrypt(...args),
                      outLength);
  },
  th_cipher_gcm__deps: ['$thBytesIn', '$thBytesOut'],
  th_cipher_gcm: function (encrypt, key, nonce, data, dataLength, outLength) {
    const cipher = Module['ports'].cipher;
    const args = [thBytesIn(key, 32), thBytesIn(nonce, 12), thBytesIn(data, dataLength)];
    return thBytesOut(encrypt ? cipher.aesGcmEncrypt(...args) : cipher.aesGcmDecrypt(...args),
                      outLength);
  },
  th_cipher_digest__deps: ['$thBytesIn'],
  th_cipher_digest: function (sha256, data, dataLength, out) {
    const cipher = Module['ports'].cipher;
    const input = thBytesIn(data, dataLength);
    HEAPU8.set(sha256 ? cipher.sha256(input) : cipher.md5(input), out);
  },
  th_cipher_pbkdf2__deps: ['$thBytesIn'],
  th_cipher_pbkdf2: function (password, passwordLength, salt, saltLength, iterations, out,
                              length) {
    HEAPU8.set(Module['ports'].cipher.pbkdf2HmacSha256(
        thBytesIn(password, passwordLength), thBytesIn(salt, saltLength), iterations, length),
        out);
  },

  th_log: function (isError, message) {
    const log = Module['ports'].log;
    (isError ? log.error : log.warn)(UTF8ToString(message));
  },

  th_persist: function () {
    Module['ports'].persist.schedulePersist();
  },
});
