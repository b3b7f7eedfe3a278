/*
 * Forwards two button calls to RateSystem and registers both by name, so a scene that binds them
 * by name depends on these strings staying the same.
 */
#include "kit/rating/TSL_RateButton.h"

#include "engine/reflect/TypeBuilder.h"
#include "kit/rating/RateSystem.h"

namespace tessel {

void TSL_RateButton::ShowRatePopup() {
    RateSystem::ShowRatePopup();
}

void TSL_RateButton::ShowFeedbackPopup() {
    RateSystem::ShowFeedbackPopup();
}

void TSL_RateButton::Reflect(engine::TypeBuilder<TSL_RateButton>& type) {
    type.Name("TSL_RateButton")
        .Method("ShowRatePopup", &TSL_RateButton::ShowRatePopup)
        .Method("ShowFeedbackPopup", &TSL_RateButton::ShowFeedbackPopup);
}

}  // namespace tessel
