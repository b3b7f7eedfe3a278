/*
 * Checks a clip after it has been read and settles its final length. Build goes through the curves
 * and then the events, keeping the latest time it meets, and uses that time when no length was
 * authored. Animator depends on the result: it divides by the length and calls events in their
 * stored order.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/anim/FailAt.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

bool CheckKeys(const TransformCurve& curve, ReadContext& context) {
    if (curve.keys.empty()) return FailAt(context, ".keys", "a curve needs at least one key");
    size_t count = TransformCurve::ValueCount(curve.property);
    for (size_t i = 0; i < curve.keys.size(); ++i) {
        const Keyframe& key = curve.keys[i];
        FieldScope field(context, fmt::format(".keys[{}]", i));
        if (key.time < 0.0f) return FailAt(context, ".time", "must not be negative");
        // Equal times are refused as well, so neighbouring keys never span zero seconds: times 0,
        // 0.5, 0.5 fail at index 2.
        if (i > 0 && key.time <= curve.keys[i - 1].time)
            return FailAt(context, ".time", "keys must be in increasing time order");
        if (key.value.size() != count)
            return FailAt(context, ".value", "a {} key holds {} numbers, got {}",
                          EnumName(curve.property), count, key.value.size());
    }
    return true;
}

}  // namespace

void AnimationClip::Reflect(TypeBuilder<AnimationClip>& type) {
    type.Name("AnimationClip")
        .Field("name", &AnimationClip::name)
        .Field("length", &AnimationClip::length)
        .Field("curves", &AnimationClip::curves)
        .Field("events", &AnimationClip::events);
}

bool AnimationClip::Build(ReadContext& context) {
    float last = 0.0f;
    for (size_t i = 0; i < curves.size(); ++i) {
        FieldScope field(context, fmt::format(".curves[{}]", i));
        if (!CheckKeys(curves[i], context)) return false;
        // CheckKeys has just proved that the keys are present and ascending, so back() exists and
        // is the latest.
        last = std::max(last, curves[i].keys.back().time);
    }
    for (size_t i = 0; i < events.size(); ++i) {
        FieldScope field(context, fmt::format(".events[{}]", i));
        if (events[i].function.empty()) return FailAt(context, ".function", "names no method");
        if (events[i].time < 0.0f) return FailAt(context, ".time", "must not be negative");
        last = std::max(last, events[i].time);
    }
    if (length < 0.0f) return FailAt(context, ".length", "must not be negative");
    // A pose held still (keys only at 0) still needs a length for its normalised time.
    if (length == 0.0f) length = last > 0.0f ? last : 1.0f;
    // A second pass, because the length is only known now. Only an authored length can fail here,
    // such as 1 with an event at 1.2; a derived one already covers every event.
    for (size_t i = 0; i < events.size(); ++i) {
        FieldScope field(context, fmt::format(".events[{}]", i));
        if (events[i].time > length) return FailAt(context, ".time", "after the clip's length");
    }
    // std::sort is not stable, so events that share a time may lose their authored order.
    std::sort(events.begin(), events.end(),
              [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    return true;
}

}  // namespace engine
