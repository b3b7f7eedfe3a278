#pragma once

#include <string>

#include "core/Singleton.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class GameTutorial;

// The player's head-up display: crosshairs, on-screen controls, health bar and ammunition text.
// One per gameplay scene, driven by the interaction manager, the health manager, the weapon
// selector and WeaponExtended. It also owns the mouse during play: a click into the game view
// captures it for the look, and any menu, briefing, result or tutorial instruction frees it.
class HUD : public quillon::shared::Singleton<HUD> {
public:
    // Set to 1 to show the on-screen controls on a desktop (they are always shown on phones).
    static constexpr const char* kTouchControlsVariable = "QUILLON_TOUCH_CONTROLS";

    // Exactly one of the two is shown.
    engine::Ref<engine::Object> normalCrosshair;
    engine::Ref<engine::Object> weaponCrosshair;
    engine::Ref<engine::Object> interactButton;
    engine::Ref<engine::Object> fireButton;
    engine::Ref<engine::Object> reloadButton;
    engine::Ref<engine::Object> weaponSwitchButton;
    // A filled image; its fill amount [0 … 1] is the player's share of health.
    engine::Ref<engine::Image> healthBar;
    engine::Ref<engine::Text> ammoText;
    // The stick, the action buttons and the look area, shown only where touches drive the game.
    engine::Ref<engine::Object> touchControls;

    void ToggleInteractButton(bool state);
    void ToggleFireButton(bool state);
    void ToggleReloadButton(bool state);
    void ToggleWeaponSwitchButton(bool state);
    void EnableWeaponCrosshair(bool state);
    void UpdateHealthBar(float value);
    void UpdateAmmoText(const std::string& text);

    // A phone, or a desktop run with kTouchControlsVariable set to 1.
    bool touchControlsShown() const { return m_touchControlsShown; }
    // The game is being played: no pause, briefing, result or tutorial instruction on screen.
    bool inPlay() const;

    static void Reflect(engine::TypeBuilder<HUD>& type);

protected:
    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool m_touchControlsShown = false;
    engine::Ref<GameTutorial> m_tutorial;
};

}  // namespace game
