#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Taps what reaches Input from outside the game (devices, window and application events, the
// input script) as input-script lines, so a replay can feed the same. Only feeds between the end
// of one frame and the moment the next one reads its input count: a feed made by game code
// during the frame's own passes (an on-screen stick, a focus-loss release) is left out, as a
// replay recomputes it.
class FeedRecorder {
public:
    // `onFeed` gets each line; `onRead` is told when a frame reads its input (Input::BeginFrame).
    void Start(std::function<void(std::string)> onFeed, std::function<void()> onRead);
    void Stop();
    bool recording() const { return static_cast<bool>(m_onFeed); }

    void Record(std::string line);
    // A feed made now would be recorded: recording, and outside the frame's passes.
    bool listening() const { return m_onFeed && m_outside; }
    void InputRead();
    // The frame's passes are over: what is fed from here on comes from outside again.
    void FrameEnded() { m_outside = true; }

    // While one lives, feeds come from game code although the frame has not read its input yet
    // (the platform's posted answers run game callbacks there), so they are left out.
    class GameCode {
    public:
        explicit GameCode(FeedRecorder& recorder)
            : m_recorder(recorder), m_was(std::exchange(recorder.m_outside, false)) {}
        ~GameCode() { m_recorder.m_outside = m_was; }
        GameCode(const GameCode&) = delete;
        GameCode& operator=(const GameCode&) = delete;

    private:
        FeedRecorder& m_recorder;
        bool m_was;
    };

    // A word of an input-script line: quoted, with \" and \\ inside, so any text survives.
    static std::string Quote(std::string_view text);
    // A float in the fewest digits that read back as the same float.
    static std::string Number(float value);

private:
    std::function<void(std::string)> m_onFeed;
    std::function<void()> m_onRead;
    bool m_outside = true;
};

}  // namespace engine
