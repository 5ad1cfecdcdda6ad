// Printing a document: in the desktop host by the host, anywhere else through the web view,
// from a hidden off-screen frame or, where the platform refuses to print from it, from a new
// window the user prints by hand.
import type { PaperFormat } from '../../lib/core/operations';
import { errorText, hostBridge } from '../../lib/platform/hostBridge';

export const PRINT_FRAME_ID = '__tl_preview_print__';
const PRINT_DELAY_MS = 250;

function openInNewWindow(html: string): void {
  const popup = window.open('', '_blank');
  if (!popup) return;
  popup.document.open();
  popup.document.write(html);
  popup.document.close();
}

export function printDocument(html: string, widthMm: number, heightMm: number): void {
  document.getElementById(PRINT_FRAME_ID)?.remove();
  const frame = document.createElement('iframe');
  frame.id = PRINT_FRAME_ID;
  frame.setAttribute('aria-hidden', 'true');
  frame.tabIndex = -1;
  frame.style.cssText = `position:fixed;left:-10000px;top:0;width:${widthMm}mm;height:${heightMm}mm;border:0;`;
  document.body.append(frame);
  const target = frame.contentDocument;
  if (!target) {
    frame.remove();
    return;
  }
  target.open();
  target.write(html);
  target.close();
  // Once the print dialog is done the frame has served its turn. Engines differ in which
  // window hears of it (Chromium tells the printed frame only), so both listen.
  const removeFrame = () => frame.remove();
  window.addEventListener('afterprint', removeFrame, { once: true });
  frame.contentWindow?.addEventListener('afterprint', removeFrame, { once: true });
  setTimeout(() => {
    // A later print replaced this frame, or printing finished early: nothing left to do.
    if (!frame.isConnected) return;
    try {
      const printing = frame.contentWindow;
      if (!printing) throw new Error('The print frame has no window');
      printing.focus();
      printing.print();
    } catch {
      openInNewWindow(html);
      frame.remove();
    }
  }, PRINT_DELAY_MS);
}

// The desktop host prints the document from a web view of its own on the chosen paper: its
// print dialog, asked from a frame of the window, printed the whole window. Resolves to why
// the host could not print, or null.
export async function printOnPaper(html: string, format: PaperFormat): Promise<string | null> {
  const bridge = hostBridge();
  if (!bridge) {
    printDocument(html, format.widthMm, format.heightMm);
    return null;
  }
  try {
    await bridge.invoke('print_document', { html, paper: format.id });
    return null;
  } catch (error) {
    return errorText(error);
  }
}
