/*
 * Keeps a list of typed callback entries and runs, in list order, those whose type matches the
 * raised event.
 */
#include "engine/ui/event_trigger.hpp"

namespace engine::ui {

void EventTrigger::Add(EventTriggerType type, std::function<void(PointerEventData&)> fn) {
    Entry e;
    e.eventID = type;
    e.callback.AddListener(std::move(fn));
    triggers.push_back(std::move(e));
}

void EventTrigger::Raise(EventTriggerType type, PointerEventData& e) {
    // Index loop: a callback may append entries.
    for (size_t i = 0; i < triggers.size(); ++i)
        if (triggers[i].eventID == type) {
            // Copied because a callback that appends an entry may reallocate the vector under a
            // reference.
            const UiEvent<PointerEventData&> cb = triggers[i].callback;
            cb.Invoke(e);
        }
}

}  // namespace engine::ui
