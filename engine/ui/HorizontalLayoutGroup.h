#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Lines the children up from left to right.
class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void ApplyLayout() override { Arrange(0); }
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& type);
};

}  // namespace engine
