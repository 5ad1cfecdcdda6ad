// The accounting screens' modal dialog: a titled panel over the screen, closed by its close
// button, a click beside it or Escape (the topmost dialog takes the key).
import type { ComponentChildren } from 'preact';
import { useEffect, useId, useRef } from 'preact/hooks';
import { isAsking } from '../../lib/ask/askDialog';

const openDialogs: Array<() => void> = [];

function onKey(event: KeyboardEvent) {
  // The question over the dialog takes its own Escape.
  if (event.key !== 'Escape' || openDialogs.length === 0 || isAsking()) return;
  event.preventDefault();
  event.stopPropagation();
  openDialogs[openDialogs.length - 1]();
}

export function Dialog(props: {
  title: ComponentChildren;
  onClose: () => void;
  wide?: boolean;
  children: ComponentChildren;
}) {
  const { onClose } = props;
  // Registered once, in opening order, so the newest dialog stays on top of the stack.
  const titleId = useId();
  const latest = useRef(onClose);
  latest.current = onClose;
  useEffect(() => {
    const close = () => latest.current();
    if (openDialogs.length === 0) window.addEventListener('keydown', onKey, true);
    openDialogs.push(close);
    return () => {
      openDialogs.splice(openDialogs.lastIndexOf(close), 1);
      if (openDialogs.length === 0) window.removeEventListener('keydown', onKey, true);
    };
  }, []);
  return (
    <div class="pos-overlay" onClick={(event) => event.target === event.currentTarget && onClose()}>
      <div class={`pos-dialog acc-dialog${props.wide ? ' acc-dialog--wide' : ''}`} role="dialog" aria-modal="true" aria-labelledby={titleId}>
        <div class="acc-dialog__head">
          <h2 class="pos-dialog__title" id={titleId}>{props.title}</h2>
          <button type="button" class="acc-icon-button" aria-label="Close" title="Close" onClick={onClose}>
            ×
          </button>
        </div>
        {props.children}
      </div>
    </div>
  );
}

// "Cancel" and the submit button under a form.
export function FormActions(props: { onCancel: () => void; saveLabel?: string }) {
  return (
    <div class="pos-dialog__actions">
      <button type="button" class="button" onClick={props.onCancel}>
        Cancel
      </button>
      <button type="submit" class="button button--primary">
        {props.saveLabel ?? 'Save'}
      </button>
    </div>
  );
}

// A record's form in a dialog: Enter or the submit button saves, the error reads above the
// buttons (announced to screen readers), and Cancel, Escape or the close button close it.
export function FormDialog(props: {
  title: ComponentChildren;
  wide?: boolean;
  error: string;
  saveLabel?: string;
  onSave: () => void;
  onClose: () => void;
  children: ComponentChildren;
}) {
  return (
    <Dialog title={props.title} wide={props.wide} onClose={props.onClose}>
      <form
        class="acc-form"
        onSubmit={(event) => {
          event.preventDefault();
          props.onSave();
        }}
      >
        {props.children}
        <p class="acc-error" role="alert">
          {props.error}
        </p>
        <FormActions onCancel={props.onClose} saveLabel={props.saveLabel} />
      </form>
    </Dialog>
  );
}
