/*
 * Runs a decoder on its own thread and passes its frames to a consumer through a bounded queue.
 * Run stores the audio first, then DecodePass pushes the frames of a pass followed by an end
 * entry, and End marks the thread as finished. One mutex guards the queue, the audio, the error
 * and both flags, and one condition variable wakes whichever side is waiting.
 */
#include "engine/video/VideoDecodeWorker.h"

#include <utility>

namespace engine {

VideoDecodeWorker::VideoDecodeWorker(std::string url, bool convert, bool looping)
    : m_convert(convert), m_looping(looping), m_thread([this, url] { Run(url); }) {}

VideoDecodeWorker::~VideoDecodeWorker() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Wakes a Push blocked on a full queue. Push is where the flag is read, so the join lasts
    // until decoding reaches it or ends.
    m_changed.notify_all();
    m_thread.join();
}

VideoEntry* VideoDecodeWorker::Peek(bool wait) {
    std::unique_lock lock(m_mutex);
    // Testing m_ended as well keeps a caller from blocking for ever once no further entry can
    // come.
    if (wait) m_changed.wait(lock, [&] { return !m_queue.empty() || m_ended; });
    return m_queue.empty() ? nullptr : &m_queue.front();
}

void VideoDecodeWorker::Pop() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_queue.empty()) m_queue.pop_front();
    }
    m_changed.notify_all();
}

bool VideoDecodeWorker::drained() {
    std::lock_guard lock(m_mutex);
    return m_ended && m_queue.empty();
}

std::string VideoDecodeWorker::error() {
    std::lock_guard lock(m_mutex);
    return m_error;
}

std::optional<VideoAudio> VideoDecodeWorker::TakeAudio() {
    std::lock_guard lock(m_mutex);
    return std::exchange(m_audio, std::nullopt);
}

void VideoDecodeWorker::Run(std::string url) {
    VideoDecoder decoder;
    std::string error;
    if (!decoder.Open(url, error)) return End(error);
    if (decoder.hasAudio()) {
        VideoAudio audio;
        if (decoder.ReadAudio(audio)) {
            std::lock_guard lock(m_mutex);
            m_audio = std::move(audio);
        }
    }
    do {
        if (!DecodePass(decoder)) return End(decoder.error());
    } while (m_looping && decoder.Rewind());
    End(decoder.error());
}

// One pass over the clip, closed by its end entry; false when stopping or the clip has no frame.
bool VideoDecodeWorker::DecodePass(VideoDecoder& decoder) {
    double frameLength = decoder.frameRate() > 0.0 ? 1.0 / decoder.frameRate() : 1.0 / 30.0;
    double last = -1.0;
    VideoEntry entry;
    while (decoder.Next(entry.frame, m_convert)) {
        last = entry.frame.time;
        if (!Push(std::move(entry))) return false;
        entry = VideoEntry{};
    }
    if (last < 0.0) return false;
    VideoEntry end;
    end.endOfPass = true;
    // At 25 frames per second with the last frame at 1.96 s, this gives 1.96 + 0.04 = 2.00 s.
    end.passLength = last + frameLength;
    return Push(std::move(end));
}

bool VideoDecodeWorker::Push(VideoEntry entry) {
    std::unique_lock lock(m_mutex);
    // Blocks while four entries are waiting, so the queue never holds more decoded pictures than
    // that.
    m_changed.wait(lock, [&] { return m_queue.size() < kQueued || m_stopping; });
    if (m_stopping) return false;
    m_queue.push_back(std::move(entry));
    lock.unlock();
    m_changed.notify_all();
    return true;
}

void VideoDecodeWorker::End(std::string error) {
    {
        std::lock_guard lock(m_mutex);
        m_ended = true;
        if (m_error.empty()) m_error = std::move(error);
    }
    m_changed.notify_all();
}

}  // namespace engine
