/*
 * Slides a door open, holds it and slides it shut again. OpenDoor starts the cycle and Update
 * carries it through the phases, with m_elapsed counting the time in the current one. Positions
 * are worked out from the closed position stored in Awake, so the object must be authored shut.
 */
#include "fps/door/SlidingDoor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"

namespace fps {

void SlidingDoor::Awake() {
    m_closedPosition = transform().localPosition();
}

void SlidingDoor::OpenDoor() {
    if (m_phase != Phase::Closed) return;
    m_phase = Phase::Opening;
    m_elapsed = 0.0f;
    // `closed` only reports the state to others; m_phase is what drives the door.
    closed = false;
    if (engine::AudioSource* sound = Sound()) sound->Play();
}

void SlidingDoor::Update() {
    if (m_phase == Phase::Closed) return;
    m_elapsed += static_cast<float>(runtime().time().deltaTime());
    // An easeTime of zero or less finishes the slide in a single update and avoids dividing by
    // zero.
    float progress = easeTime > 0.0f ? m_elapsed / easeTime : 1.0f;
    switch (m_phase) {
        case Phase::Opening:
            Place(engine::EaseValue(ease, progress));
            if (progress < 1.0f) return;
            m_phase = Phase::Open;
            break;
        case Phase::Open:
            if (m_elapsed < waitTime) return;
            m_phase = Phase::Closing;
            break;
        case Phase::Closing:
            // Mirrors the opening: with InOutQuad a quarter of the way through, the ease gives
            // 0.125, so the door is still 0.875 open.
            Place(1.0f - engine::EaseValue(ease, progress));
            if (progress < 1.0f) return;
            m_phase = Phase::Closed;
            closed = true;
            break;
        case Phase::Closed:
            return;
    }
    // Reached only when a phase has just ended, as unfinished ones return above; the next phase
    // counts from zero.
    m_elapsed = 0.0f;
}

// A door taken out of play mid-way is shut, so it never comes back stuck half open.
void SlidingDoor::OnDisable() {
    if (m_phase == Phase::Closed) return;
    Place(0.0f);
    m_phase = Phase::Closed;
    closed = true;
}

void SlidingDoor::Place(float openness) {
    // 0 is shut and 1 fully open. Starting from the stored position each time keeps rounding
    // errors from adding up.
    transform().SetLocalPosition(m_closedPosition + openOffset * openness);
}

// May return null, in which case the door opens silently.
engine::AudioSource* SlidingDoor::Sound() const {
    if (engine::AudioSource* source = audioSource.get()) return source;
    return object().GetComponent<engine::AudioSource>();
}

void SlidingDoor::Reflect(engine::TypeBuilder<SlidingDoor>& type) {
    type.Name("SlidingDoor")
        .Field("closed", &SlidingDoor::closed)
        .Field("openOffset", &SlidingDoor::openOffset)
        .Field("easeTime", &SlidingDoor::easeTime)
        .Field("ease", &SlidingDoor::ease)
        .Field("waitTime", &SlidingDoor::waitTime)
        .Field("audioSource", &SlidingDoor::audioSource)
        .Method("OpenDoor", &SlidingDoor::OpenDoor);
}

}  // namespace fps
