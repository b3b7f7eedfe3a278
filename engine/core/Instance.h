#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Identifies an object or component: a slot index plus a serial that is unique for the whole
// process, so a handle kept past its target's destruction (or past its runtime) never resolves
// to a newcomer in the same slot.
struct Handle {
    uint32_t index = 0;
    uint32_t serial = 0;

    bool IsValid() const { return serial != 0; }
    friend bool operator==(const Handle&, const Handle&) = default;
};

// Base of everything a Ref can point at. The runtime's instance table owns the slot.
class Instance {
public:
    virtual ~Instance() = default;
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    Handle handle() const { return m_handle; }
    // True from Destroy() (or its delay running out) until the end-of-frame sweep frees it.
    bool isDestroying() const { return m_destroying; }

protected:
    Instance() = default;

private:
    friend class InstanceTable;
    friend class Runtime;
    Handle m_handle;
    bool m_destroying = false;
};

}  // namespace engine

template <>
struct std::hash<engine::Handle> {
    size_t operator()(const engine::Handle& handle) const noexcept {
        return (size_t(handle.index) << 32) ^ handle.serial;
    }
};
