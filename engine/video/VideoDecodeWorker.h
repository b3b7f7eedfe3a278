#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/video/VideoDecoder.h"

namespace engine {

// What the worker hands to the player: a frame, or the end of a pass over the clip.
struct VideoEntry {
    VideoFrame frame;
    bool endOfPass = false;
    double passLength = 0.0;  // [seconds] last frame's time plus one frame's duration
};

// The VideoPlayer's decoding thread: opens the clip, decodes its audio track once, then decodes
// frames into a short queue, rewinding after each pass while looping. Owned by one player; the
// destructor stops and joins the thread.
class VideoDecodeWorker {
public:
    VideoDecodeWorker(std::string url, bool convert, bool looping);
    ~VideoDecodeWorker();
    VideoDecodeWorker(const VideoDecodeWorker&) = delete;
    VideoDecodeWorker& operator=(const VideoDecodeWorker&) = delete;

    // The oldest entry, valid until Pop; null when none is ready. `wait` blocks until one is or
    // the worker has ended.
    VideoEntry* Peek(bool wait);
    void Pop();
    void SetLooping(bool looping) { m_looping = looping; }
    // The worker has ended (clip done without looping, or a failure) and nothing is queued.
    bool drained();
    // Set once the worker failed to open or decode.
    std::string error();
    // The clip's audio, once, when it has a track (ready before the first frame is queued).
    std::optional<VideoAudio> TakeAudio();

private:
    static constexpr size_t kQueued = 4;

    void Run(std::string url);
    bool DecodePass(VideoDecoder& decoder);
    // False once stopping.
    bool Push(VideoEntry entry);
    void End(std::string error);

    const bool m_convert;
    std::atomic<bool> m_looping;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<VideoEntry> m_queue;
    std::optional<VideoAudio> m_audio;
    std::string m_error;
    bool m_ended = false;
    bool m_stopping = false;
    std::thread m_thread;  // last: starts after every member it uses
};

}  // namespace engine
