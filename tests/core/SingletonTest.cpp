/*
 * Contrasts two kinds of singleton component. The persistent one claims the instance in Awake and
 * moves its object to the persistent scene, and a later copy destroys its own object; the plain
 * one is searched for among active objects when asked. Destruction is followed by one frame before
 * its effect is checked.
 */
#include <gtest/gtest.h>

#include "core/Singleton.h"
#include "core/SingletonPersistent.h"
#include "engine/runtime/Runtime.h"

namespace quillon::shared {
namespace {

class Keeper : public SingletonPersistent<Keeper> {
public:
    int wakes = 0;

protected:
    void Awake() override {
        // The base Awake has to run first, as it settles whether this copy is the duplicate. A
        // subclass must then return early, or a doomed copy would do its setup too.
        SingletonPersistent::Awake();
        if (IsDuplicate()) return;
        ++wakes;
    }
};

class Hud : public Singleton<Hud> {};

TEST(SingletonPersistent, SecondCopyDestroysItsOwnObjectAndTheFirstStays) {
    engine::Runtime runtime;
    engine::Scene& scene = runtime.CreateScene("Level");
    runtime.SetActiveScene(scene);
    Keeper& first = runtime.CreateObject("First").AddComponent<Keeper>();
    Keeper& second = runtime.CreateObject("Second").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &first);
    // No frame has run yet, so Awake was called within AddComponent.
    EXPECT_EQ(first.wakes, 1);
    EXPECT_EQ(second.wakes, 0) << "the copy skips the rest of its Awake";
    EXPECT_EQ(first.object().scene(), &runtime.persistentScene());
    runtime.RunFrames(1);
    EXPECT_EQ(runtime.Find("Second"), nullptr);
    EXPECT_NE(runtime.Find("First"), nullptr);
}

TEST(SingletonPersistent, NextCopyTakesOverOnceTheInstanceIsDestroyed) {
    engine::Runtime runtime;
    Keeper& first = runtime.CreateObject("First").AddComponent<Keeper>();
    runtime.Destroy(first.object());
    runtime.RunFrames(1);
    EXPECT_EQ(Keeper::Instance(), nullptr);
    Keeper& next = runtime.CreateObject("Next").AddComponent<Keeper>();
    EXPECT_EQ(Keeper::Instance(), &next);
}

TEST(SingletonPersistent, AnInstanceOfAnEarlierRuntimeCountsAsAbsent) {
    {
        engine::Runtime first;
        first.CreateObject("Old").AddComponent<Keeper>();
    }
    engine::Runtime second;
    EXPECT_EQ(Keeper::Instance(), nullptr);
}

TEST(Singleton, FindsTheFirstActiveInstanceAndFindsAgainAfterItIsDestroyed) {
    engine::Runtime runtime;
    EXPECT_EQ(Hud::Instance(), nullptr) << "nothing is created";
    engine::Object& hidden = runtime.CreateObject("Hidden");
    hidden.AddComponent<Hud>();
    // Hidden was created first, so it would be the one found if inactive objects counted.
    hidden.SetActive(false);
    Hud& shown = runtime.CreateObject("Shown").AddComponent<Hud>();
    EXPECT_EQ(Hud::Instance(), &shown);
    runtime.Destroy(shown.object());
    runtime.RunFrames(1);
    // With Shown gone the search runs again, and Hidden can now be found.
    hidden.SetActive(true);
    EXPECT_EQ(Hud::Instance(), hidden.GetComponent<Hud>());
}

}  // namespace
}  // namespace quillon::shared
