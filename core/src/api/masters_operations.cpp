// The products, services and customers masters at the JSON boundary. The pages hand over
// what the user typed or chose (a form, a file's text, a search) and get back what to show;
// reading the stored lists happens here, so a 50,000-line file or catalogue never travels
// through the page twice.
//
//   parseCatalogCsv {text, items, kind}      -> {toAdd, toUpdate, errors}
//   previewCatalogImport {kind, text}        -> {newCount, updateCount, errors, ignoredColumns,
//                                               itemCount}
//   applyCatalogImport {kind, text, mode}    -> {ok, added, updated, count} | {ok, reason}
//   saveCatalogItem {kind, id?, form}        -> {ok, reason} | {ok, item, status}
//   buildCustomerRows {customers, transactions}
//   customerDirectory {search}               -> {customerCount, rows (without invoices)}
//   addCustomer {name, phone, address, gstin?, stateCode?}, updateCustomer {id, …}
//                                            -> {ok, customer} | {ok, reason}
//   customersCsv {search, detail}, customersPdf {search, detail, generatedAt}
// `kind` is "products" or "services"; `mode` "merge" or "replace"; `detail` "basic" or "full".

#include <array>
#include <span>

#include "accounting/books_store.h"
#include "accounting/posting.h"
#include "api/arguments.h"
#include "api/pdf_setting.h"
#include "api/registry.h"
#include "api/results.h"
#include "masters/catalog_export.h"
#include "masters/catalog_form.h"
#include "masters/catalog_import.h"
#include "masters/customer_entry.h"
#include "masters/customer_files.h"
#include "masters/customer_rows.h"
#include "store/main_store.h"
#include "vault/device_key.h"

namespace tallyhall {
namespace {

// The declared parameter says only that `kind` is text; which words count is settled here. The
// comparison is exact, so "Products" with a capital throws.
Catalogue catalogueArgument(const Json& arguments) {
  const std::string kind = requireString(arguments, "kind");
  if (kind == "products") return Catalogue::Products;
  if (kind == "services") return Catalogue::Services;
  throw ArgumentError("argument 'kind' must be \"products\" or \"services\"");
}

// Like catalogueArgument, an exact match that has no fallback: a missing or unknown word throws
// and does not quietly pick the basic form.
CustomerDetail detailArgument(const Json& arguments) {
  const std::string detail = requireString(arguments, "detail");
  if (detail == "basic") return CustomerDetail::Basic;
  if (detail == "full") return CustomerDetail::Full;
  throw ArgumentError("argument 'detail' must be \"basic\" or \"full\"");
}

// What the user reads when the storage refused a write; nothing was saved.
Json notSaved(WriteStatus status, std::string_view what) {
  // The answer is ok: false whatever the status, so callers test for WriteStatus::Ok first. A full
  // storage has its own text because the user can do something about it; every other status gets
  // the general one.
  return Json{{"ok", false},
              {"reason", status == WriteStatus::QuotaExceeded
                             ? std::string(what) + " could not be saved: the storage is full. "
                                                   "Free some space and try again."
                             : std::string(what) + " could not be saved. Please try again."}};
}

// Draws the system's randomness a block at a time: an import gives thousands of items an id
// each, and every draw from the page's randomness is a call out of the core.
class BlockRandom final : public Random {
 public:
  // Keeps a reference to the source, which must outlive this object. Bytes still unused when the
  // object goes away are dropped.
  explicit BlockRandom(Random& source) : source_(source) {}
  void fill(std::span<std::uint8_t> out) override {
    for (std::uint8_t& byte : out) {
      // Refills only once the block is used up, even in the middle of a request. At 16 bytes an
      // id, one block of 4096 serves 256 ids, so 1,000 ids take four draws from the source instead
      // of 1,000.
      if (next_ == block_.size()) {
        source_.fill(block_);
        next_ = 0;
      }
      byte = block_[next_++];
    }
  }

 private:
  Random& source_;
  std::array<std::uint8_t, 4096> block_{};
  // Starting at the end marks the block as used up, so the first byte asked for triggers a fill
  // and the zeros the block starts with are never given out.
  std::size_t next_ = block_.size();
};

// Parses the text against the stored catalogue, builds the complete new list in memory and saves
// it with a single call. Lines the parser could not use are not reported in this answer;
// previewCatalogImport returns them as errors.
Json applyImport(Ports& ports, Catalogue which, const std::string& text, const std::string& mode) {
  // Comes before the size check, so an unknown mode is always a malformed call and never reaches
  // the user as a refusal about the file.
  if (mode != "merge" && mode != "replace") {
    throw ArgumentError("argument 'mode' must be \"merge\" or \"replace\"");
  }
  // Refused before anything is read: a file past the limits must not replace the catalogue
  // with nothing.
  if (const std::optional<std::string> problem = importTooLarge(text)) {
    return Json{{"ok", false}, {"reason", *problem}};
  }
  // The shared handle is a temporary that lasts until the end of this statement, which covers the
  // parse. The stored items are needed in both modes, since the split into new and known lines is
  // made against them.
  const ImportPreview preview = parseCatalogCsv(text, *sharedCatalogue(ports, which), which);
  BlockRandom random(ports.random);
  // Holds `random` by reference, so newId may only be used while this function runs. All ids of
  // one import draw on the same block.
  const NewId newId = [&random] { return randomUuidV4(random); };
  // Only merging asks for the stored list to change; replacing builds its list from the preview
  // alone.
  Json list = mode == "merge" ? mergedCatalog(catalogueForUpdate(ports, which), preview, newId)
                              : replacedCatalog(preview, newId);
  // Taken before the list is moved into saveCatalogue, after which its size can no longer be
  // relied on.
  const std::size_t count = list.size();
  const WriteStatus status = saveCatalogue(ports, which, std::move(list));
  if (status != WriteStatus::Ok) return notSaved(status, "The import");
  // `added` and `updated` come from the preview in both modes, while `count` is the length of the
  // saved list. A file with 3 new and 2 known lines reports 3 and 2 even when it replaced the
  // catalogue.
  return Json{{"ok", true},
              {"added", preview.toAdd.size()},
              {"updated", preview.toUpdate.size()},
              {"count", count}};
}

// Adds or edits one item; a new tracked product with opening stock posts its journal, and a
// posting that fails fails the whole saving (the caller's transaction takes the product back).
Json saveItem(Ports& ports, Catalogue which, const Json& arguments) {
  const Json* id = optionalMember(arguments, "id");
  // An absent or null id means a new item. This one flag then decides how the form is checked,
  // whose codes are compared and which way the item is saved.
  const bool adding = id == nullptr;
  const CatalogFormCheck check =
      checkCatalogForm(which, catalogFormFromJson(requireObject(arguments, "form")), adding);
  // The form is judged before the catalogues are read, so a refusal here costs no access to the
  // stored lists.
  if (!check.ok) return Json{{"ok", false}, {"reason", check.reason}};
  {
    // Both catalogues are searched whichever one is being saved, because a product and a service
    // may not share a code. The block lets go of the two shared handles before anything is
    // written.
    const SharedJson products = sharedCatalogue(ports, Catalogue::Products);
    const SharedJson services = sharedCatalogue(ports, Catalogue::Services);
    // When editing, the item's own id goes along with the search, since its unchanged code is
    // already in the list; a new item has no id to pass.
    const std::string ownId = adding ? std::string() : requireString(arguments, "id");
    // The first clash ends the saving, so when both codes are taken the user reads about the sku
    // first and about the barcode only on the next try.
    for (const char* member : {"sku", "barcode"}) {
      if (std::optional<std::string> taken = codeTakenMessage(
              member, check.fields[member].get<std::string>(), *products, *services, ownId)) {
        return Json{{"ok", false}, {"reason", std::move(*taken)}};
      }
    }
  }

  const bool products = which == Catalogue::Products;
  std::string status = products ? "Product saved" : "Service saved";
  // An edit returns from this branch and never reaches the opening stock below, so changing an
  // item posts no journal. Its answer carries no item, unlike the answer for a new one.
  if (!adding) {
    const WriteStatus written =
        updateCatalogueItem(ports, which, requireString(arguments, "id"), check.fields);
    if (written != WriteStatus::Ok)
      return notSaved(written, products ? "The product" : "The service");
    return Json{{"ok", true}, {"status", status}};
  }
  const Saved<Json> added = addCatalogueItem(ports, which, check.fields);
  if (!added.stored()) return notSaved(added.status, products ? "The product" : "The service");
  // Asks the item as it was stored, not the form. Without opening stock to post, the product is
  // saved and the accounts are left alone.
  if (const std::optional<OpeningStockToPost> stock = openingStockOf(added.value)) {
    // The defaults are seeded before the posting, and a failed seeding skips it; either failure
    // ends up in `posted` and is answered in one place below.
    WriteStatus posted = seedDefaultsIfNeeded(ports);
    if (posted == WriteStatus::Ok) {
      // The journal refers to the product by the id in the stored item, which is why the item has
      // to be added first.
      posted = postOpeningStock(ports, Json{{"product_id", added.value["id"]},
                                            {"product_name", added.value["name"]},
                                            {"qty", stock->quantity},
                                            {"cost", stock->cost}});
    }
    if (posted != WriteStatus::Ok) return notSaved(posted, "The product");
    // The escaped bytes are the middle dot in UTF-8, so the user reads "Product saved ·
    // Stock-in-Hand journal posted".
    status += " \xC2\xB7 Stock-in-Hand journal posted";
  }
  return Json{{"ok", true}, {"status", status}, {"item", added.value}};
}

CustomerSnapshot typedCustomer(const Json& a) {
  // The values are matched to the snapshot's members by position, and they are all text: a changed
  // order here or in the struct would still compile and put, say, the phone into the address. An
  // absent gstin or stateCode becomes empty text.
  return {requireString(a, "name"),
          requireString(a, "phone"),
          requireString(a, "address"),
          {optionalString(a, "gstin"), optionalString(a, "stateCode")}};
}

// Shared by adding and updating, so both give the page the same shape: the reason on a refusal,
// the customer otherwise.
Json customerAnswer(const CustomerEntry& entry) {
  if (!entry.ok) return Json{{"ok", false}, {"reason", entry.reason}};
  return Json{{"ok", true}, {"customer", entry.customer}};
}

std::vector<CustomerRow> searchedRows(const Json& customers, const Json& transactions,
                                      const std::string& search) {
  std::vector<CustomerRow> rows;
  // Rows are built for all customers first and filtered afterwards, so the search can look at what
  // a finished row holds. The built list belongs to this loop alone, which is why matching rows
  // can be moved out of it.
  for (CustomerRow& row : buildCustomerRows(customers, transactions)) {
    if (matchesCustomerSearch(row, search)) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace

// An entry without an access is one that writes: here applyCatalogImport, saveCatalogItem,
// addCustomer and updateCustomer. When a reading operation starts to save something, its ReadsOnly
// has to go, or the write is refused and the call runs a second time.
std::vector<Operation> mastersOperations() {
  return {
      {"splitCsvLine",
       {"line: string"},
       "string[]",
       [](const Json& a, Ports&) { return Json(splitCsvLine(requireString(a, "line"))); },
       Access::ReadsOnly},
      {"parseCatalogCsv",
       {"text: string", "items: array", "kind: string"},
       "CatalogImportRows",
       [](const Json& a, Ports&) {
         // Compares the text with the items in the call, not with the stored catalogue, so it
         // needs no ports.
         return toJson(parseCatalogCsv(requireString(a, "text"), requireArray(a, "items"),
                                       catalogueArgument(a)));
       },
       Access::ReadsOnly},
      {"previewCatalogImport",
       {"kind: string", "text: string"},
       "ImportPreviewFigures",
       [](const Json& a, Ports& p) {
         const Catalogue which = catalogueArgument(a);
         // Kept in a variable because the answer still needs the list's size after the parse.
         const SharedJson items = sharedCatalogue(p, which);
         const ImportPreview preview = parseCatalogCsv(requireString(a, "text"), *items, which);
         return Json{{"newCount", preview.toAdd.size()},
                     {"updateCount", preview.toUpdate.size()},
                     {"errors", preview.errors},
                     {"ignoredColumns", preview.ignoredColumns},
                     {"itemCount", items->size()}};
       },
       Access::ReadsOnly},
      {"applyCatalogImport",
       {"kind: string", "text: string", "mode: string"},
       "ImportAnswer",
       [](const Json& a, Ports& p) {
         return applyImport(p, catalogueArgument(a), requireString(a, "text"),
                            requireString(a, "mode"));
       }},
      {"saveCatalogItem",
       {"kind: string", "id?: string", "form: object"},
       "CatalogSaveAnswer",
       [](const Json& a, Ports& p) { return saveItem(p, catalogueArgument(a), a); }},
      {"catalogFormFigures",
       {"kind: string", "adding: boolean", "form: object"},
       "CatalogFormFigures",
       [](const Json& a, Ports&) {
         // Works out figures from the form as it stands and stores nothing, so a page can call it
         // while the user is typing.
         return toJson(catalogFormFigures(catalogueArgument(a),
                                          catalogFormFromJson(requireObject(a, "form")),
                                          requireBool(a, "adding")));
       },
       Access::ReadsOnly},
      {"exportCatalogCsv",
       {"kind: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         const Catalogue which = catalogueArgument(a);
         return fileResult(catalogExportFile(which, getCatalogue(p, which), p.clock.nowMs()));
       },
       Access::ReadsOnly},
      {"catalogTemplateCsv",
       {"kind: string"},
       "GeneratedFile",
       [](const Json& a, Ports&) { return fileResult(catalogTemplateFile(catalogueArgument(a))); },
       Access::ReadsOnly},
      {"buildCustomerRows",
       {"customers: array", "transactions: array"},
       "(CustomerRow & { invoices: Sale[] })[]",
       [](const Json& a, Ports&) {
         // A reference into the arguments, which outlive the call, so a long list of transactions
         // is not copied here. The rows are built from this array and written out with it.
         const Json& transactions = requireArray(a, "transactions");
         Json rows = Json::array();
         for (const CustomerRow& row :
              buildCustomerRows(requireArray(a, "customers"), transactions)) {
           rows.push_back(toJson(row, transactions));
         }
         return rows;
       },
       Access::ReadsOnly},
      {"customerDirectory",
       {"search?: string"},
       "CustomerDirectory",
       [](const Json& a, Ports& p) {
         const Json customers = readArray(p, CUSTOMERS_KEY);
         const Json transactions = readArray(p, TRANSACTIONS_KEY);
         Json rows = Json::array();
         for (const CustomerRow& row :
              searchedRows(customers, transactions, optionalString(a, "search"))) {
           rows.push_back(summaryJson(row));
         }
         // The count is taken from the stored list before the search: with 200 customers and a
         // search that finds 3, customerCount is 200 and rows has 3 entries.
         return Json{{"customerCount", customers.size()}, {"rows", std::move(rows)}};
       },
       Access::ReadsOnly},
      {"addCustomer",
       {"name: string", "phone: string", "address: string", "gstin?: string", "stateCode?: string"},
       "CustomerAddAnswer",
       [](const Json& a, Ports& p) {
         return customerAnswer(addCustomerByHand(p, typedCustomer(a)));
       }},
      {"updateCustomer",
       {"id: string", "name: string", "phone: string", "address: string", "gstin?: string",
        "stateCode?: string"},
       "CustomerAddAnswer",
       [](const Json& a, Ports& p) {
         return customerAnswer(updateCustomerByHand(p, requireString(a, "id"), typedCustomer(a)));
       }},
      {"customersCsv",
       {"search?: string", "detail: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         const Json transactions = readArray(p, TRANSACTIONS_KEY);
         // The search narrows the customers, not the transactions; the file builder gets the full
         // array the rows were built from.
         return fileResult(customersCsvFile(
             searchedRows(readArray(p, CUSTOMERS_KEY), transactions, optionalString(a, "search")),
             transactions, detailArgument(a), p.clock));
       },
       Access::ReadsOnly},
      {"customersPdf",
       {"search?: string", "detail: string", "symbol: string", "generatedAt: string"},
       "GeneratedFile",
       [](const Json& a, Ports& p) {
         const Json transactions = readArray(p, TRANSACTIONS_KEY);
         // generatedAt is the caller's own text and is passed on as it stands, beside the clock.
         // The shop's PDF setting is read for every call, with no letterhead argument to ask for
         // it as in buildPdf.
         return fileResult(customersPdfFile(
             searchedRows(readArray(p, CUSTOMERS_KEY), transactions, optionalString(a, "search")),
             transactions, detailArgument(a), requireString(a, "symbol"),
             requireString(a, "generatedAt"), p.clock, shopPdfSetting(p)));
       },
       Access::ReadsOnly},
  };
}

}  // namespace tallyhall
