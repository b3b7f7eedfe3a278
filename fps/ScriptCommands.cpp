/*
 * Adds first-person test commands to the engine's input script: some put scripted fingers on
 * joysticks and action buttons, one turns the look directly, and some wait for the game to report
 * an expected state. A touch command finds its control, lays out the UI to learn where it is on
 * screen, then feeds position and press to the pointer id kept for that control, so a later
 * release reaches the same finger. Callbacks given to After and WaitUntil run later and therefore
 * capture values, not the script context. RegisterScriptCommands hands the whole set to
 * InputScript once.
 */
#include "fps/ScriptCommands.h"

#include <fmt/format.h>

#include <cmath>
#include <glm/vector_relational.hpp>
#include <map>
#include <mutex>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "fps/look/FirstPersonLook.h"
#include "fps/touch/ActionButton.h"
#include "fps/touch/Joystick.h"

namespace fps {
namespace {

using Kind = engine::ScriptParam::Kind;

// Touch ids of the script's fingers on controls, above those a test script picks by hand.
constexpr int kFirstControlFinger = 100;

// [seconds] shorter than any frame, longer than the script's rounding: "in the next frame".
constexpr double kNextFrame = 1e-3;

// Each control, by kind and name, keeps one finger for the whole run.
int FingerFor(const std::string& control) {
    // Entries are never removed, so the map's size yields the next unused id: the first control
    // gets 100, the second 101. The "stick " and "action " prefixes in the keys keep a stick and a
    // button of the same name on separate fingers.
    static std::map<std::string, int> fingers;
    int next = kFirstControlFinger + static_cast<int>(fingers.size());
    // For a control already in the map, try_emplace ignores `next` and returns the id given
    // before.
    return fingers.try_emplace(control, next).first->second;
}

// Inactive sticks are passed over, and among several active ones with the name the first found
// wins. A null result means the script line has already been failed, so the caller only has to
// return.
Joystick* FindStick(engine::ScriptContext& c, const std::string& name) {
    for (Joystick* stick : c.runtime().FindObjectsOfType<Joystick>()) {
        if (stick->inputName == name && stick->isActiveAndEnabled()) return stick;
    }
    c.Fail(fmt::format("no active joystick '{}'", name));
    return nullptr;
}

// Same contract as FindStick: an active match, or null with the line already failed.
ActionButton* FindAction(engine::ScriptContext& c, const std::string& name) {
    for (ActionButton* button : c.runtime().FindObjectsOfType<ActionButton>()) {
        if (button->actionName == name && button->isActiveAndEnabled()) return button;
    }
    c.Fail(fmt::format("no active on-screen action '{}'", name));
    return nullptr;
}

// The optional name sits at a different index per command: 2 after X and Y, 0 for a release.
std::string StickName(engine::ScriptContext& c, size_t index) {
    return c.argumentCount() > index ? c.Text(index) : std::string("Joystick");
}

// A finger lands on the stick's centre and slides to its place a frame later, as a thumb does:
// a rim point may lie on the edge of the stick's rect, where the hit test could miss it.
void HoldStick(engine::ScriptContext& c) {
    std::string name = StickName(c, 2);
    Joystick* stick = FindStick(c, name);
    if (!stick) return;
    // Layout comes before the stick's centre and radius are read, so they match the UI as it
    // stands now.
    c.runtime().ui().Layout();
    // X and Y are fractions of the radius. With the centre at (200, 600) and a radius of 80, the
    // arguments 0.5 and 1 give the point (240, 520): right, and up in the window.
    glm::vec2 at(static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1)));
    // Window y grows downwards; the stick's up is positive.
    glm::vec2 point = stick->ScreenCentre() + glm::vec2(at.x, -at.y) * stick->ScreenRadius();
    int id = FingerFor("stick " + name);
    engine::Pointer& finger = c.runtime().input().pointer(id);
    // A stick already held gets no second press and no jump to the centre; its finger just slides
    // to the new point.
    if (!stick->held()) {
        finger.FeedPosition(stick->ScreenCentre());
        finger.FeedPress(true);
    }
    // Captures the id and looks the pointer up again, since this runs after HoldStick has returned
    // and its references are gone.
    c.After(kNextFrame, [id, point](engine::ScriptContext& later) {
        later.runtime().input().pointer(id).FeedPosition(point);
    });
}

void ReleaseStick(engine::ScriptContext& c) {
    // Goes by finger alone and looks for no stick, so the finger can be lifted even after the
    // stick has been deactivated.
    c.runtime().input().pointer(FingerFor("stick " + StickName(c, 0))).FeedPress(false);
}

// Puts the action's finger on its button; false after failing the line.
bool TouchAction(engine::ScriptContext& c, const std::string& name) {
    ActionButton* button = FindAction(c, name);
    auto* rect = button ? button->object().GetComponent<engine::RectTransform>() : nullptr;
    // Tested before the rect, which is null here too: FindAction has already failed the line, and
    // the message about RectTransform would be wrong.
    if (!button) return false;
    if (!rect) {
        c.Fail(fmt::format("on-screen action '{}' has no RectTransform", name));
        return false;
    }
    // The button's rect is read only after the layout, for the same reason as in HoldStick.
    c.runtime().ui().Layout();
    c.runtime()
        .input()
        .pointer(FingerFor("action " + name))
        .FeedPosition(rect->screenRect().center());
    return true;
}

// Changes only the press state, so a press needs TouchAction first to place the finger; a release
// does not.
void PressAction(engine::ScriptContext& c, const std::string& name, bool held) {
    engine::Pointer& finger = c.runtime().input().pointer(FingerFor("action " + name));
    finger.FeedPress(held);
}

void Look(engine::ScriptContext& c) {
    // Turns the look relative to its present angles and without any sensitivity, but the pitch and
    // ladder limits inside Look() still apply.
    FirstPersonLook* look = c.runtime().FindObjectOfType<FirstPersonLook>();
    if (!look) return c.Fail("no active FirstPersonLook");
    look->Look(static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1)));
}

// [degrees] how near a look must come to the angles a script expects.
constexpr float kLookTolerance = 0.5f;
// In the units of X and Y, per axis: with 0.5 expected, 0.495 passes and 0.52 does not.
constexpr float kStickTolerance = 0.01f;

void ExpectStick(engine::ScriptContext& c) {
    // The condition outlives this call, so it holds the runtime itself rather than the context.
    engine::Runtime* runtime = &c.runtime();
    glm::vec2 expected(static_cast<float>(c.Number(0)), static_cast<float>(c.Number(1)));
    // The word "within" takes up argument 2, which is why the time limit is argument 3.
    c.WaitUntil(
        [runtime, expected] {
            const engine::Input& input = runtime->input();
            glm::vec2 value(input.GetVirtualAxis(Joystick::HorizontalAxis("Joystick")),
                            input.GetVirtualAxis(Joystick::VerticalAxis("Joystick")));
            return glm::all(
                glm::lessThanEqual(glm::abs(value - expected), glm::vec2(kStickTolerance)));
        },
        c.Number(3),
        fmt::format("expected the joystick at {}, {} within {} s", c.Text(0), c.Text(1),
                    c.Text(3)));
}

void ExpectAction(engine::ScriptContext& c) {
    const std::string& state = c.Text(1);
    // Checked up front, because the condition below treats any word other than pressed and held as
    // released.
    if (state != "pressed" && state != "held" && state != "released")
        return c.Fail(fmt::format("expected pressed, held or released, not '{}'", state));
    engine::Runtime* runtime = &c.runtime();
    std::string action = c.Text(0);
    c.WaitUntil(
        [runtime, action, state] {
            const engine::Input& input = runtime->input();
            // "pressed" asks for the frame in which the button goes down, "held" for any frame
            // while it is down. "released" is true whenever it is not down, even if it never was.
            if (state == "pressed") return input.GetVirtualButtonDown(action);
            if (state == "held") return input.GetVirtualButton(action);
            return !input.GetVirtualButton(action);
        },
        c.Number(3),
        fmt::format("expected on-screen action '{}' {} within {} s", action, state, c.Text(3)));
}

void ExpectLook(engine::ScriptContext& c) {
    engine::Runtime* runtime = &c.runtime();
    float yaw = static_cast<float>(c.Number(0));
    float pitch = static_cast<float>(c.Number(1));
    c.WaitUntil(
        [runtime, yaw, pitch] {
            const FirstPersonLook* look = runtime->FindObjectOfType<FirstPersonLook>();
            // A missing look counts as not there yet, so the wait goes on. The yaw difference is
            // not wrapped: give YAW as the look reports it, for example -170 rather than 190.
            return look && std::abs(look->yaw() - yaw) <= kLookTolerance &&
                   std::abs(look->pitch() - pitch) <= kLookTolerance;
        },
        c.Number(3),
        fmt::format("expected the look at yaw {}, pitch {} within {} s", c.Text(0), c.Text(1),
                    c.Text(3)));
}

void RegisterExpectations() {
    using engine::InputScript;
    // The order of the parameters fixes the argument indices that the handlers read.
    const engine::ScriptParam within{Kind::Keyword, "within"};
    const engine::ScriptParam seconds{Kind::Seconds, "SECONDS"};
    const engine::ScriptParam x{Kind::Number, "X"};
    const engine::ScriptParam y{Kind::Number, "Y"};
    InputScript::RegisterCommand("expect-joystick", {x, y, within, seconds}, ExpectStick);
    InputScript::RegisterCommand(
        "expect-action",
        {{Kind::Text, "NAME"}, {Kind::Text, "pressed|held|released"}, within, seconds},
        ExpectAction);
    InputScript::RegisterCommand("expect-look",
                                 {{Kind::Number, "YAW"}, {Kind::Number, "PITCH"}, within, seconds},
                                 ExpectLook);
}

void Register() {
    RegisterExpectations();
    using engine::InputScript;
    const engine::ScriptParam name{Kind::Text, "NAME"};
    // The trailing true makes the name optional; StickName fills in the default.
    const engine::ScriptParam optionalName{Kind::Text, "NAME", true};
    InputScript::RegisterCommand(
        "joystick", {{Kind::Number, "X"}, {Kind::Number, "Y"}, optionalName}, HoldStick);
    InputScript::RegisterCommand("joystick-release", {optionalName}, ReleaseStick);
    InputScript::RegisterCommand("action-press", {name}, [](engine::ScriptContext& c) {
        if (TouchAction(c, c.Text(0))) PressAction(c, c.Text(0), true);
    });
    InputScript::RegisterCommand("action-release", {name}, [](engine::ScriptContext& c) {
        PressAction(c, c.Text(0), false);
    });
    InputScript::RegisterCommand("action-tap", {name}, [](engine::ScriptContext& c) {
        if (!TouchAction(c, c.Text(0))) return;
        // Both changes are fed within the one command, press first, with the finger already on the
        // button.
        PressAction(c, c.Text(0), true);
        PressAction(c, c.Text(0), false);
    });
    InputScript::RegisterCommand(
        "action-hold", {name, {Kind::Seconds, "SECONDS"}}, [](engine::ScriptContext& c) {
            if (!TouchAction(c, c.Text(0))) return;
            // Copied so that the delayed release still has the name once this context is gone.
            std::string action = c.Text(0);
            PressAction(c, action, true);
            c.After(c.Number(1),
                    [action](engine::ScriptContext& later) { PressAction(later, action, false); });
        });
    InputScript::RegisterCommand("look", {{Kind::Number, "YAW"}, {Kind::Number, "PITCH"}}, Look);
}

}  // namespace

void RegisterScriptCommands() {
    // Keeps a second call, even from another thread, from registering the commands twice.
    static std::once_flag once;
    std::call_once(once, Register);
}

}  // namespace fps
