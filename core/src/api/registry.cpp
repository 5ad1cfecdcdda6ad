/*
 * Joins the operation lists that the areas of the core build separately into one vector. The
 * elements are moved, not copied, and stand in the order of the calls, area after area.
 */
#include "api/registry.h"

namespace tallyhall {
namespace {

// The list comes by value, so a temporary result can be emptied by moving from its elements while
// the caller's own data stays untouched.
void append(std::vector<Operation>& all, std::vector<Operation> more) {
  for (Operation& operation : more) all.push_back(std::move(operation));
}

}  // namespace

// An area's operations are reachable through this list only if its function is called here;
// declaring it in the header is not enough. Nothing is checked for duplicates on the way.
std::vector<Operation> allOperations() {
  std::vector<Operation> all;
  append(all, coreOperations());
  append(all, filesOperations());
  append(all, accountingOperations());
  append(all, storeOperations());
  append(all, posOperations());
  append(all, posScreenOperations());
  append(all, posHistoryOperations());
  append(all, adminOperations());
  append(all, mastersOperations());
  append(all, reportsOperations());
  append(all, returnsOperations());
  append(all, secretsOperations());
  return all;
}

}  // namespace tallyhall
