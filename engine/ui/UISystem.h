#pragma once

#include <glm/vec2.hpp>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/signal/Signal.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Canvas;
class DrawList2D;
class Graphic;
class InputField;
class Runtime;
class UIEventDispatcher;

// The UI pass of the runtime, owned by the Runtime (runtime.ui()). Each frame, after Update, the
// routines and the tweens, it lays out the canvases for the current screen size, sends
// each pointer's events to the topmost element that takes them and hands this frame's keyboard
// text to the focused input field; when the renderer builds the overlay it lays out again (so
// LateUpdate changes show) and appends every root canvas' graphics to the 2D draw list.
// Everything here is plain arithmetic on the hierarchy, so headless runs behave the same.
//
// Order: root canvases by sortingOrder, then scene order; within a canvas, hierarchy order
// (parents before children, later siblings on top). Hit tests walk that order backwards.
class UISystem {
public:
    explicit UISystem(Runtime& runtime);
    ~UISystem();
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    // [window pixels] the size set here, else the game view's (headless: the default window).
    glm::vec2 screenSize() const;
    void SetScreenSize(glm::vec2 size) { m_screenSize = size; }
    void ClearScreenSize() { m_screenSize.reset(); }
    // [window pixels, y down] the screen less the platform's safe-area insets (Graphics); empty
    // when the insets leave nothing.
    UIRect safeArea() const;

    // Active, enabled root canvases in draw order. Valid within the call.
    std::vector<Canvas*> RootCanvases() const;
    // Canvases join while they are enabled (Canvas::OnEnable/OnDisable), so a frame's UI pass
    // never searches the scene's components.
    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    // Runs the layout groups of every canvas, parents before children.
    void Layout();
    // Enabled graphics of the root canvases in draw order. Valid within the call.
    std::vector<Graphic*> DrawOrder() const;
    // The topmost graphic under `screenPoint` [window pixels] that catches touches: a raycast
    // target not below a canvas group that lets touches through. Null when there is none.
    Graphic* Raycast(glm::vec2 screenPoint) const;
    void BuildDrawList(DrawList2D& list) const;

    // The input field that receives keyboard text; null when none is focused. Moving the focus
    // ends the edit of the previous field (its onEndEdit runs).
    InputField* focusedField() const;
    void SetFocus(InputField* field);
    // For the window: whether to ask the platform for text input (an on-screen keyboard).
    bool wantsTextInput() const { return focusedField() != nullptr; }

    // The frame's UI pass: layout, pointer events, keyboard text. The runtime runs it; tests
    // that do not step frames may call it.
    void Update();

private:
    void ApplyTextEntry();

    Runtime& m_runtime;
    std::optional<glm::vec2> m_screenSize;
    std::unique_ptr<UIEventDispatcher> m_events;
    Ref<InputField> m_focused;
    ScopedConnection m_overlay;
    std::vector<Canvas*> m_canvases;  // enabled ones, in creation order (scene order)
};

}  // namespace engine
