/*
 * Decides whether a collider's object passes an entry's filter. The tag test takes precedence over
 * the object test, and the exit test is stricter than the enter test about children of the matched
 * object.
 */
#include "game/TriggerWithTag.h"

#include "engine/core/Transform.h"
#include "engine/reflect/TypeBuilder.h"

namespace game {
namespace {

// Climbs to the topmost ancestor; an object without a parent is its own root. An ancestor in
// between is therefore not found by the callers' comparison.
const engine::Object& RootOfTriggering(const engine::Object& object) {
    const engine::Transform* top = &object.transform();
    while (top->parent()) top = top->parent();
    return top->object();
}

}  // namespace

bool TriggerWithTag::PassesOnEnter(const engine::Object& entering) const {
    if (compareTag) return entering.CompareTag(tag);
    if (matchObject) {
        const engine::Object* match = objectToMatch.get();
        return match && (&entering == match || &RootOfTriggering(entering) == match);
    }
    return true;
}

bool TriggerWithTag::PassesOnExit(const engine::Object& leaving) const {
    if (compareTag) return leaving.CompareTag(tag);
    const engine::Object* match = objectToMatch.get();
    // An unset objectToMatch gives null, which equals no object's address, so nothing passes.
    if (matchObject) return &leaving == match;
    // With a Player to match, its child Hand is refused, while Player itself and an unrelated
    // Crate pass.
    if (match && &RootOfTriggering(leaving) == match) return &leaving == match;
    return true;
}

void TriggerWithTag::Reflect(engine::TypeBuilder<TriggerWithTag>& type) {
    type.Name("TriggerWithTag")
        .Field("compareTag", &TriggerWithTag::compareTag)
        .Field("matchObject", &TriggerWithTag::matchObject)
        .Field("tag", &TriggerWithTag::tag)
        .Field("objectToMatch", &TriggerWithTag::objectToMatch)
        .Field("OnTriggerEnter", &TriggerWithTag::OnTriggerEnter)
        .Field("OnTriggerExit", &TriggerWithTag::OnTriggerExit);
}

}  // namespace game
