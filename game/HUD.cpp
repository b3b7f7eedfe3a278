#include "game/HUD.h"

#include <cstdlib>
#include <string_view>

#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/UISystem.h"
#include "game/GameTutorial.h"
#include "kit/game/GameManager.h"

namespace game {
namespace {

constexpr int kHudFrameRate = 60;

void ShowHudObject(const engine::Ref<engine::Object>& object, bool shown) {
    if (engine::Object* target = object.get()) target->SetActive(shown);
}

bool IsTouchPlatform(const std::string& platform) {
    return platform == "Android" || platform == "IPhonePlayer";
}

bool TouchControlsRequested() {
    const char* value = std::getenv(HUD::kTouchControlsVariable);
    return value && std::string_view(value) == "1";
}

}  // namespace

void HUD::Start() {
    runtime().time().SetTargetFrameRate(kHudFrameRate);
    ToggleInteractButton(false);
    m_touchControlsShown =
        IsTouchPlatform(runtime().application().platform()) || TouchControlsRequested();
    ShowHudObject(touchControls, m_touchControlsShown);
    if (GameTutorial* tutorial = runtime().FindObjectOfType<GameTutorial>()) m_tutorial = tutorial;
}

bool HUD::inPlay() const {
    tessel::GameState state = tessel::GameManager::Instance().CurrentGameState;
    bool running = state == tessel::GameState::None || state == tessel::GameState::GameResumed;
    const GameTutorial* tutorial = m_tutorial.get();
    return running && !(tutorial && tutorial->instructionShown());
}

// A press on the game view (no UI element under it) during play captures the mouse for the
// look; a press on a control stays a press on it, so the desktop's UI keeps working. Pause,
// briefing, results and tutorial instructions each come and go on their own, so release is
// checked every frame. With the on-screen controls shown the free mouse is what presses them.
void HUD::LateUpdate() {
    engine::Pointer& mouse = runtime().input().pointer();
    if (m_touchControlsShown || !inPlay()) {
        if (mouse.cursorLocked()) mouse.SetCursorLocked(false);
        return;
    }
    if (!mouse.cursorLocked() && mouse.down() && !runtime().ui().Raycast(mouse.position()))
        mouse.SetCursorLocked(true);
}

// Leaving the gameplay scene hands the menus a free mouse.
void HUD::OnDisable() {
    runtime().input().pointer().SetCursorLocked(false);
}

void HUD::ToggleInteractButton(bool state) {
    ShowHudObject(interactButton, state);
}

void HUD::ToggleFireButton(bool state) {
    ShowHudObject(fireButton, state);
}

void HUD::ToggleReloadButton(bool state) {
    ShowHudObject(reloadButton, state);
}

void HUD::ToggleWeaponSwitchButton(bool state) {
    ShowHudObject(weaponSwitchButton, state);
}

void HUD::EnableWeaponCrosshair(bool state) {
    ShowHudObject(weaponCrosshair, state);
    ShowHudObject(normalCrosshair, !state);
}

void HUD::UpdateHealthBar(float value) {
    if (engine::Image* bar = healthBar.get())
        bar->SetFillAmount(value);
    else
        engine::Log::Warning("HUD on {}: healthBar is not assigned", path());
}

void HUD::UpdateAmmoText(const std::string& text) {
    if (engine::Text* label = ammoText.get()) label->text = text;
}

void HUD::Reflect(engine::TypeBuilder<HUD>& type) {
    type.Name("HUD")
        .Field("normalCrosshair", &HUD::normalCrosshair)
        .Field("weaponCrosshair", &HUD::weaponCrosshair)
        .Field("interactButton", &HUD::interactButton)
        .Field("fireButton", &HUD::fireButton)
        .Field("reloadButton", &HUD::reloadButton)
        .Field("weaponSwitchButton", &HUD::weaponSwitchButton)
        .Field("healthBar", &HUD::healthBar)
        .Field("ammoText", &HUD::ammoText)
        .Field("touchControls", &HUD::touchControls)
        .Method("ToggleInteractButton", &HUD::ToggleInteractButton, "state")
        .Method("ToggleFireButton", &HUD::ToggleFireButton, "state")
        .Method("ToggleReloadButton", &HUD::ToggleReloadButton, "state")
        .Method("ToggleWeaponSwitchButton", &HUD::ToggleWeaponSwitchButton, "state")
        .Method("EnableWeaponCrosshair", &HUD::EnableWeaponCrosshair, "state")
        .Method("UpdateHealthBar", &HUD::UpdateHealthBar, "value")
        .Method("UpdateAmmoText", &HUD::UpdateAmmoText, "text");
}

}  // namespace game
