#pragma once

#include <string>

#include "engine/input/FeedRecorder.h"

namespace engine {

// Keyboard text for the focused text field: characters typed (UTF-8, as the platform's input
// method composed them), backspaces and the return key. Devices feed it between frames; each
// BeginFrame (the Input phase) hands the fed entry to this frame and starts a new one.
class TextEntry {
public:
    const std::string& typed() const { return m_typed; }
    int backspaces() const { return m_backspaces; }
    bool submitted() const { return m_submitted; }

    void FeedText(const std::string& utf8) {
        if (m_recorder) m_recorder->Record("text " + FeedRecorder::Quote(utf8));
        m_fedTyped += utf8;
    }
    void FeedBackspace() {
        if (m_recorder) m_recorder->Record("backspace");
        ++m_fedBackspaces;
    }
    void FeedSubmit() {
        if (m_recorder) m_recorder->Record("submit");
        m_fedSubmitted = true;
    }
    // Where the feeds are recorded; set by Input.
    void SetRecorder(FeedRecorder* recorder) { m_recorder = recorder; }

    void BeginFrame() {
        m_typed = std::move(m_fedTyped);
        m_fedTyped.clear();
        m_backspaces = m_fedBackspaces;
        m_submitted = m_fedSubmitted;
        m_fedBackspaces = 0;
        m_fedSubmitted = false;
    }

private:
    std::string m_typed;
    int m_backspaces = 0;
    bool m_submitted = false;
    std::string m_fedTyped;
    int m_fedBackspaces = 0;
    bool m_fedSubmitted = false;
    FeedRecorder* m_recorder = nullptr;
};

}  // namespace engine
