#pragma once

#include "engine/core/Component.h"

namespace engine {

template <typename T>
class TypeBuilder;

// Makes its element cover the screen's safe area (UISystem::safeArea): the UI pass sets the
// element's anchors to that rectangle in its parent and zeroes its offsets before the layout
// groups run, so the children anchored to its edges stay clear of a notch and of rounded
// corners at every window size. Put it on the root panel of a screen, under a full-screen
// parent; backgrounds stay outside it and still fill the screen.
class SafeArea : public Component {
public:
    // Called by the UI pass on active, enabled safe areas, parents first.
    void Apply();

    static void Reflect(TypeBuilder<SafeArea>& type);
};

}  // namespace engine
