/*
 * Turns player input into one movement vector a frame and hands it to the CharacterController.
 * Update reads input, lets Climb or Walk fill moveDirection, eases the eye, feeds the animators,
 * moves, and only then compares the new grounded state with the previous one for take-offs and
 * landings. Some values cross frames: running shapes the next ReadInput, Footsteps reads speed
 * before Walk renews it, and the vertical part of moveDirection builds up in the air. The ladder
 * callbacks only record state that the next Update acts on.
 */
#include "game/playercontroller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/CharacterController.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "fps/look/FirstPersonLook.h"
#include "fps/touch/Joystick.h"
#include "fps/weapons/WeaponSelector.h"
#include "game/LevelManager.h"

namespace game {
namespace {

constexpr float kMovingFraction = 0.1f;   // of the ground speed: slower counts as standing
constexpr float kCrouchRoom = 2.2f;       // [m] above the feet needed to stand or crouch
constexpr float kLandingSoundGap = 0.8f;  // [seconds]
constexpr float kPainFadeTime = 0.3f;     // [seconds]

// Sounds are optional: an unset clip plays nothing rather than warning every time.
void PlayIfSet(engine::AudioSource& source, const engine::AssetRef<engine::AudioClip>& clip) {
    if (!clip.empty()) source.PlayOneShot(clip);
}

// The threshold keeps a zero vector from being divided by its own length, which would give NaN.
// The length is dropped: (3, 0, 4) becomes (0.6, 0, 0.8).
glm::vec3 DirectionOrZero(glm::vec3 direction) {
    float length = glm::length(direction);
    return length > 0.00001f ? direction / length : glm::vec3(0.0f);
}

}  // namespace

void playercontroller::Start() {
    // Found at the start rather than at creation, so parts added after this component count.
    m_controller = object().GetComponent<engine::CharacterController>();
    m_look = object().GetComponent<fps::FirstPersonLook>();
    m_inventory = object().GetComponent<fps::WeaponSelector>();
    if (weaponroot) m_weaponAnimator = weaponroot->GetComponent<engine::Animator>();
    if (head) m_headAnimator = head->GetComponent<engine::Animator>();
    if (!m_controller)
        engine::Log::Error("{}: playercontroller needs a CharacterController", path());
    // Footsteps reads speed before Walk first sets it, so it needs a starting value.
    speed = normalspeed;
    if (painflashtexture) painflashtexture->color.a = 0.0f;
    m_cameranextposition = camerahighposition;
    MoveToSpawnPoint();
}

void playercontroller::MoveToSpawnPoint() {
    LevelManager* levels = LevelManager::Instance();
    engine::Object* spawn = levels ? levels->CurrentSpawnPoint() : nullptr;
    // Without a level manager or a spawn point the player stays where the scene put it.
    if (spawn) transform().SetPosition(spawn->transform().position());
}

void playercontroller::Update() {
    if (!m_controller) return;
    float deltaTime = static_cast<float>(runtime().time().deltaTime());
    MoveInput input = ReadInput();
    // Measured before this frame's Move, so it reflects earlier movement and not the input just
    // read.
    float groundSpeed = glm::length(m_controller->velocity());
    // On the ground at the foot of a ladder only forward input starts the climb, so backward input
    // walks away; off the ground the ladder holds without input. m_canclimb was last set on the
    // ground, and is false if the player was crouching then.
    bool onLadder = climbladder && m_canclimb && (!m_controller->isGrounded() || input.v > 0.0f);
    if (onLadder)
        Climb(input, groundSpeed);
    else
        Walk(input, groundSpeed);
    EaseEyeHeight(deltaTime);
    Animate(groundSpeed);
    m_controller->Move(moveDirection * deltaTime);
    // Must follow Move, which can change isGrounded. On landing, airTime still holds the whole
    // fall, as OnGround clears it only in a later frame.
    GroundTransition(m_controller->isGrounded());
    ShowHitPoints(deltaTime);
}

playercontroller::MoveInput playercontroller::ReadInput() const {
    const engine::Input& input = runtime().input();
    const std::string stick = "Joystick";
    // Keys and stick are summed and may exceed 1, but Walk and Climb reduce the result to a
    // direction, so using both adds no speed. While running, a v of -1 becomes 0 and the player
    // stands still.
    float h =
        input.GetAxisRaw("Horizontal") + input.GetVirtualAxis(fps::Joystick::HorizontalAxis(stick));
    float v =
        input.GetAxisRaw("Vertical") + input.GetVirtualAxis(fps::Joystick::VerticalAxis(stick));
    // Running carries the player forward on its own and ignores sideways input.
    if (running) return {0.0f, v + 1.0f};
    return {h, v};
}

glm::vec3 playercontroller::Forward() const {
    const engine::Object& view = mycamera ? *mycamera : object();
    // Only yaw counts, so looking up or down does not slow the walk: yaw 0 gives (0, 0, 1), yaw 90
    // gives (1, 0, 0).
    float yaw = glm::radians(view.transform().eulerAngles().y);
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

void playercontroller::Climb(const MoveInput& input, float groundSpeed) {
    if (fps::WeaponSelector* inventory = m_inventory.get()) inventory->hideweapons = true;
    airTime = 0.0f;
    crouching = false;
    if (engine::AudioSource* source = myAudioSource.get()) {
        if (speed > 0.0f && groundSpeed / speed >= kMovingFraction)
            PlayLoop(*source, climbloop);
        else
            source->Stop();
    }
    // The hold point is asked for again each frame because the player moves along the ladder.
    if (m_ladder) ladderposition = m_ladder->HoldPoint(transform().position());
    glm::vec3 towardsLadder = ladderposition - transform().position();
    // The pull has unit length at any distance, so it must end near the point or the player would
    // swing to and fro across it. At 2 m/s and 60 frames a second one step is about 3 cm, less
    // than the 5 cm margin.
    glm::vec3 addVector =
        glm::length(towardsLadder) > 0.05f ? DirectionOrZero(towardsLadder) : glm::vec3(0);
    if (fps::FirstPersonLook* look = m_look.get()) {
        look->climbing = true;
        look->ladderforward = ladderforward;
    }
    // Replaces the whole vector, vertical part included, so no fall speed survives on the ladder.
    // The two directions add up: climbing while pulled at a right angle gives about 1.41 times
    // climbspeed, 2.8 m/s for 2.
    moveDirection = (DirectionOrZero(climbdirection * input.v) + addVector) * climbspeed;
}

void playercontroller::Walk(const MoveInput& input, float groundSpeed) {
    if (fps::WeaponSelector* inventory = m_inventory.get()) inventory->hideweapons = false;
    if (fps::FirstPersonLook* look = m_look.get()) look->climbing = false;
    glm::vec3 forward = Forward();
    glm::vec3 right{forward.z, 0.0f, -forward.x};
    // Normalised so that diagonals are no faster: h = v = 1 gives about 0.71 along each axis.
    m_targetVelocity = DirectionOrZero(right * input.h + forward * input.v);
    if (m_controller->isGrounded())
        OnGround(groundSpeed);
    else
        InAir();
    const engine::Input& devices = runtime().input();
    // The on-screen action, or on a desktop the bound key.
    bool sprintHeld = devices.GetVirtualButton("Sprint") || devices.GetButton("Sprint");
    // Decided after OnGround, which renews m_canrun; in the air the last value from the ground
    // stands.
    running = sprintHeld && m_canrun;
    speed = running ? runspeed : crouching ? crouchspeed : normalspeed;
    // Only x and z are written here; y keeps what Jump or InAir gave it.
    moveDirection.x = respondstoInput ? m_targetVelocity.x * speed : 0.0f;
    moveDirection.z = respondstoInput ? m_targetVelocity.z * speed : 0.0f;
}

void playercontroller::OnGround(float groundSpeed) {
    airTime = 0.0f;
    // The toggle comes first, so the permissions and the body shape below already follow the new
    // state.
    if (runtime().input().GetButtonDown("Crouch")) crouchcheck();
    m_canrun = m_canclimb = !crouching;
    ShapeBody();
    if (JumpRequested())
        Jump();
    else
        SetAnimatorsBool("jump", false);
    Footsteps(groundSpeed);
}

bool playercontroller::JumpRequested() const {
    const engine::Input& input = runtime().input();
    // The on-screen jump takes no interval: a deliberate tap, not a held key repeating.
    if (input.GetVirtualButtonDown("Jump")) return true;
    // Reads the held state, so a key kept down jumps again once m_nextjump has passed.
    return input.GetButton("Jump") && Now() > m_nextjump;
}

void playercontroller::Jump() {
    m_nextjump = Now() + jumpinterval;
    // This is a launch speed: 8 m/s under a gravity of 20 rises about 8 * 8 / (2 * 20) = 1.6 m.
    moveDirection.y = jumpHeight;
    if (myAudioSource) PlayIfSet(*myAudioSource, jumpclip);
    SetAnimatorsBool("jump", true);
    // Jumping out of a crouch also tries to stand up; under a low ceiling crouchcheck refuses and
    // the crouch stays.
    if (crouching) crouchcheck();
}

void playercontroller::InAir() {
    float deltaTime = static_cast<float>(runtime().time().deltaTime());
    airTime += deltaTime;
    // Fall speed adds up over frames: half a second at 20 m/s² takes 10 m/s off the vertical
    // speed.
    moveDirection.y -= gravity * deltaTime;
    // Held in the air, so the keyboard jump waits a whole interval after landing.
    m_nextjump = Now() + jumpinterval;
    if (myAudioSource) myAudioSource->Pause();
}

void playercontroller::Footsteps(float groundSpeed) {
    engine::AudioSource* source = myAudioSource.get();
    if (!source) return;
    // At a speed of 4 m/s, moving slower than 0.4 m/s is silent. Testing speed first avoids
    // dividing by zero, and pausing lets PlayLoop resume the same loop later.
    if (speed <= 0.0f || groundSpeed / speed < kMovingFraction) {
        source->Pause();
        return;
    }
    // The exact comparison works because Walk copies speed unchanged from one of these fields.
    const auto& loop = speed == runspeed ? runloop : speed == crouchspeed ? crouchloop : walkloop;
    PlayLoop(*source, loop);
}

void playercontroller::PlayLoop(engine::AudioSource& source,
                                const engine::AssetRef<engine::AudioClip>& clip) {
    if (!clip) return;
    source.loop = true;
    // Called on every moving frame, so a loop already playing this clip must be left alone; only a
    // change of clip restarts playback.
    if (!(source.clip == clip)) {
        source.clip = clip;
        source.Stop();
        source.Play();
    } else if (source.isPaused()) {
        source.UnPause();
    } else if (!source.isPlaying()) {
        source.Play();
    }
}

void playercontroller::ShapeBody() {
    m_controller->height = crouching ? crouchHeight : normalHeight;
    // A centre at half the height keeps the feet at the object's origin: 1 m for a 2 m body, 0.5 m
    // for a 1 m one.
    m_controller->center = {0.0f, m_controller->height / 2.0f, 0.0f};
    m_cameranextposition = crouching ? cameralowposition : camerahighposition;
}

void playercontroller::crouchcheck() {
    glm::vec3 feet = transform().position();
    // The same room is asked for both ways, so a ceiling 2.1 m above the feet blocks crouching as
    // well as standing up.
    if (!engine::Physics::Raycast(feet, {0.0f, 1.0f, 0.0f}, kCrouchRoom, mask))
        crouching = !crouching;
}

void playercontroller::EaseEyeHeight(float deltaTime) {
    if (!mycamera) return;
    engine::Transform& eye = mycamera->transform();
    glm::vec3 local = eye.localPosition();
    // Closes a share of the remaining gap each frame: at 60 frames a second about 0.067, so from
    // 1.75 towards 0.9 the first step is about 0.057 m. The clamp keeps a frame longer than 0.25 s
    // from overshooting.
    local.y += (m_cameranextposition - local.y) * std::clamp(4.0f * deltaTime, 0.0f, 1.0f);
    eye.SetLocalPosition(local);
}

void playercontroller::Animate(float groundSpeed) {
    float deltaTime = 0.1f;  // a fixed damping step, as the animations were tuned with it
    for (engine::Animator* animator : {m_weaponAnimator.get(), m_headAnimator.get()}) {
        if (!animator) continue;
        animator->SetBool("grounded", m_controller->isGrounded());
        animator->SetFloat("speed", groundSpeed, dampTime, deltaTime);
    }
}

void playercontroller::SetAnimatorsBool(const std::string& name, bool value) {
    for (engine::Animator* animator : {m_weaponAnimator.get(), m_headAnimator.get()})
        if (animator) animator->SetBool(name, value);
}

void playercontroller::GroundTransition(bool grounded) {
    // Any loss of ground counts, so stepping off an edge plays jumpclip too.
    if (m_prevGrounded && !grounded && myAudioSource2) PlayIfSet(*myAudioSource2, jumpclip);
    if (!m_prevGrounded && grounded) {
        // With falldamage 10, a fall of 2.5 s costs 50 hit points. Climb zeroes airTime, so a drop
        // from a ladder counts only from letting go.
        if (airTime > falltreshold) Damage(airTime * falldamage * 2.0f);
        bool quiet = !myAudioSource || !myAudioSource->isPlaying();
        if (quiet && Now() > m_nextcheck && myAudioSource2) PlayIfSet(*myAudioSource2, landclip);
        // Renewed by every landing, even a silent one, so a series of landings less than 0.8 s
        // apart sounds at most once.
        m_nextcheck = Now() + kLandingSoundGap;
    }
    m_prevGrounded = grounded;
}

void playercontroller::ShowHitPoints(float deltaTime) {
    if (hitpoints < maxhitpoints) hitpoints += regen * deltaTime;
    // The text shows tenths of the hit points, rounded: 73 reads as 7.
    if (healthtext)
        healthtext->text = std::to_string(static_cast<int>(std::nearbyint(hitpoints / 10.0f)));
    if (engine::Image* pain = painflashtexture.get()) {
        // At 40 hit points the overlay aims at an opacity of 0.6. Each frame closes deltaTime /
        // 0.3 of the gap, about 6 % at 60 frames a second.
        float target = 1.0f - hitpoints / 100.0f;
        float step = std::clamp(deltaTime / kPainFadeTime, 0.0f, 1.0f);
        pain->color.a = std::clamp(pain->color.a + (target - pain->color.a) * step, 0.0f, 1.0f);
    }
}

void playercontroller::Damage(float damage) {
    // Slot 0 holds the clip played last; it is never picked, so two hurts never sound alike.
    size_t count = hurtsounds.size();
    size_t picked = 0;
    // With exactly two clips slot 1 is the only choice, and the swap below makes them alternate. A
    // single clip leaves picked at 0.
    if (count >= 2) picked = size_t(runtime().random().Range(1, int(count) - 1));
    if (count > 0 && myAudioSource2) {
        myAudioSource2->pitch = 0.9f + 0.1f * runtime().random().Value();
        PlayIfSet(*myAudioSource2, hurtsounds[picked]);
    }
    if (picked != 0) std::swap(hurtsounds[0], hurtsounds[picked]);
    hitpoints = std::max(0.0f, hitpoints - damage);
}

void playercontroller::Die() {
    // Created before the destruction, while this object's transform still gives the place; without
    // Deadplayer the object is just destroyed.
    if (const engine::Template* dead = Deadplayer.get())
        engine::Instantiate(*dead, transform().position(), transform().rotation());
    runtime().Destroy(object());
}

void playercontroller::EnterLadder(const fps::LadderVolume& ladder) {
    m_ladder = engine::Ref<fps::LadderVolume>::FromHandle(ladder.handle());
    climbladder = true;
    // Climb refreshes this point every frame, whereas the two directions below are taken once and
    // kept for the climb.
    ladderposition = ladder.HoldPoint(transform().position());
    ladderforward = ladder.LadderForward();
    climbdirection = ladder.ClimbDirection();
}

void playercontroller::ExitLadder(const fps::LadderVolume& ladder) {
    if (m_ladder.get() == &ladder) m_ladder = {};
    climbladder = false;
}

double playercontroller::Now() const {
    return runtime().time().time();
}

// Registers the settings and three methods callable by name; run-time state such as hitpoints,
// speed and the ladder fields stays out.
void playercontroller::Reflect(engine::TypeBuilder<playercontroller>& type) {
    type.Name("playercontroller")
        .Field("respondstoInput", &playercontroller::respondstoInput)
        .Field("mycamera", &playercontroller::mycamera)
        .Field("jumpHeight", &playercontroller::jumpHeight)
        .Field("jumpinterval", &playercontroller::jumpinterval)
        .Field("regen", &playercontroller::regen)
        .Field("gravity", &playercontroller::gravity)
        .Field("normalspeed", &playercontroller::normalspeed)
        .Field("runspeed", &playercontroller::runspeed)
        .Field("crouchspeed", &playercontroller::crouchspeed)
        .Field("normalHeight", &playercontroller::normalHeight)
        .Field("crouchHeight", &playercontroller::crouchHeight)
        .Field("camerahighposition", &playercontroller::camerahighposition)
        .Field("cameralowposition", &playercontroller::cameralowposition)
        .Field("dampTime", &playercontroller::dampTime)
        .Field("climbspeed", &playercontroller::climbspeed)
        .Field("falldamage", &playercontroller::falldamage)
        .Field("falltreshold", &playercontroller::falltreshold)
        .Field("healthtext", &playercontroller::healthtext)
        .Field("painflashtexture", &playercontroller::painflashtexture)
        .Field("hurtsounds", &playercontroller::hurtsounds)
        .Field("myAudioSource", &playercontroller::myAudioSource)
        .Field("myAudioSource2", &playercontroller::myAudioSource2)
        .Field("walkloop", &playercontroller::walkloop)
        .Field("runloop", &playercontroller::runloop)
        .Field("crouchloop", &playercontroller::crouchloop)
        .Field("climbloop", &playercontroller::climbloop)
        .Field("jumpclip", &playercontroller::jumpclip)
        .Field("landclip", &playercontroller::landclip)
        .Field("Deadplayer", &playercontroller::Deadplayer)
        .Field("weaponroot", &playercontroller::weaponroot)
        .Field("head", &playercontroller::head)
        .Field("mask", &playercontroller::mask)
        .Method("Damage", &playercontroller::Damage, "damage")
        .Method("Die", &playercontroller::Die)
        .Method("crouchcheck", &playercontroller::crouchcheck);
}

}  // namespace game
