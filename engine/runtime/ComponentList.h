#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Component;

// Components in creation order, for the runtime's passes over them. Removing is O(1): the entry
// is nulled (so a pass that is walking the list only skips it) and Compact drops the nulls later.
// Each component keeps its position in the member `slot` names, so removal needs no search.
class ComponentList {
public:
    explicit ComponentList(uint32_t Component::*slot) : m_slot(slot) {}

    void Add(Component& component);
    void Remove(Component& component);
    // Drops the removed entries and renumbers the rest; never while a pass walks the list.
    void Compact();

    size_t size() const { return m_entries.size(); }
    // Null where a component was removed since the last Compact.
    Component* operator[](size_t index) const { return m_entries[index]; }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }

private:
    uint32_t Component::*m_slot;
    std::vector<Component*> m_entries;
    bool m_dirty = false;
};

}  // namespace engine
