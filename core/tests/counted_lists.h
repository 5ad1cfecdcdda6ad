#pragma once

// Record lists in memory that count the records they hand out, as a fresh start would
// decrypt them: for tests of what a screen reads.

#include "memory_record_lists.h"

namespace tallyhall {

// Record lists that count the records handed out, as a cold start would decrypt them.
class CountedLists final : public RecordLists {
 public:
  std::uint64_t version() override { return rows_.version(); }
  std::vector<std::string> lists() override { return rows_.lists(); }
  std::vector<ListRow> rows(std::string_view list) override { return counted(rows_.rows(list)); }
  std::size_t count(std::string_view list) override { return rows_.count(list); }
  std::vector<ListRow> rowsFrom(std::string_view list, std::size_t offset,
                                std::size_t limit) override {
    return counted(rows_.rowsFrom(list, offset, limit));
  }
  WriteStatus putFirst(std::string_view list, const ListRow& row) override {
    return rows_.putFirst(list, row);
  }
  WriteStatus putLast(std::string_view list, const ListRow& row) override {
    return rows_.putLast(list, row);
  }
  WriteStatus replace(std::string_view list, const ListRow& row) override {
    return rows_.replace(list, row);
  }
  WriteStatus remove(std::string_view list, std::string_view id) override {
    return rows_.remove(list, id);
  }
  WriteStatus replaceAll(std::string_view list, const std::vector<ListRow>& rows) override {
    return rows_.replaceAll(list, rows);
  }
  WriteStatus copy(std::string_view from, std::string_view to) override {
    return rows_.copy(from, to);
  }
  WriteStatus rewriteValues(
      const std::function<std::optional<std::string>(const std::string&)>& rewrite) override {
    return rows_.rewriteValues(rewrite);
  }

  std::size_t handedOut = 0;

 private:
  std::vector<ListRow> counted(std::vector<ListRow> rows) {
    handedOut += rows.size();
    return rows;
  }
  MemoryRecordLists rows_;
};

}  // namespace tallyhall
