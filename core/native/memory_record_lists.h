#pragma once

// Record lists held in memory, for tests: the same contract as the SQLite lists, with a
// version that counts every write, and a switch that makes writes fail.

#include <map>
#include <string>
#include <vector>

#include "ports/ports.h"

namespace tallyhall {

class MemoryRecordLists final : public RecordLists {
 public:
  std::uint64_t version() override { return writes_; }
  std::vector<std::string> lists() override;
  std::vector<ListRow> rows(std::string_view list) override;
  std::size_t count(std::string_view list) override { return rows(list).size(); }
  WriteStatus putFirst(std::string_view list, const ListRow& row) override;
  WriteStatus putLast(std::string_view list, const ListRow& row) override;
  WriteStatus replace(std::string_view list, const ListRow& row) override;
  WriteStatus remove(std::string_view list, std::string_view id) override;
  WriteStatus replaceAll(std::string_view list, const std::vector<ListRow>& rows) override;
  WriteStatus copy(std::string_view from, std::string_view to) override;
  WriteStatus rewriteValues(
      const std::function<std::optional<std::string>(const std::string&)>& rewrite) override;

  // While set, every write fails with this status and changes nothing.
  std::optional<WriteStatus> failWrites;

 private:
  WriteStatus put(std::string_view list, const ListRow& row, bool first);
  std::map<std::string, std::vector<ListRow>, std::less<>> lists_;
  std::uint64_t writes_ = 0;
};

}  // namespace tallyhall
