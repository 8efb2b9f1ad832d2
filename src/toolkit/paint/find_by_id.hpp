#pragma once

#include <algorithm>

#include "toolkit/canvas.hpp"

namespace toolkit {

// The element with this id in a list kept in id order (items, or what is kept for them), or
// null. Ids grow with creation order, so lists in creation order are in id order.
template <typename List>
auto* find_by_id(List& list, ItemId id) {
    const auto it =
        std::lower_bound(list.begin(), list.end(), id,
                         [](const auto& element, ItemId wanted) { return element.id < wanted; });
    return (it != list.end() && it->id == id) ? &*it : nullptr;
}

}  // namespace toolkit
