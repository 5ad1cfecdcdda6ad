// Printing a document through the web view: from a hidden off-screen frame, or, where the
// platform refuses to print from it, from a new window the user prints by hand.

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
