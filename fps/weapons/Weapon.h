#pragma once

#include <glm/vec3.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/event/EventList.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/resources/AssetRef.h"

namespace engine {
class AudioClip;
class AudioSource;
class Object;
class Template;
}  // namespace engine

namespace fps {

class FirstPersonLook;
class IDamagable;

// A held hit-scan gun, on the weapon's own object under the player's camera. Fires from the
// on-screen action `fireAction`, or the bound button `fireButton` while the cursor is locked
// (the unlocked mouse presses the on-screen controls instead); reloads from `reloadAction` or
// `reloadButton`. Each shot takes a round from `currentAmmo`, casts a ray from `camera` along
// its view against `hitMask` and hurts the IDamagable it hits. The WeaponSelector draws and
// puts it away; everything runs on game time.
class Weapon : public engine::Component {
public:
    // The view the ray leaves from and the recoil kicks; null: this object.
    engine::Ref<engine::Object> camera;
    float fireRate = 8.0f;  // [shots per second]
    float damage = 10.0f;   // [hit points per shot]
    float range = 100.0f;   // [metres]
    int hitMask = engine::Physics::kDefaultRaycastLayers;
    bool automatic = false;  // fires while held; otherwise once per press
    int clipSize = 30;
    int currentAmmo = 30;     // [rounds] in the clip
    int ammo = 90;            // [rounds] carried besides the clip
    float reloadTime = 1.5f;  // [seconds]
    float drawTime = 0.3f;    // [seconds] raising it, or lowering it; no shot meanwhile
    glm::vec3 drawOffset{0.0f, -0.3f, 0.0f};  // [local units] where it is lowered to

    // Raised when a reload starts and half-way through it (the game hides its switch button
    // between the two).
    engine::EventList onReloadStart;
    engine::EventList onReloadHalfway;

    // Instantiated at the hit point facing out of the surface, destroyed after impactLifetime.
    engine::AssetRef<engine::Template> impactEffect;
    float impactLifetime = 2.0f;  // [seconds]
    // Shown for muzzleFlashTime after each shot.
    engine::Ref<engine::Object> muzzleFlash;
    float muzzleFlashTime = 0.05f;   // [seconds]
    float recoilKick = 1.5f;         // [degrees up per shot]
    float recoilReturnTime = 0.25f;  // [seconds] to ease most of the kick back

    // Null: the object's own AudioSource. Each sound plays as a one-shot.
    engine::Ref<engine::AudioSource> audioSource;
    engine::AssetRef<engine::AudioClip> fireSound;
    engine::AssetRef<engine::AudioClip> emptySound;
    engine::AssetRef<engine::AudioClip> reloadSound;

    std::string fireAction = "Fire";
    std::string reloadAction = "Reload";
    // Names of the project's bindings; a name the project does not bind reads idle.
    std::string fireButton = "Fire1";
    std::string reloadButton = "Reload";

    // One trigger pull: a shot when drawn, not reloading and the fire rate allows; an empty
    // clip clicks instead. True when a round was fired.
    bool Fire();
    // Refills the clip from `ammo` after reloadTime; false when a reload runs, the clip is
    // full or nothing is carried.
    bool Reload();
    bool isReloading() const { return m_reloading; }
    // Raised and ready to fire.
    bool isDrawn() const;

    // Called by the selector: raise from drawOffset, or lower towards it.
    void Draw();
    void Holster();

    static void Reflect(engine::TypeBuilder<Weapon>& type);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    engine::Routine ReloadRoutine();
    void EndReloadHalf();
    bool FireInput() const;
    bool ReloadInput() const;
    void HitScan();
    void SpawnImpact(const engine::RaycastHit& hit);
    void Play(const engine::AssetRef<engine::AudioClip>& sound) const;
    void ShowFlash(bool shown);
    void Pose(float deltaTime);
    void Kick(float degrees);
    void EaseRecoil(float deltaTime);
    engine::Object& View() const;
    double Now() const;

    glm::vec3 m_restPosition{0.0f};
    float m_poseElapsed = 0.0f;  // [seconds] into the current draw or holster
    bool m_holstered = false;
    bool m_reloading = false;
    bool m_halfwayRaised = true;
    double m_nextShot = 0.0;   // [game time] the fire rate's next allowed shot
    float m_flashLeft = 0.0f;  // [seconds]
    float m_recoil = 0.0f;     // [degrees] of kick not yet eased back
};

// The IDamagable of the object hit, else of its root; null when neither has one.
IDamagable* DamagableOf(engine::Object& hit);

}  // namespace fps
