/*
 * Holds component pointers by index, with each component storing its own index, so an entry can be
 * nulled in place and the gaps closed later in order.
 */
#include "engine/runtime/ComponentList.h"

#include <cassert>

#include "engine/core/Component.h"

namespace engine {

void ComponentList::Add(Component& component) {
    component.*m_slot = uint32_t(m_entries.size());
    m_entries.push_back(&component);
}

void ComponentList::Remove(Component& component) {
    uint32_t slot = component.*m_slot;
    bool listed = slot < m_entries.size() && m_entries[slot] == &component;
    assert(listed && "a component is removed only from a list that holds it");
    if (!listed) return;
    m_entries[slot] = nullptr;
    m_dirty = true;
}

void ComponentList::Compact() {
    if (!m_dirty) return;
    size_t kept = 0;
    for (Component* component : m_entries) {
        if (!component) continue;
        // [A, null, C] becomes [A, C], and C's slot goes from 2 to 1.
        component->*m_slot = uint32_t(kept);
        m_entries[kept++] = component;
    }
    m_entries.resize(kept);
    m_dirty = false;
}

}  // namespace engine
