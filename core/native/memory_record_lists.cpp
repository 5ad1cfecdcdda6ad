/*
 * Keeps named lists of rows in a map, each list in its own order and with row ids that put() keeps
 * unique. Writes check failWrites before touching anything, and a successful one raises the
 * counter behind version() by one, however many rows it changed. Reads hand out copies, so a
 * caller's rows do not follow later writes.
 */
#include "memory_record_lists.h"

#include <algorithm>

namespace tallyhall {
namespace {

auto findRow(std::vector<ListRow>& rows, std::string_view id) {
  return std::find_if(rows.begin(), rows.end(), [&](const ListRow& row) { return row.id == id; });
}

}  // namespace

std::vector<std::string> MemoryRecordLists::lists() {
  std::vector<std::string> names;
  for (const auto& [name, rows] : lists_) {
    // A list emptied by remove(), or created by a write that then failed, stays in the map but is
    // not reported.
    if (!rows.empty()) names.push_back(name);
  }
  return names;
}

std::vector<ListRow> MemoryRecordLists::rows(std::string_view list) {
  const auto found = lists_.find(list);
  return found == lists_.end() ? std::vector<ListRow>{} : found->second;
}

WriteStatus MemoryRecordLists::put(std::string_view list, const ListRow& row, bool first) {
  if (failWrites) return *failWrites;
  std::vector<ListRow>& rows = lists_[std::string(list)];
  // An id already in the list is refused, not overwritten; changing a row is the work of
  // replace().
  if (findRow(rows, row.id) != rows.end()) return WriteStatus::Failed;
  rows.insert(first ? rows.begin() : rows.end(), row);
  ++writes_;
  return WriteStatus::Ok;
}

WriteStatus MemoryRecordLists::putFirst(std::string_view list, const ListRow& row) {
  return put(list, row, true);
}

WriteStatus MemoryRecordLists::putLast(std::string_view list, const ListRow& row) {
  return put(list, row, false);
}

WriteStatus MemoryRecordLists::replace(std::string_view list, const ListRow& row) {
  if (failWrites) return *failWrites;
  std::vector<ListRow>& rows = lists_[std::string(list)];
  const auto found = findRow(rows, row.id);
  if (found == rows.end()) return WriteStatus::Failed;
  // The row keeps its position; only its value changes.
  found->value = row.value;
  ++writes_;
  return WriteStatus::Ok;
}

WriteStatus MemoryRecordLists::remove(std::string_view list, std::string_view id) {
  if (failWrites) return *failWrites;
  std::vector<ListRow>& rows = lists_[std::string(list)];
  const auto found = findRow(rows, id);
  // Removing an id that is not there still succeeds and still counts as a write.
  if (found != rows.end()) rows.erase(found);
  ++writes_;
  return WriteStatus::Ok;
}

WriteStatus MemoryRecordLists::replaceAll(std::string_view list, const std::vector<ListRow>& rows) {
  if (failWrites) return *failWrites;
  lists_[std::string(list)] = rows;
  ++writes_;
  return WriteStatus::Ok;
}

WriteStatus MemoryRecordLists::copy(std::string_view from, std::string_view to) {
  // rows() returns a copy, so copying a list onto itself is harmless, and an unknown source leaves
  // the target empty.
  return replaceAll(to, rows(from));
}

WriteStatus MemoryRecordLists::rewriteValues(
    const std::function<std::optional<std::string>(const std::string&)>& rewrite) {
  if (failWrites) return *failWrites;
  for (auto& [name, rows] : lists_) {
    for (ListRow& row : rows) {
      // An empty result from the callback leaves that row's value as it was.
      if (std::optional<std::string> value = rewrite(row.value)) row.value = std::move(*value);
    }
  }
  ++writes_;
  return WriteStatus::Ok;
}

}  // namespace tallyhall
