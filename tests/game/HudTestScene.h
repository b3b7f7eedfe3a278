/*
 * Builds a canvas with a HUD and wires a separate object to each reference the HUD drives, so
 * tests can watch the elements without loading a scene. All elements are children of the canvas
 * and not of the HUD, so switching the HUD's object off leaves their own active flags alone. The
 * runtime is held by reference and owns the objects, so it must outlive this struct.
 */
#pragma once

#include <memory>
#include <string>

#include "GameTestRuntime.h"
#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/HUD.h"

namespace game::test {

// A HUD on a canvas with every element it drives, each an object of its own.
struct HudTestScene {
    explicit HudTestScene(engine::Runtime& runtime) : runtime(runtime) {
        canvas = &runtime.CreateObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        hud = &Element("HUD").AddComponent<HUD>();
        hud->normalCrosshair = Element("NormalCrosshair").ref();
        hud->weaponCrosshair = Element("WeaponCrosshair").ref();
        hud->interactButton = Element("InteractButton").ref();
        hud->fireButton = Element("FireButton").ref();
        hud->reloadButton = Element("ReloadButton").ref();
        hud->weaponSwitchButton = Element("SwitchButton").ref();
        hud->touchControls = Element("TouchControls").ref();
        engine::Object& barObject = Element("HealthBar");
        auto& barRect = barObject.AddComponent<engine::RectTransform>();
        // Pins the bar to a corner, because its image would otherwise sit in the middle of the
        // screen, where the mouse test lays its own control.
        barRect.anchorMin = barRect.anchorMax = {0.0f, 0.0f};
        auto& bar = barObject.AddComponent<engine::Image>();
        bar.imageType = engine::ImageType::Filled;
        hud->healthBar = engine::Ref<engine::Image>(&bar);
        hud->ammoText =
            engine::Ref<engine::Text>(&Element("AmmoText").AddComponent<engine::Text>());
    }
    engine::Object& Element(const std::string& name) {
        engine::Object& element = runtime.CreateObject(name);
        element.transform().SetParent(&canvas->transform(), false);
        return element;
    }
    // Reads the element's own active flag and ignores its parents; the reference must be set, as
    // it is followed unchecked.
    bool Shown(const engine::Ref<engine::Object>& element) const { return element->activeSelf(); }

    engine::Runtime& runtime;
    engine::Object* canvas = nullptr;
    HUD* hud = nullptr;
};

}  // namespace game::test
