/*
 * Shows or hides the lock of one level tile and shakes its face. The lock object's active flag is
 * the only locked state, so SetLocked writes it and isLocked reads it back. Shake can be called at
 * any time and leaves the face at its rest position.
 */
#include "kit/scenes/TSL_LevelTile.h"

#include <cmath>
#include <numbers>

#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace tessel {
namespace {

// Full swings in one shake.
constexpr float kShakeSwings = 3.0f;

}  // namespace

void TSL_LevelTile::Reflect(engine::TypeBuilder<TSL_LevelTile>& type) {
    type.Name("TSL_LevelTile")
        .Field("Face", &TSL_LevelTile::Face)
        .Field("Lock", &TSL_LevelTile::Lock)
        .Method("Shake", &TSL_LevelTile::Shake);
}

void TSL_LevelTile::SetLocked(bool locked) {
    if (engine::Button* lock = Lock.get()) lock->object().SetActive(locked);
}

bool TSL_LevelTile::isLocked() const {
    const engine::Button* lock = Lock.get();
    return lock && lock->object().activeSelf();
}

void TSL_LevelTile::Shake() {
    engine::RectTransform* face = Face.get();
    if (!face) return;
    // A shake under way jumps to its end first, so the rest position is never a swung one.
    engine::Tween::Kill(*face, true);
    const glm::vec2 rest = face->anchoredPosition;
    engine::Tween::Value(
        *face, 0.0f, 1.0f, kShakeSeconds,
        [target = Face, rest](float t) {
            // Looked up again on each step, as the face may be destroyed during the shake.
            engine::RectTransform* at = target.get();
            if (!at) return;
            // Three swings that shrink to nothing: at t = 1/12 the sine is 1 and the shift 14 *
            // 11/12, about 12.8 units; at t = 1 it is 0.
            const float swing = std::sin(t * kShakeSwings * 2.0f * std::numbers::pi_v<float>);
            at->anchoredPosition = rest + glm::vec2(kShakeAmplitude * swing * (1.0f - t), 0.0f);
        })
        .SetEase(engine::Ease::Linear)
        .SetUnscaled();
}

}  // namespace tessel
