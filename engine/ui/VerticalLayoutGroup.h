#pragma once

#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

namespace engine {

// Stacks the children from the top down.
class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    void ApplyLayout() override { Arrange(1); }
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& type);
};

}  // namespace engine
