/*
 * Decides whether a group or ledger may be added or changed by testing its name, then the name's
 * length, then a ledger's group, and returns the text of the first refusal or nothing.
 */
#include "accounting/chart_names.h"

#include "text/name_limit.h"
#include "text/text.h"

namespace tallyhall {
namespace {

// Missing when adding; on a change only when the member is there and blank.
bool blankMember(const Json& fields, const char* member, bool adding) {
  const auto found = fields.is_object() ? fields.find(member) : fields.end();
  if (found == fields.end() || found->is_null()) return adding;
  // A value that is not text counts as blank, just like text of only spaces.
  return !found->is_string() || trimmed(found->get_ref<const std::string&>()).empty();
}

}  // namespace

std::optional<std::string> chartRecordRefusal(ChartRecord which, const Json& fields, bool adding) {
  const bool group = which == ChartRecord::Group;
  if (blankMember(fields, "name", adding)) {
    return group ? "Type the group's name: a group is known by it in every statement."
                 : "Type the ledger's name: a ledger is known by it in every voucher.";
  }
  if (const auto name = fields.find("name"); name != fields.end() && name->is_string()) {
    // The length is measured without the outer spaces, so padding alone cannot cause a refusal.
    if (auto refusal = nameTooLong(trimmed(name->get_ref<const std::string&>()),
                                   group ? "A group's name" : "A ledger's name")) {
      return refusal;
    }
  }
  if (!group && blankMember(fields, "group_id", adding)) {
    return std::string("Pick the ledger's group: it decides where the ledger is reported.");
  }
  return std::nullopt;
}

}  // namespace tallyhall
