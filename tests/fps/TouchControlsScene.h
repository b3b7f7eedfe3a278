/*
 * Sets up a touch screen in a runtime without a window, for test fixtures to derive from. The
 * constructor registers the component types, makes screen and canvas the same size so that one
 * canvas unit is one pixel, builds the controls and runs a frame. Tests then place fingers with
 * Touch and Lift, which merely feed pointer state: nothing reacts until the test runs frames.
 * Finger points are window pixels with y growing downwards, while anchored positions grow upwards,
 * and OnStick and ButtonCentre bridge the two.
 */
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "fps/RegisterTypes.h"
#include "fps/touch/ActionButton.h"
#include "fps/touch/Joystick.h"
#include "fps/touch/TouchLookArea.h"

namespace fps::test {

// A headless runtime with the touch layout on a 1920 × 1080 canvas shown at that size: a
// full-screen look area at the back, a stick of radius 150 px centred at (250, 830) window
// pixels, and the six action buttons (160 px squares) in a column on the right.
class TouchControlsScene : public ::testing::Test {
protected:
    // The stick is anchored 250 units above the bottom edge, so in window pixels its centre lies
    // at 1080 - 250 = 830. Change this together with the position and size given to "Stick".
    static constexpr glm::vec2 kStickCentre{250.0f, 830.0f};
    static constexpr float kStickRadius = 150.0f;
    static inline const std::vector<std::string> kActions = {"Jump",         "Sprint", "Interact",
                                                             "SwitchWeapon", "Fire",   "Reload"};

    TouchControlsScene() {
        RegisterTypes(runtime.types());
        runtime.ui().SetScreenSize({1920.0f, 1080.0f});
        engine::Object& root = runtime.CreateObject("Canvas");
        auto& canvas = root.AddComponent<engine::Canvas>();
        canvas.referenceResolution = {1920.0f, 1080.0f};

        engine::RectTransform& area = Element("LookArea", {0.5f, 0.5f}, {0.0f, 0.0f}, {0, 0});
        // With the anchors spread to the corners, the zero sizeDelta means no difference from the
        // parent's size, so the area fills the canvas.
        area.anchorMin = {0.0f, 0.0f};
        area.anchorMax = {1.0f, 1.0f};
        area.object().AddComponent<engine::Image>();
        lookArea = &area.object().AddComponent<TouchLookArea>();

        engine::RectTransform& base = Element("Stick", {0.0f, 0.0f}, {250.0f, 250.0f}, {300, 300});
        base.object().AddComponent<engine::Image>();
        engine::RectTransform& knob =
            Element("Handle", {0.5f, 0.5f}, {0.0f, 0.0f}, {120, 120}, &base.object());
        knob.object().AddComponent<engine::Image>();
        stick = &base.object().AddComponent<Joystick>();
        stick->handle = engine::Ref<engine::RectTransform>(&knob);
        handle = &knob;

        for (size_t i = 0; i < kActions.size(); ++i) {
            // Buttons stand 170 apart and are 160 high, which leaves a 10 px gap; the sixth is at
            // 100 + 170 * 5 = 950, still on the 1080 px screen.
            float y = 100.0f + 170.0f * static_cast<float>(i);
            engine::RectTransform& rect =
                Element(kActions[i], {1.0f, 0.0f}, {-120.0f, y}, {160, 160});
            rect.object().AddComponent<engine::Image>();
            auto& button = rect.object().AddComponent<ActionButton>();
            button.actionName = kActions[i];
            buttons[kActions[i]] = &button;
        }
        runtime.RunFrames(1);
    }

    // Without a parent the element goes under the object found by the name "Canvas", so that
    // object has to exist before the first call.
    engine::RectTransform& Element(const std::string& name, glm::vec2 anchor, glm::vec2 position,
                                   glm::vec2 size, engine::Object* parent = nullptr) {
        engine::Object& object = runtime.CreateObject(name);
        engine::Object& above = parent ? *parent : *runtime.Find("Canvas");
        object.transform().SetParent(&above.transform(), false);
        auto& rect = object.AddComponent<engine::RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    // Touch `id` (0 the mouse) held at `point` [window pixels].
    void Touch(int id, glm::vec2 point) {
        // The press stays on until Lift, so calling this again with the same id drags the finger.
        engine::Pointer& pointer = runtime.input().pointer(id);
        pointer.FeedPosition(point);
        pointer.FeedPress(true);
    }
    void Lift(int id) { runtime.input().pointer(id).FeedPress(false); }
    // The window point at `stick` of the stick's radius (right and up positive).
    static glm::vec2 OnStick(glm::vec2 stick) {
        // The y is negated because window y grows downwards: {0, 1} gives (250, 680), the top of
        // the rim.
        return kStickCentre + glm::vec2(stick.x, -stick.y) * kStickRadius;
    }
    glm::vec2 ButtonCentre(const std::string& action) {
        // Layout runs first so that the rectangle read below matches the current anchors and
        // sizes.
        runtime.ui().Layout();
        return buttons.at(action)
            ->object()
            .GetComponent<engine::RectTransform>()
            ->screenRect()
            .center();
    }

    engine::Runtime runtime;
    TouchLookArea* lookArea = nullptr;
    Joystick* stick = nullptr;
    engine::RectTransform* handle = nullptr;
    std::map<std::string, ActionButton*> buttons;
};

}  // namespace fps::test
