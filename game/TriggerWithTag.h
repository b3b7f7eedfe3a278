#pragma once

#include <string>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/reflect/Reflect.h"

namespace game {

// One filtered entry of a TriggerEvents volume: by tag, by object, or for anything.
struct TriggerWithTag {
    bool compareTag = false;
    bool matchObject = false;
    std::string tag;
    engine::Ref<engine::Object> objectToMatch;
    engine::EventList OnTriggerEnter;
    engine::EventList OnTriggerExit;

    // A collider of `entering` came in: the tag, else the object or its root, else anything.
    bool PassesOnEnter(const engine::Object& entering) const;
    // A collider of `leaving` went out: as on entering, but only the object itself matches, and
    // an unfiltered entry skips the children of objectToMatch.
    bool PassesOnExit(const engine::Object& leaving) const;

    static void Reflect(engine::TypeBuilder<TriggerWithTag>& type);
};

}  // namespace game
