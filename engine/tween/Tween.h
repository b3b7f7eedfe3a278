#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <memory>
#include <type_traits>

#include "engine/core/Color.h"
#include "engine/core/Instance.h"
#include "engine/runtime/Runtime.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"

namespace engine {

class CanvasGroup;
class Graphic;
class Object;
class RectTransform;

// Starts tweens on the current runtime's TweenSystem: a value of a target object or component
// moves from what it is when the tween starts to `to` over `seconds`, on game time unless
// SetUnscaled() says real time. The default ease is OutQuad.
//
//   Tween::Scale(panel, 1.1f, 0.09f).OnComplete([ref = panel.ref()] {
//       if (ref) Tween::Scale(*ref, 1.0f, 0.3f);
//   });
//   Tween::Alpha(overlay, 1.0f, fadeSpeed).SetUnscaled().OnComplete(load);
class Tween {
public:
    // Local scale of the object's Transform.
    static TweenHandle Scale(Object& object, glm::vec3 to, float seconds);
    static TweenHandle Scale(Object& object, float to, float seconds) {
        return Scale(object, glm::vec3(to), seconds);
    }
    static TweenHandle LocalPosition(Object& object, glm::vec3 to, float seconds);

    // Opacity [0 … 1; overshooting eases are clamped].
    static TweenHandle Alpha(CanvasGroup& group, float to, float seconds);
    // Of an Image, RawImage or Text: the alpha or the whole colour.
    static TweenHandle Alpha(Graphic& graphic, float to, float seconds);
    static TweenHandle Color(Graphic& graphic, engine::Color to, float seconds);
    static TweenHandle AnchoredPosition(RectTransform& rect, glm::vec2 to, float seconds);

    // Any value of a target: `get` reads the start value, `set` writes each step. V is float,
    // glm::vec2/3/4 or Color. The tween lives as long as `target`.
    template <typename T, typename V>
    requires std::is_base_of_v<Instance, T>
    static TweenHandle To(T& target, std::function<V(T&)> get,
                          std::function<void(T&, const V&)> set, V to, float seconds);
    // A number from `from` to `to`, handed to `set` each step while `owner` lives.
    static TweenHandle Value(Instance& owner, float from, float to, float seconds,
                             std::function<void(float)> set);

    // Ends the tweens of `target` (for an object also those of its components); with
    // `complete` they jump to their ends and run their callbacks. Returns how many ended.
    static size_t Kill(const Instance& target, bool complete = false);
    static bool IsTweening(const Instance& target);

    static glm::vec2 Lerp(const glm::vec2& a, const glm::vec2& b, float t) {
        return a + (b - a) * t;
    }
    static glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) {
        return a + (b - a) * t;
    }
    static glm::vec4 Lerp(const glm::vec4& a, const glm::vec4& b, float t) {
        return a + (b - a) * t;
    }
    static float Lerp(float a, float b, float t) { return a + (b - a) * t; }
    static engine::Color Lerp(const engine::Color& a, const engine::Color& b, float t) {
        return {Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
    }
};

template <typename T, typename V>
requires std::is_base_of_v<Instance, T> TweenHandle Tween::To(T& target, std::function<V(T&)> get,
                                                              std::function<void(T&, const V&)> set,
                                                              V to, float seconds) {
    auto from = std::make_shared<V>();
    TweenState state;
    state.target = target.handle();
    state.duration = seconds;
    state.begin = [from, get = std::move(get)](Instance& at) { *from = get(static_cast<T&>(at)); };
    state.apply = [from, to, set = std::move(set)](Instance& at, float progress) {
        set(static_cast<T&>(at), Lerp(*from, to, progress));
    };
    return Runtime::Get().tweens().Add(std::move(state));
}

}  // namespace engine
