#pragma once

#include <vector>

#include "api/operation.h"

namespace tallyhall {

// Each area of the core publishes its operations from its own *_operations.cpp.
std::vector<Operation> coreOperations();
std::vector<Operation> filesOperations();
std::vector<Operation> accountingOperations();
std::vector<Operation> storeOperations();
std::vector<Operation> posOperations();
std::vector<Operation> posScreenOperations();
std::vector<Operation> posHistoryOperations();
std::vector<Operation> adminOperations();
std::vector<Operation> mastersOperations();
std::vector<Operation> reportsOperations();
std::vector<Operation> returnsOperations();
std::vector<Operation> secretsOperations();

std::vector<Operation> allOperations();

}  // namespace tallyhall
