/*
 * Keeps the table that turns a slot and generation back into a live object. Each constructor
 * claims a slot and each destructor gives it up, so a stale pair fails the generation check in
 * Lookup even after its slot is reused.
 */
#include "engine/core/object.hpp"

#include <cassert>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct Table {
    // Slot 0 is never used, so a zero handle is always empty.
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
    uint64_t nextInstanceId = 1;
};

Table& table() {
    static Table t;
    return t;
}

}  // namespace

Object::Object() {
    ObjectTable::Register(*this, slot_, generation_);
    // Ids start at 1 and, unlike slots, are not reused.
    instanceId_ = table().nextInstanceId++;
}

Object::~Object() { ObjectTable::Unregister(slot_); }

void ObjectTable::Register(Object& object, uint32_t& slot, uint32_t& generation) {
    Table& t = table();
    if (t.freeSlots.empty()) {
        t.slots.push_back(Slot{});
        slot = static_cast<uint32_t>(t.slots.size() - 1);
    } else {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    }
    t.slots[slot].object = &object;
    generation = t.slots[slot].generation;
    ++t.live;
}

void ObjectTable::Unregister(uint32_t slot) {
    Table& t = table();
    assert(slot > 0 && slot < t.slots.size() && "object slot out of range");
    t.slots[slot].object = nullptr;
    // Slot 5 handed out at generation 1 goes back at 2, so old handles to (5, 1) miss whoever
    // takes it next.
    ++t.slots[slot].generation;
    t.freeSlots.push_back(slot);
    --t.live;
}

Object* ObjectTable::Lookup(uint32_t slot, uint32_t generation) {
    Table& t = table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

size_t ObjectTable::LiveCount() { return table().live; }

}  // namespace engine
