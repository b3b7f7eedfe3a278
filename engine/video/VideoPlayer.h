#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/resources/AssetRef.h"
#include "engine/signal/Signal.h"

namespace engine {

class AudioClip;
class RenderTexture;
class VideoDecodeWorker;
template <typename T>
class TypeBuilder;

// Plays a video file or address into a render texture. A worker thread decodes a few frames
// ahead; the player hands the due frame to its texture at the start of each frame, on real time,
// so a paused game's menu video goes on. A clip's audio plays through the AudioSource on the same
// object (and so through its mixer group) when there is one. Headless runs decode every frame
// without converting or uploading it, and wait for the worker, so frame counts are exact.
class VideoPlayer : public Component {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // A file path or an address libavformat reads (http, https, file).
    std::string url;
    bool playOnAwake = true;
    bool isLooping = false;
    AssetRef<RenderTexture> targetTexture;

    // Raised each time the last frame of a pass has been shown for its duration; a looping
    // player then starts again, any other stops.
    Signal<VideoPlayer&> loopPointReached;

    // Starts `url` from its first frame (restarting it when it plays).
    void Play();
    // Ends playback; the texture keeps its last frame.
    void Stop();
    bool isPlaying() const { return m_playing; }
    // Index of the frame on show within its pass; -1 before the first one.
    int64_t frame() const { return m_frame; }
    // Frames handed over since Play, across loops.
    int64_t framesShown() const { return m_framesShown; }
    // [seconds] of the pass on show.
    double time() const { return m_clock; }

    static void Reflect(TypeBuilder<VideoPlayer>& type);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    // At the frame's start: moves the clock and shows every frame that has come due.
    void HandOver();
    // Shows or passes the worker's next entry when it is due; false when nothing more is due.
    bool TakeDue();
    void EndPass();
    void StartAudio();
    void StopAudio();

    std::unique_ptr<VideoDecodeWorker> m_worker;
    std::unique_ptr<AudioClip> m_audio;
    int m_systemId = 0;
    bool m_playing = false;
    bool m_started = false;  // the first frame arrived: the clock runs
    double m_clock = 0.0;    // [seconds, real time] into the current pass
    int64_t m_frame = -1;
    int64_t m_framesShown = 0;
    uint64_t m_plays = 0;  // counts Play calls, so an end handler's restart is kept
};

}  // namespace engine
