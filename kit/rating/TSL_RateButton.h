#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace tessel {

// Lets a scene's button open the rating flow: RateSystem is class-level, so its calls need a
// component to be bound by name.
class TSL_RateButton : public engine::Component {
public:
    void ShowRatePopup();
    void ShowFeedbackPopup();

    static void Reflect(engine::TypeBuilder<TSL_RateButton>& type);
};

}  // namespace tessel
