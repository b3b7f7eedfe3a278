#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/PointerHandler.h"

namespace fps {

// A part of the screen that turns drags into look motion: an image (it may be fully
// transparent) laid under the on-screen controls, so a finger that lands on a control never
// turns the view. Follows one pointer at a time; the look script takes the motion each frame.
class TouchLookArea : public engine::Component, public engine::PointerHandler {
public:
    // [window pixels, x right, y up] dragged since the last take.
    glm::vec2 TakeMotion();
    bool held() const { return m_pointer >= 0; }

    bool WantsDrag() const override { return true; }
    void OnPointerDown(const engine::PointerEvent& event) override;
    void OnDrag(const engine::PointerEvent& event) override;
    void OnPointerUp(const engine::PointerEvent& event) override;

    static void Reflect(engine::TypeBuilder<TouchLookArea>& type);

protected:
    void OnDisable() override;

private:
    int m_pointer = -1;
    glm::vec2 m_motion{0.0f};
};

}  // namespace fps
