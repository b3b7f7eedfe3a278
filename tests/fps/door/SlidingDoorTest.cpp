#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/runtime/Runtime.h"
#include "fps/RegisterTypes.h"
#include "fps/door/SlidingDoor.h"

namespace fps::test {
namespace {

// A door at x = 2 that slides 1.5 along x in 1 s, linearly, waits 2 s and shuts; its source
// holds a 4 s clip, so a restart would show as the clip's time jumping back.
class DoorScene : public ::testing::Test {
protected:
    DoorScene()
        : runtime(engine::RuntimeOptions{.contentDir =
                                             QUILLON_SOURCE_DIR "/tests/fps/fixtures/content"}),
          door(runtime.CreateObject("Door")) {
        RegisterTypes(runtime.types());
        door.transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
        source = &door.AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = engine::AssetRef<engine::AudioClip>("Sounds/DoorSlide");
        sliding = &door.AddComponent<SlidingDoor>();
        sliding->ease = engine::Ease::Linear;
        sliding->waitTime = 2.0f;
        runtime.RunFrames(1);
    }
    float X() const { return door.transform().localPosition().x; }

    engine::Runtime runtime;
    engine::Object& door;
    engine::AudioSource* source = nullptr;
    SlidingDoor* sliding = nullptr;
};

TEST_F(DoorScene, OpeningAgainWhileOpeningOrOpenNeitherRestartsNorSoundsTwice) {
    sliding->OpenDoor();
    EXPECT_FALSE(sliding->closed);
    EXPECT_TRUE(source->isPlaying());
    runtime.RunFor(0.5);
    EXPECT_NEAR(X(), 2.75f, 0.03f);
    double soundAt = source->time();

    sliding->OpenDoor();  // opening
    runtime.RunFor(1.0);
    EXPECT_NEAR(X(), 3.5f, 1e-4f);
    sliding->OpenDoor();  // open
    runtime.RunFor(0.5);
    EXPECT_NEAR(X(), 3.5f, 1e-4f);
    EXPECT_GT(source->time(), soundAt + 1.4);  // one sound, never restarted
    EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(DoorScene, ClosesByItselfAfterItsWaitAndOpensAgainOnceShut) {
    sliding->OpenDoor();
    runtime.RunFor(2.9);  // 1 s opening, then most of the 2 s wait
    EXPECT_NEAR(X(), 3.5f, 1e-4f);
    EXPECT_FALSE(sliding->closed);
    runtime.RunFor(0.6);  // half-way back
    EXPECT_NEAR(X(), 2.75f, 0.06f);
    sliding->OpenDoor();  // closing: still not closed, so nothing happens
    runtime.RunFor(0.6);
    EXPECT_FLOAT_EQ(X(), 2.0f);
    EXPECT_TRUE(sliding->closed);

    source->Stop();
    sliding->OpenDoor();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_FALSE(sliding->closed);
}

}  // namespace
}  // namespace fps::test
