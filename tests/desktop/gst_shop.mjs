// The shop of the GST tests in the window: Kala Stores of Pune, registered in Maharashtra
// (27AAPFU0939F1ZV), selling rice at 5 %, an electric kettle at 18 % and furniture at 12 %
// (the goods of the worked examples), its owner signed in with PASSWORD.
import assert from 'node:assert/strict';

export const PASSWORD = 'kala-stores-27';

// Starts the window on the sales screen with the shop set up and its products on the grid.
export async function openRegisteredShop(app) {
  await app.start();
  await app.command('POST', '/window/rect', { width: 1366, height: 768 });
  await app.waitFor(`return document.querySelector('.pos-screen') !== null`, { what: 'the sales screen' });
  await app.replaceFactoryPassword(PASSWORD);
  const receipt = await app.asOwner(PASSWORD, 'saveReceiptConfig', {
    fields: { shop_name: 'Kala Stores', address: 'FC Road, Pune', gstin: '27AAPFU0939F1ZV', registration: 'regular' },
  });
  assert.equal(receipt.state_code, '27', JSON.stringify(receipt));
  for (const fields of [
    { name: 'Rice', price: 95, tax_rate: 5, hsn: '1006', unit: 'KGS' },
    { name: 'Electric Kettle', price: 999.99, tax_rate: 18, hsn: '8516', unit: 'NOS' },
    { name: 'Furniture', price: 1250, tax_rate: 12, hsn: '9403', unit: 'NOS' },
  ]) {
    assert.ok(!(await app.call('addProduct', { fields })).reason);
  }
  await app.click('button[aria-label="Refresh products and data"]');
  await app.waitFor(`return document.querySelector('button[aria-label^="Add Furniture to cart"]') !== null`);
}
