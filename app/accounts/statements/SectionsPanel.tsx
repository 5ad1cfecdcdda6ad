// One side of a two-sided statement: its sections (group and subtotal, then the ledgers),
// each ledger line opening its customer breakdown.
import { Fragment } from 'preact';
import { money } from '../shared/format';
import type { StatementSection } from '../shared/records';
import { CustomerBreakdown } from './CustomerBreakdown';

type Opened = { open: string | null; toggle: (id: string) => void };

export function SectionList(props: { sections: StatementSection[]; symbol: string; opened: Opened }) {
  const { symbol, opened } = props;
  return (
    <>
      {props.sections.map((section) => (
        <div key={section.group_id} class="acc-section">
          <div class="acc-section__head">
            <span>{section.group_name}</span>
            <span class="acc-amount">{money(symbol, section.subtotal)}</span>
          </div>
          {section.ledgers.map((line) => (
            <Fragment key={line.id}>
              <button
                type="button"
                class="acc-section__line"
                aria-expanded={opened.open === line.id}
                onClick={() => opened.toggle(line.id)}
              >
                <span>{line.name}</span>
                <span class="acc-amount">{money(symbol, line.amount)}</span>
              </button>
              {opened.open === line.id && <CustomerBreakdown ledgerId={line.id} symbol={symbol} />}
            </Fragment>
          ))}
        </div>
      ))}
    </>
  );
}

export function SectionsPanel(props: {
  title: string;
  total: number;
  sections: StatementSection[];
  empty: string;
  symbol: string;
  opened: Opened;
}) {
  const { symbol } = props;
  return (
    <section class="acc-panel" aria-label={props.title}>
      <header class="acc-panel__head">
        <h3>{props.title}</h3>
        <strong>{money(symbol, props.total)}</strong>
      </header>
      {props.sections.length === 0 ? (
        <p class="acc-empty">{props.empty}</p>
      ) : (
        <SectionList sections={props.sections} symbol={symbol} opened={props.opened} />
      )}
    </section>
  );
}
