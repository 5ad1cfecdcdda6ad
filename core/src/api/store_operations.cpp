// The main store's operations at the JSON boundary.
//
// Writing operations report a write the storage refused (full, or broken) as
// api/store_failure.h says.
//
// Besides the store's records, the pages' device step and persistence mirror call:
//   scrambleDeviceId {text}, unscrambleDeviceId {text}
//   resolveDeviceId {hostDeviceId?}     -> the identifier in force (the stored one while the
//                                          books read under it, else the host's, else a new
//                                          random one), stored scrambled
//   buildPersistSnapshot {}             -> the snapshot text of the storage's "tl" keys
//   needsRestoreFromPersisted {}        -> true while the storage holds no mirrored key
//   restoreFromPersisted {snapshot}     -> refills an empty storage from a snapshot text;
//                                          refused (ok false) when the text is no snapshot
//   checkStoreKey {}                    -> refused when the stored values were written under
//                                          another key (another installation's shop key, or
//                                          another computer's device key)

#include <cmath>

#include "admin/invoice_template.h"
#include "admin/shop_settings.h"
#include "api/arguments.h"
#include "api/registry.h"
#include "api/results.h"
#include "api/store_failure.h"
#include "flows/local_backups.h"
#include "json/members.h"
#include "records/moments.h"
#include "store/admin_access.h"
#include "store/admin_session.h"
#include "store/catalogue_store.h"
#include "store/local_backups.h"
#include "store/numbering.h"
#include "store/sales_store.h"
#include "store/settings_store.h"
#include "vault/device_key.h"
#include "vault/persist_snapshot.h"
#include "vault/sealed_books.h"

namespace tallyhall {
namespace {

// A stored list goes out as the text the store already holds for it, not rebuilt per call.
Json storedArray(Ports& ports, std::string_view key) {
  return prewrittenJson(*readArrayText(ports, key));
}

// Registers five operations for one catalogue, building their names from the noun: Products gives
// getProducts, saveProducts, addProduct, updateProduct and deleteProduct. The handlers run after
// this function has returned, so they capture the catalogue or its key by value; a reference
// capture would dangle.
void appendCatalogueOperations(Catalogue which, std::vector<Operation>& out) {
  // A two-way choice: a further Catalogue value would be treated as Services and register those
  // names a second time.
  const bool products = which == Catalogue::Products;
  const std::string noun = products ? "Product" : "Service";
  out.push_back({products ? "getProducts" : "getServices",
                 {},
                 "CatalogueItem[]",
                 [key = products ? PRODUCTS_KEY : SERVICES_KEY](const Json&, Ports& p) {
                   return storedArray(p, key);
                 },
                 Access::ReadsOnly});
  out.push_back({products ? "saveProducts" : "saveServices",
                 {"array: array"},
                 "StoreStatus",
                 [which](const Json& a, Ports& p) {
                   return statusOnly(saveCatalogue(p, which, requireArray(a, "array")));
                 }});
  out.push_back({"add" + noun,
                 {"fields: object"},
                 "CatalogueItem & StoreStatus",
                 [which](const Json& a, Ports& p) {
                   return saved(addCatalogueItem(p, which, requireObject(a, "fields")));
                 }});
  out.push_back({"update" + noun,
                 {"id: string", "fields: object"},
                 "StoreStatus",
                 [which](const Json& a, Ports& p) {
                   // The changed item is not sent back, just the status; a page that needs the new
                   // record reads the list again.
                   return statusOnly(updateCatalogueItem(p, which, requireString(a, "id"),
                                                         requireObject(a, "fields")));
                 }});
  out.push_back({"delete" + noun, {"id: string"}, "StoreStatus", [which](const Json& a, Ports& p) {
                   return statusOnly(deleteCatalogueItem(p, which, requireString(a, "id")));
                 }});
}

// Joins the two ways a settings save can fail. A rule that refused the fields gives ok false with
// its reason; a storage that refused the write gives the record with "storeFailure" beside its
// members. A non-empty refusal text is the sole sign of the first, and it wins over the status.
Json settingsAnswer(SettingsSave save) {
  if (!save.refusal.empty()) return Json{{"ok", false}, {"reason", std::move(save.refusal)}};
  return withStatus(std::move(save.record), save.status);
}

// Converts the whole list before anything is deducted: if the third of three lines is malformed,
// this throws and deductStock is not called, so the first two leave the stock untouched. An empty
// list gives an empty vector.
std::vector<StockLine> stockLines(const Json& lines) {
  std::vector<StockLine> out;
  for (const Json& line : lines) {
    // Checked before the members are read, so that the error names 'lines', the argument the
    // caller passed.
    if (!line.is_object()) throw ArgumentError("argument 'lines' must hold objects");
    out.push_back({requireString(line, "id"), requireNumber(line, "quantity")});
  }
  return out;
}

// Takes a plain date and nothing longer. The length test turns away a full timestamp such as
// 2025-08-14T10:30:00Z before it is parsed, and the parser then judges the ten characters
// themselves.
LocalDateTime calendarDate(const std::string& text) {
  const std::optional<double> ms = text.size() == 10 ? parseIsoTimestamp(text) : std::nullopt;
  if (!ms) throw ArgumentError("argument 'date' must be a date YYYY-MM-DD");
  // Offset 0 applies no time zone shift, so 2025-08-14 stays the 14th wherever the shop is. The
  // local offset could move it to the day before.
  return dateTimeAt(*ms, 0);
}

// Builds the list in two blocks because the catalogue operations are appended by a function that
// needs an existing vector. The values of an entry are positional: one that sets Rights has to
// spell out its Access as well, and one that sets neither takes the defaults of Operation. Check
// both when adding an operation that changes data or shows something private.
std::vector<Operation> operationsOfTheStore() {
  std::vector<Operation> ops = {
      {"getAppSettings",
       {},
       "AppSettings",
       [](const Json&, Ports& p) { return getAppSettings(p); },
       Access::ReadsOnly},
      {"saveAppSettings",
       {"fields: object"},
       "AppSettings & StoreStatus",
       [](const Json& a, Ports& p) {
         return saved(saveAppSettings(p, requireObject(a, "fields")));
       },
       Access::Writes,
       Rights::Administrator},
      {"getReceiptConfig",
       {},
       "ReceiptConfig",
       [](const Json&, Ports& p) { return getReceiptConfig(p); },
       Access::ReadsOnly},
      {"saveReceiptConfig",
       {"fields: object"},
       "(ReceiptConfig & StoreStatus) | SettingsRefusal",
       [](const Json& a, Ports& p) {
         // The save can be turned down by a rule as well as by the storage, so the answer goes
         // through settingsAnswer and not through saved.
         return settingsAnswer(saveShopReceipt(p, requireObject(a, "fields")));
       },
       Access::Writes,
       Rights::Administrator},
      {"getInvoiceConfig",
       {},
       "InvoiceConfig",
       [](const Json&, Ports& p) { return getInvoiceConfig(p); },
       Access::ReadsOnly},
      {"saveInvoiceConfig",
       {"fields: object"},
       "(InvoiceConfig & StoreStatus) | SettingsRefusal",
       [](const Json& a, Ports& p) {
         const Json& fields = requireObject(a, "fields");
         // A stored format that breaks the rule stays while it is not changed.
         const auto typed = fields.find("template");
         // A template that is absent or not text skips this test and goes on to the save with the
         // other fields. Sending back the stored template unchanged passes too, so a form that
         // submits all its fields can still change another one. If the configuration had no
         // template, the lookup gives null, which differs from any text, and the new one is
         // checked.
         if (typed != fields.end() && typed->is_string() &&
             *typed != getInvoiceConfig(p)["template"]) {
           if (std::optional<std::string> refusal =
                   invoiceTemplateRefusal(typed->get<std::string>())) {
             // Returning before the save means that none of the submitted fields is stored, not
             // just the template.
             return Json{{"ok", false}, {"reason", std::move(*refusal)}};
           }
         }
         return saved(saveInvoiceConfig(p, fields));
       },
       Access::Writes,
       Rights::Administrator},
      {"getTaxSettings",
       {},
       "TaxSettings",
       [](const Json&, Ports& p) { return getTaxSettings(p); },
       Access::ReadsOnly},
      {"saveTaxSettings",
       {"fields: object"},
       "(TaxSettings & StoreStatus) | SettingsRefusal",
       [](const Json& a, Ports& p) {
         return settingsAnswer(saveShopTaxSettings(p, requireObject(a, "fields")));
       },
       Access::Writes,
       Rights::Administrator},
  };
  // Both catalogues get the same set of operations, so a change in appendCatalogueOperations shows
  // up under the product and the service names alike.
  appendCatalogueOperations(Catalogue::Products, ops);
  appendCatalogueOperations(Catalogue::Services, ops);
  std::vector<Operation> rest = {
      {"adjustProductStock",
       {"id: string", "quantity: number"},
       "(CatalogueItem & StoreStatus) | StoreStatus | null",
       [](const Json& a, Ports& p) {
         const auto result =
             adjustProductStock(p, requireString(a, "id"), requireNumber(a, "quantity"));
         // Three outcomes are told apart: the changed item, null when adjustProductStock gives no
         // item, and an object with "storeFailure" when the write was refused. In the last case
         // withStatus turns a null into an object, since null has no room for the member.
         return withStatus(result.value ? *result.value : Json(nullptr), result.status);
       }},
      {"deductStock",
       {"lines: array"},
       "StoreStatus",
       [](const Json& a, Ports& p) {
         // stockLines finishes checking the lines before deductStock starts, as its result is an
         // argument of that call.
         return statusOnly(deductStock(p, stockLines(requireArray(a, "lines"))));
       }},
      {"getTransactions",
       {},
       "Sale[]",
       [](const Json&, Ports& p) { return storedArray(p, TRANSACTIONS_KEY); },
       Access::ReadsOnly},
      {"addTransaction",
       {"sale: object"},
       "Sale & StoreStatus",
       [](const Json& a, Ports& p) { return saved(addTransaction(p, requireObject(a, "sale"))); }},
      {"replaceTransaction",
       {"id: string", "sale: object"},
       "StoreStatus",
       [](const Json& a, Ports& p) {
         return statusOnly(replaceTransaction(p, requireString(a, "id"), requireObject(a, "sale")));
       }},
      {"getBookings",
       {},
       "Booking[]",
       [](const Json&, Ports& p) { return storedArray(p, BOOKINGS_KEY); },
       Access::ReadsOnly},
      {"addBooking",
       {"booking: object"},
       "Booking & StoreStatus",
       [](const Json& a, Ports& p) { return saved(addBooking(p, requireObject(a, "booking"))); }},
      {"updateBooking",
       {"id: string", "fields: object"},
       "StoreStatus",
       [](const Json& a, Ports& p) {
         return statusOnly(updateBooking(p, requireString(a, "id"), requireObject(a, "fields")));
       }},
      {"deleteBooking",
       {"id: string"},
       "StoreStatus",
       [](const Json& a, Ports& p) {
         return statusOnly(deleteBooking(p, requireString(a, "id")));
       }},
      {"getCustomers",
       {},
       "Customer[]",
       [](const Json&, Ports& p) { return storedArray(p, CUSTOMERS_KEY); },
       Access::ReadsOnly},
      {"upsertCustomer",
       {"snapshot: object"},
       "StoreStatus",
       [](const Json& a, Ports& p) {
         return statusOnly(upsertCustomer(p, requireObject(a, "snapshot")));
       }},
      {"formatInvoiceNumber",
       {"template: string", "serial: number", "date: string"},
       "string",
       [](const Json& a, Ports&) {
         const double serial = requireNumber(a, "serial");
         // The range is tested before the cast, because casting a double that does not fit into
         // long long is undefined. 9e15 also lies below 2 to the power of 53 (about 9.007e15), up
         // to which a double holds whole numbers exactly. The cast then finds fractions: 12.5
         // becomes 12, differs from the original and is refused, while 12 passes.
         if (serial < 0 || serial > 9e15 ||
             serial != static_cast<double>(static_cast<long long>(serial))) {
           throw ArgumentError("argument 'serial' must be a whole number");
         }
         // Works from the arguments alone and does not touch the ports, so no stored serial is
         // read or used up.
         return Json(formatInvoiceNumber(requireString(a, "template"),
                                         static_cast<long long>(serial),
                                         calendarDate(requireString(a, "date"))));
       },
       Access::ReadsOnly},
      {"generateInvoiceNumber",
       {},
       "string | StoreStatus",
       [](const Json&, Ports& p) {
         // The number as text, as always; a serial that could not be consumed is reported.
         return saved(generateInvoiceNumber(p));
       }},
      {"peekNextInvoiceNumber",
       {"config?: object"},
       "string",
       [](const Json& a, Ports& p) {
         // A missing config is handed on as nullopt and not as an empty object, so
         // peekNextInvoiceNumber can tell "none given" from "given without members".
         const Json* config = optionalMember(a, "config");
         return Json(
             peekNextInvoiceNumber(p, config ? std::optional<Json>(*config) : std::nullopt));
       },
       Access::ReadsOnly},
      {"getAdminCredentials",
       {},
       "AdminCredentials",
       [](const Json&, Ports& p) {
         // Picks the username out of the record instead of returning the record, so that nothing
         // else stored with the credentials reaches a page. Keep it this way if the record gains
         // members.
         return Json{{"username", textMember(getAdminCredentials(p), "username")}};
       },
       Access::ReadsOnly,
       Rights::SignedIn},
      {"saveAdminCredentials",
       {"record: object", "currentPassword?: string"},
       "StoreStatus | Outcome",
       [](const Json& a, Ports& p) {
         // The new username and password sit inside "record", while the current password is a
         // separate argument beside it.
         const Json& record = requireObject(a, "record");
         const Json* current = optionalMember(a, "currentPassword");
         // The view of the current password points into the arguments, which outlive this call, so
         // no copy is made. An absent password goes in as nullopt, which is different from an
         // empty one, and changeAdminCredentials decides whether it may be left out.
         const CredentialsChange change = changeAdminCredentials(
             p, requireString(record, "username"), requireString(record, "password"),
             current ? std::optional<std::string_view>(current->get_ref<const std::string&>())
                     : std::nullopt);
         // A refusal leaves here before the sessions are touched, and carries its reason instead
         // of a store status.
         if (change.refusal) return Json{{"ok", false}, {"reason", *change.refusal}};
         // Runs after a stored change and not before it: when the write was refused the new
         // password is not in force, so sessions opened with the factory password must stay as
         // they are.
         if (change.status == WriteStatus::Ok) releaseFactorySessions(p);
         return statusOnly(change.status);
       },
       Access::Writes,
       Rights::SignedIn},
      {"verifyAdminLogin",
       {"username: string", "password: string", "remember?: boolean"},
       "AdminSignIn",
       [](const Json& a, Ports& p) {
         const SignInAnswer answer =
             signInAdmin(p, requireString(a, "username"), requireString(a, "password"),
                         optionalBool(a, "remember"));
         // The token is what marks a successful sign-in. It goes out as "session", the name under
         // which adminLogout and isAdminSessionActive take it back.
         if (answer.token) {
           return Json{{"signedIn", true},
                       {"session", *answer.token},
                       {"mustChangePassword", answer.mustChangePassword}};
         }
         Json refused{{"signedIn", false}, {"reason", answer.reason}};
         // Milliseconds are rounded up to whole seconds: 1200 ms gives 2, where rounding down
         // would invite the next attempt too early. The member is left out when there is nothing
         // to wait for.
         if (answer.waitMs > 0) refused["waitSeconds"] = std::ceil(answer.waitMs / 1000);
         // Signing in has a write status of its own, so even a refused attempt can carry
         // "storeFailure" beside its reason.
         return withStatus(std::move(refused), answer.status);
       }},
      {"adminLogout",
       {"session?: string"},
       "Record<string, never>",
       [](const Json& a, Ports& p) {
         // The session is optional and the answer is an empty object in any case, so a page can
         // sign out without first checking what it holds.
         endAdminSession(p, optionalString(a, "session"));
         return Json::object();
       }},
      {"isAdminSessionActive",
       {"session?: string"},
       "boolean",
       [](const Json& a, Ports& p) {
         const SessionCheck check = checkAdminSession(p, optionalString(a, "session"));
         // A session still on the factory password counts as active. That the password has to be
         // changed is told separately, by "mustChangePassword" in the answer of verifyAdminLogin.
         // Any other result of the check reads as false.
         return Json(check == SessionCheck::Valid || check == SessionCheck::FactoryPassword);
       },
       Access::ReadsOnly},
      {"adminPasswordRules",
       {},
       "AdminPasswordRules",
       [](const Json&, Ports&) {
         // Hands out the core's own constant, so a page can state the minimum length without
         // keeping a second copy that could drift from it.
         return Json{{"shortest", kShortestPassword}};
       },
       Access::ReadsOnly},
      {"isDefaultAdminCredentials",
       {},
       "boolean",
       [](const Json&, Ports& p) { return Json(isDefaultAdminCredentials(p)); },
       Access::ReadsOnly},
      {"firstSignInHint",
       {},
       "string | null",
       [](const Json&, Ports& p) { return nullable(firstSignInHint(p)); },
       Access::ReadsOnly},
      {"createLocalBackup",
       {},
       "StoreStatus",
       [](const Json&, Ports& p) { return statusOnly(createLocalBackup(p)); },
       Access::Writes,
       Rights::Administrator},
      {"takeClosingSnapshot",
       {},
       "StoreStatus",
       [](const Json&, Ports& p) { return statusOnly(takeClosingSnapshot(p)); }},
      {"listLocalBackups",
       {},
       "LocalBackup[]",
       [](const Json&, Ports& p) {
         // Lists the key, time and label of a backup without its contents. The key is what
         // restoreLocalBackup and deleteLocalBackup expect back.
         Json list = Json::array();
         for (const LocalBackupEntry& entry : listLocalBackups(p)) {
           list.push_back(
               {{"key", entry.key}, {"timestamp", entry.timestamp}, {"label", entry.label}});
         }
         return list;
       },
       Access::ReadsOnly,
       Rights::Administrator},
      {"restoreLocalBackup",
       {"key: string"},
       "boolean | StoreStatus",
       [](const Json& a, Ports& p) {
         // When the write is refused, the boolean is replaced by an object with "storeFailure". An
         // object counts as true in TypeScript, so a caller has to look for that member before it
         // tests the answer as a boolean.
         return saved(restoreLocalBackup(p, requireString(a, "key")));
       },
       Access::Writes,
       Rights::Administrator},
      {"deleteLocalBackup",
       {"key: string"},
       "Record<string, never>",
       [](const Json& a, Ports& p) {
         deleteLocalBackup(p, requireString(a, "key"));
         return Json::object();
       },
       Access::Writes,
       Rights::Administrator},
      {"scrambleDeviceId",
       {"text: string"},
       "string",
       [](const Json& a, Ports&) { return Json(scrambleDeviceId(requireString(a, "text"))); },
       Access::ReadsOnly},
      {"unscrambleDeviceId",
       {"text: string"},
       "string",
       [](const Json& a, Ports&) { return Json(unscrambleDeviceId(requireString(a, "text"))); },
       Access::ReadsOnly},
      {"resolveDeviceId",
       {"hostDeviceId?: string"},
       "string",
       [](const Json& a, Ports& p) {
         // An absent host identifier becomes nullopt, not an empty string that could pass for an
         // identifier. The operation is not marked ReadsOnly because resolving also stores the
         // identifier.
         const Json* host = optionalMember(a, "hostDeviceId");
         return Json(
             resolveDeviceId(p, host ? std::optional(host->get<std::string>()) : std::nullopt));
       }},
      {"buildPersistSnapshot",
       {},
       "string",
       [](const Json&, Ports& p) { return Json(buildPersistSnapshot(p)); },
       Access::ReadsOnly},
      {"needsRestoreFromPersisted",
       {},
       "boolean",
       [](const Json&, Ports& p) { return Json(needsRestoreFromPersisted(p.storage)); },
       Access::ReadsOnly},
      {"restoreFromPersisted",
       {"snapshot: string"},
       "{ ok: boolean; restored: boolean; reason?: string }",
       [](const Json& a, Ports& p) {
         const std::string& snapshot = requireString(a, "snapshot");
         // A copy that cannot be taken up is refused, never taken for empty books: those
         // would be written over it.
         if (needsRestoreFromPersisted(p.storage)) {
           // The text is examined just when the storage needs refilling. With books already in
           // place a damaged copy is no reason to stop, so the call goes on and answers ok.
           if (const auto problem = snapshotTextProblem(snapshot)) {
             const std::string reason =
                 "The saved copy of the books (the data file) cannot be read: " + *problem +
                 ". Nothing was changed. Put back a good copy of the data file, or move it "
                 "out of the data folder to start with empty books.";
             // It is ok false that tells the caller to stop. Restored false alone is an ordinary
             // answer, given with ok true when nothing had to be refilled.
             return Json{{"ok", false}, {"restored", false}, {"reason", reason}};
           }
         }
         return Json{{"ok", true}, {"restored", restoreFromPersistSnapshot(p.storage, snapshot)}};
       }},
      {"checkStoreKey",
       {},
       "Outcome",
       [](const Json&, Ports& p) {
         // The switch has no default, so a compiler can warn when a BooksKey value is added
         // without a case here. Until it gets one, such a value would receive the answer for
         // another computer's key at the end.
         switch (booksKey(p)) {
           case BooksKey::Fits:
             return Json{{"ok", true}};
           // Kept apart from the device case because the remedy differs: here the shop key can be
           // exported on one computer and imported on this one, while the other case needs a file
           // copied into the data folder.
           case BooksKey::OtherShopKey:
             return Json{
                 {"ok", false},
                 {"reason",
                  "These books are locked with another installation's shop key: this computer "
                  "cannot read them. Nothing was changed. On the computer that wrote them, "
                  "export the shop key (Admin, Backup), then import it here with \"Import Shop "
                  "Key\" below, or move these books out of the data folder to start with empty "
                  "ones."}};
           // Leaves the switch for the answer below it, which also gives the handler a return
           // value on every path.
           case BooksKey::OtherDevice:
             break;
         }
         return Json{{"ok", false},
                     {"reason",
                      "These books were written on another computer, with that computer's key, "
                      "or their key is damaged: this computer cannot read them. Nothing was "
                      "changed. Copy the .device-id file of the computer that wrote them into "
                      "the data folder and start again, or move these books out of the data "
                      "folder to start with empty ones."}};
       },
       Access::ReadsOnly},
  };
  // Moves the entries behind the settings and catalogue operations, which saves copying their
  // texts and handlers. The vector they came from holds emptied entries afterwards and is not used
  // again.
  for (Operation& op : rest) ops.push_back(std::move(op));
  return ops;
}

}  // namespace

// The one function here visible to other code; the handlers and helpers stay in the unnamed
// namespace and are reached through the operations it returns.
std::vector<Operation> storeOperations() {
  return operationsOfTheStore();
}

}  // namespace tallyhall
