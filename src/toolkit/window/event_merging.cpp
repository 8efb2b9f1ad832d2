#include "toolkit/window/event_merging.hpp"

#include <map>
#include <string>

namespace toolkit {

namespace {

// Of each run of events of one `kind` and one key that `piles` marks, unbroken by another
// event of that key, only the last is kept; every other event keeps its place.
template <typename Key, typename KeyOf, typename Piles>
void keep_the_last_of_each_run(std::deque<DesktopEvent>& events, DesktopEvent::Kind kind,
                               KeyOf key_of, Piles piles) {
    std::map<Key, bool> later_piles;
    for (auto event = events.end(); event != events.begin();) {
        --event;
        if (event->kind != kind) {
            continue;
        }
        const auto later = later_piles.find(key_of(*event));
        if (piles(*event) && later != later_piles.end() && later->second) {
            event = events.erase(event);
            continue;
        }
        later_piles[key_of(*event)] = piles(*event);
    }
}

}  // namespace

void drop_piled_up_repeats(std::deque<DesktopEvent>& events) {
    keep_the_last_of_each_run<std::string>(
        events, DesktopEvent::Kind::key, [](const DesktopEvent& e) { return e.keysym; },
        [](const DesktopEvent& e) { return e.repeat; });
}

void merge_piled_up_moves(std::deque<DesktopEvent>& events) {
    keep_the_last_of_each_run<int>(
        events, DesktopEvent::Kind::pointer, [](const DesktopEvent& e) { return e.pointer; },
        [](const DesktopEvent& e) { return e.phase == PointerPhase::move; });
}

}  // namespace toolkit
