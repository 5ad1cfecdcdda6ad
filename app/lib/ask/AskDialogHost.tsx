// The dialog of confirmInApp and noticeInApp: Enter confirms, Escape or × cancels, and Tab
// stays among its own buttons while it is up.
import type { RefObject } from 'preact';
import { useEffect, useId, useRef, useState } from 'preact/hooks';
import { currentQuestion, onQuestionsChange, type Asking } from './askDialog';
import './askDialog.css';

export function AskDialogHost() {
  const [asking, setAsking] = useState<Asking | null>(currentQuestion);
  const panel = useRef<HTMLDivElement>(null);
  const confirmButton = useRef<HTMLButtonElement>(null);
  useEffect(() => {
    // Keys are taken from the moment a question is asked, not from its first paint, so that a
    // key pressed in between never reaches the screen underneath.
    const onKey = (event: KeyboardEvent) => answerKey(event, panel.current, confirmButton.current);
    const follow = () => {
      const now = currentQuestion();
      setAsking(now);
      if (now) window.addEventListener('keydown', onKey, true);
      else window.removeEventListener('keydown', onKey, true);
    };
    follow();
    const stopFollowing = onQuestionsChange(follow);
    return () => {
      stopFollowing();
      window.removeEventListener('keydown', onKey, true);
    };
  }, []);
  return asking ? <AskDialog key={asking.id} asking={asking} panel={panel} confirmButton={confirmButton} /> : null;
}

// Taken before anything else on the page, so that no screen acts on a key meant here.
function answerKey(event: KeyboardEvent, panel: HTMLDivElement | null, confirmButton: HTMLButtonElement | null) {
  const asking = currentQuestion();
  if (!asking) return;
  event.stopPropagation();
  if (event.key === 'Escape') {
    event.preventDefault();
    asking.answer(false);
  } else if (event.key === 'Enter') {
    const focused = document.activeElement;
    // A focused Cancel or × takes its own Enter.
    if (focused instanceof HTMLButtonElement && focused !== confirmButton && panel?.contains(focused)) return;
    event.preventDefault();
    asking.answer(true);
  } else if (event.key === 'Tab') {
    event.preventDefault();
    const buttons = Array.from(panel?.querySelectorAll<HTMLButtonElement>('button') ?? []);
    const at = buttons.indexOf(document.activeElement as HTMLButtonElement);
    const next = at < 0 ? 0 : (at + (event.shiftKey ? buttons.length - 1 : 1)) % buttons.length;
    buttons[next]?.focus();
  }
}

function AskDialog(props: { asking: Asking; panel: RefObject<HTMLDivElement>; confirmButton: RefObject<HTMLButtonElement> }) {
  const { asking, panel, confirmButton } = props;
  const titleId = useId();
  const messageId = useId();

  useEffect(() => {
    const before = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    confirmButton.current?.focus();
    return () => {
      if (before?.isConnected) before.focus();
    };
  }, [asking]);

  const confirmClass = asking.danger ? 'button button--danger' : 'button button--primary';
  return (
    <div class="pos-overlay ask-overlay">
      <div
        class="pos-dialog pos-dialog--narrow ask-dialog"
        role={asking.notice ? 'alertdialog' : 'dialog'}
        aria-modal="true"
        aria-labelledby={titleId}
        aria-describedby={messageId}
        ref={panel}
      >
        <div class="ask-dialog__head">
          <h2 class="pos-dialog__title" id={titleId}>
            {asking.title}
          </h2>
          <button type="button" class="icon-button" aria-label="Close" title="Close" onClick={() => asking.answer(false)}>
            ×
          </button>
        </div>
        <p class="ask-dialog__message" id={messageId}>
          {asking.message}
        </p>
        <div class="pos-dialog__actions">
          {!asking.notice && (
            <button type="button" class="button" onClick={() => asking.answer(false)}>
              {asking.cancelLabel ?? 'Cancel'}
            </button>
          )}
          <button type="button" class={confirmClass} ref={confirmButton} onClick={() => asking.answer(true)}>
            {asking.confirmLabel ?? 'OK'}
          </button>
        </div>
      </div>
    </div>
  );
}
