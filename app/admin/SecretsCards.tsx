// The passphrase-locked things of the Backup tab: the backup passphrase, restoring the books
// from a backup file, and the shop key that moves the books to another computer. The core
// checks every passphrase and says why it refuses one; these only collect the input.
import { useState } from 'preact/hooks';
import { confirmInApp } from '../lib/ask/askDialog';
import { callCore } from '../lib/core';
import { saveFile } from '../lib/files/exports';
import { Card, Help, PasswordInput } from './fields';

interface Messages {
  showStatus: (text: string) => void;
  showError: (text: string) => void;
}

// A file the owner picks, read whole as text; null when none is picked.
function FilePick({ label, onFile }: { label: string; onFile: (text: string | null) => void }) {
  return (
    <label class="field">
      <span class="field__label">{label}</span>
      <input
        type="file"
        accept=".json,application/json"
        aria-label={label}
        onChange={(event) => {
          const file = event.currentTarget.files?.[0];
          if (!file) return onFile(null);
          void file.text().then(onFile, () => onFile(null));
        }}
      />
    </label>
  );
}

// Importing the key of the computer that wrote the books; also offered where the window says
// the books are locked with another key.
export function ShopKeyImport({ onImported, showError }: { onImported: () => void; showError: (text: string) => void }) {
  const [file, setFile] = useState<string | null>(null);
  const [passphrase, setPassphrase] = useState('');
  const importKey = () => {
    if (file === null) return showError('Choose the shop key file first.');
    const answer = callCore('importShopKey', { file, passphrase });
    if (!answer.ok) return showError(answer.reason ?? 'The shop key was not imported.');
    setPassphrase('');
    onImported();
  };
  return (
    <div class="admin-subsection" data-testid="shop-key-import">
      <FilePick label="Shop key file" onFile={setFile} />
      <PasswordInput value={passphrase} label="Shop key passphrase" placeholder="Passphrase of the shop key" onValue={setPassphrase} />
      <div class="admin-actions admin-actions--start">
        <button type="button" class="button" onClick={importKey}>
          Import Shop Key
        </button>
      </div>
    </div>
  );
}

export function SecretsCards({ showStatus, showError, onRestored }: Messages & { onRestored: (confirmation: string) => void }) {
  const [backupPassphrase, setBackupPassphrase] = useState('');
  const [backupRepeat, setBackupRepeat] = useState('');
  const [isSet, setIsSet] = useState(() => callCore('backupPassphraseSet'));
  const [restoreFile, setRestoreFile] = useState<string | null>(null);
  const [restorePassphrase, setRestorePassphrase] = useState('');
  const [exportPassphrase, setExportPassphrase] = useState('');

  const setPassphrase = () => {
    if (backupPassphrase !== backupRepeat) return showError('The two passphrases differ. Type the same passphrase twice.');
    const answer = callCore('setBackupPassphrase', { passphrase: backupPassphrase });
    if (!answer.ok) return showError(answer.reason ?? 'The backup passphrase was not set.');
    if (answer.storeFailure) return showError('The backup passphrase could not be stored: the storage is full.');
    setBackupPassphrase('');
    setBackupRepeat('');
    setIsSet(true);
    showStatus('Backup passphrase set: backup files are locked with it from now on');
  };

  const restore = async () => {
    if (restoreFile === null) return showError('Choose a backup file first.');
    const sure = await confirmInApp({
      title: 'Restore from a backup file',
      message: 'Restore the books of this file? Current data will be overwritten (it is kept as an in-store backup first).',
      confirmLabel: 'Restore',
      danger: true,
    });
    if (!sure) return;
    const answer = callCore('restoreBackupFile', { file: restoreFile, passphrase: restorePassphrase });
    if (!answer.ok) return showError(answer.reason ?? 'The backup file was not restored.');
    if (answer.storeFailure) return showError('The restore was not completed: the storage could not be written. Delete old backups and try again.');
    setRestorePassphrase('');
    onRestored('Restored from the backup file');
  };

  const exportKey = () => {
    const answer = callCore('exportShopKey', { passphrase: exportPassphrase });
    if (!answer.ok || !answer.file) return showError(answer.reason ?? 'The shop key was not exported.');
    setExportPassphrase('');
    void saveFile(answer.file).then(() => showStatus('Shop key exported: keep the file and its passphrase apart'));
  };

  return (
    <>
      <Card title="Backup Passphrase" badge={isSet ? 'Set' : 'Not set'}>
        <Help>
          Backup files are locked with this passphrase, so that a file on a lost disk or in a shared folder reads as nothing. It
          opens them on any computer: write it down somewhere safe. At least 10 characters.
        </Help>
        <PasswordInput value={backupPassphrase} label="Backup passphrase" placeholder="New backup passphrase" onValue={setBackupPassphrase} />
        <PasswordInput value={backupRepeat} label="Repeat backup passphrase" placeholder="Repeat it" onValue={setBackupRepeat} onEnter={setPassphrase} />
        <div class="admin-actions">
          <button type="button" class="button button--primary" onClick={setPassphrase}>
            Set Backup Passphrase
          </button>
        </div>
      </Card>

      <Card title="Restore from a Backup File">
        <FilePick label="Backup file" onFile={setRestoreFile} />
        <PasswordInput value={restorePassphrase} label="Passphrase of the backup file" placeholder="Backup passphrase" onValue={setRestorePassphrase} />
        <div class="admin-actions">
          <button type="button" class="button" onClick={() => void restore()}>
            Restore from File
          </button>
        </div>
      </Card>

      <Card title="Shop Key">
        <Help>
          The books are locked with this computer's shop key. To move them to another computer, export the key here, copy the
          data folder and the key file over, and import the key there.
        </Help>
        <PasswordInput value={exportPassphrase} label="Passphrase for the exported key" placeholder="Passphrase for the key file" onValue={setExportPassphrase} />
        <div class="admin-actions admin-actions--start">
          <button type="button" class="button" onClick={exportKey}>
            Export Shop Key
          </button>
        </div>
        <ShopKeyImport onImported={() => window.location.reload()} showError={showError} />
      </Card>
    </>
  );
}
