/*
 * Plays short clips in a headless runtime and checks the frames shown, the end event, the sound
 * and the error path. Each player test goes through AddPlayer, which counts end events in one
 * shared counter, then steps time with Run. The runtime makes 60 frames a second and the clips
 * have 30, so a clip frame stays up for two runtime frames. The last test uses the decoder on its
 * own, without a player.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "../net/LoopbackServer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/log/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoDecoder.h"
#include "engine/video/VideoPlayer.h"

namespace engine::test {
namespace {

// The campaign clips: 3 s at 30 frames a second, 320 × 180; "rally" carries a tone.
const std::string kClips = std::string(QUILLON_SOURCE_DIR) + "/content/backend/files/";
// Globals in one source file are initialised from top to bottom, so the folder above is ready
// before the paths built from it.
const std::string kSilentClip = kClips + "quillon-golf.mp4";
const std::string kToneClip = kClips + "quillon-rally.mp4";
// 3 s × 30 frames a second, which makes 89 the index of the last frame.
constexpr int kClipFrames = 90;

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayer& AddPlayer(const std::string& url, bool looping = false) {
        Object& object = runtime.CreateObject("Screen");
        VideoPlayer& player = object.AddComponent<VideoPlayer>();
        // Playback must begin with the test's own Play(), so that the times given to Run count
        // from there.
        player.playOnAwake = false;
        player.url = url;
        player.isLooping = looping;
        player.loopPointReached.Add([this](VideoPlayer&) { ++ends; });
        return player;
    }
    // Headless frames are 1/60 s of real time.
    void Run(double seconds) { runtime.RunFrames(int(seconds * 60.0 + 0.5)); }

    // Declared before the runtime, so it is already capturing when the runtime starts and still
    // there when the runtime is destroyed.
    LogCapture log;
    Runtime runtime;
    int ends = 0;
};

TEST_F(VideoPlayerTest, PlaysAClipToItsEndShowingEveryFrameOnce) {
    VideoPlayer& player = AddPlayer(kSilentClip);
    player.Play();
    Run(2.9);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(ends, 0);
    // The two runs add up to 3.1 s, just past the end of the 3 s clip.
    Run(0.2);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_EQ(player.framesShown(), kClipFrames);
    EXPECT_EQ(player.frame(), kClipFrames - 1);
    Run(1.0);
    EXPECT_EQ(ends, 1) << "a finished clip raises its end once";
}

TEST_F(VideoPlayerTest, ALoopingClipStartsAgainAfterEachEnd) {
    VideoPlayer& player = AddPlayer(kSilentClip, true);
    player.Play();
    Run(7.0);
    // 7 s are two full passes of 3 s and one more second. Time and frame index start again with
    // each pass, but the count of frames shown goes on: 2 × 90 + 30 = 210.
    EXPECT_EQ(ends, 2);
    EXPECT_TRUE(player.isPlaying());
    EXPECT_NEAR(player.time(), 1.0, 0.05);
    EXPECT_NEAR(double(player.frame()), 30.0, 1.0);
    EXPECT_NEAR(double(player.framesShown()), 2 * kClipFrames + 30, 1.0);

    player.Stop();
    Run(0.5);
    EXPECT_FALSE(player.isPlaying());
    // Stopping by hand is not reaching the end, so the counter stays where it was.
    EXPECT_EQ(ends, 2);
}

// Both handlers call back into the player while it is raising its end event. A Stop there must win
// over the looping, and a Play there must win over the normal finish.
TEST_F(VideoPlayerTest, AnEndHandlerMayStopOrRestartThePlayer) {
    VideoPlayer& player = AddPlayer(kSilentClip, true);
    player.loopPointReached.Add([](VideoPlayer& ended) { ended.Stop(); });
    player.Play();
    Run(4.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.isPlaying());

    VideoPlayer& again = AddPlayer(kSilentClip);
    again.loopPointReached.Add([](VideoPlayer& ended) { ended.Play(); });
    again.Play();
    Run(3.5);
    EXPECT_TRUE(again.isPlaying());
    // The restart comes about 3 s in, so by 3.5 s some 15 frames have been shown, which is below
    // 90 only if Play resets the count.
    EXPECT_LT(again.framesShown(), kClipFrames) << "Play from the end handler starts afresh";
}

TEST_F(VideoPlayerTest, TheClipsSoundPlaysThroughTheSourceOnItsObjectUntilTheEnd) {
    VideoPlayer& player = AddPlayer(kToneClip);
    AudioSource& speaker = player.object().AddComponent<AudioSource>();
    // Left to itself the source must stay silent, so that whatever is heard was started by the
    // video player.
    speaker.playOnAwake = false;
    player.Play();
    Run(0.5);
    EXPECT_TRUE(speaker.isPlaying());
    EXPECT_EQ(runtime.audio().device().voiceCount(), 1u);
    Run(3.0);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(speaker.isPlaying());
    // The end of the clip has to release the voice on the audio device as well as stop the source.
    EXPECT_EQ(runtime.audio().device().voiceCount(), 0u);
}

TEST_F(VideoPlayerTest, PlaysFromAnAddress) {
    // Binary mode keeps the clip's bytes unchanged on every platform. The handler then owns its
    // own copy of them and can answer repeated requests.
    std::ifstream file(kSilentClip, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    LoopbackServer server;
    server.http.Get("/clip.mp4",
                    [body = bytes.str()](const httplib::Request&, httplib::Response& res) {
                        res.set_content(body, "video/mp4");
                    });
    server.Start();
    VideoPlayer& player = AddPlayer(server.baseUrl() + "/clip.mp4");
    player.Play();
    // A little longer than the clip, which leaves 0.2 s for opening it over HTTP.
    Run(3.2);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player.framesShown(), kClipFrames);
}

TEST_F(VideoPlayerTest, AClipThatCannotBeOpenedIsLoggedWithItsAddressAndStops) {
    VideoPlayer& player = AddPlayer("/nowhere/missing.mp4");
    player.Play();
    Run(0.1);
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(log.Contains("/nowhere/missing.mp4"));
    // A clip that fails to open has not been played to its end, so it must not raise the end
    // event.
    EXPECT_EQ(ends, 0);
}

TEST(VideoDecoder, ConvertsFramesToTheClipsColours) {
    VideoDecoder decoder;
    std::string error;
    ASSERT_TRUE(decoder.Open(kToneClip, error)) << error;
    EXPECT_EQ(decoder.width(), 320);
    EXPECT_EQ(decoder.height(), 180);
    EXPECT_DOUBLE_EQ(decoder.frameRate(), 30.0);
    EXPECT_TRUE(decoder.hasAudio());
    VideoFrame frame;
    ASSERT_TRUE(decoder.Next(frame, true));
    ASSERT_EQ(frame.rgba.size(), size_t(320 * 180 * 4));
    // The rally clip is drawn red over a darker top: its lower left corner is red-dominant.
    const uint8_t* pixel = &frame.rgba[size_t((170 * 320) + 10) * 4];
    EXPECT_GT(pixel[0], 150);
    EXPECT_LT(pixel[1], 100);
    EXPECT_LT(pixel[2], 80);
    EXPECT_EQ(pixel[3], 255);
    // With false the decoder still moves on to the next frame and gives its time, but leaves the
    // pixels out.
    ASSERT_TRUE(decoder.Next(frame, false));
    EXPECT_TRUE(frame.rgba.empty());
    EXPECT_NEAR(frame.time, 1.0 / 30.0, 1e-6);

    VideoAudio audio;
    ASSERT_TRUE(decoder.ReadAudio(audio));
    EXPECT_EQ(audio.frequency, 44100);
    EXPECT_EQ(audio.channels, 1);
    // With one channel, the number of samples over the frequency is the length in seconds, here
    // about 3 × 44100 = 132300 samples.
    EXPECT_NEAR(double(audio.samples.size()) / 44100.0, 3.0, 0.1);
}

}  // namespace
}  // namespace engine::test
