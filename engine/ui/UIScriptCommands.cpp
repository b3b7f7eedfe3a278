/*
 * Implements script commands that operate the UI and check what it shows. The input commands
 * resolve an element to a window position and feed the runtime's pointer or text entry, so the
 * regular UI pass decides who receives them. Text and active state are polled through WaitUntil
 * until they match or time runs out, while the layout check gives its verdict at once. Register
 * ties each name to its parameters and function.
 */
#include "engine/ui/UIScriptCommands.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <mutex>

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ControlLayoutCheck.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace engine {
namespace {

using Kind = ScriptParam::Kind;

constexpr double kDefaultDragSeconds = 0.25;
constexpr int kDragSteps = 10;

// The centre of the element at `path` [window pixels]; false after failing the line.
bool ElementCentre(ScriptContext& context, const std::string& path, glm::vec2& centre) {
    Object* object = context.runtime().Find(path);
    if (!object) {
        context.Fail(fmt::format("no active UI element '{}'", path));
        return false;
    }
    auto* rect = object->GetComponent<RectTransform>();
    if (!rect || !rect->canvas()) {
        context.Fail(fmt::format("'{}' is not a UI element on a canvas", path));
        return false;
    }
    // Layout groups may not have run since the last change, so they are applied before the rect is
    // read; otherwise the centre could be an old position.
    context.runtime().ui().Layout();
    centre = rect->screenRect().center();
    return true;
}

// What a player reads on the element: an input field's text, else its own or first Text.
const std::string* ShownText(const Object& object) {
    // The field is asked first because a Text found below it need not be what the field holds. The
    // pointer refers into the component, so use it at once and do not keep it.
    if (auto* field = object.GetComponent<InputField>()) return &field->text();
    if (auto* text = object.GetComponentInChildren<Text>()) return &text->text;
    return nullptr;
}

void Tap(ScriptContext& c) {
    const std::string& name = c.Text(0);
    Input& input = c.runtime().input();
    // A bare name that the input bindings know is a button, as before the UI; paths are UI.
    if (name.find('/') == std::string::npos && input.HasButton(name))
        return input.FeedButtonTap(name);
    glm::vec2 centre;
    if (!ElementCentre(c, name, centre)) return;
    // The position goes in before the press, because the dispatcher hit-tests where the pointer
    // is.
    input.pointer().FeedPosition(centre);
    input.pointer().FeedPress(true);
    input.pointer().FeedPress(false);
}

void PressUI(ScriptContext& c) {
    glm::vec2 centre;
    if (!ElementCentre(c, c.Text(0), centre)) return;
    c.runtime().input().pointer().FeedPosition(centre);
    // The pointer stays held after this command; release-ui takes no path and lets go wherever the
    // pointer is then.
    c.runtime().input().pointer().FeedPress(true);
}

void Drag(ScriptContext& c) {
    glm::vec2 start;
    if (!ElementCentre(c, c.Text(0), start)) return;
    glm::vec2 offset(static_cast<float>(c.Number(1)), static_cast<float>(c.Number(2)));
    double seconds = c.argumentCount() > 3 ? c.Number(3) : kDefaultDragSeconds;
    Pointer& pointer = c.runtime().input().pointer();
    pointer.FeedPosition(start);
    pointer.FeedPress(true);
    // With the default 0.25 s the moves come every 0.025 s and the release at 0.275 s.
    double step = seconds / kDragSteps;
    for (int i = 1; i <= kDragSteps; ++i) {
        // Computed from the start each time, so no rounding error builds up and the tenth move
        // lands on the full offset. With DX 40 the moves are 4 pixels apart: the first stays under
        // the dispatcher's 5 pixel threshold and the second, at 8, passes it.
        glm::vec2 at = start + offset * (static_cast<float>(i) / kDragSteps);
        // `at` is captured by value because the locals are gone when the step runs; the step uses
        // the context it is handed then, not `c`.
        c.After(step * i,
                [at](ScriptContext& later) { later.runtime().input().pointer().FeedPosition(at); });
    }
    // One more step, so the last move is seen while still held.
    c.After(seconds + step,
            [](ScriptContext& later) { later.runtime().input().pointer().FeedPress(false); });
}

void ExpectText(ScriptContext& c) {
    Runtime* runtime = &c.runtime();
    // Copied because the condition is tested again after this function has returned. It also looks
    // the path up anew each time, so the element may appear while the script waits.
    std::string path = c.Text(0);
    std::string expected = c.Text(1);
    c.WaitUntil(
        [runtime, path, expected] {
            const Object* object = runtime->Find(path);
            const std::string* shown = object ? ShownText(*object) : nullptr;
            // Argument 2 is the keyword "within", so the seconds are argument 3.
            return shown && *shown == expected;
        },
        c.Number(3),
        fmt::format("expected '{}' to show \"{}\" within {} s", path, expected, c.Text(3)));
}

void ExpectActive(ScriptContext& c) {
    const std::string& state = c.Text(1);
    // The parameter is declared as plain text, so the two allowed words are enforced here and
    // anything else fails the line without waiting.
    if (state != "true" && state != "false")
        return c.Fail(fmt::format("expected true or false, not '{}'", state));
    Runtime* runtime = &c.runtime();
    std::string path = c.Text(0);
    bool active = state == "true";
    // A path that Find cannot resolve counts as inactive, whether the object is switched off or
    // gone.
    c.WaitUntil([runtime, path, active] { return (runtime->Find(path) != nullptr) == active; },
                c.Number(3),
                fmt::format("expected '{}' to be {} within {} s", path,
                            active ? "active" : "inactive", c.Text(3)));
}

// Every fault on one line, so a run's failure shows the whole screen's problems at once.
void ExpectControlsFit(ScriptContext& c) {
    // Stays null when no PATH is given, and the check is then not limited to one object.
    const Object* root = nullptr;
    if (c.argumentCount() > 0) {
        root = c.runtime().Find(c.Text(0));
        if (!root) return c.Fail(fmt::format("no active object '{}'", c.Text(0)));
    }
    ControlLayoutReport report = CheckControlLayout(c.runtime().ui(), root);
    // Tested before the faults, since a screen with nothing shown has no faults and would
    // otherwise pass.
    if (report.shown == 0)
        c.Fail("nothing is shown to check (a fade or a panel covers the screen)");
    else if (!report.faults.empty())
        c.Fail(
            fmt::format("the controls do not fit the screen: {}", fmt::join(report.faults, "; ")));
}

// The position of a parameter is the index its function reads, so a change to a list needs the
// same change in the c.Text and c.Number calls. A trailing `true` marks a parameter that may be
// left out; those functions look at argumentCount first.
void Register() {
    const ScriptParam path{Kind::Text, "PATH"};
    const ScriptParam within{Kind::Keyword, "within"};
    const ScriptParam seconds{Kind::Seconds, "SECONDS"};
    InputScript::RegisterCommand("tap", {path}, Tap);
    InputScript::RegisterCommand("press-ui", {path}, PressUI);
    InputScript::RegisterCommand(
        "release-ui", {}, [](ScriptContext& c) { c.runtime().input().pointer().FeedPress(false); });
    InputScript::RegisterCommand(
        "drag",
        {path, {Kind::Number, "DX"}, {Kind::Number, "DY"}, {Kind::Seconds, "SECONDS", true}}, Drag);
    // Takes no path: the text goes to whichever field has the focus when the UI pass hands it on.
    InputScript::RegisterCommand("type", {{Kind::Text, "TEXT"}}, [](ScriptContext& c) {
        c.runtime().input().textEntry().FeedText(c.Text(0));
    });
    InputScript::RegisterCommand("expect-text", {path, {Kind::Text, "TEXT"}, within, seconds},
                                 ExpectText);
    InputScript::RegisterCommand("expect-controls-fit", {{Kind::Text, "PATH", true}},
                                 ExpectControlsFit);
    InputScript::RegisterCommand("expect-active",
                                 {path, {Kind::Text, "true|false"}, within, seconds}, ExpectActive);
}

}  // namespace

void RegisterUIScriptCommands() {
    static std::once_flag once;
    // Each UISystem constructor comes through here, so a second runtime, even on another thread,
    // does not register the names again.
    std::call_once(once, Register);
}

}  // namespace engine
