/*
 * Decides whether a back action is shown, how high it is drawn and whether it can run, then runs
 * it. TSL_BackKey filters by isShown, picks the highest DrawRank and calls Act after CanAct
 * agrees. An action whose button was never set differs throughout from one whose button is gone:
 * the first falls back to OnBack, the second is neither shown nor able to act.
 */
#include "kit/scenes/TSL_BackAction.h"

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace tessel {
namespace {

// A button was authored, whether or not it still exists.
bool Authored(const engine::Ref<engine::Button>& button) {
    return button.handle().IsValid();
}

}  // namespace

void TSL_BackAction::Reflect(engine::TypeBuilder<TSL_BackAction>& type) {
    type.Name("TSL_BackAction")
        .Field("Button", &TSL_BackAction::Button)
        .Field("OnBack", &TSL_BackAction::OnBack);
}

bool TSL_BackAction::isShown() const {
    if (!isActiveAndEnabled()) return false;
    const engine::Button* button = Button.get();
    return !Authored(Button) || (button && button->isActiveAndEnabled());
}

int TSL_BackAction::DrawRank(const std::vector<engine::Graphic*>& drawOrder) const {
    const engine::Button* button = Button.get();
    if (!button) return -1;
    const engine::Transform& root = button->transform();
    // Searches from the end, so the first match is the topmost. If the button's background is at 1
    // and its label at 2, the rank is 2.
    for (size_t i = drawOrder.size(); i-- > 0;) {
        const engine::Transform& at = drawOrder[i]->transform();
        if (&at == &root || at.IsChildOf(root)) return static_cast<int>(i);
    }
    return -1;
}

bool TSL_BackAction::CanAct() const {
    engine::Button* button = Button.get();
    if (!button) return !Authored(Button);
    if (!button->IsInteractable()) return false;
    auto* rect = button->object().GetComponent<engine::RectTransform>();
    if (!rect || !rect->canvas()) return false;
    engine::UISystem& ui = runtime().ui();
    // Layout runs before the rectangle is read, so the centre and the raycast use current
    // positions.
    ui.Layout();
    const engine::Graphic* hit = ui.Raycast(rect->screenRect().center());
    // The nearest control at or above the hit takes a tap, as the pointer dispatch decides.
    return hit && hit->object().GetComponentInParent<engine::Selectable>() == button;
}

void TSL_BackAction::Act() {
    if (engine::Button* button = Button.get()) {
        button->Press();
        return;
    }
    OnBack.Invoke();
}

}  // namespace tessel
