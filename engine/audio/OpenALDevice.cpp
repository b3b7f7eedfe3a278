/*
 * Plays voices on the default OpenAL output, with each voice id standing for one pooled source.
 * Start finds or uploads the clip's buffer, takes a slot, applies the parameters and plays;
 * Update, Inspect and Stop reach the source through the id. An id is the slot index plus one,
 * which leaves 0 to report failure. Stop frees the slot for the next Start, so a caller must
 * forget an id once it has stopped it.
 */
#include <AL/al.h>
#include <AL/alc.h>

#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// The one adapter over OpenAL: a context on the default output, a buffer per clip (kept until
// the device closes: clips are assets that live as long as the runtime) and a pool of sources.
// Every source is listener-relative at the origin: the game's sounds are not positional.
class OpenALDevice final : public AudioDevice {
public:
    static std::unique_ptr<OpenALDevice> Open() {
        ALCdevice* device = alcOpenDevice(nullptr);
        if (!device) return nullptr;
        ALCcontext* context = alcCreateContext(device, nullptr);
        // The al calls act on the current context, so a context that cannot be made current is of
        // no use; it is destroyed before its device is closed.
        if (!context || !alcMakeContextCurrent(context)) {
            if (context) alcDestroyContext(context);
            alcCloseDevice(device);
            return nullptr;
        }
        return std::unique_ptr<OpenALDevice>(new OpenALDevice(device, context));
    }

    ~OpenALDevice() override {
        // Sources go first because OpenAL does not delete a buffer that is still attached to a
        // source. The context is released as current before it is destroyed, and the device closes
        // last.
        for (const Slot& slot : m_slots) {
            alSourceStop(slot.source);
            alDeleteSources(1, &slot.source);
        }
        for (const auto& [clip, buffer] : m_buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    bool isSilent() const override { return false; }

    VoiceId Start(const AudioClip& clip, double offset, const VoiceParams& params) override {
        ALuint buffer = BufferFor(clip);
        VoiceId voice = Acquire();
        if (!buffer || !voice) return 0;
        ALuint source = m_slots[voice - 1].source;
        alSourcei(source, AL_BUFFER, ALint(buffer));
        Apply(source, params);
        // The offset refers to the attached buffer, so it is set after AL_BUFFER and before
        // playback starts.
        alSourcef(source, AL_SEC_OFFSET, float(offset));
        alSourcePlay(source);
        // A held voice is played and then paused at once, because Update resumes only sources in
        // the paused state, not ones that were never played.
        if (params.paused || params.pitch <= 0.0f) alSourcePause(source);
        return voice;
    }

    void Update(VoiceId voice, const VoiceParams& params) override {
        if (!IsUsed(voice)) return;
        ALuint source = m_slots[voice - 1].source;
        Apply(source, params);
        ALint state = 0;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        bool hold = params.paused || params.pitch <= 0.0f;
        if (hold && state == AL_PLAYING) alSourcePause(source);
        // A voice that ran out on its own stays stopped; only a held one resumes.
        if (!hold && state == AL_PAUSED) alSourcePlay(source);
    }

    void Stop(VoiceId voice) override {
        if (!IsUsed(voice)) return;
        Slot& slot = m_slots[voice - 1];
        alSourceStop(slot.source);
        // The buffer can be changed only on a source that is not playing, hence the stop before
        // it.
        alSourcei(slot.source, AL_BUFFER, 0);
        slot.used = false;
        --m_used;
    }

    bool Inspect(VoiceId voice, VoiceState& state) const override {
        if (!IsUsed(voice)) return false;
        ALuint source = m_slots[voice - 1].source;
        ALint looping = 0, sourceState = 0;
        alGetSourcef(source, AL_GAIN, &state.params.gain);
        // A voice held by pitch 0 reads back as pitch 1 and paused, since Apply does not pass the
        // 0 on.
        alGetSourcef(source, AL_PITCH, &state.params.pitch);
        alGetSourcei(source, AL_LOOPING, &looping);
        alGetSourcei(source, AL_SOURCE_STATE, &sourceState);
        state.params.loop = looping == AL_TRUE;
        state.params.paused = sourceState == AL_PAUSED;
        state.sounding = sourceState == AL_PLAYING;
        return true;
    }

    size_t voiceCount() const override { return m_used; }

private:
    struct Slot {
        ALuint source = 0;
        bool used = false;
    };

    OpenALDevice(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {}

    static void Apply(ALuint source, const VoiceParams& params) {
        alSourcef(source, AL_GAIN, params.gain);
        // OpenAL refuses a pitch of 0; a held voice is paused instead.
        alSourcef(source, AL_PITCH, params.pitch > 0.0f ? params.pitch : 1.0f);
        alSourcei(source, AL_LOOPING, params.loop ? AL_TRUE : AL_FALSE);
    }

    bool IsUsed(VoiceId voice) const {
        return voice >= 1 && voice <= m_slots.size() && m_slots[voice - 1].used;
    }

    VoiceId Acquire() {
        // Reuses the first free slot before creating a source: with slots 0 and 2 in use, slot 1
        // is taken and the id is 2.
        for (size_t i = 0; i < m_slots.size(); ++i) {
            if (!m_slots[i].used) return Use(i);
        }
        Slot slot;
        // OpenAL keeps an error until it is read, so an older one is cleared here lest it be
        // blamed on alGenSources.
        alGetError();
        alGenSources(1, &slot.source);
        if (alGetError() != AL_NO_ERROR) {
            Log::Warning("Audio: out of OpenAL sources ({} in use); a sound is dropped", m_used);
            return 0;
        }
        // Set once per source; Stop leaves it alone, so it holds for later voices in the same
        // slot.
        alSourcei(slot.source, AL_SOURCE_RELATIVE, AL_TRUE);
        m_slots.push_back(slot);
        return Use(m_slots.size() - 1);
    }

    VoiceId Use(size_t index) {
        m_slots[index].used = true;
        ++m_used;
        return VoiceId(index + 1);
    }

    ALuint BufferFor(const AudioClip& clip) {
        // Voices of the same clip share one buffer. A refused clip is not stored, so each later
        // Start tries the upload and logs again.
        if (auto found = m_buffers.find(clip.id()); found != m_buffers.end()) return found->second;
        ALuint buffer = 0;
        alGetError();
        alGenBuffers(1, &buffer);
        ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes, not samples: 1000 samples of 16 bits make 2000 bytes.
        alBufferData(buffer, format, clip.samples().data(),
                     ALsizei(clip.samples().size() * sizeof(int16_t)), clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            Log::Error("Audio: OpenAL refused the samples of clip '{}'", clip.path());
            alDeleteBuffers(1, &buffer);
            return 0;
        }
        m_buffers.emplace(clip.id(), buffer);
        return buffer;
    }

    ALCdevice* m_device;
    ALCcontext* m_context;
    std::vector<Slot> m_slots;
    size_t m_used = 0;
    std::unordered_map<uint64_t, ALuint> m_buffers;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeOpenALDevice() {
    auto device = OpenALDevice::Open();
    if (!device) Log::Warning("Audio: no OpenAL output device could be opened; sound is off");
    return device;
}

}  // namespace engine
