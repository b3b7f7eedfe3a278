/*
 * Folds the groups from an object up to its root into one effect, starting from opaque,
 * interactable and blocking, which is also the result when there are no groups.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

CanvasGroup::Effect CanvasGroup::EffectOn(const Object& object) {
    Effect effect;
    for (const Transform* at = &object.transform(); at; at = at->parent()) {
        bool stop = false;
        for (CanvasGroup* group : at->object().GetComponents<CanvasGroup>()) {
            // Skipped before ignoreParentGroups is read, so a disabled group cannot cut off the
            // groups above it.
            if (!group->enabled()) continue;
            effect.alpha *= std::clamp(group->alpha, 0.0f, 1.0f);
            effect.interactable = effect.interactable && group->interactable;
            effect.blocksRaycasts = effect.blocksRaycasts && group->blocksRaycasts;
            // Ends the walk only after the other groups on this object are applied, so their order
            // does not matter.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return effect;
}

void CanvasGroup::Reflect(TypeBuilder<CanvasGroup>& type) {
    type.Name("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace engine
