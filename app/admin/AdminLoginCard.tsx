import { useState } from 'preact/hooks';
import { callCore } from '../lib/core';
import { Message, PasswordInput } from './fields';

export function AdminLoginCard({ onSignedIn }: { onSignedIn: (mustChangePassword: boolean) => void }) {
  const [username, setUsername] = useState('');
  const [password, setPassword] = useState('');
  const [remember, setRemember] = useState(false);
  const [message, setMessage] = useState('');
  const [hint] = useState(() => callCore('firstSignInHint'));

  // The Enter key tries whatever the fields hold, even empty ones.
  const attempt = () => {
    const answer = callCore('verifyAdminLogin', { username, password, remember });
    if (answer.signedIn) onSignedIn(answer.mustChangePassword);
    else setMessage(answer.reason);
  };

  return (
    <section class="admin-login" aria-label="Admin Login">
      <h2 class="admin-login__title">Admin Login</h2>
      {hint && <p class="admin-login__hint">{hint}</p>}
      <input
        type="text"
        value={username}
        placeholder="Username"
        aria-label="Username"
        autoComplete="username"
        onInput={(event) => {
          setUsername(event.currentTarget.value);
          setMessage('');
        }}
        onKeyDown={(event) => {
          if (event.key === 'Enter') attempt();
        }}
      />
      <PasswordInput
        value={password}
        placeholder="Password"
        onValue={(value) => {
          setPassword(value);
          setMessage('');
        }}
        onEnter={attempt}
      />
      <label class="admin-check">
        <input type="checkbox" checked={remember} onChange={(event) => setRemember(event.currentTarget.checked)} />
        <span>Stay logged in for 24 hours</span>
      </label>
      <Message text={message} />
      <button type="button" class="button button--primary" disabled={username === '' || password === ''} onClick={attempt}>
        Login
      </button>
    </section>
  );
}
