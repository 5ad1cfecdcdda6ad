// Times the two backups the pages take on the script thread, in the WebAssembly core under
// Node: the timed backup file (planned and built while it is due, at most once a minute) and
// the in-store snapshot taken when the window closes. Usage: node backup_wasm.mjs SALE_JSON N...
import { readFileSync } from 'node:fs';
import { loadCore } from '../../tests/wasm/loadCore.mjs';

const [saleFile, ...counts] = process.argv.slice(2);
const sale = JSON.parse(readFileSync(saleFile, 'utf8'));

function averageMs(repetitions, run) {
  const start = performance.now();
  for (let i = 0; i < repetitions; i += 1) run(i);
  return (performance.now() - start) / repetitions;
}

for (const countText of counts) {
  const count = Number(countText);
  const core = await loadCore();
  const sales = Array.from({ length: count }, (_, i) => ({
    ...sale,
    id: `00000000-0000-4000-8000-${100000000000 + i}`,
    created_at: '2025-03-05T10:00:00.000Z',
  }));
  // Stored as plain JSON: the first read encrypts it in place, as an old store would be.
  core.storage.setItem('tl_pos_transactions', JSON.stringify(sales));
  core.call('getTransactions');
  core.call('saveAppSettings', { fields: { auto_backup_enabled: true, backup_path: '/backups' } });

  const reps = count >= 2000 ? 3 : 10;
  let fileChars = 0;
  const plan = averageMs(reps, () => {
    fileChars = core.call('planAutoBackup', { runtime: 'desktop' }).content.length;
  });
  const snapshot = averageMs(reps, () => core.call('createLocalBackup'));
  console.log(`wasm sales=${count} planAutoBackup=${plan.toFixed(1)}ms createLocalBackup=${snapshot.toFixed(1)}ms ` +
    `backup_file_chars=${fileChars}`);
}
