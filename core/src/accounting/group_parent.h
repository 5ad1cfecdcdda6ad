#pragma once

// The chart of accounts is a forest: following `parent_id` upwards from any group ends at a
// top-level group. A group may therefore not be placed under itself or under one of the
// groups beneath it; this is the one check that keeps the chart free of cycles, and every
// change of a group's parent passes through it.

#include <string_view>
#include <vector>

#include "accounting/outcome.h"
#include "accounting/records.h"

namespace tallyhall {

inline constexpr std::string_view kGroupParentCycleReason =
    "A group cannot be placed under itself or under one of its own sub-groups.";

// Refuses `parentId` for `groupId` when it is the group itself or lies beneath it. An empty
// parent (top level) and a parent that does not exist are not cycles. A chart that already
// holds a cycle is walked at most once per group.
Outcome checkGroupParent(const std::vector<Group>& groups, std::string_view groupId,
                         std::string_view parentId);

}  // namespace tallyhall
