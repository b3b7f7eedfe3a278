#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"
#include "fps/look/LadderVolume.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class CharacterController;
class Image;
class Object;
class Template;
class Text;
}  // namespace engine

namespace fps {
class FirstPersonLook;
class WeaponSelector;
}  // namespace fps

namespace game {

// Moves the first-person player, on the player object beside its CharacterController (feet at
// the object's origin), FirstPersonLook and WeaponSelector. Every frame it walks, runs, crouches,
// jumps and falls under gravity from the bound keys and the on-screen controls, climbs the ladder
// a LadderVolume puts it on, keeps the eye height, plays the movement sounds and hurts the player
// on hard landings. Its hit points drive only its own text, pain overlay and hurt sounds; the
// PlayerHealthManager keeps the health that decides death. Enemies call Damage.
class playercontroller : public engine::Component, public fps::ILadderClimber {
public:
    // False: no horizontal movement (gravity and jumping still apply).
    bool respondstoInput = true;
    // The view whose yaw is forward; null: this object.
    engine::Ref<engine::Object> mycamera;
    float jumpHeight = 2.0f;           // [m/s] upward speed of a jump
    float jumpinterval = 1.5f;         // [seconds] before the keyboard jump works again
    float regen = 100.0f;              // [hit points per second] below the maximum
    float gravity = 20.0f;             // [m/s²]
    float normalspeed = 4.0f;          // [m/s]
    float runspeed = 8.0f;             // [m/s]
    float crouchspeed = 1.0f;          // [m/s]
    float normalHeight = 2.0f;         // [m] body standing
    float crouchHeight = 1.0f;         // [m] body crouching
    float camerahighposition = 1.75f;  // [m] eye height standing
    float cameralowposition = 0.9f;    // [m] eye height crouching
    float dampTime = 2.0f;             // [seconds] of the animators' "speed"
    float climbspeed = 2.0f;           // [m/s] on a ladder
    float falldamage = 0.0f;           // [hit points per second of air time, halved]
    float falltreshold = 2.0f;         // [seconds] of air time a landing takes without harm
    engine::Ref<engine::Text> healthtext;
    // Full-screen red overlay; its opacity follows the damage taken.
    engine::Ref<engine::Image> painflashtexture;
    // Two or more: a hurt never repeats the one before. One plays every time; none is silent.
    std::vector<engine::AssetRef<engine::AudioClip>> hurtsounds;
    // The first plays the movement loops and the jump; the second hurts, landings, take-offs.
    engine::Ref<engine::AudioSource> myAudioSource;
    engine::Ref<engine::AudioSource> myAudioSource2;
    engine::AssetRef<engine::AudioClip> walkloop;
    engine::AssetRef<engine::AudioClip> runloop;
    engine::AssetRef<engine::AudioClip> crouchloop;
    engine::AssetRef<engine::AudioClip> climbloop;
    engine::AssetRef<engine::AudioClip> jumpclip;
    engine::AssetRef<engine::AudioClip> landclip;
    // Created in the player's place by Die().
    engine::AssetRef<engine::Template> Deadplayer;
    // Objects whose Animators get "grounded", "speed" and "jump"; null: none.
    engine::Ref<engine::Object> weaponroot;
    engine::Ref<engine::Object> head;
    // Layers that keep the player from standing up or crouching: leave its own layer out.
    int mask = engine::Physics::kDefaultRaycastLayers;

    // Set by the ladder's volume while the player is on it.
    bool climbladder = false;
    glm::vec3 ladderposition{0.0f};  // [world] the point held on to
    glm::vec3 ladderforward{0.0f};   // [world direction] the way the ladder faces
    glm::vec3 climbdirection{0.0f};  // [world direction] up the ladder

    // --- run-time state -------------------------------------------------------------------------
    float hitpoints = 100.0f;
    float maxhitpoints = 100.0f;
    float speed = 0.0f;  // [m/s] current ground speed
    bool running = false;
    bool crouching = false;
    float airTime = 0.0f;  // [seconds] in the air so far
    // [m/s] the motion of this frame; its vertical part carries jumps and falls.
    glm::vec3 moveDirection{0.0f};

    // Hurts the player by `damage` hit points (not below 0) with a hurt sound.
    void Damage(float damage);
    // Leaves Deadplayer in the player's place and destroys the player (designer events).
    void Die();
    // Toggles crouching when nothing of `mask` is within 2.2 m above the feet.
    void crouchcheck();

    void EnterLadder(const fps::LadderVolume& ladder) override;
    void ExitLadder(const fps::LadderVolume& ladder) override;

    static void Reflect(engine::TypeBuilder<playercontroller>& type);

protected:
    void Start() override;
    void Update() override;

private:
    struct MoveInput {
        float h = 0.0f;
        float v = 0.0f;
    };
    MoveInput ReadInput() const;
    glm::vec3 Forward() const;
    void Climb(const MoveInput& input, float groundSpeed);
    void Walk(const MoveInput& input, float groundSpeed);
    void OnGround(float groundSpeed);
    bool JumpRequested() const;
    void Jump();
    void InAir();
    void Footsteps(float groundSpeed);
    void ShapeBody();
    void EaseEyeHeight(float deltaTime);
    void Animate(float groundSpeed);
    void GroundTransition(bool grounded);
    void ShowHitPoints(float deltaTime);
    void SetAnimatorsBool(const std::string& name, bool value);
    void PlayLoop(engine::AudioSource& source, const engine::AssetRef<engine::AudioClip>& clip);
    void MoveToSpawnPoint();
    double Now() const;

    engine::Ref<engine::CharacterController> m_controller;
    engine::Ref<fps::FirstPersonLook> m_look;
    engine::Ref<fps::WeaponSelector> m_inventory;
    engine::Ref<engine::Animator> m_weaponAnimator;
    engine::Ref<engine::Animator> m_headAnimator;
    engine::Ref<fps::LadderVolume> m_ladder;
    bool m_canrun = true;
    bool m_canclimb = true;
    double m_nextjump = 1.2;   // [game time] before which the keyboard jump is blocked
    double m_nextcheck = 0.0;  // [game time] before which no landing sound plays
    bool m_prevGrounded = false;
    float m_cameranextposition = 1.75f;
    glm::vec3 m_targetVelocity{0.0f};
};

}  // namespace game
