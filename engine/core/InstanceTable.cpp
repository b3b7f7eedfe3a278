/*
 * Add hands out a slot, reusing a freed one first, under a fresh serial. Remove blanks the slot,
 * so a handle kept from before no longer matches in Resolve.
 */
#include "engine/core/InstanceTable.h"

#include <atomic>
#include <cassert>

namespace engine {
namespace {

uint32_t NextSerial() {
    // Counting up before returning makes the first serial 1; 0 marks an invalid Handle.
    static std::atomic<uint32_t> serial{0};
    return ++serial;
}

}  // namespace

Handle InstanceTable::Add(Instance& instance) {
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = uint32_t(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.instance = &instance;
    slot.serial = NextSerial();
    instance.m_handle = {index, slot.serial};
    return instance.m_handle;
}

void InstanceTable::Remove(const Instance& instance) {
    Handle handle = instance.handle();
    assert(Resolve(handle) == &instance && "removing an instance the table does not hold");
    m_slots[handle.index] = Slot{};
    m_free.push_back(handle.index);
}

}  // namespace engine
