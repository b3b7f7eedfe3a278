#pragma once

#include <vector>

#include "engine/core/Instance.h"

namespace engine {

// Slot table behind every Ref: index + serial resolves to the live instance or to null.
class InstanceTable {
public:
    Handle Add(Instance& instance);
    void Remove(const Instance& instance);
    Instance* Resolve(Handle handle) const {
        if (handle.index >= m_slots.size()) return nullptr;
        const Slot& slot = m_slots[handle.index];
        return slot.serial == handle.serial ? slot.instance : nullptr;
    }
    size_t LiveCount() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        Instance* instance = nullptr;
        uint32_t serial = 0;
    };
    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

}  // namespace engine
