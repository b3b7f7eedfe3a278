/*
 * Builds tweens for common properties and hands them to the current runtime's TweenSystem, which
 * drives them. The property factories go through To(), giving it a getter for the start value and
 * a setter for each step, while Value() fills in its own state because both of its ends are known
 * up front. Starting a tween goes through Runtime::Get(); Kill() and IsTweening() check
 * Runtime::Current() instead and answer 0 and false when there is none.
 */
#include "engine/tween/Tween.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

float ClampAlpha(float alpha) {
    return std::clamp(alpha, 0.0f, 1.0f);
}

}  // namespace

TweenHandle Tween::Scale(Object& object, glm::vec3 to, float seconds) {
    // The lambdas capture nothing: the target arrives as `at`, resolved from its handle at each
    // step, so no reference is kept to an object that may be destroyed meanwhile.
    return To<Object, glm::vec3>(
        object, [](Object& at) { return at.transform().localScale(); },
        [](Object& at, const glm::vec3& scale) { at.transform().SetLocalScale(scale); }, to,
        seconds);
}

TweenHandle Tween::LocalPosition(Object& object, glm::vec3 to, float seconds) {
    return To<Object, glm::vec3>(
        object, [](Object& at) { return at.transform().localPosition(); },
        [](Object& at, const glm::vec3& position) { at.transform().SetLocalPosition(position); },
        to, seconds);
}

TweenHandle Tween::Alpha(CanvasGroup& group, float to, float seconds) {
    return To<CanvasGroup, float>(
        group, [](CanvasGroup& at) { return at.alpha; },
        [](CanvasGroup& at, const float& alpha) { at.alpha = ClampAlpha(alpha); }, to, seconds);
}

TweenHandle Tween::Alpha(Graphic& graphic, float to, float seconds) {
    return To<Graphic, float>(
        graphic, [](Graphic& at) { return at.color.a; },
        [](Graphic& at, const float& alpha) { at.color.a = ClampAlpha(alpha); }, to, seconds);
}

TweenHandle Tween::Color(Graphic& graphic, engine::Color to, float seconds) {
    return To<Graphic, engine::Color>(
        graphic, [](Graphic& at) { return at.color; },
        [](Graphic& at, const engine::Color& color) {
            // Only alpha is clamped; red, green and blue are written as the ease gives them, so
            // Back and Elastic can carry them past the target colour.
            at.color = {color.r, color.g, color.b, ClampAlpha(color.a)};
        },
        to, seconds);
}

TweenHandle Tween::AnchoredPosition(RectTransform& rect, glm::vec2 to, float seconds) {
    return To<RectTransform, glm::vec2>(
        rect, [](RectTransform& at) { return at.anchoredPosition; },
        [](RectTransform& at, const glm::vec2& position) { at.anchoredPosition = position; }, to,
        seconds);
}

TweenHandle Tween::Value(Instance& owner, float from, float to, float seconds,
                         std::function<void(float)> set) {
    TweenState state;
    state.target = owner.handle();
    state.duration = seconds;
    // No `begin` is set, as nothing is read from the owner. It only limits the tween's life, which
    // is why the Instance parameter goes unused.
    state.apply = [from, to, set = std::move(set)](Instance&, float progress) {
        set(Lerp(from, to, progress));
    };
    return Runtime::Get().tweens().Add(std::move(state));
}

size_t Tween::Kill(const Instance& target, bool complete) {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->tweens().Kill(target, complete) : 0;
}

bool Tween::IsTweening(const Instance& target) {
    Runtime* runtime = Runtime::Current();
    return runtime && runtime->tweens().IsTweening(target);
}

}  // namespace engine
