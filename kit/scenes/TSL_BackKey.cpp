#include "kit/scenes/TSL_BackKey.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/services/AlertDialog.h"
#include "engine/services/Services.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UISystem.h"
#include "kit/scenes/FadeSystem.h"
#include "kit/scenes/TSL_BackAction.h"

namespace tessel {
namespace {

// Answers the top alert with its cancel button; false when no alert is open.
bool CancelAlert(engine::Runtime& runtime) {
    engine::AlertDialog& alerts = runtime.services().alerts();
    const engine::AlertRecord* top = alerts.top();
    if (!top || top->buttons.empty()) return false;
    alerts.Answer(top->buttons.front());
    return true;
}

// A scene change is under way: what lies below the overlay is on its way out or not shown yet.
bool FadeBlocks() {
    const FadeSystem* fade = FadeSystem::Instance();
    const engine::CanvasGroup* overlay = fade ? fade->fadeCanvasGroup.get() : nullptr;
    return overlay && overlay->isActiveAndEnabled() && overlay->blocksRaycasts;
}

}  // namespace

void TSL_BackKey::Reflect(engine::TypeBuilder<TSL_BackKey>& type) {
    type.Name("TSL_BackKey");
}

void TSL_BackKey::Update() {
    const engine::Input& input = runtime().input();
    // A project that binds no back key has none to press (and asking would log it as unknown).
    if (input.HasButton(engine::Input::kBackButton) &&
        input.GetButtonDown(engine::Input::kBackButton))
        Press(runtime());
}

void TSL_BackKey::Press(engine::Runtime& runtime) {
    if (CancelAlert(runtime) || FadeBlocks()) return;
    TSL_BackAction* action = Topmost(runtime);
    if (action && action->CanAct()) action->Act();
}

TSL_BackAction* TSL_BackKey::Topmost(engine::Runtime& runtime) {
    runtime.ui().Layout();
    const std::vector<engine::Graphic*> drawOrder = runtime.ui().DrawOrder();
    TSL_BackAction* topmost = nullptr;
    int topRank = -2;
    for (TSL_BackAction* action : runtime.FindObjectsOfType<TSL_BackAction>()) {
        if (!action->isShown()) continue;
        int rank = action->DrawRank(drawOrder);
        if (rank > topRank) {
            topmost = action;
            topRank = rank;
        }
    }
    return topmost;
}

}  // namespace tessel
