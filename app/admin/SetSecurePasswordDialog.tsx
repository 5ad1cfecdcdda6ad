import { useMemo, useState } from 'preact/hooks';
import { callCore } from '../lib/core';
import { refusalOf } from './adminData';
import { Message, PasswordInput } from './fields';

// Covers the signed-in panel while the factory credentials are in force; it cannot be
// dismissed, only completed.
export function SetSecurePasswordDialog({ onSaved }: { onSaved: () => void }) {
  const [username, setUsername] = useState('admin');
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [message, setMessage] = useState('');
  const shortest = useMemo(() => callCore('adminPasswordRules', {}).shortest, []);

  // The rules a password must meet are the core's; the two typed copies are compared here.
  const save = () => {
    if (password !== confirmation) return setMessage('Passwords do not match');
    const answer = callCore('saveAdminCredentials', { record: { username, password } });
    const refusal = refusalOf(answer);
    if (refusal) return setMessage(refusal);
    onSaved();
  };

  return (
    <div class="pos-overlay">
      <div class="pos-dialog pos-dialog--narrow" role="dialog" aria-modal="true" aria-label="Set a Secure Password">
        <h2 class="pos-dialog__title">Set a Secure Password</h2>
        <p class="admin-help">Default credentials detected. Set a unique password before accessing the admin panel.</p>
        <input
          type="text"
          value={username}
          placeholder="Username"
          aria-label="Username"
          onInput={(event) => setUsername(event.currentTarget.value)}
        />
        <PasswordInput value={password} placeholder={`New password (min ${shortest} chars)`} onValue={setPassword} />
        <PasswordInput value={confirmation} placeholder="Confirm password" onValue={setConfirmation} onEnter={save} />
        <Message text={message} />
        <div class="pos-dialog__actions">
          <button type="button" class="button button--primary" onClick={save}>
            Set Password &amp; Continue
          </button>
        </div>
      </div>
    </div>
  );
}
