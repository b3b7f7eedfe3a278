/*
 * Shows decoded video frames on a real-time clock that starts with the first frame. OnEnable hooks
 * HandOver into the Input phase; it advances the clock and lets TakeDue pass on the worker's
 * entries until none is due. An end entry goes to EndPass, which raises the signal and then
 * restarts the audio or ends playback. Stop drops the worker and resets the state, and Play calls
 * it first.
 */
#include "engine/video/VideoPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTexture.h"
#include "engine/runtime/Runtime.h"
#include "engine/video/VideoDecodeWorker.h"

namespace engine {

VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::Reflect(TypeBuilder<VideoPlayer>& type) {
    type.Name("VideoPlayer")
        .Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("targetTexture", &VideoPlayer::targetTexture)
        .Method("Play", &VideoPlayer::Play)
        .Method("Stop", &VideoPlayer::Stop);
}

void VideoPlayer::OnEnable() {
    Ref<VideoPlayer> self(*this);
    m_systemId = runtime().AddSystem(FramePhase::Input, [self] {
        if (VideoPlayer* player = self.get()) player->HandOver();
    });
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() {
    runtime().RemoveSystem(m_systemId);
    m_systemId = 0;
    Stop();
}

void VideoPlayer::OnDestroy() {
    Stop();
}

void VideoPlayer::Play() {
    Stop();
    if (url.empty()) {
        Log::Warning("VideoPlayer '{}': no address to play", path());
        return;
    }
    m_worker = std::make_unique<VideoDecodeWorker>(url, !runtime().headless(), isLooping);
    m_playing = true;
    ++m_plays;
}

void VideoPlayer::Stop() {
    StopAudio();
    m_worker.reset();
    m_playing = false;
    m_started = false;
    m_clock = 0.0;
    m_frame = -1;
    m_framesShown = 0;
}

void VideoPlayer::HandOver() {
    if (!m_playing) return;
    m_worker->SetLooping(isLooping);
    if (m_started) m_clock += runtime().time().unscaledDeltaTime();
    while (m_playing && TakeDue()) {
    }
    if (m_playing && m_worker->drained()) {
        std::string error = m_worker->error();
        Log::Error("VideoPlayer '{}': {}", path(), error.empty() ? "the clip has no frame" : error);
        Stop();
    }
}

bool VideoPlayer::TakeDue() {
    // Headless or recorded, the worker is waited for, so a run shows the same frames every time
    // and its replay shows them in the same frames.
    bool repeatable = runtime().headless() || runtime().input().recorder().recording();
    VideoEntry* entry = m_worker->Peek(repeatable);
    if (!entry) return false;
    if (entry->endOfPass) {
        if (m_clock < entry->passLength) return false;
        // The overshoot carries into the next pass: a clock of 2.05 s over a 2.00 s pass goes on
        // from 0.05 s.
        m_clock -= entry->passLength;
        // Popped before EndPass, which may destroy the worker and its queue.
        m_worker->Pop();
        EndPass();
        return true;
    }
    if (m_started && entry->frame.time > m_clock) return false;
    if (!m_started) StartAudio();
    m_started = true;
    if (!entry->frame.rgba.empty())
        if (RenderTexture* texture = targetTexture.get())
            texture->SetPixels(entry->frame.width, entry->frame.height,
                               std::move(entry->frame.rgba));
    m_frame = entry->frame.time <= 0.0 ? 0 : m_frame + 1;
    ++m_framesShown;
    m_worker->Pop();
    return true;
}

void VideoPlayer::EndPass() {
    Ref<VideoPlayer> self(*this);
    // A handler that calls Play raises m_plays from, say, 1 to 2, and the mismatch with `pass`
    // then leaves the new playback untouched.
    uint64_t pass = m_plays;
    loopPointReached.Raise(*this);
    if (!self.get() || !m_playing || m_plays != pass) return;  // a handler stopped or restarted it
    if (!isLooping) {
        // Unlike Stop, this leaves the clock, the frame index and the frame count readable after
        // the clip's end.
        StopAudio();
        m_worker.reset();
        m_playing = false;
        return;
    }
    StartAudio();
}

void VideoPlayer::StartAudio() {
    auto* source = object().GetComponent<AudioSource>();
    if (!source) return;
    // The worker gives the audio out once, so the clip is kept here for later passes.
    if (!m_audio)
        if (auto audio = m_worker->TakeAudio())
            m_audio = std::make_unique<AudioClip>(audio->frequency, audio->channels,
                                                  std::move(audio->samples));
    if (!m_audio) return;
    source->Stop();
    source->PlayOneShot(m_audio.get());
}

void VideoPlayer::StopAudio() {
    // Without a clip of its own the player leaves the AudioSource alone; with one, it stops the
    // source before freeing the clip it was given.
    if (!m_audio) return;
    if (auto* source = object().GetComponent<AudioSource>()) source->Stop();
    m_audio.reset();
}

}  // namespace engine
