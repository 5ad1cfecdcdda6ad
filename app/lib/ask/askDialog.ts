// Questions and notices in the application's own dialog instead of the web view's boxes. A
// caller awaits the answer; the one AskDialogHost of the page shows the questions one at a
// time, in the order they were asked.

export interface Question {
  title: string;
  message: string;
  confirmLabel?: string;
  cancelLabel?: string;
  // The confirming button is red: the action destroys or overwrites something.
  danger?: boolean;
}

export interface Asking extends Question {
  id: number;
  // A notice has only its OK button; closing it answers the same.
  notice: boolean;
  answer: (yes: boolean) => void;
}

const waiting: Asking[] = [];
let lastId = 0;
const listeners = new Set<() => void>();

function ask(asking: Omit<Asking, 'answer' | 'id'>): Promise<boolean> {
  return new Promise((resolve) => {
    const entry: Asking = {
      ...asking,
      id: ++lastId,
      answer: (yes) => {
        // A click and a key can both answer before the dialog is gone.
        if (!waiting.includes(entry)) return;
        waiting.splice(waiting.indexOf(entry), 1);
        listeners.forEach((listener) => listener());
        resolve(yes);
      },
    };
    waiting.push(entry);
    listeners.forEach((listener) => listener());
  });
}

// True when the cashier confirms; false for Cancel, × or Escape.
export function confirmInApp(question: Question): Promise<boolean> {
  return ask({ ...question, notice: false });
}

// Resolves once the notice is closed.
export async function noticeInApp(title: string, message: string): Promise<void> {
  await ask({ title, message, confirmLabel: 'OK', notice: true });
}

export function currentQuestion(): Asking | null {
  return waiting[0] ?? null;
}

// Other dialogs leave their keys alone while a question is up.
export function isAsking(): boolean {
  return waiting.length > 0;
}

export function onQuestionsChange(listener: () => void): () => void {
  listeners.add(listener);
  return () => listeners.delete(listener);
}
