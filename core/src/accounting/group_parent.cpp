#include "accounting/group_parent.h"

namespace tallyhall {

Outcome checkGroupParent(const std::vector<Group>& groups, std::string_view groupId,
                         std::string_view parentId) {
  // Walk up from the proposed parent; meeting the group on the way means the parent lies
  // beneath it.
  std::string_view current = parentId;
  for (std::size_t steps = 0; !current.empty() && steps <= groups.size(); ++steps) {
    if (current == groupId) return Outcome::refused(std::string(kGroupParentCycleReason));
    const Group* next = nullptr;
    for (const Group& group : groups) {
      if (group.id == current) next = &group;
    }
    if (next == nullptr || !next->parent_id) break;
    current = *next->parent_id;
  }
  return Outcome::success();
}

}  // namespace tallyhall
