#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lines the children up along one axis with `spacing` between them. On an axis the group
// controls, a child is sized by the group (its share of the line along the main axis, the full
// area across it when force-expanded); on other axes it keeps its own size. Force-expand along
// the main axis gives every child an equal slot of the whole line and aligns it in its slot.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    // [canvas units]
    float spacing = 0.0f;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    template <typename T>
    static void ReflectLine(TypeBuilder<T>& type) {
        ReflectLayoutGroup(type);
        type.Field("spacing", &T::spacing)
            .Field("childControlWidth", &T::childControlWidth)
            .Field("childControlHeight", &T::childControlHeight)
            .Field("childForceExpandWidth", &T::childForceExpandWidth)
            .Field("childForceExpandHeight", &T::childForceExpandHeight);
    }

protected:
    // `mainAxis` 0 lays out left to right, 1 top to bottom.
    void Arrange(int mainAxis);
};

}  // namespace engine
