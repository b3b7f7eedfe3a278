#pragma once

#include "engine/core/Component.h"

namespace engine {

class Object;
template <typename T>
class TypeBuilder;

// Fades and gates a whole subtree of the UI. Groups nest: the effective alpha is the product of
// every enabled group from the element up, and the element is interactable (or blocks
// raycasts) only when every one of them is. A group with `ignoreParentGroups` stops the walk.
class CanvasGroup : public Component {
public:
    // [0 … 1] multiplies the alpha of everything below.
    float alpha = 1.0f;
    // False: buttons, sliders and fields below still catch touches but do nothing.
    bool interactable = true;
    // False: touches pass through everything below to what lies underneath.
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // What the groups of `object` and its ancestors add up to.
    static Effect EffectOn(const Object& object);

    static void Reflect(TypeBuilder<CanvasGroup>& type);
};

}  // namespace engine
