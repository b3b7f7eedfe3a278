/*
 * Shows a message on the one toast, creating that toast when no instance exists yet. The creation
 * path loads the template, picks a canvas, instantiates the template under it and initialises the
 * component before the first message. Each failed step logs an error and drops the message.
 */
#include "kit/notifications/NotificationSystem.h"

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "kit/KitLog.h"
#include "kit/notifications/TSL_NotificationToast.h"

namespace tessel {

engine::Canvas* NotificationSystem::FindCanvas() {
    engine::Runtime& runtime = engine::runtime();
    engine::Canvas* fallback = nullptr;
    // The first root canvas outside the persistent scene ends the search. A persistent one is only
    // remembered, so the order persistent, scene, persistent yields the second.
    for (engine::Canvas* canvas : runtime.FindObjectsOfType<engine::Canvas>()) {
        if (!canvas->isRootCanvas()) continue;
        if (canvas->object().scene() != &runtime.persistentScene()) return canvas;
        if (!fallback) fallback = canvas;
    }
    return fallback;
}

void NotificationSystem::ShowToast(const std::string& message, NotificationType type,
                                   NotificationPosition position) {
    // An existing toast stays on the canvas it already has; FindCanvas matters only at creation.
    if (TSL_NotificationToast* toast = TSL_NotificationToast::Instance()) {
        toast->ShowToast(message, type, position);
        return;
    }
    engine::Runtime& runtime = engine::runtime();
    auto* source = runtime.resources().Load<engine::Template>(kToastPath);
    if (!source) {
        LogError(fmt::format("Notification toast template not found at path: {}", kToastPath));
        return;
    }
    engine::Canvas* canvas = FindCanvas();
    if (!canvas) {
        LogError("No canvas in the loaded scenes to show a toast on: " + message);
        return;
    }
    engine::Object& created = engine::Instantiate(*source, &canvas->object().transform());
    created.SetActive(true);
    auto* toast = created.GetComponent<TSL_NotificationToast>();
    if (!toast) {
        LogError(fmt::format("{} has no TSL_NotificationToast", kToastPath));
        // Without the component the copy could never show anything, so it is removed rather than
        // left on the canvas.
        runtime.Destroy(created);
        return;
    }
    toast->Init();
    toast->ShowToast(message, type, position);
    LogInfo("Notification Toast Loaded");
}

}  // namespace tessel
