/*
 * Shows a message strip at one edge of the canvas and fades it out after a set time. Awake
 * publishes the component, Init caches the parts to write to, and ShowToast fills them, calls Show
 * and starts HideAfter, which ends in Hide. Init has to run before the first ShowToast, which
 * skips the parts it finds unset. m_hide holds the running wait, and m_showing tells a finished
 * fade-out whether the strip has been shown again.
 */
#include "kit/notifications/TSL_NotificationToast.h"

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace tessel {
namespace {

engine::Ref<TSL_NotificationToast> s_instance;

}  // namespace

void TSL_NotificationToast::Reflect(engine::TypeBuilder<TSL_NotificationToast>& type) {
    type.Name("TSL_NotificationToast")
        .Field("topMargin", &TSL_NotificationToast::topMargin)
        .Field("bottomMargin", &TSL_NotificationToast::bottomMargin)
        .Field("displayTime", &TSL_NotificationToast::displayTime)
        .Field("fadeTime", &TSL_NotificationToast::fadeTime)
        .Field("infoColor", &TSL_NotificationToast::infoColor)
        .Field("warningColor", &TSL_NotificationToast::warningColor)
        .Field("errorColor", &TSL_NotificationToast::errorColor);
}

TSL_NotificationToast* TSL_NotificationToast::Instance() {
    return s_instance.get();
}

void TSL_NotificationToast::Awake() {
    s_instance = this;
}

void TSL_NotificationToast::Init() {
    m_panel = object().GetComponent<engine::Image>();
    m_rect = object().GetComponent<engine::RectTransform>();
    m_group = object().GetComponent<engine::CanvasGroup>();
    for (engine::Text* text : object().GetComponentsInChildren<engine::Text>(true)) {
        // A Text on the root itself is passed over; the message goes to the first one found below
        // it.
        if (&text->object() == &object()) continue;
        m_text = text;
        break;
    }
}

void TSL_NotificationToast::ShowToast(const std::string& message, NotificationType type,
                                      NotificationPosition position) {
    // A new toast replaces the one on screen at once and gets a full display time.
    if (m_hide) StopRoutine(m_hide);
    if (m_panel) {
        switch (type) {
            case NotificationType::Info:
                m_panel->color = infoColor;
                break;
            case NotificationType::Warning:
                m_panel->color = warningColor;
                break;
            case NotificationType::Error:
                m_panel->color = errorColor;
                break;
        }
    }
    if (m_rect) {
        bool bottom = position == NotificationPosition::Bottom;
        m_rect->anchorMin = m_rect->anchorMax = {0.5f, bottom ? 0.0f : 1.0f};
        // The offset counts from the anchored edge: with the default margins a bottom toast sits
        // at +100 and a top one at -150.
        m_rect->anchoredPosition = {0.0f, bottom ? bottomMargin : -topMargin};
    }
    if (m_text) m_text->text = message;
    Show();
    m_hide = StartRoutine(HideAfter(displayTime));
}

void TSL_NotificationToast::Show() {
    object().SetActive(true);
    m_showing = true;
    if (!m_group) return;
    // A fade-out of the previous toast may still run and would pull alpha back to 0 against the
    // new fade-in.
    engine::Tween::Kill(*m_group);
    m_group->alpha = 0.0f;
    engine::Tween::Alpha(*m_group, 1.0f, fadeTime).SetUnscaled();
}

void TSL_NotificationToast::Hide() {
    m_showing = false;
    if (!m_group) {
        object().SetActive(false);
        return;
    }
    engine::Tween::Alpha(*m_group, 0.0f, fadeTime)
        .SetUnscaled()
        .OnComplete([self = engine::Ref<TSL_NotificationToast>(this)] {
            // A toast shown during this fade has set m_showing again and must stay active; the Ref
            // covers a component destroyed before the end.
            if (self && !self->m_showing) self->object().SetActive(false);
        });
}

engine::Routine TSL_NotificationToast::HideAfter(double realSeconds) {
    co_await engine::WaitRealtime(realSeconds);
    // The wait is over, so the handle is dropped and the next ShowToast has no routine to stop.
    m_hide = {};
    Hide();
}

}  // namespace tessel
