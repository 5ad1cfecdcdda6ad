import { useState } from 'preact/hooks';
import { callCore } from '../lib/core';
import { refusalOf } from './adminData';
import { Card, Message, PasswordInput, TextField } from './fields';

export function SecurityTab({ username: initialUsername }: { username: string }) {
  const [current, setCurrent] = useState('');
  const [username, setUsername] = useState(initialUsername);
  const [password, setPassword] = useState('');
  const [confirmation, setConfirmation] = useState('');
  const [message, setMessage] = useState('');

  const edit = (set: (value: string) => void) => (value: string) => {
    set(value);
    setMessage('');
  };

  // The core checks the current password and the rules a new one must meet.
  const update = () => {
    if (password !== confirmation) return setMessage('Passwords do not match');
    const answer = callCore('saveAdminCredentials', {
      record: { username, password },
      currentPassword: current,
    });
    const refusal = refusalOf(answer);
    if (refusal) return setMessage(refusal);
    setCurrent('');
    setPassword('');
    setConfirmation('');
    setMessage('✓ Credentials updated successfully');
  };

  return (
    <Card title="Change Admin Credentials">
      <label class="field">
        <span class="field__label">Current Password (to confirm)</span>
        <PasswordInput value={current} label="Current Password (to confirm)" onValue={edit(setCurrent)} />
      </label>
      <TextField label="New Username" value={username} onValue={edit(setUsername)} />
      <label class="field">
        <span class="field__label">New Password</span>
        <PasswordInput value={password} label="New Password" onValue={edit(setPassword)} />
      </label>
      <label class="field">
        <span class="field__label">Confirm New Password</span>
        <PasswordInput value={confirmation} label="Confirm New Password" onValue={edit(setConfirmation)} />
      </label>
      <Message text={message} />
      <div class="admin-actions">
        <button type="button" class="button button--primary" onClick={update}>
          Update Credentials
        </button>
      </div>
    </Card>
  );
}
