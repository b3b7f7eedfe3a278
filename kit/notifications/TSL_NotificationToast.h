#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/routine/Routine.h"
#include "kit/notifications/NotificationEnums.h"

namespace engine {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace tessel {

// The message strip of NotificationSystem, on the root of the "Prefabs/NotificationToast"
// template. One lives at a time; it is a child of a scene's canvas, so it goes with that scene
// and the next toast creates it again. Shows and hides on real time, so a paused game still
// sees it leave.
class TSL_NotificationToast : public engine::Component {
public:
    // [canvas units] from the top and the bottom edge.
    float topMargin = 150.0f;
    float bottomMargin = 100.0f;
    // [seconds, real time] shown before hiding.
    float displayTime = 2.0f;
    // [seconds, real time] of the fade in and out.
    float fadeTime = 0.2f;
    engine::Color infoColor{0.16f, 0.45f, 0.75f, 1.0f};
    engine::Color warningColor{0.9f, 0.6f, 0.1f, 1.0f};
    engine::Color errorColor{0.8f, 0.2f, 0.2f, 1.0f};

    // The live toast; null before the first one or after its canvas went.
    static TSL_NotificationToast* Instance();

    void Init();
    void ShowToast(const std::string& message, NotificationType type,
                   NotificationPosition position);
    bool isShowing() const { return m_showing; }

    static void Reflect(engine::TypeBuilder<TSL_NotificationToast>& type);

protected:
    void Awake() override;

private:
    engine::Routine HideAfter(double realSeconds);
    void Show();
    void Hide();

    engine::Ref<engine::Image> m_panel;
    engine::Ref<engine::Text> m_text;
    engine::Ref<engine::RectTransform> m_rect;
    engine::Ref<engine::CanvasGroup> m_group;
    engine::RoutineHandle m_hide;
    bool m_showing = false;
};

}  // namespace tessel
