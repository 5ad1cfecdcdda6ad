import {
  helplineDisplay,
  helplineNumber,
  supplierAddress,
  supplierDescription,
  supplierEmail,
  supplierInitials,
  supplierName,
  supplierWebsite,
} from '../lib/supplier';

export const contactTitle = `Contact – ${supplierName}`;

// Static: reads nothing from the store.
export function ContactPage() {
  const rows: { label: string; value: string; href?: string }[] = [
    { label: 'Company', value: supplierName },
    { label: 'Helpline', value: helplineDisplay, href: `tel:${helplineNumber.replace(/\s+/g, '')}` },
    { label: 'Email', value: supplierEmail, href: `mailto:${supplierEmail}` },
    { label: 'Address', value: supplierAddress },
    { label: 'Website', value: supplierWebsite, href: supplierWebsite },
  ];
  return (
    <div class="contact-page">
      <header class="contact-bar">
        <a class="nav-link back-link" href="/">
          ← Back
        </a>
        <h1 class="contact-bar__title">Contact Us</h1>
        <span aria-hidden="true" />
      </header>
      <main class="contact-page__body">
        <section class="card supplier-card">
          <span class="supplier-card__initials" aria-hidden="true">
            {supplierInitials}
          </span>
          <p class="supplier-card__caption">Developed &amp; Supported by</p>
          <p class="supplier-card__name">{supplierName}</p>
          <p class="supplier-card__description">{supplierDescription}</p>
        </section>
        <section class="card contact-details">
          <h2 class="contact-details__heading">Contact Details</h2>
          <dl class="contact-details__list">
            {rows.map(({ label, value, href }) => (
              <div class="contact-details__row" key={label}>
                <dt>{label}</dt>
                <dd>{href ? <a href={href}>{value}</a> : value}</dd>
              </div>
            ))}
          </dl>
        </section>
      </main>
    </div>
  );
}
