// Opens the sales screen the way the point-of-sale tests start: a context of its own, India's
// time zone, no save dialog (so exports arrive as downloads) and every browser alert answered
// and kept, unless the test means to answer them itself. `clockAt` fixes the page's clock.
import { collectPageErrors } from './harness.mjs';

export async function openSalesScreen(site, { viewport = { width: 1400, height: 900 }, answerAlerts = true, clockAt } = {}) {
  const context = await site.newContext({ viewport, timezoneId: 'Asia/Kolkata', acceptDownloads: true });
  if (clockAt !== undefined) await context.clock.setFixedTime(clockAt);
  await context.addInitScript(() => delete window.showSaveFilePicker);
  const page = await context.newPage();
  const errors = collectPageErrors(page);
  const alerts = [];
  if (answerAlerts) {
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.accept();
    });
  }
  await page.goto(`${site.url}/pos`);
  await page.waitForSelector('.pos-screen');
  await page.waitForFunction(() => typeof window.tallyhallCall === 'function');
  return { context, page, errors, alerts };
}
