// The supplier's details of this installation. Named imports only, so nothing else of the
// installation settings ends up in the page bundle.
export {
  supplierName,
  supplierInitials,
  supplierDescription,
  helplineNumber,
  helplineDisplay,
  supplierEmail,
  supplierAddress,
  supplierWebsite,
} from '../../config/installation.json';
