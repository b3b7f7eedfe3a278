#pragma once

#include <utility>

#include "engine/core/Ref.h"

namespace switchyard {

// Wraps a client callback so that it reaches `component` only while the component still
// exists: the outside clients answer on later frames, possibly after its object was destroyed.
// `handler` gets the component first, then the callback's own arguments.
template <typename T, typename Handler>
auto WhileAlive(T& component, Handler handler) {
    return [self = engine::Ref<T>(component), handler](auto&&... args) {
        if (T* alive = self.get()) handler(*alive, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace switchyard
