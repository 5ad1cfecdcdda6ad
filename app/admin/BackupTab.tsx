import { useEffect, useState } from 'preact/hooks';
import { type AutoBackupRun, lastAutoBackupRun, onAutoBackupRun } from '../layout/autoBackup';
import { confirmInApp } from '../lib/ask/askDialog';
import { callCore } from '../lib/core';
import { openFolder, writeTextFile } from '../lib/platform';
import { TrashIcon } from '../lib/icons';
import { type AdminAppSettings, type LocalBackup, storeRefusal } from './adminData';
import { Card, Help, Switch } from './fields';
import { SecretsCards } from './SecretsCards';

interface Props {
  settings: AdminAppSettings;
  onSettings: (settings: AdminAppSettings) => void;
  saveSettings: (confirmation: string) => void;
  dataFolder: string;
  backups: LocalBackup[];
  onBackupsChanged: (confirmation?: string) => void;
  showError: (text: string) => void;
}

function useLastAutoBackupRun(): AutoBackupRun | null {
  const [run, setRun] = useState(lastAutoBackupRun);
  useEffect(() => onAutoBackupRun(setRun), []);
  return run;
}

const timeOf = (at: Date) =>
  at.toLocaleTimeString('en-IN', { hour: '2-digit', minute: '2-digit', second: '2-digit' });

// "15 Dec 2026, 11:40:52 am", as the snapshots are listed (web views differ in the
// separators of the date part, so it is put together here).
const momentOf = (iso: string) => {
  const at = new Date(iso);
  const month = at.toLocaleString('en-IN', { month: 'short' });
  return `${String(at.getDate()).padStart(2, '0')} ${month} ${at.getFullYear()}, ${timeOf(at)}`;
};

// When the timed backup last wrote a file, and a failure as soon as a run has one, so that a
// folder that stopped accepting files does not go unnoticed.
function LastAutoBackup({ run }: { run: AutoBackupRun | null }) {
  const result = run?.result;
  if (run && result && !result.ran && (result.reason ?? '').startsWith('Write failed')) {
    return (
      <p class="admin-message admin-message--error" data-testid="auto-backup-result">
        ⚠ Automatic backup failed at {timeOf(run.at)}: {result.reason}
      </p>
    );
  }
  const written = callCore('getAppSettings').last_auto_backup_at;
  if (typeof written === 'string' && !Number.isNaN(Date.parse(written))) {
    return (
      <p class="admin-message admin-message--ok" data-testid="auto-backup-result">
        ✓ Last automatic backup {momentOf(written)}
        {result?.ran ? `: ${result.path}` : ''}
      </p>
    );
  }
  if (!result || result.ran) return null;
  return (
    <p class="admin-message admin-message--info" data-testid="auto-backup-result">
      Automatic backup: {result.reason}
    </p>
  );
}

export function BackupTab(props: Props) {
  const { settings } = props;
  const setting = (fields: Partial<AdminAppSettings>) => props.onSettings({ ...settings, ...fields });
  const backupFolder = typeof settings.backup_path === 'string' ? settings.backup_path : '';
  const interval = settings.auto_backup_interval_minutes ?? 1440;
  const lastRun = useLastAutoBackupRun();

  const create = () => {
    const result = callCore('createLocalBackup');
    if (result.storeFailure) props.showError('The backup could not be stored: the storage is full.');
    else props.onBackupsChanged('Backup created');
  };

  const restore = async (backup: LocalBackup) => {
    const sure = await confirmInApp({
      title: 'Restore backup',
      message: 'Restore this backup? Current data will be overwritten.',
      confirmLabel: 'Restore',
      danger: true,
    });
    if (!sure) return;
    const answer = callCore('restoreLocalBackup', { key: backup.key });
    if (storeRefusal(answer) !== null) {
      // Either the backup of today's data could not be stored first (then nothing was
      // replaced) or part of the restore was refused: either way the list has changed.
      props.onBackupsChanged();
      props.showError('The restore was not completed: the storage could not be written. Delete old backups and try again.');
    } else if (answer) {
      props.onBackupsChanged('Restored successfully');
    } else {
      props.showError('This backup could not be restored: it is missing or unreadable. Nothing was changed.');
    }
  };

  const saveFileNow = async () => {
    const plan = callCore('planBackupFile');
    if ('reason' in plan) return props.showError(plan.reason);
    const written = await writeTextFile(plan.path, plan.content);
    if (!written.ok) return props.showError(`The backup file could not be written: ${written.reason ?? 'unknown'}`);
    props.onBackupsChanged(`Backup file written: ${written.resolvedPath ?? plan.path}`);
  };

  const remove = (backup: LocalBackup) => {
    callCore('deleteLocalBackup', { key: backup.key });
    props.onBackupsChanged();
  };

  return (
    <div class="admin-cards">
      <Card title="Data & Backup Location">
        <div class="field">
          <span class="field__label">Database Folder</span>
          <div class="admin-inline">
            <input type="text" readOnly value={props.dataFolder} placeholder="Loading…" aria-label="Database Folder" />
            <button type="button" class="button" disabled={props.dataFolder === ''} onClick={() => void openFolder(props.dataFolder)}>
              Open
            </button>
          </div>
          <Help>Location of the encrypted database file (read-only).</Help>
        </div>
        <div class="field">
          <span class="field__label">Auto-Backup Folder</span>
          <div class="admin-inline">
            <input
              type="text"
              value={backupFolder}
              placeholder="e.g. C:\Backups\Tallyhall"
              aria-label="Auto-Backup Folder"
              onInput={(event) => setting({ backup_path: event.currentTarget.value })}
            />
            {backupFolder.trim() !== '' ? (
              <button type="button" class="button" onClick={() => void openFolder(backupFolder.trim())}>
                Open
              </button>
            ) : null}
          </div>
          <Help>
            Folder where auto-backup files are written, locked with the backup passphrase below. Leave empty to disable
            file-system backups.
          </Help>
        </div>
        <Switch
          label="Enable Auto-Backup"
          checked={settings.auto_backup_enabled === true}
          onChange={(auto_backup_enabled) => setting({ auto_backup_enabled })}
        />
        {settings.auto_backup_enabled === true ? (
          <label class="field">
            <span class="field__label">Backup Interval (minutes)</span>
            {/* Read when the value is committed, so clearing the field to type a new number
                does not turn it into 1440 halfway. */}
            <input
              type="number"
              min={1}
              value={interval}
              onChange={(event) =>
                setting({
                  auto_backup_interval_minutes: callCore('backupIntervalFromInput', {
                    text: event.currentTarget.value,
                  }),
                })
              }
            />
            <Help>1 = every minute · 60 = hourly · 1440 = daily</Help>
          </label>
        ) : null}
        <LastAutoBackup run={lastRun} />
        <div class="admin-actions">
          <button type="button" class="button" onClick={() => void saveFileNow()}>
            Save Backup File Now
          </button>
          <button type="button" class="button button--primary" onClick={() => props.saveSettings('Backup settings saved')}>
            Save Backup Settings
          </button>
        </div>
      </Card>

      <Card
        title="Backup & Restore"
        note={
          <Help>
            Encrypted snapshots stored inside the app data file. Up to 10 are kept.
            <br />
            Backups are also created automatically when you close the app.
          </Help>
        }
      >
        <div class="admin-actions admin-actions--start">
          <button type="button" class="button button--primary" onClick={create}>
            Create Backup
          </button>
        </div>
        {props.backups.length === 0 ? (
          <p class="admin-empty">No backups yet</p>
        ) : (
          <ul class="admin-backups">
            {props.backups.map((backup, index) => (
              <li key={backup.key} class="admin-backups__row">
                <span class="admin-backups__label">{backup.label}</span>
                {index === 0 ? <span class="admin-badge">Latest</span> : null}
                <span class="admin-backups__actions">
                  <button type="button" class="button" onClick={() => restore(backup)}>
                    Restore
                  </button>
                  <button
                    type="button"
                    class="button"
                    aria-label={`Delete backup of ${backup.label}`}
                    title="Delete"
                    onClick={() => remove(backup)}
                  >
                    <TrashIcon />
                  </button>
                </span>
              </li>
            ))}
          </ul>
        )}
      </Card>

      <SecretsCards
        showStatus={(text) => props.onBackupsChanged(text)}
        showError={props.showError}
        onRestored={(text) => props.onBackupsChanged(text)}
      />
    </div>
  );
}
