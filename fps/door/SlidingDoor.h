#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Reflect.h"
#include "engine/tween/Ease.h"

namespace engine {
class AudioSource;
}

namespace fps {

// A door that slides open by `openOffset` from where it stands closed, over `easeTime` with
// `ease`, playing `audioSource` as it starts; it stays open `waitTime`, then slides back the
// same way and is `closed` again once shut. OpenDoor() on a door that is opening, open or
// closing does nothing: no second sound, no restart. Runs on game time (stands still while the
// game is paused). Door triggers call OpenDoor(); designer events may too.
class SlidingDoor : public engine::Component {
public:
    // False from OpenDoor() until the door is shut again.
    bool closed = true;
    glm::vec3 openOffset{1.5f, 0.0f, 0.0f};  // [local units, in the parent's frame]
    float easeTime = 1.0f;                   // [seconds, game time] each way
    engine::Ease ease = engine::Ease::InOutQuad;
    float waitTime = 3.0f;  // [seconds, game time] open before it closes by itself
    // Played when the door starts to open; null: the object's own AudioSource, if any.
    engine::Ref<engine::AudioSource> audioSource;

    void OpenDoor();

    static void Reflect(engine::TypeBuilder<SlidingDoor>& type);

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    enum class Phase { Closed, Opening, Open, Closing };
    void Place(float openness);
    engine::AudioSource* Sound() const;

    Phase m_phase = Phase::Closed;
    float m_elapsed = 0.0f;  // [seconds] in the current phase
    glm::vec3 m_closedPosition{0.0f};
};

}  // namespace fps
