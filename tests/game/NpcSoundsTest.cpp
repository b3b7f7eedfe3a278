/*
 * Checks which clips an enemy's sound component starts, and how many. VoiceScene swaps in a device
 * that adds up starts per clip in a map the scene owns, then builds an enemy with short sound
 * lists. A test calls a Play method and compares the counts in that map, which keep growing for
 * the life of the scene.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "game/AISoundEffectManager.h"
#include "tests/game/NpcTestScene.h"

namespace game::test {
namespace {

// Counts the clips started on it, so a test can tell which sound an enemy made.
class ClipCountingDevice : public engine::AudioDevice {
public:
    explicit ClipCountingDevice(std::map<const engine::AudioClip*, int>& starts)
        : m_starts(starts) {}
    bool isSilent() const override { return true; }
    VoiceId Start(const engine::AudioClip& clip, double, const engine::VoiceParams&) override {
        ++m_starts[&clip];
        // Pre-increment, so ids begin at 1.
        return ++m_next;
    }
    void Update(VoiceId, const engine::VoiceParams&) override {}
    void Stop(VoiceId) override {}
    bool Inspect(VoiceId, engine::VoiceState&) const override { return false; }
    size_t voiceCount() const override { return 0; }

private:
    std::map<const engine::AudioClip*, int>& m_starts;
    VoiceId m_next = 0;
};

struct VoiceScene : NpcScene {
    VoiceScene() {
        // The counter goes in before the enemy exists, so none of its starts can slip past. The
        // map is a member and therefore already built when this body runs.
        runtime->audio().UseDevice(std::make_unique<ClipCountingDevice>(starts));
        engine::Object& enemy = runtime->CreateObject("Enemy");
        enemy.AddComponent<engine::AudioSource>().playOnAwake = false;
        voice = &enemy.AddComponent<AISoundEffectManager>();
        voice->footstepSounds = {{"Sounds/NPC/Footstep1"}, {"Sounds/NPC/Footstep2"}};
        voice->attackSounds = {{"Sounds/NPC/Attack"}, {"Sounds/NPC/Growl"}};
        // One entry shorter than the other lists: index 1 is in range for footsteps and attacks
        // but not here, so a range check against the wrong list would show.
        voice->idleSounds = {{"Sounds/NPC/Growl"}};
        Step();
    }
    int Starts(const engine::AssetRef<engine::AudioClip>& clip) { return starts[clip.get()]; }
    int Total() const {
        int total = 0;
        for (const auto& [clip, count] : starts) total += count;
        return total;
    }
    std::map<const engine::AudioClip*, int> starts;
    AISoundEffectManager* voice = nullptr;
};

// A valid index plays that clip of its own list; -1 and one past the end pick at random.
TEST(AISoundEffectManager, AValidIndexPlaysThatClipAndAnyOtherARandomOneOfTheList) {
    VoiceScene scene;
    scene.voice->PlayFootstepSounds(1);  // valid whatever the single idle clip
    EXPECT_EQ(scene.Starts(scene.voice->footstepSounds[1]), 1);
    EXPECT_EQ(scene.Total(), 1);
    for (int index : {-1, 2}) {
        SCOPED_TRACE(index);
        // Counts carry over between passes, so each pass subtracts what was there before. A clip
        // missing from the copy reads as 0.
        std::map<const engine::AudioClip*, int> before = scene.starts;
        // Two passes of 40, after the one footstep, make up the 81 one-shots expected at the end.
        for (int i = 0; i < 40; ++i) scene.voice->PlayAttackSound(index);
        const int first =
            scene.Starts(scene.voice->attackSounds[0]) - before[scene.voice->attackSounds[0].get()];
        const int second =
            scene.Starts(scene.voice->attackSounds[1]) - before[scene.voice->attackSounds[1].get()];
        EXPECT_EQ(first + second, 40);
        EXPECT_GT(first, 0);  // both come up (a miss has odds of 2^-39)
        EXPECT_GT(second, 0);
    }
    // One-shots overlap: nothing cut the earlier ones short.
    EXPECT_EQ(scene.runtime->Find("Enemy")->GetComponent<engine::AudioSource>()->oneShotCount(),
              81u);
}

TEST(AISoundEffectManager, AnEmptyListOrNoAudioSourcePlaysNothing) {
    VoiceScene scene;
    scene.voice->PlayDeathSound(0);  // no death clips
    scene.voice->PlayDeathSound(-1);
    EXPECT_EQ(scene.Total(), 0);
    engine::Object& mute = scene.runtime->CreateObject("Mute");
    auto& voice = mute.AddComponent<AISoundEffectManager>();
    // With a clip in the list, the missing AudioSource is what has to keep this object quiet.
    voice.idleSounds = scene.voice->idleSounds;
    scene.Step();
    voice.PlayIdleSound(0);
    voice.PlayIdleSound(-1);
    EXPECT_EQ(scene.Total(), 0);
}

}  // namespace
}  // namespace game::test
