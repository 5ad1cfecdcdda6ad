// Small pieces the admin cards share: labelled fields, switches, password fields with their
// show/hide toggle, image pickers with a byte limit, and the card frame.
import type { ComponentChildren } from 'preact';
import { useState } from 'preact/hooks';
import { noticeInApp } from '../lib/ask/askDialog';

export function Card(props: { title: string; badge?: string; note?: ComponentChildren; children: ComponentChildren }) {
  const { title, badge, note, children } = props;
  return (
    <section class="admin-card" aria-label={title}>
      <h2 class="admin-card__title">
        {title}
        {badge ? <span class="admin-badge admin-badge--muted">{badge}</span> : null}
      </h2>
      {note}
      {children}
    </section>
  );
}

export function Help({ children }: { children: ComponentChildren }) {
  return <p class="admin-help">{children}</p>;
}

export function TextField(props: {
  label: string;
  value: string;
  placeholder?: string;
  onValue: (value: string) => void;
  readOnly?: boolean;
}) {
  return (
    <label class="field">
      <span class="field__label">{props.label}</span>
      <input
        type="text"
        value={props.value}
        placeholder={props.placeholder}
        readOnly={props.readOnly}
        onInput={(event) => props.onValue(event.currentTarget.value)}
      />
    </label>
  );
}

export function Switch({ label, checked, onChange }: { label: string; checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <label class="admin-switch">
      <input type="checkbox" role="switch" checked={checked} onChange={(event) => onChange(event.currentTarget.checked)} />
      <span class="admin-switch__track" aria-hidden="true" />
      <span>{label}</span>
    </label>
  );
}

export function PasswordInput(props: {
  value: string;
  placeholder?: string;
  label?: string;
  onValue: (value: string) => void;
  onEnter?: () => void;
}) {
  const [shown, setShown] = useState(false);
  return (
    <span class="admin-password">
      <input
        type={shown ? 'text' : 'password'}
        value={props.value}
        placeholder={props.placeholder}
        aria-label={props.label ?? props.placeholder}
        onInput={(event) => props.onValue(event.currentTarget.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && props.onEnter) props.onEnter();
        }}
      />
      <button type="button" class="button button--quiet" aria-pressed={shown} onClick={() => setShown(!shown)}>
        {shown ? 'Hide' : 'Show'}
      </button>
    </span>
  );
}

// Reads a picked image whole as a data URL, refusing one over `limitBytes` (decimal bytes)
// with `tooLarge`; cancelling the picker changes nothing.
export function ImagePicker(props: {
  label: string;
  image: string | null;
  limitBytes: number;
  tooLarge: string;
  onImage: (dataUrl: string) => void;
  onRemove: () => void;
}) {
  const pick = (input: HTMLInputElement) => {
    const file = input.files?.[0];
    input.value = '';
    if (!file) return;
    if (file.size > props.limitBytes) {
      void noticeInApp(props.label, props.tooLarge);
      return;
    }
    const reader = new FileReader();
    reader.onload = () => {
      if (typeof reader.result === 'string') props.onImage(reader.result);
    };
    reader.readAsDataURL(file);
  };
  return (
    <div class="field">
      <span class="field__label">{props.label}</span>
      <input type="file" accept="image/*" aria-label={props.label} onChange={(event) => pick(event.currentTarget)} />
      {props.image ? (
        <div class="admin-image">
          <img src={props.image} alt="" />
          <button type="button" class="button" onClick={props.onRemove}>
            Remove
          </button>
        </div>
      ) : null}
    </div>
  );
}

// "✓ ..." is a success; anything else an error with a warning sign.
export function Message({ text }: { text: string }) {
  if (text === '') return null;
  const success = text.startsWith('✓');
  return (
    <p class={success ? 'admin-message admin-message--ok' : 'admin-message admin-message--error'} role="status">
      {success ? text : `⚠ ${text}`}
    </p>
  );
}
