/*
 * Fires and reloads a weapon in small physics scenes and checks damage, effects, ammunition,
 * timing and recoil. GunScene places a gun under a camera facing an enemy; a test adjusts the
 * gun's fields, calls Fire or Reload or feeds the virtual buttons, and lets simulated time run.
 * Damage is collected by DamageCounter, and the reload hooks write down the time at which they
 * were called. The recoil test builds its own player, because it needs a look script above the
 * gun.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/runtime/Runtime.h"
#include "fps/RegisterTypes.h"
#include "fps/look/FirstPersonLook.h"
#include "fps/weapons/IDamagable.h"
#include "fps/weapons/Weapon.h"
#include "tests/fps/PhysicsBoxes.h"

namespace fps::test {
namespace {

constexpr int kEnemyLayer = 9;

// Sums the damage it takes.
class DamageCounter : public engine::Component, public IDamagable {
public:
    // Adding up instead of storing the last amount lets a test see how many shots landed.
    void GetDamage(float amount) override { taken += amount; }
    float taken = 0.0f;
};

// A camera at eye height looking along +z holding a gun (10 rounds a second, 3 in the clip,
// 4 carried, 1 s reloads, no draw time), and an enemy 6 m ahead whose only collider is a child
// "Torso" on the enemy layer; its health sits on the enemy's root.
struct GunScene {
    GunScene()
        : runtime(engine::RuntimeOptions{.contentDir =
                                             QUILLON_SOURCE_DIR "/tests/fps/fixtures/content"}) {
        RegisterTypes(runtime.types());
        engine::Object& camera = runtime.CreateObject("Camera");
        camera.transform().SetPosition({0.0f, 1.6f, 0.0f});
        engine::Object& held = runtime.CreateObject("Gun");
        held.transform().SetParent(&camera.transform(), false);
        gun = &held.AddComponent<Weapon>();
        gun->camera = camera.ref();
        gun->fireRate = 10.0f;
        gun->damage = 25.0f;
        gun->clipSize = 3;
        // Three in the clip and four carried are chosen small: the first reload can fill the clip,
        // the second cannot.
        gun->currentAmmo = 3;
        gun->ammo = 4;
        gun->reloadTime = 1.0f;
        gun->drawTime = 0.0f;
        gun->recoilKick = 0.0f;
        // The listeners capture this scene's address, so the scene must stay where it was built
        // and not be copied or moved.
        gun->onReloadStart.AddListener([this] { reloadStartedAt = Now(); });
        gun->onReloadHalfway.AddListener([this] { reloadHalfAt = Now(); });

        engine::Object& enemy = runtime.CreateObject("Enemy");
        enemy.transform().SetPosition({0.0f, 0.0f, 6.0f});
        health = &enemy.AddComponent<DamageCounter>();
        // The position is in world space despite the parent. The box spans 1.0 to 2.0 in height,
        // so a level shot from 1.6 hits it, and its near face is at 6 - 0.5 = 5.5.
        AddBox(runtime, "Torso", {0.0f, 1.5f, 6.0f}, {1.0f, 1.0f, 1.0f}, kEnemyLayer, &enemy);
        runtime.RunFrames(1);
    }

    double Now() { return runtime.time().time(); }

    engine::Runtime runtime;
    Weapon* gun = nullptr;
    DamageCounter* health = nullptr;
    // Negative means the hook has not been called yet, since runtime time does not go below zero.
    double reloadStartedAt = -1.0;
    double reloadHalfAt = -1.0;
};

TEST(Weapon, AShotDamagesTheRootOfWhatItHitsOnlyInReachAndInTheMask) {
    struct Case {
        const char* what;
        bool wall;
        int mask;
        float range;
        float expected;
    };
    // The range of 5 falls short of the near face at 5.5. The mask ~(1 << 9) keeps all layers
    // except the enemy's. The wall at z = 3 takes the shot before it reaches the torso.
    const Case cases[] = {
        {"clear shot", false, engine::Physics::kDefaultRaycastLayers, 100.0f, 25.0f},
        {"a wall in front", true, engine::Physics::kDefaultRaycastLayers, 100.0f, 0.0f},
        {"enemy outside the mask", false, ~(1 << kEnemyLayer), 100.0f, 0.0f},
        {"out of range", false, engine::Physics::kDefaultRaycastLayers, 5.0f, 0.0f},
    };
    for (const Case& test : cases) {
        GunScene scene;
        if (test.wall) AddBox(scene.runtime, "Wall", {0.0f, 1.5f, 3.0f}, {4.0f, 3.0f, 0.2f});
        scene.gun->hitMask = test.mask;
        scene.gun->range = test.range;
        scene.runtime.RunFrames(1);
        // Fire reports that a shot went off, not that it hit, so it is true in the misses as well.
        EXPECT_TRUE(scene.gun->Fire()) << test.what;
        EXPECT_EQ(scene.health->taken, test.expected) << test.what;
    }
}

TEST(Weapon, TheHitObjectsOwnDamagableComesBeforeItsRoots) {
    GunScene scene;
    auto& runtime = scene.runtime;
    Weapon* gun = scene.gun;
    auto& torso = *runtime.Find("Torso");
    // Now both the torso and the root can take damage; the shot must go to the torso alone, not to
    // both.
    auto& own = torso.AddComponent<DamageCounter>();
    gun->Fire();
    EXPECT_EQ(own.taken, 25.0f);
    EXPECT_EQ(scene.health->taken, 0.0f);
}

TEST(Weapon, AShotFlashesSoundsAndLeavesAnImpactOnTheSurfaceForItsLifetime) {
    GunScene scene;
    Weapon* gun = scene.gun;
    engine::Object& flash = scene.runtime.CreateObject("Flash");
    flash.transform().SetParent(&gun->transform(), false);
    // The flash starts switched off, so finding it active later proves that the shot turned it on.
    flash.SetActive(false);
    gun->muzzleFlash = flash.ref();
    auto& source = gun->object().AddComponent<engine::AudioSource>();
    source.playOnAwake = false;
    gun->fireSound = engine::AssetRef<engine::AudioClip>("Sounds/DoorSlide");
    gun->impactEffect = engine::AssetRef<engine::Template>("Effects/Impact");
    gun->impactLifetime = 0.5f;
    scene.runtime.RunFrames(1);

    ASSERT_TRUE(gun->Fire());
    EXPECT_TRUE(flash.activeSelf());
    EXPECT_TRUE(source.isPlaying());
    engine::Object* impact = scene.runtime.Find("Impact");
    ASSERT_NE(impact, nullptr);
    EXPECT_NEAR(impact->transform().position().z, 5.5f, 1e-3f);  // the torso's near face
    EXPECT_NEAR(impact->transform().forward().z, -1.0f, 1e-4f);  // out of the surface
    // The object is due to be destroyed, so it is watched through a Ref, which then tests false;
    // the raw pointer must not be used after that.
    engine::Ref<engine::Object> left = impact->ref();

    scene.runtime.RunFor(0.1);
    EXPECT_FALSE(flash.activeSelf());
    EXPECT_TRUE(left);
    // 0.6 s have now passed since the shot, more than the impact's lifetime of 0.5 s.
    scene.runtime.RunFor(0.5);
    EXPECT_FALSE(left);
}

TEST(Weapon, FireRateAndClipLimitShotsAndAReloadRefillsFromWhatIsCarried) {
    GunScene scene;
    auto& runtime = scene.runtime;
    Weapon* gun = scene.gun;
    EXPECT_TRUE(gun->Fire());
    EXPECT_FALSE(gun->Fire());  // within the 0.1 s between shots
    // Ten rounds a second means 0.1 s between shots; 0.11 s steps just past it.
    runtime.RunFor(0.11);
    EXPECT_TRUE(gun->Fire());
    runtime.RunFor(0.11);
    EXPECT_TRUE(gun->Fire());
    runtime.RunFor(0.11);
    EXPECT_FALSE(gun->Fire());  // empty: a click, no shot
    EXPECT_EQ(gun->currentAmmo, 0);
    // Three shots of 25 make 75, so the two refused calls did no damage.
    EXPECT_EQ(scene.health->taken, 75.0f);

    // The button is held for a single frame and the weapon picks it up by itself in that frame,
    // without a call to Reload.
    runtime.input().FeedVirtualButton("Reload", true);
    runtime.RunFrames(1);
    runtime.input().FeedVirtualButton("Reload", false);
    double started = scene.Now();
    ASSERT_TRUE(gun->isReloading());
    EXPECT_EQ(scene.reloadStartedAt, started);
    EXPECT_FALSE(gun->Fire());  // no shot while reloading
    // The halfway hook is due 0.5 s into the 1 s reload: at 0.45 s it must still be silent, at
    // 0.55 s it must have been called.
    runtime.RunFor(0.45);
    EXPECT_LT(scene.reloadHalfAt, 0.0);
    runtime.RunFor(0.1);
    EXPECT_NEAR(scene.reloadHalfAt, started + 0.5, 0.02);
    EXPECT_EQ(gun->currentAmmo, 0);  // the rounds go in at the end
    runtime.RunFor(0.5);
    EXPECT_FALSE(gun->isReloading());
    EXPECT_EQ(gun->currentAmmo, 3);
    // The clip took 3 of the 4 carried rounds, which leaves 1.
    EXPECT_EQ(gun->ammo, 1);

    EXPECT_FALSE(gun->Reload());  // a full clip
    // Two shots take the clip from 3 to 1. Two rounds are missing but one is carried, so the
    // reload ends at 1 + 1 = 2.
    gun->Fire();
    runtime.RunFor(0.11);
    gun->Fire();
    ASSERT_TRUE(gun->Reload());
    runtime.RunFor(1.1);
    EXPECT_EQ(gun->currentAmmo, 2);  // one carried round was all there was
    EXPECT_EQ(gun->ammo, 0);
    EXPECT_FALSE(gun->Reload());  // nothing carried
}

TEST(Weapon, AHeldFireButtonKeepsFiringOnlyAnAutomaticWeapon) {
    for (bool automatic : {true, false}) {
        GunScene scene;
        scene.gun->automatic = automatic;
        // With 100 rounds the clip cannot run dry in the half second, so the fire mode alone
        // decides the count.
        scene.gun->currentAmmo = scene.gun->clipSize = 100;
        scene.runtime.input().FeedVirtualButton("Fire", true);
        scene.runtime.RunFor(0.5);
        int shots = 100 - scene.gun->currentAmmo;
        // Half a second at ten rounds a second gives about 5 shots; one either way allows for
        // frames not falling exactly on the 0.1 s marks.
        if (automatic)
            EXPECT_NEAR(shots, 5, 1);
        else
            EXPECT_EQ(shots, 1);
    }
}

TEST(Weapon, PuttingTheWeaponAwayMidReloadKeepsTheClipAndStillEndsTheHalfwayHook) {
    GunScene scene;
    auto& runtime = scene.runtime;
    Weapon* gun = scene.gun;
    gun->currentAmmo = 0;
    ASSERT_TRUE(gun->Reload());
    runtime.RunFor(0.2);
    // At 0.2 s the halfway point is still ahead, so the hook must be called by the deactivation
    // itself. Otherwise whatever began at the reload's start would never be told to end.
    gun->object().SetActive(false);
    EXPECT_GE(scene.reloadHalfAt, 0.0);
    // Longer than the whole reload, to show that no rounds go in while the weapon is away.
    runtime.RunFor(1.5);
    EXPECT_EQ(gun->currentAmmo, 0);
    gun->object().SetActive(true);
    EXPECT_FALSE(gun->isReloading());
}

TEST(Weapon, AShotKicksTheLookUpAndEasesBackWithinItsReturnTime) {
    engine::Runtime runtime;
    RegisterTypes(runtime.types());
    engine::Object& body = runtime.CreateObject("Player");
    engine::Object& head = runtime.CreateObject("Head");
    head.transform().SetParent(&body.transform(), false);
    auto& look = body.AddComponent<FirstPersonLook>();
    look.camera = head.ref();
    engine::Object& held = runtime.CreateObject("Gun");
    // The gun hangs below the head, and the head below the body that carries the look script.
    held.transform().SetParent(&head.transform(), false);
    auto& gun = held.AddComponent<Weapon>();
    gun.camera = head.ref();
    gun.drawTime = 0.0f;
    gun.recoilKick = 2.0f;
    gun.recoilReturnTime = 0.3f;
    runtime.RunFrames(1);

    ASSERT_TRUE(gun.Fire());
    // The kick is applied inside Fire, before any frame runs.
    EXPECT_NEAR(look.pitch(), 2.0f, 1e-4f);
    runtime.RunFor(0.1);
    EXPECT_GT(look.pitch(), 0.1f);
    // An even return would leave 2 * (1 - 0.1 / 0.3), about 1.33, after 0.1 s; staying under 1
    // requires a return that starts fast and slows down.
    EXPECT_LT(look.pitch(), 1.0f);
    // This makes 0.4 s in all, past the 0.3 s return time, so the pitch must be back where it
    // began.
    runtime.RunFor(0.3);
    EXPECT_NEAR(look.pitch(), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace fps::test
