import { useEffect, useState } from 'preact/hooks';
import { callCore } from '../lib/core';
import { type ChannelConfig, type ChannelKey, storeRefusal } from './adminData';
import { Card, Help, PasswordInput } from './fields';

interface FieldSpec {
  member: string;
  placeholder: string;
  secret?: boolean;
  // Shown only for these providers; always when absent.
  providers?: string[];
  transform?: (typed: string) => string;
}

interface ChannelInfo {
  key: ChannelKey;
  title: string;
  description: string;
  providers: [string, string][];
  fields: FieldSpec[];
  saveLabel: string;
}

const EMAIL_API_PROVIDERS = ['sendgrid', 'mailgun', 'ses'];

const CHANNELS: ChannelInfo[] = [
  {
    key: 'email',
    title: 'Email',
    description: 'SMTP, SendGrid, Mailgun, or AWS SES.',
    providers: [
      ['smtp', 'SMTP'],
      ['sendgrid', 'SendGrid'],
      ['mailgun', 'Mailgun'],
      ['ses', 'AWS SES'],
    ],
    fields: [
      { member: 'host', placeholder: 'smtp.gmail.com', providers: ['smtp'] },
      { member: 'port', placeholder: 'Port (587)', providers: ['smtp'] },
      { member: 'username', placeholder: 'Username', providers: ['smtp'] },
      { member: 'password', placeholder: 'Password', secret: true, providers: ['smtp'] },
      { member: 'apiKey', placeholder: 'API key', secret: true, providers: EMAIL_API_PROVIDERS },
      { member: 'fromName', placeholder: 'From name' },
      { member: 'fromAddress', placeholder: 'From address' },
    ],
    saveLabel: 'Save Email Config',
  },
  {
    key: 'sms',
    title: 'SMS (DLT)',
    description: 'India-compliant SMS via DLT sender ID. Register templates on TRAI DLT portal first.',
    providers: [
      ['msg91', 'MSG91'],
      ['textlocal', 'TextLocal'],
      ['twilio', 'Twilio'],
      ['karix', 'Karix'],
      ['fast2sms', 'Fast2SMS'],
    ],
    fields: [
      { member: 'apiKey', placeholder: 'API key', secret: true },
      {
        member: 'senderId',
        placeholder: 'Sender ID (6-char, e.g. TLHALL)',
        transform: (typed) => typed.toUpperCase().slice(0, 6),
      },
      { member: 'dltPrincipalEntityId', placeholder: 'DLT Principal Entity ID' },
    ],
    saveLabel: 'Save SMS Config',
  },
  {
    key: 'whatsapp',
    title: 'WhatsApp',
    description: 'Meta Cloud API, Twilio, MSG91, WATI, or AiSensy. Requires Business verification.',
    providers: [
      ['cloud_api', 'Meta Cloud API (official)'],
      ['twilio', 'Twilio'],
      ['msg91', 'MSG91'],
      ['wati', 'WATI'],
      ['aisensy', 'AiSensy'],
    ],
    fields: [
      { member: 'apiKey', placeholder: 'API key / access token', secret: true },
      { member: 'phoneNumberId', placeholder: 'Phone Number ID', providers: ['cloud_api'] },
      { member: 'businessAccountId', placeholder: 'Business Account ID', providers: ['cloud_api'] },
      { member: 'fromNumber', placeholder: 'From number (+91XXXXXXXXXX)' },
    ],
    saveLabel: 'Save WhatsApp Config',
  },
];

const SAVED_MS = 2000;

function ChannelCard({ info, initial, showError }: { info: ChannelInfo; initial: ChannelConfig; showError: (text: string) => void }) {
  const [record, setRecord] = useState(initial);
  const [saved, setSaved] = useState(false);
  useEffect(() => setRecord(initial), [initial]);
  useEffect(() => {
    if (!saved) return undefined;
    const timer = setTimeout(() => setSaved(false), SAVED_MS);
    return () => clearTimeout(timer);
  }, [saved]);

  const provider = typeof record.provider === 'string' ? record.provider : '';
  const valueOf = (member: string) => {
    const value = record[member];
    return value === undefined || value === null ? '' : String(value);
  };
  const set = (field: FieldSpec, typed: string) =>
    setRecord({ ...record, [field.member]: field.transform ? field.transform(typed) : typed });

  const save = () => {
    const result = callCore<ChannelConfig>('saveChannelConfig', { channel: info.key, record });
    const refusal = storeRefusal(result);
    if (refusal) return showError(refusal);
    delete result.storeFailure;
    setRecord(result);
    setSaved(true);
  };

  return (
    <Card
      title={info.title}
      badge="Disabled"
      note={<Help>{info.description}</Help>}
    >
      <select aria-label={`${info.title} provider`} value={provider} onChange={(event) => setRecord({ ...record, provider: event.currentTarget.value })}>
        <option value="">— Select provider —</option>
        {info.providers.map(([value, label]) => (
          <option key={value} value={value}>
            {label}
          </option>
        ))}
      </select>
      {info.fields
        .filter((field) => !field.providers || field.providers.includes(provider))
        .map((field) =>
          field.secret ? (
            <PasswordInput key={field.member} value={valueOf(field.member)} placeholder={field.placeholder} onValue={(typed) => set(field, typed)} />
          ) : (
            <input
              key={field.member}
              type="text"
              value={valueOf(field.member)}
              placeholder={field.placeholder}
              aria-label={field.placeholder}
              onInput={(event) => set(field, event.currentTarget.value)}
            />
          ),
        )}
      <div class="admin-actions">
        <button type="button" class="button button--primary" onClick={save}>
          {saved ? '✓ Saved' : info.saveLabel}
        </button>
      </div>
    </Card>
  );
}

export function MessagingTab({ channels, showError }: { channels: Record<ChannelKey, ChannelConfig>; showError: (text: string) => void }) {
  return (
    <div class="admin-cards">
      <section class="admin-notice" aria-label="Coming Soon — Messaging Channels">
        <h2 class="admin-card__title">Coming Soon — Messaging Channels</h2>
        <p>
          {
            "Email, SMS (DLT), and WhatsApp delivery will be enabled in upcoming releases. Pre-fill credentials below so they're ready when each channel goes live. Nothing is sent while channels remain disabled."
          }
        </p>
      </section>
      {CHANNELS.map((info) => (
        <ChannelCard key={info.key} info={info} initial={channels[info.key]} showError={showError} />
      ))}
    </div>
  );
}
