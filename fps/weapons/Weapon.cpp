/*
 * Runs a hit-scan gun frame by frame: Update moves the pose, eases recoil back, times out the
 * muzzle flash and then reads reload and fire input. Fire spends a round, casts the ray and only
 * then kicks the view, so a shot is not bent by its own recoil. Reloading is a routine that moves
 * rounds only at its end. Draw and Holster just restart a shared pose timer, which Pose turns into
 * a position and isDrawn checks before a shot. OnDisable undoes what is still in progress.
 */
#include "fps/weapons/Weapon.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Template.h"
#include "engine/tween/Ease.h"
#include "fps/look/FirstPersonLook.h"
#include "fps/weapons/IDamagable.h"

namespace fps {

IDamagable* DamagableOf(engine::Object& hit) {
    if (auto* own = hit.GetComponent<IDamagable>()) return own;
    return hit.transform().root().object().GetComponent<IDamagable>();
}

void Weapon::Awake() {
    // Pose offsets from this stored position, not from the current one, so repeated draws do not
    // drift.
    m_restPosition = transform().localPosition();
    ShowFlash(false);
}

// Every activation raises the weapon afresh, whoever activated it.
void Weapon::OnEnable() {
    Draw();
}

void Weapon::Draw() {
    m_holstered = false;
    m_poseElapsed = 0.0f;
}

void Weapon::Holster() {
    // A repeated call must not restart the lowering.
    if (m_holstered) return;
    m_holstered = true;
    m_poseElapsed = 0.0f;
}

bool Weapon::isDrawn() const {
    return !m_holstered && m_poseElapsed >= drawTime;
}

double Weapon::Now() const {
    return runtime().time().time();
}

void Weapon::Update() {
    auto deltaTime = static_cast<float>(runtime().time().deltaTime());
    Pose(deltaTime);
    EaseRecoil(deltaTime);
    // ShowFlash(false) also zeroes the timer, so the flash is switched off once and not again on
    // later frames.
    if (m_flashLeft > 0.0f && (m_flashLeft -= deltaTime) <= 0.0f) ShowFlash(false);
    if (ReloadInput()) Reload();
    if (FireInput()) Fire();
}

bool Weapon::FireInput() const {
    const engine::Input& input = runtime().input();
    bool mouse = input.pointer().cursorLocked() && input.HasButton(fireButton);
    if (automatic)
        return input.GetVirtualButton(fireAction) || (mouse && input.GetButton(fireButton));
    return input.GetVirtualButtonDown(fireAction) || (mouse && input.GetButtonDown(fireButton));
}

// Unlike the fire button, the reload button does not need a locked cursor, and holding it does not
// repeat.
bool Weapon::ReloadInput() const {
    const engine::Input& input = runtime().input();
    return input.GetVirtualButtonDown(reloadAction) ||
           (input.HasButton(reloadButton) && input.GetButtonDown(reloadButton));
}

bool Weapon::Fire() {
    if (!isDrawn() || m_reloading || Now() < m_nextShot) return false;
    // Set before the ammo check, so clicks on an empty clip keep the same pace as shots: a
    // fireRate of 8 allows one every 0.125 s. The floor of 0.001 avoids a division by zero.
    m_nextShot = Now() + 1.0 / std::max(fireRate, 0.001f);
    if (currentAmmo <= 0) {
        Play(emptySound);
        return false;
    }
    --currentAmmo;
    HitScan();
    Play(fireSound);
    ShowFlash(true);
    Kick(recoilKick);
    return true;
}

void Weapon::HitScan() {
    engine::Transform& view = View().transform();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(view.position(), view.forward(), hit, range, hitMask,
                                  engine::QueryTriggerInteraction::Ignore))
        return;
    // The impact appears on whatever the ray hit; damage needs an IDamagable.
    SpawnImpact(hit);
    if (IDamagable* target = DamagableOf(*hit.object)) target->GetDamage(damage);
}

void Weapon::SpawnImpact(const engine::RaycastHit& hit) {
    // No effect assigned is a valid setup and stays silent; an assigned one that does not resolve
    // to a template is logged.
    if (impactEffect.empty()) return;
    const engine::Template* effect = impactEffect.get();
    if (!effect) {
        engine::Log::Warning("{}: impactEffect '{}' is not a template", path(),
                             impactEffect.path());
        return;
    }
    // Looking along a direction parallel to up has no defined roll, so floors and ceilings, with
    // normals near (0, ±1, 0), use z as up instead.
    glm::vec3 up = std::abs(hit.normal.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    glm::quat facing = glm::quatLookAtLH(hit.normal, up);
    engine::Object& spawned = engine::Instantiate(*effect, hit.point, facing);
    runtime().Destroy(spawned, impactLifetime);
}

bool Weapon::Reload() {
    // Only a holstered weapon is refused here, so a reload may start while the weapon is still
    // being raised.
    if (m_reloading || m_holstered || currentAmmo >= clipSize || ammo <= 0) return false;
    StartRoutine(ReloadRoutine());
    return true;
}

engine::Routine Weapon::ReloadRoutine() {
    m_reloading = true;
    m_halfwayRaised = false;
    onReloadStart.Invoke();
    Play(reloadSound);
    co_await engine::Wait(reloadTime * 0.5);
    EndReloadHalf();
    co_await engine::Wait(reloadTime * 0.5);
    // Counted at the end from the values of that moment. With 12 of 30 in the clip and 10 carried,
    // 18 are wanted but 10 move, leaving 22 and 0.
    int moved = std::clamp(clipSize - currentAmmo, 0, ammo);
    currentAmmo += moved;
    ammo -= moved;
    m_reloading = false;
}

void Weapon::EndReloadHalf() {
    // The flag starts true and only a reload clears it, so disabling an idle weapon raises
    // nothing, and a reload cut off in its second half does not raise the hook twice.
    if (m_halfwayRaised) return;
    m_halfwayRaised = true;
    onReloadHalfway.Invoke();
}

// Put away mid-reload (deactivation ends the routine): the clip stays as it was, and listeners
// waiting for the half-way hook still get it, so nothing stays in its reloading state.
void Weapon::OnDisable() {
    m_reloading = false;
    EndReloadHalf();
    // Gives the outstanding kick back to the view. The reset after it is still needed, because a
    // pitch limit may absorb part of the return.
    Kick(-m_recoil);
    m_recoil = 0.0f;
    ShowFlash(false);
    m_holstered = false;
    // Puts the object exactly at rest: Pose skips only times greater than drawTime, so this equal
    // value still runs once with progress 1. The next OnEnable starts the raise from zero.
    m_poseElapsed = drawTime;
    Pose(0.0f);
}

void Weapon::Play(const engine::AssetRef<engine::AudioClip>& sound) const {
    if (sound.empty()) return;
    engine::AudioSource* source = audioSource.get();
    if (!source) source = object().GetComponent<engine::AudioSource>();
    if (source) source->PlayOneShot(sound);
}

void Weapon::ShowFlash(bool shown) {
    m_flashLeft = shown ? muzzleFlashTime : 0.0f;
    if (engine::Object* flash = muzzleFlash.get()) flash->SetActive(shown);
}

// Lowered at drawOffset, raised at rest; eased both ways over drawTime, then left alone.
void Weapon::Pose(float deltaTime) {
    if (m_poseElapsed > drawTime) return;  // settled: the pose is free for an animator's bob
    m_poseElapsed += deltaTime;
    // The cap lets the step that passes drawTime land exactly on the end pose; a drawTime of zero
    // gets there at once.
    float progress = drawTime > 0.0f ? std::min(m_poseElapsed / drawTime, 1.0f) : 1.0f;
    float lowered = 1.0f - engine::EaseValue(engine::Ease::OutQuad, progress);
    // Half-way through, OutQuad gives 0.75, so a raise is 0.25 lowered and a holster 0.75.
    if (m_holstered) lowered = 1.0f - lowered;
    transform().SetLocalPosition(m_restPosition + drawOffset * lowered);
}

// Through the look script when the view has one, so the kick respects its pitch limits and the
// player's own look meanwhile stands.
void Weapon::Kick(float degrees) {
    if (degrees == 0.0f) return;
    engine::Object& view = View();
    if (FirstPersonLook* look = view.GetComponentInParent<FirstPersonLook>()) {
        float before = look->pitch();
        look->Look(0.0f, degrees);
        // Records the change in pitch that really happened, not the one asked for. A 1.5 degree
        // kick with 0.5 left before the limit stores 0.5, so easing back does not pull the view
        // below where it started.
        m_recoil += look->pitch() - before;
        return;
    }
    // Multiplying on the right turns the view about its own x axis; the sign is flipped because
    // positive degrees mean up here.
    view.transform().SetLocalRotation(view.transform().localRotation() *
                                      glm::angleAxis(glm::radians(-degrees), glm::vec3(1, 0, 0)));
    m_recoil += degrees;
}

void Weapon::EaseRecoil(float deltaTime) {
    if (m_recoil == 0.0f) return;
    // Exponential return: about 99 % of the kick is back after recoilReturnTime.
    float rate = recoilReturnTime > 0.0f ? 4.6f / recoilReturnTime : 1e6f;
    // With 1.5 degrees, a return time of 0.25 s and a 1/60 s frame, the rate is 18.4 and about
    // 1.10 remains, so Kick gets about -0.40.
    float remaining = m_recoil * std::exp(-rate * deltaTime);
    // An exponential never reaches zero by itself; the cut-off ends the easing.
    if (std::abs(remaining) < 0.01f) remaining = 0.0f;
    float before = m_recoil;
    Kick(remaining - m_recoil);
    // A look held at its pitch limit takes nothing back: there is no kick left to give back.
    if (m_recoil == before) m_recoil = 0.0f;
}

// Without a camera the ray leaves from the weapon and the kick turns the weapon itself. Pose
// writes only the position, so the two do not overwrite each other.
engine::Object& Weapon::View() const {
    engine::Object* view = camera.get();
    return view ? *view : object();
}

void Weapon::Reflect(engine::TypeBuilder<Weapon>& type) {
    type.Name("Weapon")
        .Field("camera", &Weapon::camera)
        .Field("fireRate", &Weapon::fireRate)
        .Field("damage", &Weapon::damage)
        .Field("range", &Weapon::range)
        .Field("hitMask", &Weapon::hitMask)
        .Field("automatic", &Weapon::automatic)
        .Field("clipSize", &Weapon::clipSize)
        .Field("currentAmmo", &Weapon::currentAmmo)
        .Field("ammo", &Weapon::ammo)
        .Field("reloadTime", &Weapon::reloadTime)
        .Field("drawTime", &Weapon::drawTime)
        .Field("drawOffset", &Weapon::drawOffset)
        .Field("onReloadStart", &Weapon::onReloadStart)
        .Field("onReloadHalfway", &Weapon::onReloadHalfway)
        .Field("impactEffect", &Weapon::impactEffect)
        .Field("impactLifetime", &Weapon::impactLifetime)
        .Field("muzzleFlash", &Weapon::muzzleFlash)
        .Field("muzzleFlashTime", &Weapon::muzzleFlashTime)
        .Field("recoilKick", &Weapon::recoilKick)
        .Field("recoilReturnTime", &Weapon::recoilReturnTime)
        .Field("audioSource", &Weapon::audioSource)
        .Field("fireSound", &Weapon::fireSound)
        .Field("emptySound", &Weapon::emptySound)
        .Field("reloadSound", &Weapon::reloadSound)
        .Field("fireAction", &Weapon::fireAction)
        .Field("reloadAction", &Weapon::reloadAction)
        .Field("fireButton", &Weapon::fireButton)
        .Field("reloadButton", &Weapon::reloadButton)
        .Method("Fire", &Weapon::Fire)
        .Method("Reload", &Weapon::Reload);
}

}  // namespace fps
