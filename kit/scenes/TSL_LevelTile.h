#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"

namespace engine {
class Button;
class RectTransform;
}  // namespace engine

namespace tessel {

// One tile of the level grid, made from the "Prefabs/UI/LevelTile" template: the level button at
// its root, a face that carries the look and the number, and a lock sign over the face. A
// locked level's button is not interactable, so the lock (a button of its own, shown only while
// locked) takes the tap instead; TSL_LevelSelection listens to it.
class TSL_LevelTile : public engine::Component {
public:
    // [seconds, real time] of one shake, and how far it swings [canvas units].
    static constexpr float kShakeSeconds = 0.4f;
    static constexpr float kShakeAmplitude = 14.0f;

    // Moved by the shake; the grid's layout places the root, so the face moves inside it.
    engine::Ref<engine::RectTransform> Face;
    engine::Ref<engine::Button> Lock;

    void SetLocked(bool locked);
    bool isLocked() const;
    // A short side-to-side swing of the face that ends where it began; a new shake restarts it.
    void Shake();

    static void Reflect(engine::TypeBuilder<TSL_LevelTile>& type);
};

}  // namespace tessel
